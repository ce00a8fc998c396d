// A proxy socket whose connect is one blocking call: it dispatches the
// socket's notices and the calling thread's messages until the tunnel is
// ready, the negotiation fails or the time-out passes.
#pragma once

#include "comm/AsyncProxySocket.h"

class CSyncProxySocket : public CAsyncProxySocket {
public:
    CSyncProxySocket() = default;

    // 1 when the tunnel to host:port is ready, else 0 with the reason in
    // GetLastProxyError. `timeoutS` bounds the whole call. Types 3 and 4 log
    // in when `user` is not empty; type 0 connects directly. A kMsgQuit among
    // the thread's messages closes the socket and ends the call (the message
    // is taken). The ready socket is handed on with Detach.
    virtual int ConnectSync(const std::string& host, uint16_t port, int32_t proxyType,
                            const std::string& proxyHost, uint16_t proxyPort,
                            const std::string& user, const std::string& password, uint32_t timeoutS,
                            int32_t reserved);

protected:
    void OnSend(int error) override;
    void OnOperationFailed(int32_t pendingOperation) override;
    void OnBindReady(uint32_t, uint16_t) override {}

private:
    int writeNotifications_ = 0;
    bool completed_ = false;
    bool failed_ = false;
    bool direct_ = false;
};

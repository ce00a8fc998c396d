// The socket appender that a logging configuration names with the type
// "log4cplus::VekAppender". Events travel to a log server as the logging
// library's own socket-appender records ([u32 big-endian length][event], with
// the property ServerName as the event's origin). Logging threads only queue
// the records; the appender's connector thread connects, sends and reconnects
// with a growing pause, so logging never waits on the network and records
// logged while the server is away are sent once it is back (up to a bound).
#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/spi/factory.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "platform/Socket.h"
#include "platform/Sync.h"
#include "platform/Thread.h"

namespace log4cplus {

class VekAppender : public Appender {
public:
    // The common appender properties (layout, threshold, filters) and "host",
    // "port" (9998 when absent), "ServerName", "udp" (false when absent),
    // "CheckCode", "ServerCode". Starts the connector thread, which makes the
    // first connection at once.
    explicit VekAppender(const helpers::Properties& properties);
    ~VekAppender() override;

    // Sends what is still queued (for a moment at most), stops the connector
    // and closes the socket.
    void close() override;

    // True while the appender has a connection (a socket, for udp) to the server.
    bool isConnected() const { return connected_; }

    // Records waiting for the server, in bytes, and the bound beyond which new
    // events are dropped until the queue drains.
    size_t queuedBytes() const;
    static constexpr size_t kMaxQueuedBytes = 1 << 20;

protected:
    void append(const spi::InternalLoggingEvent& event) override;
    // Opens the socket to host and port when it is not open: a datagram socket
    // for udp, else a stream connection (connectSocket). Connector thread only.
    void openSocket();
    void initConnector();
    // A TCP connection to host and port (without send delay), or an invalid
    // handle with the error kept in plat::LastSocketError.
    plat::SocketHandle connectSocket();

private:
    void connectorLoop();
    bool sendQueued();
    bool peerHasClosed();
    void dropConnection();

    // Only the connector thread touches the socket.
    plat::SocketHandle socket_ = plat::kInvalidSocket;
    tstring host_;
    int port_ = 9998;
    tstring serverName_;
    bool udp_ = false;
    // Read and kept; the log server protocol of this appender does not use them.
    tstring checkCode_;
    tstring serverCode_;
    std::atomic<bool> connected_{false};
    plat::Thread connector_;

    bool configured_ = false;  // host and port are usable
    mutable std::mutex queueMutex_;
    std::deque<std::string> queue_;
    size_t queuedBytes_ = 0;
    bool dropping_ = false;  // a drop was reported; reported again once the queue drains
    std::atomic<bool> closing_{false};
    plat::WakeSignal wake_;             // new records or closing
    plat::WakeSignal stop_;             // cancels a connect or a stalled send
    plat::Event stopped_{true, false};  // ends the pause between connect attempts
    bool reportedOutage_ = false;       // connector thread only
};

class VekAppenderFactory : public spi::AppenderFactory {
public:
    SharedAppenderPtr createObject(const helpers::Properties& properties) override;
    const tstring& getTypeName() const override;
};

// Puts VekAppenderFactory into the library's appender factory registry under
// "log4cplus::VekAppender". Runs once, whoever calls it first.
bool RegisterVekAppender();

}  // namespace log4cplus

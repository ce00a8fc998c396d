#include "comm/SyncProxySocket.h"

#include "platform/Clock.h"
#include "platform/MessageQueue.h"

namespace {

// Socket notices and thread messages are served in turns of this length, so
// a message waits at most this long while the connect runs.
constexpr uint32_t kDispatchSliceMs = 10;

}  // namespace

void CSyncProxySocket::OnSend(int error) {
    CAsyncProxySocket::OnSend(error);
    // The first notice is the connection to the proxy; the second is the
    // ready tunnel. A direct connection has only the first.
    ++writeNotifications_;
    if (writeNotifications_ == (direct_ ? 1 : 2)) {
        completed_ = true;
    }
}

void CSyncProxySocket::OnOperationFailed(int32_t) {
    failed_ = true;
}

int CSyncProxySocket::ConnectSync(const std::string& host, uint16_t port, int32_t proxyType,
                                  const std::string& proxyHost, uint16_t proxyPort,
                                  const std::string& user, const std::string& password,
                                  uint32_t timeoutS, int32_t) {
    switch (proxyType) {
        case PROXY_NONE:
        case PROXY_SOCKS4:
        case PROXY_SOCKS4A:
            SetProxy(proxyType, proxyHost, proxyPort);
            break;
        case PROXY_SOCKS5:
        case PROXY_HTTP:
            // An empty user name means the proxy is used without a login.
            if (user.empty()) {
                SetProxy(proxyType, proxyHost, proxyPort);
            } else {
                SetProxyWithLogin(proxyType, proxyHost, proxyPort, user, password);
            }
            break;
        default:
            return 0;
    }
    if (!Create()) {
        return 0;
    }
    direct_ = proxyType == PROXY_NONE;
    writeNotifications_ = 0;
    completed_ = false;
    failed_ = false;
    if (ConnectToHost(host, port) == 0 && plat::LastSocketError() != plat::kSocketWouldBlock) {
        Close();  // refused before anything went out; the reason is kept
        return 0;
    }

    const uint32_t start = plat::TickCount();
    const uint32_t limit = timeoutS * 1000;
    for (;;) {
        plat::Message message;
        while (plat::PeekMessage(message, true)) {
            if (message.id == plat::kMsgQuit) {
                Close();
                return 0;
            }
            plat::DispatchMessage(message);
        }
        uint32_t elapsed = plat::TickCount() - start;
        if (elapsed >= limit) {
            Close();
            return 0;
        }
        uint32_t left = limit - elapsed;
        DispatchSocketEvents(left < kDispatchSliceMs ? left : kDispatchSliceMs);
        if (completed_) {
            return 1;
        }
        if (failed_) {
            return 0;  // closed by the negotiation, its error is set
        }
    }
}

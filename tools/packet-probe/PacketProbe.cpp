// packet-probe: connects to a game server the way the client does (directly
// or through a proxy), sends one request and prints what comes back:
//   notify <id> <hex>   each server message that arrived before the end
//   result <code>       the response's result code
//   data <hex>          the response's data (just "data" when empty)
// Exit status: 0 a response (or, with --no-wait, the request went out),
// 1 no connection, a time-out or a closed connection, 2 bad arguments.
#include <cstdio>

#include "comm/ConnectionSettings.h"
#include "comm/DefSocketClient.h"
#include "comm/PackFlags.h"
#include "comm/SyncProxySocket.h"
#include "comm/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"  // CurrentThreadId
#include "tools/packet-probe/ProbeOptions.h"

namespace {

constexpr int kExitAnswered = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Prints the server messages of the connection waiting in the queue, for up
// to `waitMs`; false when a local notice says the connection was lost.
bool PrintMessages(int32_t connectionId, uint32_t waitMs) {
    const uint32_t start = plat::TickCount();
    bool alive = true;
    for (;;) {
        uint32_t elapsed = plat::TickCount() - start;
        plat::Message message;
        if (plat::GetMessage(message, elapsed < waitMs ? waitMs - elapsed : 0) !=
            plat::GetResult::kMessage) {
            return alive;
        }
        if (message.id != WM_SOCKET_NOTIFY) {
            continue;
        }
        auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam);
        auto* packet = reinterpret_cast<_tagMSG_PACKET*>(message.lparam);
        if (context->connectionId == connectionId) {
            if (context->serial == 0) {  // a local notice
                std::fprintf(
                    stderr, "packet-probe: connection %s\n",
                    packet->head.id == SOCKET_NOTICE_CLOSED ? "closed by the server" : "error");
                alive = false;
            } else {
                std::string hex;
                BytesToHexString(packet->data, packet->length, hex);
                std::printf("notify %u %s\n", packet->head.id, hex.c_str());
            }
        }
        FreeSocketNotify(context, packet);
    }
}

int Connect(CDefSocketClient& client, const ProbeOptions& options) {
    const uint32_t owner = plat::CurrentThreadId();
    const auto* greeting = reinterpret_cast<const uint8_t*>(GetConnectGreeting());
    const uint32_t greetingLength = static_cast<uint32_t>(GetConnectGreetingLength()) + 1;
    const int32_t timeoutS = static_cast<int32_t>((options.timeoutMs + 999) / 1000);
    if (options.proxyType == PROXY_NONE) {
        return client.CreateAndOpen(options.host.c_str(), options.port, timeoutS, 0, owner, 0,
                                    greeting, greetingLength, options.timeoutMs, 0);
    }
    CSyncProxySocket tunnel;
    if (!tunnel.ConnectSync(options.host, options.port, options.proxyType, options.proxyHost,
                            options.proxyPort, options.proxyUser, options.proxyPassword,
                            static_cast<uint32_t>(timeoutS), 1)) {
        std::fprintf(stderr, "packet-probe: proxy failed (error %d)\n", tunnel.GetLastProxyError());
        return 0;
    }
    return client.OpenConnected(tunnel.Detach(), 0, owner, 0, greeting, greetingLength,
                                options.timeoutMs, nullptr, 0, timeoutS);
}

}  // namespace

int main(int argc, char** argv) {
    ProbeOptions options;
    std::string error;
    if (!ParseProbeOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "packet-probe: %s\n%s", error.c_str(), kProbeUsage);
        return kExitUsage;
    }
    if (!options.settingsPath.empty() && !LoadConnectionSettings(options.settingsPath, &error)) {
        std::fprintf(stderr, "packet-probe: %s\n", error.c_str());
        return kExitUsage;
    }

    plat::EnsureMessageQueue();
    CDefSocketClient client;
    client.SelectKey(options.keyIndex, PACK_FLAG_AES, 0);
    if (!Connect(client, options)) {
        std::fprintf(stderr, "packet-probe: cannot connect to %s:%u\n", options.host.c_str(),
                     options.port);
        return kExitFailed;
    }
    const int32_t connectionId = client.GetConnectionId();

    _tagMSG_CONTEXT context{client.GetSocket(), 0, options.wait ? 1 : 0, 0, {0, 0}};
    _tagMSG_PACKET request{};
    request.head.id = options.requestId;
    request.length = static_cast<int32_t>(options.data.size());
    request.data = options.data.empty() ? nullptr : options.data.data();
    _tagMSG_PACKET response{};
    int32_t timedOut = 0;
    int sent = client.SendPackedRequest(&context, &request, &response, &timedOut, options.timeoutMs,
                                        0, 0, 1, nullptr, 0);
    int status = kExitFailed;
    if (!options.wait) {
        // Nothing answers; show what the server says within the time-out.
        bool alive = sent && PrintMessages(connectionId, options.timeoutMs);
        status = sent && alive ? kExitAnswered : kExitFailed;
        if (!sent) {
            std::fprintf(stderr, "packet-probe: request not sent\n");
        }
    } else {
        PrintMessages(connectionId, 0);
        if (sent) {
            std::printf("result %u\n", response.head.id);
            std::string hex;
            BytesToHexString(response.data, response.length, hex);
            std::printf("data%s%s\n", hex.empty() ? "" : " ", hex.c_str());
            status = kExitAnswered;
        } else {
            std::fprintf(stderr, "packet-probe: %s\n",
                         timedOut ? "no response within the time-out" : "request not sent");
        }
    }
    FreePacketData(&response);
    std::fflush(stdout);
    client.Shutdown();
    // Free what arrived after the answer without printing it.
    for (plat::Message message; plat::PeekMessage(message, true);) {
        if (message.id == WM_SOCKET_NOTIFY) {
            FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam),
                             reinterpret_cast<_tagMSG_PACKET*>(message.lparam));
        }
    }
    return status;
}

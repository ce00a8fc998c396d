// What the loopback test peers share.
#pragma once

#include <cstdint>

#include "platform/Socket.h"

namespace testpeers {

inline constexpr uint32_t kLoopbackAddress = 0x7F000001;
// Every wait of a peer is bounded, so a test that goes wrong still ends.
inline constexpr uint32_t kPeerWaitMs = 3000;

// A listener on a free port of 127.0.0.1; `port` receives its number.
inline plat::SocketHandle ListenLoopback(uint16_t& port, int backlog = 16) {
    plat::SocketHandle listener = plat::ListenTcp(plat::Ipv4Endpoint{kLoopbackAddress, 0}, backlog);
    plat::Ipv4Endpoint local;
    if (listener != plat::kInvalidSocket && plat::LocalEndpoint(listener, local)) {
        port = local.port;
    }
    return listener;
}

}  // namespace testpeers

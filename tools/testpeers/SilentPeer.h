// Loopback servers that never answer, for the time limits of clients.
#pragma once

#include <cstdint>

#include "platform/Socket.h"
#include "platform/Thread.h"

namespace testpeers {

// Accepts connections and reads whatever comes, but never writes a byte;
// holds each connection until the client closes it or the peer stops.
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    uint16_t Port() const { return port_; }

private:
    void Serve();
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal stop_;
    plat::Thread thread_;
};

// A listener whose queue of waiting connections is full and never drains:
// the kernel drops further connection requests, so a connect to Port() hangs
// until the client gives up.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    uint16_t Port() const { return port_; }

private:
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    plat::SocketHandle filler_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
};

}  // namespace testpeers

/*
 * SilentPeer watches its listener and all its clients in a single wait on one thread, so many
 * clients can hang at the same time. UnansweredPort needs no thread: it never accepts, and its own
 * connection occupies the queue.
 */
#include "tools/testpeers/SilentPeer.h"

#include <vector>

#include "tools/testpeers/Loopback.h"

namespace testpeers {

SilentPeer::SilentPeer() {
    listener_ = ListenLoopback(port_);
    thread_.Start([this] { Serve(); });
}

// The thread closes the client sockets before it ends, so only the listener is left after the
// join.
SilentPeer::~SilentPeer() {
    stop_.Set();
    thread_.Join(plat::kInfinite);
    plat::CloseSocket(listener_);
}

void SilentPeer::Serve() {
    // The listener first, then every connection held open.
    std::vector<plat::SocketHandle> sockets = {listener_};
    while (!stop_.IsSet()) {
        int ready = plat::WaitAnyReadable(sockets.data(), sockets.size(), plat::kInfinite, &stop_);
        if (ready < 0 || static_cast<size_t>(ready) >= sockets.size()) {
            continue;
        }
        if (ready == 0) {
            // The listener is already readable, so the accept need not wait; a client that has
            // vanished meanwhile is skipped.
            plat::SocketHandle client = plat::AcceptTcp(listener_, 0);
            if (client != plat::kInvalidSocket) {
                sockets.push_back(client);
            }
            continue;
        }
        char discard[4096];
        // Input is read only to be dropped and to notice when the client closes.
        long got = plat::SocketRecv(sockets[ready], discard, sizeof discard);
        if (got == 0 || (got < 0 && plat::LastSocketError() != plat::kSocketWouldBlock)) {
            plat::CloseSocket(sockets[ready]);
            sockets.erase(sockets.begin() + ready);
        }
    }
    // Starts at 1 because slot 0 is the listener, which the destructor closes.
    for (size_t i = 1; i < sockets.size(); ++i) {
        plat::CloseSocket(sockets[i]);
    }
}

UnansweredPort::UnansweredPort() {
    // A backlog of 0 holds one waiting connection; the filler takes it.
    listener_ = ListenLoopback(port_, 0);
    filler_ = plat::CreateTcpSocket();
    plat::ConnectWithTimeout(filler_, plat::Ipv4Endpoint{kLoopbackAddress, port_}, kPeerWaitMs);
}

UnansweredPort::~UnansweredPort() {
    plat::CloseSocket(filler_);
    plat::CloseSocket(listener_);
}

}  // namespace testpeers

// A game server on 127.0.0.1 that floods its client: after the hello (and,
// when asked, the client's first whole frame, the request a prepared response
// answers) it writes one block of bytes again and again as fast as the
// connection takes them, a given number of times or without end, and reads
// and drops whatever the client sends. It serves connections one after
// another, each from the start of the block; the destructor ends every wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/Socket.h"
#include "platform/Thread.h"

namespace testpeers {

struct FloodScript {
    std::vector<uint8_t> block;  // written whole, `repeats` times
    uint64_t repeats = 1;        // 0: until the client goes
    bool expectHello = true;     // greeting mode 0: read the client's hello first
    bool afterFirstFrame = false;
};

class FloodPeer {
public:
    explicit FloodPeer(FloodScript script);
    ~FloodPeer();
    FloodPeer(const FloodPeer&) = delete;
    FloodPeer& operator=(const FloodPeer&) = delete;

    uint16_t Port() const { return port_; }
    // Over all connections so far.
    uint64_t BytesWritten() const { return written_.load(); }
    int Connections() const { return connections_.load(); }

private:
    void Serve();
    void Flood(plat::SocketHandle client);
    // Reads what the client sent; false when it has gone.
    bool Drain(plat::SocketHandle client, uint64_t& received);

    FloodScript script_;
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal stop_;
    std::atomic<uint64_t> written_{0};
    std::atomic<int> connections_{0};
    // Peer thread only: the read block, and the client's first 4 bytes after
    // the hello (the length of its first frame).
    std::vector<uint8_t> scratch_;
    uint8_t firstPrefix_[4] = {};
    plat::Thread thread_;
};

}  // namespace testpeers

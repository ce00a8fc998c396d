/*
 * Serves loopback clients one at a time on its own thread, writing a scripted block over and over
 * while reading and dropping what comes in. Serve accepts, Flood runs one connection in a single
 * wait loop for both directions, and Drain does the reads and keeps the first bytes, which tell
 * when the client's first frame is complete. The stop signal goes into the waits, so the
 * destructor sets it before joining and closes the listener only after the thread is done with it.
 */
#include "tools/testpeers/FloodPeer.h"

#include <algorithm>

#include "comm/LittleEndian.h"
#include "comm/PacketRecords.h"
#include "tools/testpeers/Loopback.h"

namespace testpeers {

namespace {

constexpr size_t kMaxHello = 1024;
// Writes of at most this much, so reading the client stays interleaved.
constexpr size_t kWriteStep = 1 << 20;

}  // namespace

FloodPeer::FloodPeer(FloodScript script) : script_(std::move(script)), scratch_(64 * 1024) {
    listener_ = ListenLoopback(port_);
    thread_.Start([this] { Serve(); });
}

FloodPeer::~FloodPeer() {
    stop_.Set();
    thread_.Join(plat::kInfinite);
    plat::CloseSocket(listener_);
}

void FloodPeer::Serve() {
    while (!stop_.IsSet()) {
        plat::SocketHandle client = plat::AcceptTcp(listener_, plat::kInfinite, &stop_);
        if (client == plat::kInvalidSocket) {
            continue;
        }
        ++connections_;
        Flood(client);
        plat::CloseSocket(client);
    }
}

bool FloodPeer::Drain(plat::SocketHandle client, uint64_t& received) {
    long got = plat::SocketRecv(client, scratch_.data(), scratch_.size());
    if (got < 0) {
        return plat::LastSocketError() == plat::kSocketWouldBlock;
    }
    // The length prefix may arrive split: with a 4-byte prefix, reads of 3 and then 5 bytes copy 3
    // and then 1.
    if (received < kFramePrefixSize) {
        const size_t take = std::min<size_t>(kFramePrefixSize - received, size_t(got));
        std::copy_n(scratch_.data(), take, firstPrefix_ + received);
    }
    received += static_cast<uint64_t>(got);
    return got > 0;
}

void FloodPeer::Flood(plat::SocketHandle client) {
    if (script_.expectHello) {
        uint8_t prefix[4];
        if (plat::RecvExact(client, prefix, 4, kPeerWaitMs, &stop_) != 4) {
            return;
        }
        // Sized by the capped length, so a huge announced hello costs no large allocation before
        // the check below turns it down.
        std::vector<uint8_t> hello(std::min<size_t>(ReadU32Le(prefix), kMaxHello));
        if (ReadU32Le(prefix) > kMaxHello ||
            plat::RecvExact(client, hello.data(), hello.size(), kPeerWaitMs, &stop_) !=
                hello.size()) {
            return;
        }
    }
    std::fill(std::begin(firstPrefix_), std::end(firstPrefix_), 0);
    uint64_t received = 0;
    uint64_t done = 0;
    size_t offset = 0;
    // received counts from the end of the hello. A first frame announcing 100 bytes is whole once
    // the prefix and those 100 bytes are in.
    auto started = [&] {
        return !script_.afterFirstFrame ||
               (received >= kFramePrefixSize &&
                received >= kFramePrefixSize + uint64_t(ReadU32Le(firstPrefix_)));
    };
    auto writing = [&] {
        return !script_.block.empty() && (script_.repeats == 0 || done < script_.repeats);
    };
    for (;;) {
        // Writability is asked for only when there is something to write; an idle socket is nearly
        // always writable, and the loop would spin instead of sleeping.
        const bool write = writing() && started();
        const uint32_t ready = plat::WaitSocket(
            client, plat::kReadable | (write ? plat::kWritable : 0), plat::kInfinite, &stop_);
        if (ready & plat::kWoken) {
            return;
        }
        if ((ready & (plat::kReadable | plat::kHangup | plat::kSocketFailed)) &&
            !Drain(client, received)) {
            return;  // the client has gone
        }
        if (write && (ready & plat::kWritable)) {
            const size_t n = std::min(script_.block.size() - offset, kWriteStep);
            long sent = plat::SocketSend(client, script_.block.data() + offset, n);
            if (sent < 0) {
                if (plat::LastSocketError() != plat::kSocketWouldBlock) {
                    return;
                }
                // Nothing was taken, so offset stays and the same bytes are offered again.
                continue;
            }
            written_ += static_cast<uint64_t>(sent);
            offset += static_cast<size_t>(sent);
            // A send may take only part of the step, so a repeat counts only when the offset
            // reaches the block's end.
            if (offset == script_.block.size()) {
                offset = 0;
                ++done;
            }
        }
    }
}

}  // namespace testpeers

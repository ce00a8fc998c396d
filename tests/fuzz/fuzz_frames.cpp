// Fuzz target: the receive side of a connection on hostile bytes. Byte 0
// picks the response serial being awaited (0 = none), byte 1 the size of each
// read; the rest is the byte stream, fed read by read until a bad frame stops
// it as the worker thread would.
#include <cstddef>
#include <cstdint>

#include "support/WireFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wire_test;
    if (size < 2) {
        return 0;
    }
    LoopChannel channel;
    channel.ResetResponseWait(data[0] & 3, channel.peer);
    const size_t chunk = 1 + size_t(data[1]) * 17;
    for (size_t offset = 2; offset < size; offset += chunk) {
        const size_t n = size - offset < chunk ? size - offset : chunk;
        channel.peer.receiveBuffer.Append(data + offset, uint32_t(n));
        if (!channel.CutReceivedFrames(channel.peer)) {
            break;
        }
    }
    TakeDelivered();  // frees what was posted
    return 0;
}

// Seeds for fuzz_frames: byte streams of valid frames (messages, responses,
// several messages in a row), prefixed by the awaited serial and read size.
#include "WireSeeds.h"

int main(int argc, char** argv) {
    using namespace wire_test;
    if (argc != 2) {
        return 2;
    }
    for (const auto& p : SeedPackets()) {
        const Bytes data = SeedData(p);
        Bytes message = {0, 255};
        const Bytes frames =
            Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 1, 7, data, p.encryptFlags, p.compressFlags));
        message.insert(message.end(), frames.begin(), frames.end());
        WriteSeed(argv[1], "message_" + p.name, message);

        Bytes response = {1, 3};  // awaits serial 1, reads of 52 bytes
        const Bytes answer =
            Join(PacketFrames(FRAGMENT_KIND_RESPONSE, 1, 0, data, p.encryptFlags, p.compressFlags));
        response.insert(response.end(), answer.begin(), answer.end());
        WriteSeed(argv[1], "response_" + p.name, response);
    }
    Bytes row = {0, 40};
    for (int32_t serial = 1; serial <= 3; ++serial) {
        const Bytes frames = Join(PacketFrames(FRAGMENT_KIND_MESSAGE, serial, 100 + serial,
                                               Pattern(size_t(serial) * 50)));
        row.insert(row.end(), frames.begin(), frames.end());
    }
    WriteSeed(argv[1], "three_messages", row);
    return 0;
}

// Seeds for fuzz_unpack: reassembled messages ([context][pieces], mode byte 0)
// and packed streams (mode byte 1) of valid packets.
#include "WireSeeds.h"

// Packs each sample packet into pieces once and derives two seeds from them: the pieces behind a
// message context, and the stream recombined from the same pieces. The first byte selects the
// matching branch of fuzz_unpack.
int main(int argc, char** argv) {
    using namespace wire_test;
    if (argc != 2) {
        return 2;
    }
    for (const auto& p : SeedPackets()) {
        CBuffer pieces;
        PackIntoPieces(7, SeedData(p), p.encryptFlags, p.compressFlags, pieces);
        // The zero fill already provides mode byte 0, so the context starts at index 1.
        Bytes message(1 + kMsgContextSize, 0);
        WriteMsgContext(message.data() + 1, {7, 1, 0, 5, {0, 0}});
        const Bytes joined = Contents(pieces);
        message.insert(message.end(), joined.begin(), joined.end());
        WriteSeed(argv[1], "message_" + p.name, message);

        CBuffer packed;
        // The 4000 is also the last argument fuzz_unpack gives ParsePacket.
        DecomposeSegments(pieces, packed, 4000);
        Bytes stream = {1};
        const Bytes bytes = Contents(packed);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        WriteSeed(argv[1], "packed_" + p.name, stream);
    }
    return 0;
}

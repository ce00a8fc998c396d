// Fuzz target: the one-pass packing of an outgoing packet against packing
// then splitting. Byte 0 picks the flag words, bytes 1-2 the segment size
// (1 to 4000, or out of range), bytes 3-6 the head's id; the rest is the
// data. Both ways must give the same pieces, or both refuse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "comm/PiecePacking.h"
#include "support/WireFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wire_test;
    if (size < 7 || size > (1u << 20)) {
        return 0;
    }
    static const uint32_t kFlags[][2] = {{PACK_FLAG_AES, 0},
                                         {0, 0},
                                         {PACK_FLAG_AES | 0x40, 0x8},
                                         {0x200, 0},
                                         {PACK_FLAG_AES, PACK_FLAG_ZLIB}};
    const uint32_t* flags = kFlags[data[0] % 5];
    const int32_t step = int32_t((data[1] | data[2] << 8) % 4002);
    _tagMSG_PACKET packet{};
    std::memcpy(&packet.head.id, data + 3, 4);
    packet.length = int32_t(size - 7);
    packet.data = packet.length > 0 ? const_cast<uint8_t*>(data + 7) : nullptr;

    CBuffer pieces;
    const int32_t count = PackPieces(packet, kKey, 128, flags[0], flags[1], step, pieces);

    CBuffer plain, expected;
    BuildPlainPacket(packet, plain);
    CPackager packager(kKey, 128, flags[0], flags[1]);
    const bool packed = packager.Process(plain, PACK_DIRECTION_PACK) != 0;
    const int32_t expectedCount = packed ? SplitSegments(plain, expected, step) : 0;
    if (count != expectedCount ||
        pieces.GetSize() != (expectedCount > 0 ? expected.GetSize() : 0) ||
        (count > 0 && std::memcmp(pieces.GetData(), expected.GetData(), pieces.GetSize()) != 0)) {
        std::abort();
    }
    return 0;
}

/*
 * Holds PackPieces, which goes from a packet to its pieces in one call, to the byte output of the
 * three separate steps: build the plain packet, run the packager, split. PiecesTheLongWay performs
 * those steps and serves as the reference for the comparisons. Further tests cover arguments that
 * must be refused with an emptied output, and a trip through a sending and a receiving channel
 * that has to end in one whole packet.
 */
#include "comm/PiecePacking.h"

#include <gtest/gtest.h>

#include "support/WireFixtures.h"

using namespace wire_test;

namespace {

// The packet borrows the storage of `data`, so the vector must outlive it. Empty data becomes a
// null pointer with length 0, and the const_cast is there because the record's pointer is not
// const.
_tagMSG_PACKET PacketOf(uint32_t id, const Bytes& data) {
    _tagMSG_PACKET packet{};
    packet.head.id = id;
    packet.head.reserved[0] = 0x11223344;
    packet.length = int32_t(data.size());
    packet.data = data.empty() ? nullptr : const_cast<uint8_t*>(data.data());
    return packet;
}

// The pieces as the plain packet, the packager and the split give them.
Bytes PiecesTheLongWay(const _tagMSG_PACKET& packet, uint32_t encryptFlags, uint32_t compressFlags,
                       int32_t maxSegment) {
    CBuffer plain, pieces;
    BuildPlainPacket(packet, plain);
    CPackager packager(kKey, 128, encryptFlags, compressFlags);
    // ASSERT_EQ cannot be used in a function that returns a value, so a failure here is recorded
    // and the comparison still runs.
    EXPECT_EQ(packager.Process(plain, PACK_DIRECTION_PACK), 1);
    SplitSegments(plain, pieces, maxSegment);
    return Contents(pieces);
}

TEST(PiecePacking, SameBytesAsPackingThenSplitting) {
    // Sizes around the cipher's blocks and the pieces' boundaries (the
    // packed stream is 68 + d bytes with the cipher off, 20 + the padded
    // 48 + d with it on), with both layers' flag words of the system and
    // the other combinations, and short pieces that cut many blocks.
    const size_t sizes[] = {0,    1,    2,    15,   16,   17,   31,   32,    100,   3931,
                            3932, 3933, 3935, 3936, 3937, 3948, 3951, 3952,  3953,  3980,
                            4000, 4096, 7900, 7932, 7933, 8000, 8013, 12000, 65536, 70001};
    const struct {
        uint32_t encrypt, compress;
    } flags[] = {{PACK_FLAG_AES, 0},
                 {0, 0},
                 {PACK_FLAG_AES, PACK_FLAG_ZLIB},
                 {0, PACK_FLAG_ZLIB},
                 {PACK_FLAG_AES | 0x40, 0x8}};
    const int32_t steps[] = {4000, 1, 16, 17, 100, 3999};
    for (const auto& f : flags) {
        for (const int32_t step : steps) {
            for (const size_t size : sizes) {
                // At step 1 every stream byte becomes a piece with its own four-byte length, so
                // the large sizes are left to steps of 100 and more.
                if (step < 100 && size > 200) {
                    continue;
                }
                const Bytes data = Pattern(size, uint8_t(size));
                const _tagMSG_PACKET packet = PacketOf(200110, data);
                CBuffer pieces;
                const int32_t count =
                    PackPieces(packet, kKey, 128, f.encrypt, f.compress, step, pieces);
                const Bytes expected = PiecesTheLongWay(packet, f.encrypt, f.compress, step);
                EXPECT_EQ(Contents(pieces), expected)
                    << "size " << size << " step " << step << " flags " << f.encrypt << "/"
                    << f.compress;
                CBuffer again;
                again.Append(expected.data(), uint32_t(expected.size()));
                EXPECT_GT(count, 0);
                int32_t pieceCount = 0;
                // Each piece is a little-endian length word and that many bytes, so the walk
                // counts pieces independently of the returned count. A stream of 4001 bytes at
                // step 4000 moves the offset from 0 to 4004 and then to 4009, the end, which gives
                // two.
                for (uint32_t offset = 0; offset + 4 < expected.size(); ++pieceCount) {
                    offset += 4 + ReadU32Le(expected.data() + offset);
                }
                EXPECT_EQ(count, pieceCount) << size;
            }
        }
    }
}

TEST(PiecePacking, DataLengthWithoutDataPacksAsThePlainPacketHasIt) {
    // The plain packet keeps the length word and carries no data bytes.
    _tagMSG_PACKET packet{};
    packet.head.id = 7;
    // The length claims 300 bytes while the pointer stays null, so PackPieces must go by the
    // pointer when it reads data and still write 300 in the length word.
    packet.length = 300;
    CBuffer pieces;
    ASSERT_EQ(PackPieces(packet, kKey, 128, PACK_FLAG_AES, 0, 4000, pieces), 1);
    EXPECT_EQ(Contents(pieces), PiecesTheLongWay(packet, PACK_FLAG_AES, 0, 4000));
}

TEST(PiecePacking, RefusesWhatCannotBePacked) {
    const Bytes data = Pattern(5000);
    const _tagMSG_PACKET packet = PacketOf(9, data);
    const uint8_t shortKey[4] = {1, 2, 3, 4};
    // Valid steps run from 1 to 4000, so 0, 4001 and -1 fall just outside or below. The last case
    // has the cipher off, which shows that the step is checked without it too. The short key
    // really has only four bytes, so it must be refused by its bit count before a full key is
    // read.
    const struct {
        const uint8_t* key;
        uint32_t keyBits;
        uint32_t encrypt;
        int32_t step;
    } cases[] = {
        {kKey, 128, 0x200, 4000},         // encrypt flags without the AES bit
        {kKey, 96, PACK_FLAG_AES, 4000},  // no schedule for three key words
        {nullptr, 128, PACK_FLAG_AES, 4000},
        {shortKey, 32, PACK_FLAG_AES, 4000},
        {kKey, 128, PACK_FLAG_AES, 0},
        {kKey, 128, PACK_FLAG_AES, 4001},
        {kKey, 128, 0, -1},
    };
    for (const auto& c : cases) {
        CBuffer pieces;
        // Old content in the buffer shows that a refusal empties the output and does not merely
        // leave it untouched.
        pieces.Append("old", 3);
        EXPECT_EQ(PackPieces(packet, c.key, c.keyBits, c.encrypt, 0, c.step, pieces), 0)
            << c.keyBits << " " << c.encrypt << " " << c.step;
        EXPECT_EQ(pieces.GetSize(), 0u);
    }
}

TEST(PiecePacking, PiecesTravelAndArriveWhole) {
    // Size 0 still sends a piece, since the heads travel without data. 65536 bytes need 17 pieces
    // of up to 4000, which the receiver must join into a single delivery.
    for (const size_t size : {size_t(0), size_t(4096), size_t(65536)}) {
        LoopChannel sender, receiver;
        const Bytes data = Pattern(size, 3);
        CBuffer pieces;
        ASSERT_GT(PackPieces(PacketOf(200110, data), kKey, 128, PACK_FLAG_AES, 0, 4000, pieces), 0);
        ASSERT_EQ(sender.SendSegments(pieces, 0, 1, nullptr, 0), 1);
        ASSERT_EQ(receiver.Receive(Contents(sender.wire)), 1);
        const auto got = TakeDelivered();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].data, data);
    }
}

}  // namespace

/*
 * Packs buffers in place through two layers and unpacks them again. CompressLayer works first when
 * packing and EncryptLayer wraps its result; unpacking goes the other way, and Process runs both.
 * Each layer puts a 20-byte head in front: flags at 0, original length at 4, zero words at 8 and
 * 12, payload length at 16. The constructor takes key, key bits, then the flags of the encrypt
 * layer and those of the compress layer. Some tests call one layer alone to reach its head.
 */
#include "comm/Packager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "comm/LittleEndian.h"
#include "comm/Rijndael.h"
#include "support/TempDir.h"

namespace {

const uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

std::vector<uint8_t> Contents(const CBuffer& buffer) {
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

void Fill(CBuffer& buffer, const std::vector<uint8_t>& bytes) {
    buffer.Clear();
    buffer.Append(bytes.data(), uint32_t(bytes.size()));
}

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // 31 is odd, so the bytes run through all 256 values before they repeat, and moved or
        // swapped data shows.
        bytes[i] = uint8_t(i * 31 + 7);
    }
    return bytes;
}

std::vector<uint8_t> Block(uint32_t flags, uint32_t original, uint32_t payloadLength,
                           const std::vector<uint8_t>& payload) {
    // The lengths are passed in rather than taken from the payload, so a test can build a head
    // that disagrees with its data. The words at 8 and 12 stay zero.
    std::vector<uint8_t> block(20);
    WriteU32Le(block.data(), flags);
    WriteU32Le(block.data() + 4, original);
    WriteU32Le(block.data() + 16, payloadLength);
    block.insert(block.end(), payload.begin(), payload.end());
    return block;
}

TEST(Packager, EmptyPlainPacketPacksTo84BytesWithTheSystemFlags) {
    CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
    CBuffer buffer;
    Fill(buffer, std::vector<uint8_t>(28, 0));  // head and a zero data length
    ASSERT_EQ(packager.Process(buffer, PACK_DIRECTION_PACK), 1);
    // 28 bytes and the compress head make 48. That is three whole cipher blocks, to which a fourth
    // is added: 64, and with the encrypt head 84.
    ASSERT_EQ(buffer.GetSize(), 84u);
    const uint8_t* p = buffer.GetData();
    EXPECT_EQ(ReadU32Le(p), PACK_FLAG_AES);
    EXPECT_EQ(ReadU32Le(p + 4), 48u);  // the compress-layer block
    EXPECT_EQ(ReadU32Le(p + 8), 0u);
    EXPECT_EQ(ReadU32Le(p + 12), 0u);
    EXPECT_EQ(ReadU32Le(p + 16), 64u);
    // The compress-layer block under the cipher: {0, 28, 0, 0}, 28, the packet.
    CRijndael aes;
    aes.MakeKey(kKey, 128);
    uint8_t plain[16];
    aes.DecryptBlock(p + 20, plain);
    EXPECT_EQ(ReadU32Le(plain), 0u);
    EXPECT_EQ(ReadU32Le(plain + 4), 28u);
    EXPECT_EQ(ReadU32Le(plain + 8) | ReadU32Le(plain + 12), 0u);
    // The second cipher block starts with the last word of the compress head, its payload length;
    // the packet follows.
    aes.DecryptBlock(p + 36, plain);
    EXPECT_EQ(ReadU32Le(plain), 28u) << "payload length of the compress block";
    // The added fourth block stands as 16 zero bytes outside the cipher, so it is compared without
    // deciphering.
    EXPECT_EQ(std::vector<uint8_t>(p + 68, p + 84), std::vector<uint8_t>(16, 0));

    ASSERT_EQ(packager.Process(buffer, PACK_DIRECTION_UNPACK), 1);
    EXPECT_EQ(Contents(buffer), std::vector<uint8_t>(28, 0));
}

TEST(Packager, EncryptLayerPayloadSizes) {
    const struct {
        size_t input;
        uint32_t payload;
    } cases[] = {{0, 16}, {15, 16}, {16, 32}, {17, 32}, {4000, 4016}};
    // The payload is the next multiple of 16 above the input, even if the input is a multiple
    // already: 4000 gives 4016.
    for (const auto& c : cases) {
        CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
        CBuffer buffer;
        const auto input = Pattern(c.input);
        Fill(buffer, input);
        ASSERT_EQ(packager.EncryptLayer(buffer, PACK_DIRECTION_PACK), 1);
        ASSERT_EQ(buffer.GetSize(), 20 + c.payload) << c.input;
        EXPECT_EQ(ReadU32Le(buffer.GetData(16)), c.payload);
        if (c.input == 16) {
            EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(36), buffer.GetData(52)),
                      std::vector<uint8_t>(16, 0));
        }
        if (c.input == 17) {
            CRijndael aes;
            aes.MakeKey(kKey, 128);
            uint8_t second[16];
            // Byte 17 of the input stands alone in the second block, with 15 zeros after it under
            // the cipher.
            aes.DecryptBlock(buffer.GetData(36), second);
            EXPECT_EQ(std::vector<uint8_t>(second + 1, second + 16), std::vector<uint8_t>(15, 0));
        }
        ASSERT_EQ(packager.EncryptLayer(buffer, PACK_DIRECTION_UNPACK), 1);
        // Zero padding does not show where the data ends; the original length in the head does.
        EXPECT_EQ(Contents(buffer), input);
    }
}

TEST(Packager, RoundTripsWithEveryLayerCombination) {
    const uint32_t flags[][2] = {
        {0, 0}, {PACK_FLAG_AES, 0}, {0, PACK_FLAG_ZLIB}, {PACK_FLAG_AES, PACK_FLAG_ZLIB}};
    for (const auto& f : flags) {
        for (size_t n : {0u, 1u, 28u, 100u, 4096u, 70000u}) {
            // f[0] is for the encrypt layer, f[1] for the compress layer. A layer whose flag is 0
            // still adds its head.
            CPackager packager(kKey, 128, f[0], f[1]);
            CBuffer buffer;
            const auto input = Pattern(n);
            Fill(buffer, input);
            ASSERT_EQ(packager.Process(buffer, PACK_DIRECTION_PACK), 1);
            ASSERT_EQ(packager.Process(buffer, PACK_DIRECTION_UNPACK), 1)
                << f[0] << "/" << f[1] << " n=" << n;
            EXPECT_EQ(Contents(buffer), input);
        }
    }
}

TEST(Packager, CompressionThatDoesNotShrinkStillCompresses) {
    CPackager packager(nullptr, 0, 0, PACK_FLAG_ZLIB);
    CBuffer buffer;
    std::vector<uint8_t> noise(64);
    uint32_t x = 12345;
    for (auto& b : noise) {
        x = x * 1103515245 + 12345;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after few steps. The
        // fixed start makes the same noise in each run.
        b = uint8_t(x >> 16);
    }
    Fill(buffer, noise);
    ASSERT_EQ(packager.CompressLayer(buffer, PACK_DIRECTION_PACK), 1);
    EXPECT_EQ(ReadU32Le(buffer.GetData()), PACK_FLAG_ZLIB);
    EXPECT_EQ(ReadU32Le(buffer.GetData(4)), 64u);
    // zlib's own framing makes 64 such bytes longer, and the layer keeps that result instead of a
    // plain block.
    EXPECT_GT(ReadU32Le(buffer.GetData(16)), 64u);
}

TEST(Packager, EmptyInputFallsBackToAPlainCompressBlock) {
    CPackager packager(nullptr, 0, 0, PACK_FLAG_ZLIB);
    CBuffer buffer;
    buffer.Clear();
    ASSERT_EQ(packager.CompressLayer(buffer, PACK_DIRECTION_PACK), 1);
    // With nothing to compress, the head says flags 0 although the packager asks for zlib.
    EXPECT_EQ(Contents(buffer), Block(0, 0, 0, {}));
}

TEST(Packager, UnpackRefusesBlocksThatDoNotAddUp) {
    const auto sixteen = std::vector<uint8_t>(16, 0xAB);
    const struct {
        const char* name;
        bool encryptLayer;
        std::vector<uint8_t> block;
        int result;
    } cases[] = {
        {"plain compress block ignores its payload length", false, Block(0, 3, 99, {1, 2, 3}), 1},
        {"plain encrypt block ignores its payload length", true, Block(0, 3, 99, {1, 2, 3}), 1},
        {"original longer than payload", true, Block(PACK_FLAG_AES, 17, 16, sixteen), 0},
        {"payload length disagrees", true, Block(PACK_FLAG_AES, 16, 32, sixteen), 0},
        {"payload not whole blocks", true, Block(PACK_FLAG_AES, 3, 17, std::vector<uint8_t>(17, 1)),
         0},
        {"encrypt head without the AES bit", true, Block(PACK_FLAG_ZLIB, 16, 16, sixteen), 0},
        {"compress head without the zlib bit", false, Block(PACK_FLAG_AES, 16, 16, sixteen), 0},
        {"compress payload length disagrees", false, Block(PACK_FLAG_ZLIB, 16, 15, sixteen), 0},
        {"damaged zlib stream", false, Block(PACK_FLAG_ZLIB, 16, 16, sixteen), 0},
        {"shorter than a block head", false, std::vector<uint8_t>(19, 0), 0},
        {"shorter than a block head (encrypt)", true, std::vector<uint8_t>(19, 0), 0},
    };
    for (const auto& c : cases) {
        // The packager is set for AES, yet the encrypt block with flags 0 unpacks as plain: its
        // head decides. The payload length 99 is then not compared with the three bytes present.
        CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
        CBuffer buffer;
        Fill(buffer, c.block);
        const int result = c.encryptLayer ? packager.EncryptLayer(buffer, PACK_DIRECTION_UNPACK)
                                          : packager.CompressLayer(buffer, PACK_DIRECTION_UNPACK);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(Contents(buffer), (std::vector<uint8_t>{1, 2, 3})) << c.name;
        }
    }
}

TEST(Packager, AReceivedHeadCannotTurnUnpackingIntoPacking) {
    for (uint32_t extra : {PACK_DIRECTION_PACK, PACK_DIRECTION_PACK | PACK_DIRECTION_UNPACK}) {
        CPackager packager(kKey, 128, PACK_FLAG_AES, PACK_FLAG_ZLIB);
        CBuffer buffer;
        const auto input = Pattern(300);
        Fill(buffer, input);
        ASSERT_EQ(packager.Process(buffer, PACK_DIRECTION_PACK), 1);
        // Set the direction bits in the encrypt head and, under the cipher,
        // in the compress head.
        WriteU32Le(buffer.GetData(), PACK_FLAG_AES | extra);
        ASSERT_EQ(packager.EncryptLayer(buffer, PACK_DIRECTION_UNPACK), 1);
        WriteU32Le(buffer.GetData(), PACK_FLAG_ZLIB | extra);
        ASSERT_EQ(packager.CompressLayer(buffer, PACK_DIRECTION_UNPACK), 1);
        EXPECT_EQ(Contents(buffer), input) << extra;
    }
}

TEST(Packager, PackingWithoutAUsableKeyFailsAndKeepsTheBuffer) {
    // A null key, a length of 64 bits, which AES does not have, and flags without the AES bit.
    for (const auto& [key, bits, flags] :
         {std::tuple{static_cast<const uint8_t*>(nullptr), 128u, PACK_FLAG_AES},
          std::tuple{kKey, 64u, PACK_FLAG_AES}, std::tuple{kKey, 128u, PACK_FLAG_ZLIB}}) {
        CPackager packager(key, bits, flags, 0);
        CBuffer buffer;
        Fill(buffer, Pattern(33));
        EXPECT_EQ(packager.EncryptLayer(buffer, PACK_DIRECTION_PACK), 0);
        EXPECT_EQ(Contents(buffer), Pattern(33));
    }
}

TEST(Packager, RefusesDirectionsOtherThanPackAndUnpack) {
    CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
    CBuffer buffer;
    Fill(buffer, Pattern(10));
    for (uint32_t direction : {0u, 3u, 4u}) {
        EXPECT_EQ(packager.Process(buffer, direction), 0) << direction;
    }
    EXPECT_EQ(packager.EncryptLayer(buffer, 0), 0);
    EXPECT_EQ(packager.CompressLayer(buffer, 0), 0);
    EXPECT_EQ(Contents(buffer), Pattern(10));
}

TEST(Packager, PackFileRoundTrips) {
    testing_support::TempDir dir;
    const auto source = dir.File("plain.bin");
    const auto packed = dir.File("packed.bin");
    const auto back = dir.File("back.bin");
    const auto input = Pattern(10000);
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // PackFile reads it.
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
    ASSERT_EQ(packager.PackFile(source, packed, 4096, PACK_DIRECTION_PACK), 1);
    // Pieces of 4096, 4096 and 1808 bytes, each through the encrypt layer alone: one 20-byte head
    // each, and payloads of 4112, 4112 and 1824.
    EXPECT_EQ(std::filesystem::file_size(packed), 3 * 20 + 4112 + 4112 + 1824u);
    // The same 4096 is passed for unpacking, the size of a plain piece, though the full packed
    // ones are longer.
    ASSERT_EQ(packager.PackFile(packed, back, 4096, PACK_DIRECTION_UNPACK), 1);
    std::ifstream in(back, std::ios::binary);
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, input);
    EXPECT_EQ(packager.PackFile(dir.File("missing"), back, 4096, PACK_DIRECTION_PACK), 0);
}

}  // namespace

#include "comm/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Crc32, MatchesTheStandardCheckValueAndZlib) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32Buffer(nullptr, check, 9), 0xCBF43926u);
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = uint8_t(i * 131 + (i >> 3));
    }
    uint32_t table[256];
    BuildCrc32Table(table);
    for (uint32_t n : {1u, 3u, 64u, 4000u, 5000u}) {
        const uint32_t expected = uint32_t(crc32(0, bytes.data(), n));
        EXPECT_EQ(Crc32Buffer(nullptr, bytes.data(), n), expected) << n;
        EXPECT_EQ(Crc32Buffer(table, bytes.data(), n), expected) << n;
        EXPECT_EQ(~Crc32Update(table, bytes.data(), n, 0xFFFFFFFFu), expected) << n;
    }
    EXPECT_EQ(Crc32Table()[1], table[1]);
}

// The fast path folds wide blocks and finishes the tail byte by byte: every
// length around those steps, at every start offset within a vector, and a
// CRC continued piece by piece must give zlib's values.
TEST(Crc32, FastPathAgreesWithZlibAtEveryLengthOffsetAndSplit) {
    std::vector<uint8_t> bytes(70000);
    uint32_t seed = 1;
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    for (uint32_t offset = 0; offset < 16; ++offset) {
        for (uint32_t n = 0; n <= 600; ++n) {
            const uint8_t* p = bytes.data() + offset;
            ASSERT_EQ(Crc32Continue(0, p, n), uint32_t(crc32(0, p, n))) << offset << " " << n;
        }
    }
    for (uint32_t n : {4000u, 4096u, 65535u, 65536u, 69999u}) {
        EXPECT_EQ(Crc32Buffer(nullptr, bytes.data(), n), uint32_t(crc32(0, bytes.data(), n))) << n;
    }
    const uint32_t whole = uint32_t(crc32(0, bytes.data(), uInt(bytes.size())));
    for (uint32_t piece : {1u, 20u, 63u, 64u, 4000u}) {
        uint32_t crc = 0;
        for (size_t i = 0; i < bytes.size(); i += piece) {
            const uint32_t n = uint32_t(std::min<size_t>(piece, bytes.size() - i));
            crc = Crc32Continue(crc, bytes.data() + i, n);
        }
        EXPECT_EQ(crc, whole) << piece;
    }
    EXPECT_EQ(Crc32Continue(0x12345678u, nullptr, 0), 0x12345678u);
}

// Two blocks checked as one (a frame's lead, then its segment): every split
// of the first 130 bytes against second blocks around the joined and the
// wide paths' limits.
TEST(Crc32, JoinedBlocksGiveTheCrcOfTheirBytesTogether) {
    std::vector<uint8_t> bytes(9000);
    uint32_t seed = 7;
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    for (uint32_t first = 0; first <= 130; ++first) {
        for (uint32_t second :
             {0u, 1u, 60u, 127u, 128u, 129u, 196u, 197u, 256u, 300u, 4000u, 8000u}) {
            const uint32_t crc = first * 31;
            ASSERT_EQ(Crc32ContinueJoined(crc, bytes.data(), first, bytes.data() + first, second),
                      uint32_t(crc32(crc, bytes.data(), first + second)))
                << first << " " << second;
        }
    }
    EXPECT_EQ(Crc32ContinueJoined(5, nullptr, 0, bytes.data(), 10),
              uint32_t(crc32(5, bytes.data(), 10)));
}

TEST(Crc32, NullOrEmptyBlocksGiveZero) {
    const uint8_t one = 1;
    EXPECT_EQ(Crc32Buffer(nullptr, nullptr, 10), 0u);
    EXPECT_EQ(Crc32Buffer(nullptr, &one, 0), 0u);
}

}  // namespace

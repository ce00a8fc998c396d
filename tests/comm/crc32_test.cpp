#include "comm/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

TEST(Crc32, NullOrEmptyBlocksGiveZero) {
    const uint8_t one = 1;
    EXPECT_EQ(Crc32Buffer(nullptr, nullptr, 10), 0u);
    EXPECT_EQ(Crc32Buffer(nullptr, &one, 0), 0u);
}

}  // namespace

/*
 * Checks the one-shot compress and uncompress helpers, which return an owned block, or null on
 * failure, and report its size through a reference. For ZlibUncompress that reference works both
 * ways: it brings in the expected plain size and takes out the real one. The tests cover round
 * trips, empty input, and streams that are damaged, cut short or larger than announced.
 */
#include "comm/ZlibBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

std::vector<uint8_t> RandomBytes(size_t count) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

}  // namespace

TEST(ZlibBuffer, RoundTripOfCompressibleAndIncompressibleData) {
    // Random bytes do not fit their own size: the output must grow, never be
    // returned cut short.
    for (const std::vector<uint8_t>& plain :
         {std::vector<uint8_t>(100000, 'a'), RandomBytes(1), RandomBytes(50000)}) {
        uint32_t packed = 0;
        auto stream = ZlibCompress(packed, plain.data(), static_cast<uint32_t>(plain.size()));
        ASSERT_NE(stream, nullptr);
        ASSERT_GT(packed, 0u);

        // Unpacks with zlib directly first, so a stream cut short is blamed on ZlibCompress and
        // not on ZlibUncompress.
        uLongf check = plain.size();
        std::vector<uint8_t> direct(plain.size());
        ASSERT_EQ(uncompress(direct.data(), &check, stream.get(), packed), Z_OK)
            << "the whole stream is there";

        uint32_t size = static_cast<uint32_t>(plain.size());
        auto back = ZlibUncompress(size, stream.get(), packed);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(size, plain.size());
        EXPECT_EQ(std::memcmp(back.get(), plain.data(), size), 0);
    }
}

TEST(ZlibBuffer, EmptyInputFailsAtOnce) {
    uint32_t size = 5;
    EXPECT_EQ(ZlibCompress(size, "", 0), nullptr);
    // A failure also sets the size to zero; the 5 put in beforehand makes that visible.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ZlibCompress(size, nullptr, 3), nullptr);
}

TEST(ZlibBuffer, UncompressChecksZlibsResultAndCapsTheExpectedSize) {
    std::string text(1000, 'q');
    uint32_t packed = 0;
    auto stream = ZlibCompress(packed, text.data(), 1000);
    ASSERT_NE(stream, nullptr);

    uint32_t size = 2000;  // more than the stream holds: the rest stays zero
    auto block = ZlibUncompress(size, stream.get(), packed);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 1000u);
    EXPECT_EQ(block[999], 'q');
    EXPECT_EQ(block[1000], 0);
    EXPECT_EQ(block[1999], 0);

    struct Case {
        const char* what;
        uint32_t expected;
        uint32_t length;
        bool damage;
    };
    const Case failures[] = {
        {"too small", 999, packed, false},
        {"cut stream", 1000, packed / 2, false},
        {"damaged stream", 1000, packed, true},
        {"expected size over the cap", kZlibMaxPlainSize + 1, packed, false},
    };
    for (const Case& c : failures) {
        // Each row works on its own copy, so the damage done for one does not reach the next.
        std::vector<uint8_t> input(stream.get(), stream.get() + packed);
        if (c.damage) {
            input[packed / 2] ^= 0x55;
            input[packed - 1] ^= 0x55;  // the checksum
        }
        // Set again for each row, because the failure before it has left zero here.
        size = c.expected;
        EXPECT_EQ(ZlibUncompress(size, input.data(), c.length), nullptr) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
    }
    // The low four bits of the first byte give the method, 1 here where zlib needs 8, so the
    // header is refused.
    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6};
    size = 100;
    EXPECT_EQ(ZlibUncompress(size, garbage, sizeof garbage), nullptr);
}

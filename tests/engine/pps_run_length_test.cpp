/*
 * Checks run length coding of single bytes and of three-byte units. Encoder output is compared
 * with hand-written items, and those same items are then decoded, so a mistake shared by both
 * directions still shows. An item's first byte holds the op in its low two bits and the low six
 * bits of the count above them. Ops 0 and 1 are a short run and a short literal; ops 2 and 3 are
 * their long forms, with a second byte for the high part of the count. Two more tests feed the
 * decoder alone, with unusual and with broken blocks.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/PpsRunLength.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Lumarex::DecodeRleBytes;
using Lumarex::DecodeRleRgb;
using Lumarex::EncodeRleBytes;
using Lumarex::EncodeRleRgb;

Bytes Repeat(uint8_t v, size_t n) {
    // Parentheses pick the constructor taking a count and a value; braces would ask for a list of
    // elements.
    return Bytes(n, v);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes Counting(size_t n) {
    Bytes out(n);
    // The values wrap to 0 after 255, yet neighbours always differ, so no length produces a run.
    std::iota(out.begin(), out.end(), uint8_t(0));
    return out;
}

struct ByteVector {
    const char* name;
    Bytes input;
    Bytes coded;
};

TEST(PpsRunLength, ByteVariantVectors) {
    const ByteVector cases[] = {
        {"single unit is a literal", {9}, {0x05, 9}},
        {"two equal units are a run", {5, 5}, {0x08, 5}},
        {"distinct units are one literal", {1, 2, 3}, {0x0D, 1, 2, 3}},
        {"run between literals", {1, 2, 2, 3}, {0x05, 1, 0x08, 2, 0x05, 3}},
        {"runs of different values", {4, 4, 4, 6, 6}, {0x0C, 4, 0x08, 6}},
        {"run of 63 is short", Repeat(7, 63), {0xFC, 7}},
        {"run of 64 is long", Repeat(7, 64), {0x02, 0x01, 7}},
        {"run of 16383 is one long item", Repeat(7, 16383), {0xFE, 0xFF, 7}},
        {"run of 16384 continues with one unit", Repeat(7, 16384), {0xFE, 0xFF, 7, 0x04, 7}},
        {"literal of 64 is long", Counting(64), Concat({{0x03, 0x01}, Counting(64)})},
    };
    // Six bits count to 63, so 64 is split into 0 in the first byte and 1 in the next: 1 * 64 + 0.
    // The longest item is 255 * 64 + 63 = 16383. At 16384 one unit is left over, and it is written
    // as a run of one (0x04), not as a literal (0x05).
    for (const ByteVector& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeRleBytes(c.input.data(), c.input.size()), c.coded);
        Bytes plane(c.input.size());
        ASSERT_TRUE(DecodeRleBytes(c.coded.data(), c.coded.size(), plane.data(), plane.size()));
        EXPECT_EQ(plane, c.input);
    }
}

TEST(PpsRunLength, RgbVariantUsesThreeByteUnits) {
    const Bytes pixels = {1, 2, 3, 1, 2, 3, 9, 8, 7};
    const Bytes coded = {0x08, 1, 2, 3, 0x05, 9, 8, 7};
    // The encoder counts in units, here 3, while the decoder below is given the plane's size in
    // bytes, here 9.
    EXPECT_EQ(EncodeRleRgb(pixels.data(), 3), coded);
    Bytes plane(9);
    ASSERT_TRUE(DecodeRleRgb(coded.data(), coded.size(), plane.data(), plane.size()));
    EXPECT_EQ(plane, pixels);

    // Units differing only in their third byte are not a run.
    const Bytes near = {1, 2, 3, 1, 2, 4};
    EXPECT_EQ(EncodeRleRgb(near.data(), 2), (Bytes{0x09, 1, 2, 3, 1, 2, 4}));
    // A long run: op 2 takes 5 bytes.
    Bytes longRun;
    for (int i = 0; i < 100; ++i) {
        longRun.insert(longRun.end(), {10, 20, 30});
    }
    // 100 is 1 * 64 + 36, so 36 goes above the op and 1 into the second byte.
    EXPECT_EQ(EncodeRleRgb(longRun.data(), 100), (Bytes{(36 << 2) | 2, 1, 10, 20, 30}));
}

// RGB items: a run takes 4 bytes (op 0) or 5 (op 2), literals 3 per unit.
TEST(PpsRunLength, RgbVariantVectors) {
    const Bytes unit = {10, 20, 30};
    auto units = [](const Bytes& u, size_t n) {
        Bytes out;
        for (size_t i = 0; i < n; ++i) {
            out.insert(out.end(), u.begin(), u.end());
        }
        return out;
    };
    Bytes ramp;  // 64 distinct units
    for (uint8_t i = 0; i < 64; ++i) {
        // Each unit differs from the one before it in all three bytes, so the whole ramp has to
        // become one literal.
        ramp.insert(ramp.end(), {i, uint8_t(i + 1), uint8_t(i + 2)});
    }
    const ByteVector cases[] = {
        {"single unit is a literal", unit, Concat({{0x05}, unit})},
        {"run of 63 is short", units(unit, 63), Concat({{0xFC}, unit})},
        {"run of 16383 is one long item", units(unit, 16383), Concat({{0xFE, 0xFF}, unit})},
        {"run of 16384 continues with one unit", units(unit, 16384),
         Concat({{0xFE, 0xFF}, unit, {0x04}, unit})},
        {"literal of 64 is long", ramp, Concat({{0x03, 0x01}, ramp})},
    };
    for (const ByteVector& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeRleRgb(c.input.data(), c.input.size() / 3), c.coded);
        Bytes plane(c.input.size());
        ASSERT_TRUE(DecodeRleRgb(c.coded.data(), c.coded.size(), plane.data(), plane.size()));
        EXPECT_EQ(plane, c.input);
    }
}

// Items the encoder never writes are still read by their rule.
TEST(PpsRunLength, LongFormsOfShortCountsDecode) {
    const ByteVector cases[] = {
        {"op 2 with a zero high byte", {5, 5, 5}, {0x0E, 0x00, 5}},
        {"op 3 with a zero high byte", {1, 2}, {0x0B, 0x00, 1, 2}},
        {"op 0 of one unit", {7, 8, 8}, {0x04, 7, 0x08, 8}},
        {"a literal of equal units", {4, 4}, {0x09, 4, 4}},
    };
    // Only decoding is checked here. For instance 0x0E is op 2 with 3 in its upper bits, and the
    // high byte 0 adds nothing, so three units come out although the short form 0x0C would do.
    for (const ByteVector& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes plane(c.input.size());
        ASSERT_TRUE(DecodeRleBytes(c.coded.data(), c.coded.size(), plane.data(), plane.size()));
        EXPECT_EQ(plane, c.input);
    }
}

TEST(PpsRunLength, MalformedBlocksAreRefused) {
    struct Bad {
        const char* name;
        Bytes block;
        size_t planeBytes;
    };
    const Bad cases[] = {
        {"run without its value", {0x08}, 2},
        {"long form without its count byte", {0x02}, 64},
        {"literal cut short", {0x0D, 1, 2}, 3},
        {"run past the plane", {0x0C, 4}, 2},
        {"literal past the plane", {0x0D, 1, 2, 3}, 2},
        {"block ends before the plane is full", {0x08, 5}, 3},
        {"empty block for a plane", {}, 1},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes plane(c.planeBytes);
        // Only the refusal is checked; what a refused block leaves in the plane is left open.
        EXPECT_FALSE(DecodeRleBytes(c.block.data(), c.block.size(), plane.data(), plane.size()));
    }
    Bytes rgb(6);
    // The run's value needs three bytes in this variant and only two follow, so a check made for
    // one-byte values would let it through.
    const Bytes cutRun = {0x08, 1, 2};
    EXPECT_FALSE(DecodeRleRgb(cutRun.data(), cutRun.size(), rgb.data(), rgb.size()));
}

}  // namespace

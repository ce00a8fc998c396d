/*
 * Pins down the growth, cursor and end-of-data rules of the byte buffer and the switch of the
 * duration text from minutes to hours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DataBuffer.h"
#include "engine/DurationText.h"

namespace {

TEST(DataBuffer, GrowsByDoublingAndKeepsOneByteFree) {
    const std::vector<uint8_t> bytes(200, 7);
    CDataBuffer b;
    b.Clear();
    // 31 bytes plus the free one just fill 32; the next byte needs 33 and doubles the storage to
    // 64. Append returns the total size, not the count added.
    EXPECT_EQ(b.Append(bytes.data(), 31), 31);
    EXPECT_EQ(b.GetCapacity(), 32);
    EXPECT_EQ(b.Append(bytes.data(), 1), 32);
    EXPECT_EQ(b.GetCapacity(), 64);

    CDataBuffer c;
    c.Clear();
    EXPECT_EQ(c.Append(bytes.data(), 100), 100);
    EXPECT_EQ(c.GetCapacity(), 128);
    EXPECT_EQ(*c.At(99), 7);
}

TEST(DataBuffer, AtSeekAndClear) {
    CDataBuffer b;
    b.Clear();
    const char text[] = "replay";
    b.Append(text, 6);
    EXPECT_EQ(b.At(6), b.At(0) + 6) << "the end pointer";
    EXPECT_EQ(b.At(7), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.At(0)), 6), "replay");
    // Seek stops at the end of the data, here 6, whereas Advance may go on to the end of the
    // storage.
    b.Seek(16);
    EXPECT_EQ(b.CursorOffset(), 6);
    b.Seek(2);
    EXPECT_EQ(b.CursorOffset(), 2);
    b.Clear();
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_EQ(b.CursorOffset(), 0);
    EXPECT_EQ(*b.At(0), 0) << "storage zero-filled";
}

TEST(DataBuffer, CursorPastTheEndNeverWritesPastTheStorage) {
    const std::vector<uint8_t> bytes(40, 1);
    CDataBuffer b;
    b.Clear();
    b.Advance(1000);  // the cursor stops at the storage's end
    EXPECT_EQ(b.CursorOffset(), 32);
    // Room is counted from the cursor: 32 + 40 + 1 = 73, hence 128, where the data alone would fit
    // in 64.
    b.Append(bytes.data(), 40);  // grows for the cursor too, then writes at the end of the data
    EXPECT_EQ(b.GetSize(), 40);
    EXPECT_EQ(b.GetCapacity(), 128);
    EXPECT_EQ(*b.At(39), 1);
    b.Free();
    EXPECT_EQ(b.At(0), nullptr);
    EXPECT_EQ(b.Append(bytes.data(), 3), 3);
}

TEST(DurationText, MinutesUpToAnHourThenHours) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "00:00"},       {59999, "00:59"},      {61000, "01:01"},
        {3600000, "60:00"}, {3600001, "01:00:00"}, {45296000, "12:34:56"},
    };
    // Exactly one hour still reads 60:00; a millisecond more brings in the hours field. Part
    // seconds are dropped, so 59999 gives 00:59.
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(FormatDuration(ms), text) << ms;
    }
}

}  // namespace

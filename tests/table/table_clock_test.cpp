/*
 * Exercises tick arithmetic and the table's random numbers under a controlled clock. The functions
 * under test are not passed the FakeTableClock, so a test sets its tick or time before calling
 * them. The generator keeps its state between calls, which is why its tests seed it first.
 */
#include "table/TableClock.h"

#include <gtest/gtest.h>

#include "FakeTableClock.h"

namespace {

TEST(TableClock, ElapsedTimeInSecondsAndWholeMinutes) {
    FakeTableClock clock;
    clock.SetTick(500000);
    int32_t seconds = -1;
    int32_t minutes = -1;
    // 125000 ms are 125 s, or 2 whole minutes.
    EXPECT_EQ(GetElapsedTime(500000 - 125000, &seconds, &minutes, 1000), 1);
    EXPECT_EQ(seconds, 125);
    EXPECT_EQ(minutes, 2);
    // With a limit of 100 the 125 s are too long: the call still returns 1 but reports zeros.
    EXPECT_EQ(GetElapsedTime(500000 - 125000, &seconds, &minutes, 100), 1);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(minutes, 0);
    seconds = minutes = 7;
    // A start tick of 0 returns 0 and overwrites both outputs.
    EXPECT_EQ(GetElapsedTime(0, &seconds, &minutes, 1000), 0);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(minutes, 0);
}

TEST(TableClock, ElapsedTimeAcrossTheTickWrap) {
    FakeTableClock clock;
    clock.SetTick(3000);  // the counter wrapped 5 s after 0xFFFFF830
    int32_t seconds = 0;
    int32_t minutes = 0;
    // The start is 2000 ms before the wrap, and 2000 + 3000 = 5000 ms.
    EXPECT_EQ(GetElapsedTime(0xFFFFFFFFu - 1999u, &seconds, &minutes, 1000), 1);
    EXPECT_EQ(seconds, 5);
    EXPECT_EQ(TickSpan(0xFFFFFFFFu, 0u), 1u);
}

TEST(TableClock, RandomBelowIsSeededWithTheTimeInSeconds) {
    FakeTableClock clock;
    clock.SetUnixTime(1234);
    const int32_t first = RandomBelow(1000);
    EXPECT_EQ(RandomBelow(1000), first);  // same second, same draw
    SeedTableRandom(1234);
    EXPECT_EQ(NextTableRandom() % 1000, first);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-3), 0);
    for (int64_t t = 0; t < 50; ++t) {
        clock.SetUnixTime(t);
        const int32_t value = RandomBelow(3);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 3);
    }
}

TEST(TableClock, GeneratorFollowsTheClassicSequence) {
    SeedTableRandom(1);
    EXPECT_EQ(NextTableRandom(), 41);
    EXPECT_EQ(NextTableRandom(), 18467);
    EXPECT_EQ(NextTableRandom(), 6334);
}

}  // namespace

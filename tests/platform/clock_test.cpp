/*
 * Checks the platform clock: the tick count follows a short sleep, the fine counter never runs
 * backwards and counts nanoseconds, and local time fields stay within calendar ranges.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include "platform/Thread.h"

TEST(Clock, TickAdvancesInMilliseconds) {
    uint32_t first = plat::TickCount();
    plat::SleepMs(20);
    uint32_t elapsed = plat::TickCount() - first;  // unsigned difference survives a wrap
    // One millisecond less than the sleep allows for ticks cut to whole milliseconds.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(Clock, PerfCounterIsMonotonicAtItsFrequency) {
    int64_t a = plat::PerfCounter();
    int64_t b = plat::PerfCounter();
    EXPECT_LE(a, b);
    EXPECT_EQ(plat::PerfFrequency(), 1'000'000'000);
}

TEST(Clock, LocalNowFieldsAreInRange) {
    plat::LocalTime now = plat::LocalNow();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.millisecond, 999);
    EXPECT_LE(now.weekday, 6);
}

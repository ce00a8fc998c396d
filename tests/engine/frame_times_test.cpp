// The host window's frame times as the test channel reports them.
#include "engine/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimes, CountMeanMaxAndFramesOverBudgetThenAFreshCount) {
    Lumarex::FrameTimes times;
    EXPECT_EQ(times.TakeReport(), "frames 0 mean_us 0 max_us 0 over_16ms 0\nend\n");
    for (int64_t micros : {100, 300, 17000, 16000}) {
        times.Add(micros);
    }
    EXPECT_EQ(times.TakeReport(), "frames 4 mean_us 8350 max_us 17000 over_16ms 1\nend\n");
    times.Add(50);
    EXPECT_EQ(times.TakeReport(), "frames 1 mean_us 50 max_us 50 over_16ms 0\nend\n");
}

}  // namespace

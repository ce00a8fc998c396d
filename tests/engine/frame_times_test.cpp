// The host window's frame times as the test channel reports them.
#include "engine/FrameTimes.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(FrameTimes, CountMeanMaxAndFramesOverBudgetThenAFreshCount) {
    Lumarex::FrameTimes times;
    EXPECT_EQ(times.TakeReport(),
              "frames 0 mean_us 0 max_us 0 over_16ms 0 max_frame_cpu_us 0 cpu_max_us 0 "
              "cpu_over_16ms 0\nend\n");
    // Wall and processor time: the longest frame mostly waited, another
    // one worked longer than the budget.
    const std::pair<int64_t, int64_t> frames[] = {
        {100, 90}, {300, 290}, {17000, 400}, {16000, 15000}, {16500, 16200}};
    for (const auto& [micros, cpu] : frames) {
        times.Add(micros, cpu);
    }
    EXPECT_EQ(times.TakeReport(),
              "frames 5 mean_us 9980 max_us 17000 over_16ms 2 max_frame_cpu_us 400 "
              "cpu_max_us 16200 cpu_over_16ms 1\nend\n");
    times.Add(50, 40);
    EXPECT_EQ(times.TakeReport(),
              "frames 1 mean_us 50 max_us 50 over_16ms 0 max_frame_cpu_us 40 cpu_max_us 40 "
              "cpu_over_16ms 0\nend\n");
}

}  // namespace

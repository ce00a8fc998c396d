/*
 * Folds each frame into running sums, maxima and counts, so no list of frames is kept, and turns
 * them into one text that also resets them.
 */
#include "engine/FrameTimes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace Lumarex {
namespace {

// One frame of a 60 Hz screen.
constexpr int64_t kFrameBudgetMicros = 16000;

}  // namespace

void FrameTimes::Add(int64_t micros, int64_t cpuMicros) {
    ++frames_;
    sum_ += micros;
    // The first frame is taken even at 0 microseconds, so the processor time kept belongs to a
    // real frame.
    if (micros > max_ || frames_ == 1) {
        max_ = micros;
        maxFrameCpu_ = cpuMicros;
    }
    over16_ += micros > kFrameBudgetMicros ? 1 : 0;
    // May come from another frame than the longest one.
    cpuMax_ = std::max(cpuMax_, cpuMicros);
    cpuOver16_ += cpuMicros > kFrameBudgetMicros ? 1 : 0;
}

std::string FrameTimes::TakeReport() {
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %" PRIu64 " mean_us %" PRId64 " max_us %" PRId64 " over_16ms %" PRIu64
                  " max_frame_cpu_us %" PRId64 " cpu_max_us %" PRId64 " cpu_over_16ms %" PRIu64
                  "\nend\n",
                  frames_, frames_ > 0 ? sum_ / int64_t(frames_) : 0, max_, over16_, maxFrameCpu_,
                  cpuMax_, cpuOver16_);
    *this = FrameTimes{};
    return line;
}

}  // namespace Lumarex

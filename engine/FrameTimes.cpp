#include "engine/FrameTimes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace Lumarex {
namespace {

// One frame of a 60 Hz screen.
constexpr int64_t kFrameBudgetMicros = 16000;

}  // namespace

void FrameTimes::Add(int64_t micros) {
    ++frames_;
    sum_ += micros;
    max_ = std::max(max_, micros);
    over16_ += micros > kFrameBudgetMicros ? 1 : 0;
}

std::string FrameTimes::TakeReport() {
    char line[160];
    std::snprintf(line, sizeof line,
                  "frames %" PRIu64 " mean_us %" PRId64 " max_us %" PRId64 " over_16ms %" PRIu64
                  "\nend\n",
                  frames_, frames_ > 0 ? sum_ / int64_t(frames_) : 0, max_, over16_);
    *this = FrameTimes{};
    return line;
}

}  // namespace Lumarex

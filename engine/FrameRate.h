// The paint module's frame rate: the rate of its ticks, averaged over the
// first frames and then as a running average over about 100 frames.
#pragma once

#include <cstdint>

namespace Lumarex {

class FrameRate {
public:
    // One frame at module time `now` (the previous frame's time starts at 0).
    void Count(uint32_t now) {
        const uint32_t dt = now - last_;
        last_ = now;
        const double fps = dt == 0 ? 999.99 : 1000.0 / double(dt);
        ++frames_;
        sum_ = frames_ < 100 ? sum_ + fps : sum_ - sum_ / 100.0 + fps;
    }
    // 0 before the first frame.
    double Fps() const {
        if (frames_ == 0) {
            return 0.0;
        }
        return frames_ >= 100 ? sum_ / 100.0 : sum_ / double(frames_);
    }

private:
    uint32_t last_ = 0;
    uint32_t frames_ = 0;
    double sum_ = 0.0;
};

}  // namespace Lumarex

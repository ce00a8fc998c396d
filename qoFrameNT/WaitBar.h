// The animated bar of the wait dialog: six segments painted with a ramp of
// colours that fades from the main colour towards the second one, rotated by
// one place every period so the bar seems to move.
#pragma once

#include <array>
#include <cstdint>

#include "platform/PixelSurface.h"

class C3DWaitBar {
public:
    static constexpr int kSegments = 6;

    // Stores both colours (0x00BBGGRR) and builds the ramp.
    void SetColors(uint32_t mainColour, uint32_t secondColour);
    // One step of the animation: the ramp moves one place.
    void Rotate();
    // Fills the rectangle with the second colour, then the six segments.
    void Draw(const plat::PixelSurface& target, int32_t left, int32_t top, int32_t width,
              int32_t height) const;

    const std::array<uint32_t, kSegments>& Ramp() const { return ramp_; }
    // The per-channel fade steps (red, green, blue).
    const std::array<int32_t, 3>& FadeSteps() const { return fadeSteps_; }
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    void SetDirection(int32_t direction) { direction_ = direction; }

private:
    std::array<uint32_t, kSegments> ramp_{};
    uint32_t main_ = 0;
    uint32_t second_ = 0x00FFFFFF;
    bool horizontal_ = true;
    int32_t direction_ = 1;
    int32_t steps_ = 3;
    std::array<int32_t, 3> fadeSteps_{};
};

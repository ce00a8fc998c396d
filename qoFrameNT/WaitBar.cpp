/*
 * Keeps six colours in a ramp and paints them as the segments of a bar. SetColors builds the ramp
 * with the main colour at index steps_ and fades it outwards on both sides; Rotate then shifts the
 * stored colours, and Draw paints them in their current order without changing them. Calling
 * SetColors again rebuilds the ramp and so undoes any rotation. Draw should follow SetColors, as
 * the ramp is all zero until then.
 */
#include "qoFrameNT/WaitBar.h"

namespace {

// Index 0 is the lowest byte, which is red in a 0x00BBGGRR colour.
int32_t Channel(uint32_t colour, int index) {
    return int32_t((colour >> (8 * index)) & 0xFF);
}

// One fade step from `colour` by `step` per channel, never past the second
// colour's channel.
uint32_t Fade(uint32_t colour, const std::array<int32_t, 3>& steps, uint32_t second) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const int32_t from = Channel(colour, c);
        const int32_t limit = Channel(second, c);
        int32_t value = from - steps[size_t(c)];
        // The step's sign gives the direction. A negative step raises the channel, so the second
        // colour is a ceiling: 250 with step -85 gives 335, cut to 255. Otherwise it is a floor.
        if (steps[size_t(c)] < 0 ? value > limit : value < limit) {
            value = limit;
        }
        out |= uint32_t(value & 0xFF) << (8 * c);
    }
    return out;
}

}  // namespace

void C3DWaitBar::SetColors(uint32_t mainColour, uint32_t secondColour) {
    main_ = mainColour;
    second_ = secondColour;
    for (int c = 0; c < 3; ++c) {
        // Whole-number division drops the remainder: from 100 to 0 in 3 steps the step is 33, and
        // the fade ends at 1.
        fadeSteps_[size_t(c)] = (Channel(main_, c) - Channel(second_, c)) / steps_;
    }
    ramp_[size_t(steps_)] = main_;
    // Each place is derived from its neighbour nearer the main colour, so both loops must run
    // outwards. Black fading to white gives channel values 255, 170, 85, 0, 85, 170.
    for (int i = steps_ - 1; i >= 0; --i) {
        ramp_[size_t(i)] = Fade(ramp_[size_t(i + 1)], fadeSteps_, second_);
    }
    for (int i = steps_ + 1; i < kSegments; ++i) {
        ramp_[size_t(i)] = Fade(ramp_[size_t(i - 1)], fadeSteps_, second_);
    }
}

// Direction 1 moves colours to higher indexes, any other value to lower ones. The colour at the
// end is saved first, and the loop's order reads each place before overwriting it.
void C3DWaitBar::Rotate() {
    if (direction_ == 1) {
        uint32_t last = ramp_[kSegments - 1];
        for (int i = kSegments - 1; i > 0; --i) {
            ramp_[size_t(i)] = ramp_[size_t(i - 1)];
        }
        ramp_[0] = last;
    } else {
        uint32_t first = ramp_[0];
        for (int i = 0; i < kSegments - 1; ++i) {
            ramp_[size_t(i)] = ramp_[size_t(i + 1)];
        }
        ramp_[kSegments - 1] = first;
    }
}

namespace {

void FillRect(const plat::PixelSurface& target, int32_t left, int32_t top, int32_t right,
              int32_t bottom, uint32_t colour) {
    // Clipping keeps the writes inside the surface. A rectangle wholly outside leaves an empty
    // range and paints nothing.
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    right = right > target.width ? target.width : right;
    bottom = bottom > target.height ? target.height : bottom;
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* pixel = target.Row(y) + size_t(left) * 4;
        for (int32_t x = left; x < right; ++x, pixel += 4) {
            // The surface stores blue first, the reverse of the colour's byte order, and each
            // painted pixel becomes opaque.
            pixel[0] = uint8_t(colour >> 16);
            pixel[1] = uint8_t(colour >> 8);
            pixel[2] = uint8_t(colour);
            pixel[3] = 0xFF;
        }
    }
}

}  // namespace

void C3DWaitBar::Draw(const plat::PixelSurface& target, int32_t left, int32_t top, int32_t width,
                      int32_t height) const {
    FillRect(target, left, top, left + width, top + height, second_);
    const int32_t length = horizontal_ ? width : height;
    const int32_t segment = length / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        const int32_t from = segment * i;
        // The last segment takes the remainder: a length of 100 gives segments of 16, and the last
        // covers 80 to 100.
        const int32_t to = i == kSegments - 1 ? length : from + segment;
        if (horizontal_) {
            FillRect(target, left + from, top, left + to, top + height, ramp_[size_t(i)]);
        } else {
            FillRect(target, left, top + from, left + width, top + to, ramp_[size_t(i)]);
        }
    }
}

// The one shape of a picture in memory that the platform layer, the fonts,
// the display and the engine's canvases share: 32-bit pixels (blue, green,
// red, alpha bytes), rows top to bottom, `stride` pixels from the start of
// one row to the start of the next (at least `width`). The view owns nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct PixelSurface {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;

    bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    uint8_t* Row(int32_t y) const {
        return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) * 4;
    }
    size_t ByteSize() const {
        return height <= 0 ? 0 : static_cast<size_t>(height) * static_cast<size_t>(stride) * 4;
    }
};

}  // namespace plat

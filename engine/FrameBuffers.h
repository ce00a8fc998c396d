// The paint module's three frame buffers of the view's size: the background
// under every object (the game draws into it), the working buffer frames are
// composed in, and the finished buffer holding the last composed frame,
// which is what the display is given. Pixels are blue, green, red, alpha;
// rows top to bottom without gaps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/RasterSurface.h"
#include "platform/PixelSurface.h"

namespace Lumarex {

class FrameBuffers {
public:
    // A new size makes all three buffers anew, black and clear; the same
    // size keeps them and their contents. Answers whether they were made.
    bool Resize(int32_t width, int32_t height);
    void Release();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    uint8_t* Background() { return background_.data(); }
    uint8_t* Working() { return working_.data(); }
    uint8_t* Finished() { return finished_.data(); }
    // Views for the raster operations; the fourth word is informational.
    RasterSurface Surface(uint8_t* buffer, int32_t bytesPerPixel) const {
        return RasterSurface{buffer, width_, height_, bytesPerPixel, kColourKey};
    }
    plat::PixelSurface FinishedView() {
        return plat::PixelSurface{finished_.data(), width_, height_, width_};
    }

    // Cuts `rect` to the buffers in place (left and top at least 0, right and
    // bottom at most the size, never inverted) and copies it from one buffer
    // to another.
    void CopyDirtyRect(RasterRect& rect, const uint8_t* from, uint8_t* to) const;
    // Every background pixel becomes the colour (0x00BBGGRR) with alpha 255;
    // answers the pixel count.
    uint32_t Clear(uint32_t colour);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> background_;
    std::vector<uint8_t> working_;
    std::vector<uint8_t> finished_;
};

// The rectangle cut to a width x height surface as the dirty rectangles are.
void CutToSurface(RasterRect& rect, int32_t width, int32_t height);

}  // namespace Lumarex

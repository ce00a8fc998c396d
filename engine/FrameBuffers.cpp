/*
 * Allocates the three frame buffers together, so one width and height hold for all of them, and
 * moves pixels between them by dirty rectangle. A rectangle is first cut to the surface, and only
 * then turned into a byte offset, four bytes a pixel. Copies write the cut back into the caller's
 * rectangle.
 */
#include "engine/FrameBuffers.h"

#include <algorithm>
#include <cstring>

#include "engine/RasterLoops.h"

namespace Lumarex {

void CutToSurface(RasterRect& rect, int32_t width, int32_t height) {
    rect.left = std::max(rect.left, 0);
    rect.right = std::min(rect.right, width);
    rect.top = std::max(rect.top, 0);
    rect.bottom = std::min(rect.bottom, height);
    // A rectangle wholly to the right would end up inverted: on width 100, 120 to 150 becomes 100
    // to 100, which is empty.
    rect.left = std::min(rect.left, rect.right);
    rect.top = std::min(rect.top, rect.bottom);
}

bool FrameBuffers::Resize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) {
        return false;
    }
    // The old memory goes back before the new is taken, so two sets are not held at once.
    Release();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const size_t bytes = size_t(width_) * size_t(height_) * 4;
    background_.assign(bytes, 0);
    working_.assign(bytes, 0);
    finished_.assign(bytes, 0);
    return true;
}

void FrameBuffers::Release() {
    width_ = height_ = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(background_);
    std::vector<uint8_t>().swap(working_);
    std::vector<uint8_t>().swap(finished_);
}

void FrameBuffers::CopyDirtyRect(RasterRect& rect, const uint8_t* from, uint8_t* to) const {
    CutToSurface(rect, width_, height_);
    const size_t rowBytes = size_t(rect.right - rect.left) * 4;
    if (rowBytes == 0 || rect.bottom <= rect.top) {
        return;
    }
    // The buffers lie at the same offset within their pages, where memcpy's
    // rows of a few hundred bytes run many times slower than the raster's.
    const size_t at = (size_t(rect.top) * size_t(width_) + size_t(rect.left)) * 4;
    const size_t stride = size_t(width_) * 4;
    raster::CopyRows(to + at, stride, from + at, stride, rowBytes, size_t(rect.bottom - rect.top));
}

uint32_t FrameBuffers::Clear(uint32_t colour) {
    // Colour 0x00112233 becomes pixel 0xFF332211, in memory 11 22 33 FF.
    const uint32_t pixel = 0xFF000000u | uint32_t(ColourRed(colour)) << 16 |
                           uint32_t(ColourGreen(colour)) << 8 | ColourBlue(colour);
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);  // little-endian: blue, green, red, alpha
    for (size_t i = 0; i < background_.size(); i += 4) {
        std::memcpy(&background_[i], bytes, 4);
    }
    return uint32_t(size_t(width_) * size_t(height_));
}

}  // namespace Lumarex

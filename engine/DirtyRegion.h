// The dirty rectangles of a frame as the paint module composes them: cut to
// the frame and rewritten as rectangles that cover the same pixels and
// overlap none. Every pixel of the dirty area is then restored, drawn over
// and copied exactly once, however the rectangles were added, and no pixel
// outside it (one there may show a background drawn since it was last
// composed, which the frame must not show yet).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/RasterSurface.h"

namespace Lumarex {

class DisjointCover {
public:
    // Rewrites `rects` (any order, overlapping or not, empty ones allowed)
    // as rectangles inside 0..width x 0..height that do not overlap one
    // another and cover exactly the pixels the given ones cover inside it.
    // The working lists are kept, so a frame allocates nothing once warm.
    void Make(std::vector<RasterRect>& rects, int32_t width, int32_t height);

private:
    struct Span {
        int32_t left;
        int32_t right;
        size_t rect;  // the cover's rectangle it belongs to
    };
    std::vector<int32_t> edges_;
    std::vector<Span> spans_;
    std::vector<Span> above_;
    std::vector<RasterRect> cover_;
};

}  // namespace Lumarex

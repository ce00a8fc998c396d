// The dirty rectangles of a frame as the paint module composes them: cut to
// the frame, those that make up their bounding box together joined, and the
// rest split so that no two overlap. Every pixel of the dirty area is then
// restored, drawn over and copied exactly once, however the rectangles were
// added, and no pixel outside it.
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
    std::vector<RasterRect> disjoint_;
    std::vector<RasterRect> pieces_;
    std::vector<RasterRect> rest_;
};

}  // namespace Lumarex

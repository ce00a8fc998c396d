#include "engine/DirtyRegion.h"

#include <algorithm>

#include "engine/FrameBuffers.h"
#include "engine/Geometry.h"

namespace Lumarex {
namespace {

int64_t Area(const RasterRect& r) {
    return int64_t(r.right - r.left) * (r.bottom - r.top);
}

bool IsEmpty(const RasterRect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Whether a and b together are exactly their bounding box. Nothing outside
// the dirty area is composed: a pixel there may show a background drawn
// since it was last composed, which the frame must not show yet.
bool JoinExactly(const RasterRect& a, const RasterRect& b) {
    const int64_t covered = Area(a) + Area(b) - Area(RectIntersection(a, b));
    return Area(RectUnion(a, b)) == covered;
}

void JoinNeighbours(std::vector<RasterRect>& rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (JoinExactly(rects[i], rects[j])) {
                    rects[i] = RectUnion(rects[i], rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

// The parts of r outside cut (which it meets): bands above and below, then
// the pieces left and right of cut within its rows.
void AppendOutside(const RasterRect& r, const RasterRect& cut, std::vector<RasterRect>& out) {
    const RasterRect middle = RectIntersection(r, cut);
    const RasterRect pieces[] = {
        {r.left, r.top, r.right, middle.top},
        {r.left, middle.bottom, r.right, r.bottom},
        {r.left, middle.top, middle.left, middle.bottom},
        {middle.right, middle.top, r.right, middle.bottom},
    };
    for (const RasterRect& piece : pieces) {
        if (!IsEmpty(piece)) {
            out.push_back(piece);
        }
    }
}

}  // namespace

void DisjointCover::Make(std::vector<RasterRect>& rects, int32_t width, int32_t height) {
    for (RasterRect& r : rects) {
        CutToSurface(r, width, height);
    }
    rects.erase(std::remove_if(rects.begin(), rects.end(), IsEmpty), rects.end());
    JoinNeighbours(rects);
    disjoint_.clear();
    for (const RasterRect& r : rects) {
        pieces_.assign(1, r);
        for (const RasterRect& taken : disjoint_) {
            rest_.clear();
            for (const RasterRect& piece : pieces_) {
                if (RectsMeet(piece, taken)) {
                    AppendOutside(piece, taken, rest_);
                } else {
                    rest_.push_back(piece);
                }
            }
            pieces_.swap(rest_);
            if (pieces_.empty()) {
                break;
            }
        }
        disjoint_.insert(disjoint_.end(), pieces_.begin(), pieces_.end());
    }
    rects.assign(disjoint_.begin(), disjoint_.end());
}

}  // namespace Lumarex

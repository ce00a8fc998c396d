#include "engine/DirtyRegion.h"

#include <algorithm>

#include "engine/FrameBuffers.h"

namespace Lumarex {
namespace {

bool IsEmpty(const RasterRect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

// The area is swept in bands between the rectangles' top and bottom edges:
// in each band the spans of the rectangles crossing it are joined where
// they overlap or touch, and a span the band above had exactly grows down
// into this band instead of starting a rectangle of its own.
void DisjointCover::Make(std::vector<RasterRect>& rects, int32_t width, int32_t height) {
    for (RasterRect& r : rects) {
        CutToSurface(r, width, height);
    }
    rects.erase(std::remove_if(rects.begin(), rects.end(), IsEmpty), rects.end());
    edges_.clear();
    for (const RasterRect& r : rects) {
        edges_.push_back(r.top);
        edges_.push_back(r.bottom);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    cover_.clear();
    above_.clear();
    for (size_t band = 0; band + 1 < edges_.size(); ++band) {
        const int32_t top = edges_[band];
        const int32_t bottom = edges_[band + 1];
        spans_.clear();
        for (const RasterRect& r : rects) {
            if (r.top <= top && r.bottom >= bottom) {
                spans_.push_back({r.left, r.right, 0});
            }
        }
        std::sort(spans_.begin(), spans_.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        size_t joined = 0;
        for (const Span& s : spans_) {
            if (joined > 0 && s.left <= spans_[joined - 1].right) {
                spans_[joined - 1].right = std::max(spans_[joined - 1].right, s.right);
            } else {
                spans_[joined++] = s;
            }
        }
        spans_.resize(joined);
        // Spans of both bands are sorted and apart, so one pass pairs them.
        size_t a = 0;
        for (Span& s : spans_) {
            while (a < above_.size() && above_[a].left < s.left) {
                ++a;
            }
            if (a < above_.size() && above_[a].left == s.left && above_[a].right == s.right) {
                s.rect = above_[a].rect;
                cover_[s.rect].bottom = bottom;
            } else {
                s.rect = cover_.size();
                cover_.push_back({s.left, top, s.right, bottom});
            }
        }
        above_.swap(spans_);
    }
    rects.assign(cover_.begin(), cover_.end());
}

}  // namespace Lumarex

// The walkers behind the raster loops (internal to the raster files): the
// axis-aligned rectangle walk, the nearest rotated walk (10-bit fixed point)
// and the smooth rotated walk (16.16).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/RasterPixels.h"
#include "engine/RasterSurface.h"

namespace raster {

// A rectangle of source pixels: `w` x `h` pixels at (x, y) of a block whose
// rows are `stride` pixels of `bytesPerPixel` bytes.
struct SourceView {
    const uint8_t* pixels;
    int32_t stride;
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
    int32_t bytesPerPixel;
    const uint8_t* At(int32_t sx, int32_t sy) const {
        return pixels + ((int64_t(y) + sy) * stride + x + sx) * bytesPerPixel;
    }
};

// Copies `rows` rows of `bytes` bytes between blocks that do not overlap, on
// the widest vectors the processor has (16 or 32 bytes, the target's stores
// aligned). Rows go through this rather than memcpy, whose long-copy path
// slows down many times when the target starts a few bytes past the source's
// offset within a page, which two surfaces can do for every row.
void CopyRows(uint8_t* target, size_t targetStride, const uint8_t* source, size_t sourceStride,
              size_t bytes, size_t rows);
inline void CopyBytes(uint8_t* target, const uint8_t* source, size_t bytes) {
    CopyRows(target, 0, source, 0, bytes, 1);
}

inline uint8_t* SurfaceAt(const RasterSurface& s, int32_t x, int32_t y) {
    return s.pixels + (int64_t(y) * s.width + x) * 4;
}

// The part of a source rectangle drawn with its top-left at (left, top)
// that the clip keeps: `w` x `h` pixels from source pixel (sx, sy) drawn at
// (l, t); empty when w or h is not positive.
struct AxisSpan {
    int64_t sx, sy, l, t, w, h;
    bool Empty() const { return w <= 0 || h <= 0; }
};
inline AxisSpan ClipAxis(int32_t left, int32_t top, const SourceView& src, const RasterRect& clip) {
    AxisSpan a{0, 0, left, top, src.w, src.h};
    if (a.l < clip.left) {
        a.sx += clip.left - a.l;
        a.w -= clip.left - a.l;
        a.l = clip.left;
    }
    a.w = std::min<int64_t>(a.w, clip.right - a.l);
    if (a.t < clip.top) {
        a.sy += clip.top - a.t;
        a.h -= clip.top - a.t;
        a.t = clip.top;
    }
    a.h = std::min<int64_t>(a.h, clip.bottom - a.t);
    return a;
}

// Walks the source rectangle drawn with its top-left at (left, top), cut to
// the clip: row(destination row, source row pointer, pixel count).
template <class RowFn>
void WalkAxis(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
              const RasterRect& clip, RowFn row) {
    const AxisSpan a = ClipAxis(left, top, src, clip);
    if (a.Empty()) {
        return;
    }
    for (int64_t y = 0; y < a.h; ++y) {
        row(SurfaceAt(surface, int32_t(a.l), int32_t(a.t + y)),
            src.At(int32_t(a.sx), int32_t(a.sy + y)), int32_t(a.w));
    }
}

// The part of the 2R x 2R square at `origin` that lies inside the clip, as
// square-relative rows [r0, r1) and columns [i0, i1).
struct SquareSpan {
    int64_t r0, r1, i0, i1;
};
inline SquareSpan ClipSquare(int32_t originX, int32_t originY, int32_t radius,
                             const RasterRect& clip) {
    const int64_t side = 2 * int64_t(radius);
    return {std::max<int64_t>(0, int64_t(clip.top) - originY),
            std::min<int64_t>(side, int64_t(clip.bottom) - originY),
            std::max<int64_t>(0, int64_t(clip.left) - originX),
            std::min<int64_t>(side, int64_t(clip.right) - originX)};
}

// Nearest rotation: square pixel (i, r) takes source column
// (w + 1) / 2 + (u >> 10) and row (h + 1) / 2 - (v >> 10) with
// u = c(i - R) - s(r - R), v = s(R - i) + c(R - r) in units of 1/1024.
// pixel(destination, sx, sy) is called for covered pixels.
template <class PixelFn>
void WalkRotatedNearest(const RasterSurface& surface, int32_t originX, int32_t originY,
                        int32_t radius, int32_t w, int32_t h, double angle, const RasterRect& clip,
                        PixelFn pixel) {
    const UnitVector cs = AngleVector(angle, 1024);
    const int64_t R = radius;
    const SquareSpan span = ClipSquare(originX, originY, radius, clip);
    const int64_t cx = (int64_t(w) + 1) / 2;
    const int64_t cy = (int64_t(h) + 1) / 2;
    for (int64_t r = span.r0; r < span.r1; ++r) {
        int64_t u = cs.c * (span.i0 - R) - cs.s * (r - R);
        int64_t v = cs.s * (R - span.i0) + cs.c * (R - r);
        uint8_t* d = SurfaceAt(surface, int32_t(originX + span.i0), int32_t(originY + r));
        for (int64_t i = span.i0; i < span.i1; ++i, d += 4, u += cs.c, v -= cs.s) {
            const int64_t sx = cx + (u >> 10);
            const int64_t sy = cy - (v >> 10);
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                pixel(d, int32_t(sx), int32_t(sy));
            }
        }
    }
}

// Smooth rotation: the position inside the source rectangle in 16.16 is
// X = w/2 + 1/2 + c(i - R) - s(r - R), Y = h/2 + 1/2 + s(i - R) + c(r - R).
// pixel(destination, X, Y, interior) is called for covered pixels; interior
// is false in the first and last columns and rows, which take the nearest
// pixel instead of the bilinear mix.
template <class PixelFn>
void WalkRotatedSmooth(const RasterSurface& surface, int32_t originX, int32_t originY,
                       int32_t radius, int32_t w, int32_t h, double angle, const RasterRect& clip,
                       PixelFn pixel) {
    const UnitVector cs = AngleVector(angle, 65536);
    const int64_t R = radius;
    const SquareSpan span = ClipSquare(originX, originY, radius, clip);
    const int64_t maxX = int64_t(w) << 16;
    const int64_t maxY = int64_t(h) << 16;
    for (int64_t r = span.r0; r < span.r1; ++r) {
        int64_t X = int64_t(w) * 32768 + 32768 + cs.c * (span.i0 - R) - cs.s * (r - R);
        int64_t Y = int64_t(h) * 32768 + 32768 + cs.s * (span.i0 - R) + cs.c * (r - R);
        uint8_t* d = SurfaceAt(surface, int32_t(originX + span.i0), int32_t(originY + r));
        for (int64_t i = span.i0; i < span.i1; ++i, d += 4, X += cs.c, Y += cs.s) {
            if (X < 0 || X >= maxX || Y < 0 || Y >= maxY) {
                continue;
            }
            const bool interior =
                X >= 65536 && Y >= 65536 && (X >> 16) != w - 1 && (Y >> 16) != h - 1;
            pixel(d, X, Y, interior);
        }
    }
}

}  // namespace raster

// BlitImage and the inner loops for 32-bit pictures.
#include <cmath>

#include "engine/Raster.h"
#include "engine/RasterLoops.h"

using namespace raster;
using Lumarex::ImageRecord;

namespace {

RasterRect WholeSurface(const RasterSurface& s) {
    return {0, 0, s.width, s.height};
}

// The unrotated destination's top-left for a draw of the params' size.
int32_t AxisLeft(const DrawParams& p) {
    return p.screenX - (p.width + 1) / 2;
}
int32_t AxisTop(const DrawParams& p) {
    return p.screenY - (p.height + 1) / 2;
}

// Opaque, unscaled, full opacity: rows are copied unchanged.
void BlitOpaqueRows(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
                    const RasterRect& clip) {
    WalkAxis(surface, left, top, src, clip,
             [](uint8_t* d, const uint8_t* s, int32_t n) { std::memcpy(d, s, size_t(n) * 4); });
}

template <class Rule>
void BlitAxis(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
              const RasterRect& clip, const Rule& rule) {
    WalkAxis(surface, left, top, src, clip, [&rule](uint8_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i, d += 4, s += 4) {
            rule(d, Load(s));
        }
    });
}

void BlitMasked(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
                const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = MaskedMode(opacity);
    if (mode != OpacityMode::Skip) {
        BlitAxis(surface, left, top, src, clip,
                 MaskRule{mode, OpacityByte(opacity), Tint(tint, false)});
    }
}

void BlitAlpha(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
               const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = AlphaMode(opacity, tint != kNoTint);
    if (mode != OpacityMode::Skip) {
        BlitAxis(surface, left, top, src, clip,
                 AlphaRule{mode, OpacityByte(opacity), Tint(tint, false)});
    }
}

void BlitAlphaOverOpaque(const RasterSurface& surface, int32_t left, int32_t top,
                         const SourceView& src, const RasterRect& clip, double opacity,
                         uint32_t tint) {
    const OpacityMode mode = AlphaMode(opacity, tint != kNoTint);
    if (mode != OpacityMode::Skip) {
        BlitAxis(surface, left, top, src, clip,
                 OverOpaqueRule{mode, OpacityByte(opacity), Tint(tint, false)});
    }
}

template <class Rule>
void BlitRotatedWith(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                     const RasterRect& clip, const Rule& rule) {
    WalkRotatedNearest(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(src.w, src.h),
                       src.w, src.h, p.angle, clip,
                       [&](uint8_t* d, int32_t sx, int32_t sy) { rule(d, Load(src.At(sx, sy))); });
}

void BlitRotated(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                 const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = MaskedRotatedMode(opacity);
    if (mode != OpacityMode::Skip) {
        BlitRotatedWith(surface, p, src, clip,
                        MaskRule{mode, OpacityByte(opacity), Tint(tint, false)});
    }
}

void BlitRotatedAlpha(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                      const RasterRect& clip, double opacity, uint32_t tint) {
    BlitRotatedWith(surface, p, src, clip,
                    AlphaRule{AlphaRotatedMode(opacity), OpacityByte(opacity), Tint(tint, false)});
}

// Bilinear rotation; the tint is not used.
void BlitRotatedSmooth(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                       const RasterRect& clip, double opacity) {
    const int32_t factor = int32_t(OpacityByte(opacity));
    const SampleImage image{src.At(0, 0), src.stride, src.h};
    WalkRotatedSmooth(
        surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(src.w, src.h), src.w, src.h,
        p.angle, clip, [&](uint8_t* d, int64_t X, int64_t Y, bool interior) {
            const uint32_t s = interior ? SampleBilinear(image, X, Y) : SampleClamped(image, X, Y);
            Store(d, BlendPixel(Load(d), s, factor));
        });
}

// Turns every destination pixel under a covered source pixel into its
// complement, walking the rotated square (also at angle 0).
void InvertFootprint(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                     const RasterRect& clip, double opacity) {
    if (opacity == 0.0) {
        return;
    }
    WalkRotatedNearest(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(src.w, src.h),
                       src.w, src.h, p.angle, clip, [&](uint8_t* d, int32_t sx, int32_t sy) {
                           if (AlphaOf(Load(src.At(sx, sy))) != 0) {
                               Store(d, ~Load(d) | 0xFF000000u);
                           }
                       });
}

}  // namespace

int32_t RadiusOf(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    return static_cast<int32_t>(std::sqrt(hw * hw + hh * hh));
}

RasterRect GetDrawBounds(DrawParams& params) {
    if (params.angle == 0.0) {
        const int32_t left = AxisLeft(params);
        const int32_t top = AxisTop(params);
        return {left, top, left + params.width, top + params.height};
    }
    if (params.radius < 1) {
        params.radius = RadiusOf(params.width, params.height);
    }
    return {params.screenX - params.radius, params.screenY - params.radius,
            params.screenX + params.radius, params.screenY + params.radius};
}

RasterRect GetClipRect(const RasterSurface& surface, const DrawParams& params) {
    // The clip is in scene coordinates; the object's scene and screen centres
    // give the shift onto the surface.
    const int64_t dx = int64_t(params.screenX) - params.sceneX;
    const int64_t dy = int64_t(params.screenY) - params.sceneY;
    const int64_t left = params.clip.left + dx;
    const int64_t top = params.clip.top + dy;
    const int64_t right = left + (int64_t(params.clip.right) - params.clip.left);
    const int64_t bottom = top + (int64_t(params.clip.bottom) - params.clip.top);
    RasterRect r;
    r.left = int32_t(std::clamp<int64_t>(left, 0, surface.width));
    r.top = int32_t(std::clamp<int64_t>(top, 0, surface.height));
    r.right = int32_t(std::clamp<int64_t>(right, r.left, surface.width));
    r.bottom = int32_t(std::clamp<int64_t>(bottom, r.top, surface.height));
    return r;
}

void BlitImage(const RasterSurface& surface, DrawParams params, ImageRecord record, int32_t srcX,
               int32_t srcY, int32_t srcW, int32_t srcH, double opacity, uint32_t tint) {
    using namespace Lumarex;
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0 ||
        record.pixels == nullptr || srcX < 0 || srcY < 0) {
        return;
    }
    const int64_t stacked =
        record.frameCount > 1 ? int64_t(record.height) * record.frameCount : record.height;
    if (stacked > INT32_MAX) {
        return;
    }
    const int32_t fullHeight = int32_t(stacked);
    const int32_t clippedW = std::min(record.width - srcX, srcW);
    const int32_t clippedH = std::min(fullHeight - srcY, srcH);
    // A record whose pixel block is shorter than its frames is not drawn.
    const uint64_t frameBytes = FrameBytes(record);
    const uint64_t rows = record.height == 0 ? 0 : frameBytes / record.height;
    if (clippedW < 0 || clippedH < 0 || rows * fullHeight > record.pixelBytes) {
        return;
    }
    if (IsPalettePicture(record)) {
        DrawPaletteImage(surface, params, record, srcX, srcY, srcW, srcH, clippedW, clippedH,
                         opacity, tint);
        return;
    }
    const RasterRect bounds = GetDrawBounds(params);
    SourceView src{record.pixels, record.width, srcX, srcY, clippedW, clippedH, 4};
    std::unique_ptr<uint8_t[]> scaled;
    if (params.width != srcW || params.height != srcH) {
        scaled = (params.flags & kDrawSmoothScale)
                     ? ScaleImageSmooth(record.pixels, record.width, fullHeight, srcX, srcY,
                                        clippedW, clippedH, params.width, params.height)
                     : ScaleImageNearest(record.pixels, record.width, fullHeight, srcX, srcY,
                                         clippedW, clippedH, params.width, params.height);
        if (!scaled) {
            return;
        }
        src = SourceView{scaled.get(), params.width, 0, 0, params.width, params.height, 4};
    }
    const RasterRect clip =
        (params.flags & kDrawClip) ? GetClipRect(surface, params) : WholeSurface(surface);
    if ((params.flags & kDrawInvert) && (record.flags & IMAGE_FLAG_TRANSPARENT)) {
        InvertFootprint(surface, params, src, clip, opacity);
        return;
    }
    const bool smooth = (params.flags & kDrawSmoothRotate) != 0;
    if (record.flags & IMAGE_FLAG_ALPHA) {
        if (params.angle != 0.0) {
            smooth ? BlitRotatedSmooth(surface, params, src, clip, opacity)
                   : BlitRotatedAlpha(surface, params, src, clip, opacity, tint);
        } else if (src.w == params.width && src.h == params.height) {
            (params.flags & kDrawOverOpaque)
                ? BlitAlphaOverOpaque(surface, bounds.left, bounds.top, src, clip, opacity, tint)
                : BlitAlpha(surface, bounds.left, bounds.top, src, clip, opacity, tint);
        }
        return;
    }
    if (std::trunc(params.angle) == 0.0) {
        // Angles strictly between -1 and 1 draw unrotated, at the unrotated place.
        const int32_t left = AxisLeft(params);
        const int32_t top = AxisTop(params);
        if (!(record.flags & IMAGE_FLAG_TRANSPARENT) && opacity >= 1.0) {
            BlitOpaqueRows(surface, left, top, src, clip);
        } else {
            BlitMasked(surface, left, top, src, clip, opacity, tint);
        }
        return;
    }
    smooth ? BlitRotatedSmooth(surface, params, src, clip, opacity)
           : BlitRotated(surface, params, src, clip, opacity, tint);
}

// DrawPaletteImage and the inner loops for palette pictures.
#include <array>
#include <cmath>

#include "comm/Log.h"
#include "engine/Raster.h"
#include "engine/RasterLoops.h"

using namespace raster;
using Lumarex::ImageRecord;

namespace {

// The palette as 256 opaque pixel values. Entry i is the three bytes at 3i
// of the palette block, also when that block is the 32-byte extra block;
// entries past the block's end are opaque black, so no index reads past it.
using PaletteTable = std::array<uint32_t, 256>;
PaletteTable BuildPaletteTable(const ImageRecord& record) {
    PaletteTable table;
    table.fill(0xFF000000u);
    // Whole triplets count: a 32-byte block gives 32 / 3 = 10 entries and its last two bytes are
    // left unread. The cap of 256 keeps a longer block from writing past the table.
    const uint32_t entries = std::min<uint32_t>(Lumarex::PaletteBytes(record) / 3u, 256u);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = record.palette + 3 * i;
        // The first palette byte lands in bits 16-23, so it is the red channel of a 0xAARRGGBB
        // pixel, and the third byte is the blue.
        table[i] = 0xFF000000u | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
    }
    return table;
}

// Reads palette pixels (index, or index and alpha) as 32-bit values.
struct PaletteSource {
    // Both members are references, so the view and the table must outlive this object.
    const SourceView& view;
    const PaletteTable& table;
    bool alphaPlane;
    // Compared as an int with a byte index, so a value outside 0 to 255 matches no pixel and
    // nothing is skipped.
    int32_t transparent;
    // With an alpha plane the second byte replaces the table's 255. Without one a pixel is a
    // single byte, so p[1] would belong to the next pixel and must not be read.
    uint32_t Colour(const uint8_t* p) const {
        const uint32_t c = table[p[0]];
        return alphaPlane ? (c & 0xFFFFFF) | uint32_t(p[1]) << 24 : c;
    }
    // The test is on the index, not the colour, so another index with the same colour is still
    // drawn.
    bool Skipped(const uint8_t* p) const { return p[0] == transparent; }
};

// Target and source advance separately, 4 bytes against 1 or 2. WalkAxis has already cut the row
// to the clip, so the loop needs no bounds test.
template <class Rule>
void BlitPaletteAxis(const RasterSurface& surface, int32_t left, int32_t top,
                     const PaletteSource& src, const RasterRect& clip, const Rule& rule) {
    const int32_t bpp = src.view.bytesPerPixel;
    WalkAxis(surface, left, top, src.view, clip, [&](uint8_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i, d += 4, s += bpp) {
            if (!src.Skipped(s)) {
                rule(d, src.Colour(s));
            }
        }
    });
}

// The walked square's half side comes from the view's size but its origin from p.radius, so the
// picture is centred on (screenX, screenY) when p.radius equals RadiusOf of the view's size.
template <class Rule>
void BlitPaletteRotatedWith(const RasterSurface& surface, const DrawParams& p,
                            const PaletteSource& src, const RasterRect& clip, const Rule& rule) {
    const SourceView& v = src.view;
    WalkRotatedNearest(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(v.w, v.h), v.w,
                       v.h, p.angle, clip, [&](uint8_t* d, int32_t sx, int32_t sy) {
                           const uint8_t* s = v.At(sx, sy);
                           if (!src.Skipped(s)) {
                               rule(d, src.Colour(s));
                           }
                       });
}

// Palette colours here have alpha 255, so MaskRule stores them unchanged at full opacity, whatever
// the tint. At opacity 0.5 the byte is 127, and a channel of 200 over 100 gives (200 * 127 + 100 *
// 128) >> 8 = 149; with a tint, the tint colour takes the place of the destination.
void BlitPalette(const RasterSurface& surface, int32_t left, int32_t top, const PaletteSource& src,
                 const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = MaskedMode(opacity);
    if (mode != OpacityMode::Skip) {
        BlitPaletteAxis(surface, left, top, src, clip,
                        MaskRule{mode, OpacityByte(opacity), Tint(tint, true)});
    }
}

// The mode depends on the tint as well as the opacity: at exactly 0 an untinted draw stops here,
// while a tinted one goes on with the full rules.
void BlitPaletteAlpha(const RasterSurface& surface, int32_t left, int32_t top,
                      const PaletteSource& src, const RasterRect& clip, double opacity,
                      uint32_t tint) {
    const OpacityMode mode = AlphaMode(opacity, tint != kNoTint);
    if (mode != OpacityMode::Skip) {
        BlitPaletteAxis(surface, left, top, src, clip,
                        AlphaRule{mode, OpacityByte(opacity), Tint(tint, true)});
    }
}

// Chooses its mode as BlitPaletteAlpha does, but the rule writes only where the destination alpha
// is 255 and stores 255 again, so the shape of the opaque area stays as it was.
void BlitPaletteAlphaOverOpaque(const RasterSurface& surface, int32_t left, int32_t top,
                                const PaletteSource& src, const RasterRect& clip, double opacity,
                                uint32_t tint) {
    const OpacityMode mode = AlphaMode(opacity, tint != kNoTint);
    if (mode != OpacityMode::Skip) {
        BlitPaletteAxis(surface, left, top, src, clip,
                        OverOpaqueRule{mode, OpacityByte(opacity), Tint(tint, true)});
    }
}

// Takes its mode from MaskedMode, not MaskedRotatedMode, so an opacity of exactly 0 draws nothing
// here.
void BlitPaletteRotated(const RasterSurface& surface, const DrawParams& p, const PaletteSource& src,
                        const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = MaskedMode(opacity);
    if (mode != OpacityMode::Skip) {
        BlitPaletteRotatedWith(surface, p, src, clip,
                               MaskRule{mode, OpacityByte(opacity), Tint(tint, true)});
    }
}

// AlphaRotatedMode returns only Partial or Full, so there is no Skip test and the rule runs for
// covered pixels even at opacity 0.
void BlitPaletteRotatedAlpha(const RasterSurface& surface, const DrawParams& p,
                             const PaletteSource& src, const RasterRect& clip, double opacity,
                             uint32_t tint) {
    BlitPaletteRotatedWith(
        surface, p, src, clip,
        AlphaRule{AlphaRotatedMode(opacity), OpacityByte(opacity), Tint(tint, true)});
}

// Bilinear rotation of palette colours (with their alpha bytes or 255); the
// transparent index is not skipped and the tint is not used.
void BlitPaletteRotatedSmooth(const RasterSurface& surface, const DrawParams& p,
                              const PaletteSource& src, const RasterRect& clip, double opacity) {
    const SourceView& v = src.view;
    // There is no mode here; opacity acts only through this byte. At 1.0 it is 255, and BlendPixel
    // then gives an opaque colour a weight of 255 * 255 >> 8 = 254.
    const int32_t factor = int32_t(OpacityByte(opacity));
    const int32_t bpp = v.bytesPerPixel;
    WalkRotatedSmooth(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(v.w, v.h), v.w,
                      v.h, p.angle, clip, [&](uint8_t* d, int64_t X, int64_t Y, bool interior) {
                          const uint8_t* s = v.At(int32_t(X >> 16), int32_t(Y >> 16));
                          uint32_t sample = src.Colour(s);
                          // Only for interior positions are the right and lower neighbours sure to
                          // lie inside the view. Each index is turned into a colour before mixing,
                          // because an average of two indexes would name an unrelated entry.
                          if (interior) {
                              // The stride counts pixels of the whole block, not of the view, so
                              // it must be multiplied by the pixel size to reach the next row.
                              const uint8_t* below = s + int64_t(v.stride) * bpp;
                              sample = SampleBilinear4(sample, src.Colour(s + bpp),
                                                       src.Colour(below), src.Colour(below + bpp),
                                                       uint32_t(X) & 0xFFFF, uint32_t(Y) & 0xFFFF);
                          }
                          Store(d, BlendPixel(Load(d), sample, factor));
                      });
}

// Uses the picture only as a stencil: its colours, the opacity and the tint play no part. Pixels
// with the transparent index or a zero alpha byte are left alone.
void InvertPaletteFootprint(const RasterSurface& surface, const DrawParams& p,
                            const PaletteSource& src, const RasterRect& clip) {
    const SourceView& v = src.view;
    WalkRotatedNearest(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(v.w, v.h), v.w,
                       v.h, p.angle, clip, [&](uint8_t* d, int32_t sx, int32_t sy) {
                           const uint8_t* s = v.At(sx, sy);
                           if (!src.Skipped(s) && !(src.alphaPlane && s[1] == 0)) {
                               // The colour bits flip and alpha is forced to 255: 0xFF102030
                               // becomes 0xFFEFDFCF. Inverting an opaque pixel twice restores it.
                               Store(d, ~Load(d) | 0xFF000000u);
                           }
                       });
}

}  // namespace

void DrawPaletteImage(const RasterSurface& surface, DrawParams& params, const ImageRecord& record,
                      int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, int32_t clippedW,
                      int32_t clippedH, double opacity, uint32_t tint, const RasterRect* areas,
                      size_t areaCount) {
    using namespace Lumarex;
    if (record.palette == nullptr) {
        WriteGameLog("256color pic without rgbquad!");
        return;
    }
    const bool alphaPlane = (record.flags & IMAGE_FLAG_ALPHA) != 0;
    const int32_t bpp = alphaPlane ? 2 : 1;
    // Frames lie one below another, so srcY may reach into any of them. The product is taken in 64
    // bits and is checked against INT32_MAX before it is narrowed.
    const int64_t stacked =
        record.frameCount > 1 ? int64_t(record.height) * record.frameCount : record.height;
    // The clipped rectangle must lie inside pixels the record really has.
    if (surface.pixels == nullptr || record.pixels == nullptr || srcX < 0 || srcY < 0 ||
        clippedW < 0 || clippedH < 0 || int64_t(srcX) + clippedW > record.width ||
        int64_t(srcY) + clippedH > stacked || stacked > INT32_MAX ||
        uint64_t(record.width) * bpp * stacked > record.pixelBytes) {
        return;
    }
    const int32_t fullHeight = int32_t(stacked);
    SourceView view{record.pixels, record.width, srcX, srcY, clippedW, clippedH, bpp};
    // Owns the rescaled copy that the view may point into, so it must live until the last area is
    // drawn.
    std::unique_ptr<uint8_t[]> scaled;
    // The size is compared with srcW and srcH, but only the clipped part is read, and it is
    // stretched to the whole destination size.
    if (params.width != srcW || params.height != srcH) {
        scaled = ScalePaletteImage(record.pixels, record.width, fullHeight, srcX, srcY, clippedW,
                                   clippedH, params.width, params.height, record.flags);
        if (!scaled) {
            return;
        }
        // The copy is packed and holds only the wanted rectangle, so its stride is the new width
        // and its offset is zero.
        view = SourceView{scaled.get(), params.width, 0, 0, params.width, params.height, bpp};
    }
    const RasterRect bounds = GetDrawBounds(params);
    // The walkers write wherever the clip lets them without checking the surface themselves, so
    // the surface's own rectangle is the start when kDrawClip is not set.
    const RasterRect drawClip =
        ClipToArea((params.flags & kDrawClip) ? GetClipRect(surface, params)
                                              : RasterRect{0, 0, surface.width, surface.height},
                   DrawReach(params, view.w, view.h));
    const PaletteTable table = BuildPaletteTable(record);
    const PaletteSource src{view, table, alphaPlane, record.transparent};
    const bool smooth = (params.flags & kDrawSmoothRotate) != 0;
    // Each area is a separate pass over the picture, so a pixel covered by two areas would be
    // blended or inverted twice.
    for (size_t k = 0; k < areaCount; ++k) {
        const RasterRect clip = ClipToArea(drawClip, areas[k]);
        if (clip.left >= clip.right || clip.top >= clip.bottom) {
            continue;
        }
        // Inversion needs both flags and takes precedence over the other ways of drawing; with
        // only kDrawInvert set the picture is drawn normally.
        if ((params.flags & kDrawInvert) && (record.flags & IMAGE_FLAG_TRANSPARENT)) {
            InvertPaletteFootprint(surface, params, src, clip);
        } else if (alphaPlane) {
            // Reached when no rescaling took place but the clipped part is smaller than the
            // destination. The view is the same for every area, so the whole draw ends instead of
            // moving to the next one.
            if (view.w != params.width || view.h != params.height) {
                return;
            }
            // Any nonzero angle rotates here, even 0.5, unlike pictures without an alpha plane.
            if (params.angle != 0.0) {
                smooth ? BlitPaletteRotatedSmooth(surface, params, src, clip, opacity)
                       : BlitPaletteRotatedAlpha(surface, params, src, clip, opacity, tint);
            } else {
                (params.flags & kDrawOverOpaque)
                    ? BlitPaletteAlphaOverOpaque(surface, bounds.left, bounds.top, src, clip,
                                                 opacity, tint)
                    : BlitPaletteAlpha(surface, bounds.left, bounds.top, src, clip, opacity, tint);
            }
        } else if (std::trunc(params.angle) == 0.0) {
            // Angles strictly between -1 and 1 draw unrotated, at the unrotated place.
            BlitPalette(surface, params.screenX - (params.width + 1) / 2,
                        params.screenY - (params.height + 1) / 2, src, clip, opacity, tint);
        } else {
            smooth ? BlitPaletteRotatedSmooth(surface, params, src, clip, opacity)
                   : BlitPaletteRotated(surface, params, src, clip, opacity, tint);
        }
    }
}

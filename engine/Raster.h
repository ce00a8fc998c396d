// The software raster: draws a rectangle of a picture record into a 32-bit
// surface clipped, rescaled, rotated, blended, tinted or inverted, and makes
// rescaled copies of pictures. All coordinates are integers: 10-bit fixed
// point for nearest rotation and rescaling, 16.16 for the smooth ones.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/ImageRecord.h"
#include "engine/RasterSurface.h"

// Draws the source rectangle (srcX, srcY, srcW, srcH) of `record` (frame k of
// an animated picture at srcY = k x height + y) at the place, size and angle
// of `params`, with `opacity` (0..1) and `tint` (0xTTBBGGRR, kNoTint for none;
// TT is an alpha threshold).
void BlitImage(const RasterSurface& surface, DrawParams params, Lumarex::ImageRecord record,
               int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, double opacity,
               uint32_t tint);
// The same draw kept inside the areas (surface coordinates; they must not
// overlap, or a pixel in two would be drawn twice): each pixel there ends
// as BlitImage leaves it, the rest of the surface is not touched. The
// picture is rescaled at most once for all of them.
void BlitImageInAreas(const RasterSurface& surface, DrawParams params, Lumarex::ImageRecord record,
                      int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, double opacity,
                      uint32_t tint, const RasterRect* areas, size_t areaCount);

// The palette path of BlitImageInAreas; clippedW and clippedH are the source
// rectangle cut to the picture.
void DrawPaletteImage(const RasterSurface& surface, DrawParams& params,
                      const Lumarex::ImageRecord& record, int32_t srcX, int32_t srcY, int32_t srcW,
                      int32_t srcH, int32_t clippedW, int32_t clippedH, double opacity,
                      uint32_t tint, const RasterRect* areas, size_t areaCount);

// Rescaled copies of the rectangle (srcX, srcY, srcW, srcH) of a picture
// `width` x `height` pixels: dstW x dstH 32-bit pixels, or null when a size is
// 0 or less or the rectangle leaves the picture.
std::unique_ptr<uint8_t[]> ScaleImageNearest(const uint8_t* pixels, int32_t width, int32_t height,
                                             int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                             int32_t dstW, int32_t dstH);
std::unique_ptr<uint8_t[]> ScaleImageSmooth(const uint8_t* pixels, int32_t width, int32_t height,
                                            int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                            int32_t dstW, int32_t dstH);
// The palette picture's copy: dstW x dstH x 2 bytes, of which the front holds
// 1 byte (index) or, with IMAGE_FLAG_ALPHA, 2 bytes (index, alpha) per pixel.
std::unique_ptr<uint8_t[]> ScalePaletteImage(const uint8_t* pixels, int32_t width, int32_t height,
                                             int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                             int32_t dstW, int32_t dstH, uint32_t pictureFlags);

// The destination rectangle: centred on (screenX, screenY) at angle 0, else
// the square of the radius (computed into params when it is below 1).
RasterRect GetDrawBounds(DrawParams& params);
// The clip rectangle moved onto the surface and cut to it.
RasterRect GetClipRect(const RasterSurface& surface, const DrawParams& params);
// Every pixel a draw of a srcW x srcH source (after rescaling) may touch:
// the unrotated destination and the square the rotated walks cover. Areas
// outside it are passed over before any pixel is looked at.
RasterRect DrawReach(const DrawParams& params, int32_t srcW, int32_t srcH);
// The part of a draw's clip inside an area (may be empty).
RasterRect ClipToArea(const RasterRect& clip, const RasterRect& area);
// Half the diagonal of a width x height box, 0 unless both are positive.
int32_t RadiusOf(int32_t width, int32_t height);

// Per-pixel operations on 0xAARRGGBB values.
//
// BlendPixel: b = S.alpha x (factor & 255) >> 8; over alpha 0 the colour is
// copied with alpha b, else mixed by b and the larger alpha kept.
uint32_t BlendPixel(uint32_t destination, uint32_t source, int32_t factor);
// A 32-bit image for the samplers.
struct SampleImage {
    const uint8_t* pixels;
    int32_t width;
    int32_t height;
};
// The pixel at (x >> 16, y >> 16) mixed with its right, lower and lower-right
// neighbours; the position must leave room for them.
uint32_t SampleBilinear(const SampleImage& image, int64_t x, int64_t y);
// The same mix of four given pixels with 16-bit fractions (upper 8 bits used).
uint32_t SampleBilinear4(uint32_t upperLeft, uint32_t upperRight, uint32_t lowerLeft,
                         uint32_t lowerRight, uint32_t fractionX, uint32_t fractionY);
// The nearest pixel clamped into the image, alpha 0 when outside it.
uint32_t SampleClamped(const SampleImage& image, int64_t x, int64_t y);

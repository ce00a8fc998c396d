// Rescaled copies of pictures and the per-pixel samplers.
#include <algorithm>

#include "engine/Raster.h"
#include "engine/RasterLoops.h"
#include "engine/RasterPixels.h"

using raster::AlphaOf;
using raster::Channel;
using raster::CopyBytes;
using raster::Load;
using raster::Store;

namespace {

// Rescaled copies larger than this are refused (256 MB of 32-bit pixels).
constexpr int64_t kMaxScaledPixels = int64_t(1) << 26;

// Empty rectangles are refused too. The sums are made in 64 bits so that a large x plus w cannot
// wrap round and pass.
bool RectInside(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h) {
    return x >= 0 && y >= 0 && w > 0 && h > 0 && int64_t(x) + w <= width &&
           int64_t(y) + h <= height;
}

// The common gate of the three scalers. It knows only the stated dimensions, so the caller must
// ensure that the block really holds width x height pixels. A target of 8192 x 8192 is exactly at
// the limit and passes.
bool ScaleArgsValid(const uint8_t* pixels, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY, int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH) {
    return pixels != nullptr && dstW > 0 && dstH > 0 && int64_t(dstW) * dstH <= kMaxScaledPixels &&
           RectInside(width, height, srcX, srcY, srcW, srcH);
}

// Expects a rectangle already checked by ScaleArgsValid. The buffer is not cleared first, because
// the rows written fill it completely.
std::unique_ptr<uint8_t[]> CopyRect(const uint8_t* pixels, int32_t width, int32_t srcX,
                                    int32_t srcY, int32_t w, int32_t h, int32_t bytesPerPixel) {
    std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(w) * h * bytesPerPixel]);
    for (int32_t y = 0; y < h; ++y) {
        CopyBytes(out.get() + size_t(y) * w * bytesPerPixel,
                  pixels + (size_t(srcY + y) * width + srcX) * bytesPerPixel,
                  size_t(w) * bytesPerPixel);
    }
    return out;
}

// Step of a nearest scale in 1/1024: the first and last target pixels land
// on the first and last source pixels.
int64_t NearestStep(int32_t src, int32_t dst) {
    // From 4 pixels to 7 the step is (4096 - 1024) / 6 = 512, half a source pixel. A size below 2
    // gives step 0, which also avoids dividing by zero when dst is 1.
    return src < 2 || dst < 2 ? 0 : (int64_t(src) * 1024 - 1024) / (dst - 1);
}

// The same spacing in 16.16: from 4 to 7 the step is 32768. The division rounds down, so from 3 to
// 4 it is 43690 and the last position is 131070, just short of column 2.
int64_t SmoothStep(int32_t src, int32_t dst) {
    return src < 2 || dst < 2 ? 0 : ((int64_t(src) << 16) - 65536) / (dst - 1);
}

// Takes fractions of 0 to 255. The four weights add up to 256, so four equal colours come out
// unchanged and no channel can spill into the next. With fx = 128 and fy = 64 they are 96, 96, 32
// and 32 for upper left, upper right, lower left and lower right. Alpha is mixed like the colours.
uint32_t MixFour(uint32_t ul, uint32_t ur, uint32_t ll, uint32_t lr, uint32_t fx, uint32_t fy) {
    const uint32_t wlr = fx * fy >> 8;
    const uint32_t wll = fy - wlr;
    const uint32_t wur = fx - wlr;
    const uint32_t wul = 256 - wlr - wll - wur;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = (Channel(ul, shift) * wul + Channel(ur, shift) * wur +
                            Channel(ll, shift) * wll + Channel(lr, shift) * wlr) >>
                           8;
        out |= v << shift;
    }
    return out;
}

}  // namespace

// Only the low byte of factor counts, so 256 acts as 0. The product with the source alpha is the
// blend weight: alpha 128 with factor 127 gives 63. Over a destination of alpha 0 the colour is
// copied and that weight becomes its alpha.
uint32_t BlendPixel(uint32_t destination, uint32_t source, int32_t factor) {
    const uint32_t b = AlphaOf(source) * (uint32_t(factor) & 255) >> 8;
    const uint32_t da = AlphaOf(destination);
    if (da == 0) {
        return (source & 0xFFFFFF) | b << 24;
    }
    return raster::Mix(source, destination, b, std::max(b, da));
}

// Reads a 2 x 2 block without any check, so the position must not be negative and must have a
// column to its right and a row below it. The top 8 bits of the fraction are used: x = 0x28000 is
// column 2, fraction 128.
uint32_t SampleBilinear(const SampleImage& image, int64_t x, int64_t y) {
    const int64_t px = x >> 16;
    const int64_t py = y >> 16;
    const uint8_t* p = image.pixels + (py * image.width + px) * 4;
    const uint8_t* below = p + int64_t(image.width) * 4;
    return MixFour(Load(p), Load(p + 4), Load(below), Load(below + 4), uint32_t(x >> 8) & 255,
                   uint32_t(y >> 8) & 255);
}

// For callers that look up the four colours themselves. Fractions are 16-bit and lose their low
// byte: 0xC000 becomes 192.
uint32_t SampleBilinear4(uint32_t upperLeft, uint32_t upperRight, uint32_t lowerLeft,
                         uint32_t lowerRight, uint32_t fractionX, uint32_t fractionY) {
    return MixFour(upperLeft, upperRight, lowerLeft, lowerRight, (fractionX >> 8) & 255,
                   (fractionY >> 8) & 255);
}

// A position outside the image gives the nearest edge pixel's colour with alpha 0, so the edge
// colour carries on while the picture ends. The image must be at least 1 x 1 for the clamp to have
// a valid range.
uint32_t SampleClamped(const SampleImage& image, int64_t x, int64_t y) {
    const int64_t px = x >> 16;
    const int64_t py = y >> 16;
    const int64_t cx = std::clamp<int64_t>(px, 0, image.width - 1);
    const int64_t cy = std::clamp<int64_t>(py, 0, image.height - 1);
    const uint32_t v = Load(image.pixels + (cy * image.width + cx) * 4);
    return (px != cx || py != cy) ? (v & 0xFFFFFF) : v;
}

std::unique_ptr<uint8_t[]> ScaleImageNearest(const uint8_t* pixels, int32_t width, int32_t height,
                                             int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                             int32_t dstW, int32_t dstH) {
    if (!ScaleArgsValid(pixels, width, height, srcX, srcY, srcW, srcH, dstW, dstH)) {
        return nullptr;
    }
    if (srcW == dstW && srcH == dstH) {
        return CopyRect(pixels, width, srcX, srcY, srcW, srcH, 4);
    }
    std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(dstW) * dstH * 4]());
    const int64_t stepX = NearestStep(srcW, dstW);
    const int64_t stepY = NearestStep(srcH, dstH);
    uint8_t* d = out.get();
    // Starting at 512, half a source pixel, makes the shift by 10 round to the nearest pixel and
    // makes up for small losses in the rounded-down step.
    int64_t py = 512;
    for (int32_t y = 0; y < dstH; ++y, py += stepY) {
        const int64_t sy = srcY + std::min<int64_t>(py >> 10, srcH - 1);
        const uint8_t* row = pixels + sy * width * 4;
        int64_t px = 512;
        for (int32_t x = 0; x < dstW; ++x, px += stepX, d += 4) {
            const int64_t sx = srcX + std::min<int64_t>(px >> 10, srcW - 1);
            std::memcpy(d, row + sx * 4, 4);
        }
    }
    return out;
}

std::unique_ptr<uint8_t[]> ScaleImageSmooth(const uint8_t* pixels, int32_t width, int32_t height,
                                            int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                            int32_t dstW, int32_t dstH) {
    if (!ScaleArgsValid(pixels, width, height, srcX, srcY, srcW, srcH, dstW, dstH)) {
        return nullptr;
    }
    if (srcW == dstW && srcH == dstH) {
        return CopyRect(pixels, width, srcX, srcY, srcW, srcH, 4);
    }
    std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(dstW) * dstH * 4]());
    const SampleImage image{pixels, width, height};
    const int64_t stepX = SmoothStep(srcW, dstW);
    const int64_t stepY = SmoothStep(srcH, dstH);
    uint8_t* d = out.get();
    for (int32_t y = 0; y < dstH; ++y) {
        const int64_t py = y * stepY;
        // m and k count from the source rectangle's corner, while fx and fy are positions in the
        // whole image.
        const int64_t m = std::min<int64_t>(py >> 16, srcH - 1);
        for (int32_t x = 0; x < dstW; ++x, d += 4) {
            const int64_t px = x * stepX;
            const int64_t k = std::min<int64_t>(px >> 16, srcW - 1);
            const int64_t fx = (int64_t(srcX) << 16) + px;
            const int64_t fy = (int64_t(srcY) << 16) + py;
            // Leaving out the border rows and columns keeps the 2 x 2 read inside the source
            // rectangle, so pixels beside it never bleed in. A source under 3 pixels wide or high
            // has no interior and is sampled nearest throughout.
            const bool interior = k >= 1 && k + 1 != srcW && m >= 1 && m + 1 != srcH;
            Store(d, interior ? SampleBilinear(image, fx, fy) : SampleClamped(image, fx, fy));
        }
    }
    return out;
}

// Indexes are copied, never mixed, since a mixed index would be a different palette entry. An
// index and its alpha byte move together.
std::unique_ptr<uint8_t[]> ScalePaletteImage(const uint8_t* pixels, int32_t width, int32_t height,
                                             int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                             int32_t dstW, int32_t dstH, uint32_t pictureFlags) {
    if (!ScaleArgsValid(pixels, width, height, srcX, srcY, srcW, srcH, dstW, dstH)) {
        return nullptr;
    }
    const int32_t bpp = (pictureFlags & Lumarex::IMAGE_FLAG_ALPHA) ? 2 : 1;
    // Two bytes are reserved per pixel in both formats. One-byte pictures are still packed at dstW
    // bytes a row, so they fill only the first half and the rest stays zero.
    std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(dstW) * dstH * 2]());
    // Unlike NearestStep this divides by the full target size and starts at 0: from 8 pixels to 4
    // the step is 2048 and columns 0, 2, 4, 6 are taken, where ScaleImageNearest takes 0, 2, 5, 7.
    const int64_t stepX = int64_t(srcW) * 1024 / dstW;
    const int64_t stepY = int64_t(srcH) * 1024 / dstH;
    uint8_t* d = out.get();
    for (int32_t y = 0; y < dstH; ++y) {
        const int64_t sy = srcY + std::min<int64_t>((y * stepY) >> 10, srcH - 1);
        for (int32_t x = 0; x < dstW; ++x, d += bpp) {
            const int64_t sx = srcX + std::min<int64_t>((x * stepX) >> 10, srcW - 1);
            std::memcpy(d, pixels + (sy * width + sx) * bpp, bpp);
        }
    }
    return out;
}

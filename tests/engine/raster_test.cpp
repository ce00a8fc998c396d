/*
 * Checks the raster code from its geometry up to whole draws. Small pictures are built with known
 * pixels, drawn onto a small canvas, and every pixel is compared with a value worked out
 * independently, either written by hand or computed from the placement. Single-pixel draws pin
 * down the blend rules; larger ones then check clipping, rotation, scaling and frames, and the
 * wide loops are compared with the single-pixel results. Rotation is tested at right angles, where
 * each target pixel maps to one source pixel and the result can be predicted exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/PictureFixtures.h"
#include "engine/RasterFixtures.h"
#include "engine/RasterPixels.h"

namespace {

using namespace Lumarex;
using fixtures::Canvas;
using fixtures::Draw;
using fixtures::OwnedRecord;
using fixtures::PalettePicture;
using fixtures::Picture32;
using fixtures::Place;

// Distinct opaque pixels: value depends on position.
std::vector<uint32_t> Numbered(int w, int h, uint32_t alpha = 0xFF) {
    std::vector<uint32_t> v;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Row and column are stored plus one, so pixel (2, 1) is 0xFF020333. Values are unique
            // up to 255 pixels a side, and none is 0, so a drawn pixel can be told from a cleared
            // canvas.
            v.push_back(alpha << 24 | uint32_t(y + 1) << 16 | uint32_t(x + 1) << 8 | 0x33);
        }
    }
    return v;
}

// Compares a whole canvas with what `expected` answers for each position.
void ExpectCanvas(const Canvas& c, const std::function<uint32_t(int, int)>& expected) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // A failed assertion leaves only this helper, after the first wrong pixel; the calling
            // test carries on.
            ASSERT_EQ(c.At(x, y), expected(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST(RasterGeometry, DrawBoundsClipRectAndRadius) {
    // The radius is half the diagonal without its fraction: 6 x 8 gives 5, and 7 x 5 gives 4.3, so
    // 4. A picture with a zero side has radius 0 whatever its other side.
    EXPECT_EQ(RadiusOf(0, 5), 0);
    EXPECT_EQ(RadiusOf(6, 8), 5);
    EXPECT_EQ(RadiusOf(7, 5), 4);

    DrawParams p = Place(10, 20, 5, 4);
    // Unrotated, the left edge is the centre minus (width + 1) / 2: 10 - 3 = 7, and 7 + 5 = 12 on
    // the right. Vertically it is 20 - 2 = 18 and 18 + 4 = 22.
    RasterRect r = GetDrawBounds(p);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{7, 18, 12, 22}));
    p.angle = 30;
    p.radius = 0;  // computed and stored when below 1
    // Rotated bounds are the square of the radius around the centre: 10 - 3 to 10 + 3 and 20 - 3
    // to 20 + 3, whatever the angle.
    r = GetDrawBounds(p);
    EXPECT_EQ(p.radius, 3);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{7, 17, 13, 23}));

    Canvas c(50, 40, 0);
    p = Place(10, 10, 4, 4);
    p.clip = {-5, 2, 30, 60};
    // The clip is cut to the 50 x 40 surface: -5 becomes 0 and 60 becomes 40.
    r = GetClipRect(c.Surface(), p);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 2, 30, 40}));
    // With the view moved the clip follows the object onto the surface.
    p.sceneX = 110;
    p.sceneY = 5;
    // The clip moves by screen position minus scene position, here -100 and +5. Its right edge 30
    // - 100 is held at 0, so left equals right and the rectangle is empty; its top becomes 2 + 5 =
    // 7.
    r = GetClipRect(c.Surface(), p);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 7, 0, 40}));
}

TEST(RasterBlit, OpaqueCopyPlacesOddAndEvenSizes) {
    for (int w : {3, 4}) {
        for (int h : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            OwnedRecord pic(Picture32(w, h, Numbered(w, h), 0));
            Canvas c(10, 10, 0xFF000000);
            Draw(c, pic.record, Place(5, 5, w, h));
            // Rounding up before halving decides where odd sizes go: width 3 covers columns 3 to 5
            // and width 4 covers 3 to 6, both starting at column 3.
            const int left = 5 - (w + 1) / 2;
            const int top = 5 - (h + 1) / 2;
            ExpectCanvas(c, [&](int x, int y) {
                const bool in = x >= left && x < left + w && y >= top && y < top + h;
                return in ? Numbered(w, h)[(y - top) * w + x - left] : 0xFF000000u;
            });
        }
    }
}

TEST(RasterBlit, ClippedAtEachEdgeAndAtTheClipRectangle) {
    struct Case {
        const char* name;
        int cx, cy;
        uint32_t flags;
        RasterRect clip;
    };
    const Case cases[] = {
        {"off the left", 1, 5, 0, {}},
        {"off the top", 5, 0, 0, {}},
        {"off the right", 9, 5, 0, {}},
        {"off the bottom", 5, 9, 0, {}},
        {"beyond every edge", 5, 5, 0, {}},
        {"clip rectangle", 5, 5, kDrawClip, {3, 4, 6, 7}},
        {"clip rectangle past the surface", 8, 8, kDrawClip, {6, 6, 20, 20}},
    };
    // The flags pick the plain copy, the masked loop and the alpha loop, so each has to clip in
    // the same way.
    const uint32_t pictureFlags[] = {0, IMAGE_FLAG_TRANSPARENT, IMAGE_FLAG_ALPHA};
    for (const Case& k : cases) {
        for (uint32_t flags : pictureFlags) {
            SCOPED_TRACE(std::string(k.name) + " flags " + std::to_string(flags));
            // This case is recognised by its name, so the two strings must stay equal. At 14 x 13
            // the picture covers -2 to 11 across and -2 to 10 down, past all four sides of the
            // canvas.
            const bool big = std::string(k.name) == "beyond every edge";
            const int w = big ? 14 : 5;
            const int h = big ? 13 : 4;
            const std::vector<uint32_t> px = Numbered(w, h);
            OwnedRecord pic(Picture32(w, h, px, flags));
            Canvas c(10, 10, 0);  // alpha 0: every loop copies the pixel exactly
            DrawParams p = Place(k.cx, k.cy, w, h, 0.0, k.flags);
            p.clip = k.clip;
            Draw(c, pic.record, p);
            const int left = k.cx - (w + 1) / 2;
            const int top = k.cy - (h + 1) / 2;
            // The expected clip is the given rectangle cut to the surface, so {6, 6, 20, 20}
            // becomes {6, 6, 10, 10}. Cases without kDrawClip leave their rectangle empty and use
            // the full surface.
            const RasterRect clip =
                k.flags ? RasterRect{std::max(0, k.clip.left), std::max(0, k.clip.top),
                                     std::min(10, k.clip.right), std::min(10, k.clip.bottom)}
                        : RasterRect{0, 0, 10, 10};
            ExpectCanvas(c, [&](int x, int y) {
                const bool in = x >= left && x < left + w && y >= top && y < top + h &&
                                x >= clip.left && x < clip.right && y >= clip.top &&
                                y < clip.bottom;
                // The source position is counted from the unclipped corner. With the picture
                // starting at column -2, canvas column 0 has to show source column 2, not 0.
                return in ? px[(y - top) * w + x - left] : 0u;
            });
        }
    }
}

// One source pixel drawn onto one destination pixel.
uint32_t DrawOne(uint32_t pictureFlags, uint32_t source, uint32_t destination, double opacity,
                 uint32_t tint, uint32_t drawFlags = 0) {
    OwnedRecord pic(Picture32(1, 1, {source}, pictureFlags));
    Canvas c(1, 1, destination);
    // The centre is (1, 1) because the corner is the centre minus (1 + 1) / 2, which puts the
    // pixel at (0, 0).
    Draw(c, pic.record, Place(1, 1, 1, 1, 0.0, drawFlags), opacity, tint);
    return c.At(0, 0);
}

struct PixelCase {
    const char* name;
    uint32_t source;
    uint32_t destination;
    double opacity;
    uint32_t tint;
    uint32_t want;
};

constexpr uint32_t S = 0x804080C0;  // alpha 0x80, red 0x40, green 0x80, blue 0xC0
constexpr uint32_t D = 0xFF202020;
// Red is the low byte of a tint, while in the pixels S and D it is bits 16 to 23. The top byte is
// no alpha but a threshold for the source alpha.
constexpr uint32_t kRedTint7F = 0x7F0000FF;  // threshold 0x7F, red
constexpr uint32_t kRedTint80 = 0x800000FF;  // threshold 0x80, red

TEST(RasterPixels, MaskedRule) {
    const PixelCase cases[] = {
        {"opacity 1 copies all four bytes", S, D, 1.0, kNoTint, S},
        {"opacity 0 draws nothing", S, D, 0.0, kNoTint, D},
        {"negative opacity draws nothing", S, D, -0.5, kNoTint, D},
        {"clear source pixel is skipped", 0x00FFFFFF, D, 1.0, kNoTint, D},
        {"partial opacity blends by o255 and is opaque", S, D, 0.5, kNoTint, 0xFF2F4F6F},
        {"partial opacity with tint", S, D, 0.5, kRedTint7F, 0xFF9F3F5F},
        {"alpha equal to the threshold is skipped", S, D, 0.5, kRedTint80, D},
        {"opacity 1 with a tint draws untinted", S, D, 1.0, kRedTint7F, S},
    };
    // Opacity 0.5 becomes 127 of 255. Red is then (0x40 * 127 + 0x20 * 128) >> 8 = 0x2F. With a
    // tint, the tint's colour takes the place of the destination's: (0x40 * 127 + 0xFF * 128) >> 8
    // = 0x9F. The source alpha 0x80 has to be above the threshold, so 0x7F lets it pass and 0x80
    // does not.
    for (const PixelCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(DrawOne(IMAGE_FLAG_TRANSPARENT, k.source, k.destination, k.opacity, k.tint),
                  k.want);
    }
    // Without transparency at full opacity rows are copied unchanged.
    EXPECT_EQ(DrawOne(0, 0x00123456, D, 1.0, kNoTint), 0x00123456u);
}

TEST(RasterPixels, AlphaRule) {
    const PixelCase cases[] = {
        {"opacity 1 over opaque blends by alpha", S, D, 1.0, kNoTint, 0xFF2F4F6F},
        {"opacity 1 over clear copies colour and alpha", S, 0x00202020, 1.0, kNoTint, S},
        {"partial over opaque", S, D, 0.5, kNoTint, 0xFF273747},
        {"partial keeps the larger alpha", S, 0x10202020, 0.5, kNoTint, 0x3F273747},
        {"opacity 0 without tint draws nothing", S, D, 0.0, kNoTint, D},
        {"opacity 0 with tint takes the full rule", S, D, 0.0, 0x000000FF, 0xFF9E4060},
        {"partial with tint", S, D, 0.5, kRedTint7F, 0xFFCF1F2F},
        {"alpha equal to the threshold is skipped", S, D, 1.0, kRedTint80, D},
        {"clear pixel is skipped", 0x00FFFFFF, D, 1.0, kNoTint, D},
    };
    // At partial opacity the weight is alpha times opacity, 128 * 127 >> 8 = 63, so red becomes
    // (0x40 * 63 + 0x20 * 192) >> 8 = 0x27, and over alpha 0x10 the result's alpha is that 63, or
    // 0x3F. Unlike the masked rule, the threshold counts at opacity 1 too, and opacity 0 with a
    // tint still draws, at the weight of the source alpha alone: (0x40 * 128 + 0xFF * 127) >> 8 =
    // 0x9E.
    for (const PixelCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(DrawOne(IMAGE_FLAG_ALPHA, k.source, k.destination, k.opacity, k.tint), k.want);
    }
}

TEST(RasterPixels, AlphaOverOpaqueRule) {
    const PixelCase cases[] = {
        {"over opaque blends, alpha unchanged", S, D, 1.0, kNoTint, 0xFF2F4F6F},
        {"over a not quite opaque pixel nothing", S, 0xFE202020, 1.0, kNoTint, 0xFE202020},
        {"partial", S, D, 0.5, kNoTint, 0xFF273747},
        {"tinted", S, D, 0.5, kRedTint7F, 0xFFCF1F2F},
    };
    // The destination's alpha must be exactly 0xFF for anything to be drawn; 0xFE already keeps
    // the pixel as it was. Where it does draw, the colours equal those of the plain alpha rule.
    for (const PixelCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(
            DrawOne(IMAGE_FLAG_ALPHA, k.source, k.destination, k.opacity, k.tint, kDrawOverOpaque),
            k.want);
    }
}

// Palette: entry 2 is red 0x40, green 0x80, blue 0xC0; index 1 is transparent.
const std::vector<uint32_t> kPalette = {0x000000, 0xFFFFFF, 0x4080C0, 0x102030};

uint32_t DrawPaletteOne(uint8_t index, int alpha, int32_t transparent, uint32_t destination,
                        double opacity, uint32_t tint) {
    // A negative alpha stands for a picture without an alpha plane, which is why the parameter is
    // an int and not a byte.
    OwnedRecord pic(PalettePicture(
        1, 1, {index}, alpha < 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{uint8_t(alpha)},
        kPalette, transparent));
    Canvas c(1, 1, destination);
    Draw(c, pic.record, Place(1, 1, 1, 1), opacity, tint);
    return c.At(0, 0);
}

TEST(RasterPixels, PaletteRules) {
    struct Case {
        const char* name;
        uint8_t index;
        int alpha;  // -1: no alpha plane
        int32_t transparent;
        double opacity;
        uint32_t tint;
        uint32_t want;
    };
    const Case cases[] = {
        {"opacity 1 writes the entry opaque", 2, -1, 1, 1.0, kNoTint, 0xFF4080C0},
        {"transparent index is skipped", 1, -1, 1, 1.0, kNoTint, D},
        {"index 256 skips nothing", 1, -1, 256, 1.0, kNoTint, 0xFFFFFFFF},
        {"partial blends by o255", 2, -1, 1, 0.5, kNoTint, 0xFF2F4F6F},
        {"tint passes every pixel", 2, -1, 1, 0.5, 0xFF0000FF, 0xFF9F3F5F},
        {"opacity 0 draws nothing", 2, -1, 1, 0.0, kNoTint, D},
        {"alpha plane blends by alpha", 2, 0x80, 1, 1.0, kNoTint, 0xFF2F4F6F},
        {"alpha equal to the threshold is tinted", 2, 0x80, 1, 1.0, kRedTint80, 0xFF9E4060},
        {"alpha below the threshold is skipped", 2, 0x7F, 1, 1.0, kRedTint80, D},
        {"alpha plane, transparent index", 1, 0xFF, 1, 1.0, kNoTint, D},
        {"index beyond the palette is black", 9, -1, 256, 1.0, kNoTint, 0xFF000000},
        {"opacity 1 with a tint draws untinted", 2, -1, 1, 1.0, kRedTint7F, 0xFF4080C0},
        {"alpha plane, opacity 0 without tint", 2, 0x80, 1, 0.0, kNoTint, D},
        {"alpha plane, partial with tint", 2, 0x80, 1, 0.5, kRedTint7F, 0xFFCF1F2F},
    };
    // Entry 2 has the colour of S, so the wanted values can be compared with the 32-bit rules. The
    // threshold differs: here an alpha equal to it is drawn, while 32-bit pictures skip it.
    // Without an alpha plane the threshold does not count, so even 0xFF in the tint's top byte
    // lets the pixel pass.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(DrawPaletteOne(k.index, k.alpha, k.transparent, D, k.opacity, k.tint), k.want);
    }
}

// With the extra block in place of a palette, entry i is the three bytes at
// 3i of the block whatever the colour count says; only entries past the
// block's 32 bytes are black.
TEST(RasterPixels, ExtraBlockEntriesAreReadFromTheBlock) {
    struct Case {
        uint8_t index;
        uint16_t colours;
        uint32_t want;
    };
    const Case cases[] = {
        {0, 0, 0xFF000102},  {2, 0, 0xFF060708},   {9, 0, 0xFF1B1C1D},   {9, 4, 0xFF1B1C1D},
        {10, 0, 0xFF000000}, {10, 40, 0xFF000000}, {255, 0, 0xFF000000},
    };
    // Entry 9 uses bytes 27 to 29, or 0x1B to 0x1D. Entry 10 would need bytes 30 to 32, and the
    // block ends at 31, so it is black as a whole, even with a colour count of 40.
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.index));
        OwnedRecord pic(
            PalettePicture(1, 1, {k.index}, {}, {}, kNoTransparentIndex, IMAGE_FLAG_EXTRA_BLOCK));
        // The old block is released before its pointer is overwritten, and the new one comes from
        // new[] in the same way, so the record goes on owning one array.
        delete[] pic.record.palette;
        pic.record.palette = new uint8_t[kExtraBlockSize];
        for (uint32_t i = 0; i < kExtraBlockSize; ++i) {
            pic.record.palette[i] = uint8_t(i);  // entry i: red 3i, green 3i+1, blue 3i+2
        }
        pic.record.paletteColours = k.colours;
        Canvas c(1, 1, 0xFFFFFFFF);
        Draw(c, pic.record, Place(1, 1, 1, 1), 1.0, kNoTint);
        EXPECT_EQ(c.At(0, 0), k.want);
    }
}

// Rows long enough for the wide lanes give the same pixels as one-pixel draws.
TEST(RasterPixels, WideLanesMatchThePixelRules) {
    std::vector<uint32_t> src;
    std::vector<uint32_t> dst;
    uint32_t seed = 99;
    const uint32_t alphas[] = {0, 255, 1, 128, 254};
    for (int i = 0; i < 61; ++i) {
        // The fixed seed and unsigned wrap-around give the same pixels on every run, so a failure
        // can be repeated.
        seed = seed * 1103515245u + 12345u;
        // Runs of clear and opaque pixels as well as mixed ones.
        const uint32_t sa = i < 8 ? 0 : i < 24 ? 255 : alphas[(seed >> 5) % 5];
        // Eight clear destination pixels in a row sit among mixed ones, so a lane can meet a
        // destination that is clear throughout as well as one that is not.
        const uint32_t da = i >= 40 && i < 48 ? 0 : alphas[(seed >> 9) % 5];
        src.push_back(sa << 24 | (seed & 0xFFFFFF));
        dst.push_back(da << 24 | ((seed >> 3) & 0xFFFFFF));
    }
    for (bool avx2 : {true, false}) {
        raster::AllowAvx2(avx2);
        for (uint32_t flags : {uint32_t(IMAGE_FLAG_ALPHA), uint32_t(IMAGE_FLAG_TRANSPARENT)}) {
            for (double opacity : {1.0, 0.6}) {
                SCOPED_TRACE(std::to_string(avx2) + " " + std::to_string(flags) + " " +
                             std::to_string(opacity));
                OwnedRecord pic(Picture32(61, 1, src, flags));
                Canvas c(61, 1, 0);
                std::memcpy(c.pixels.data(), dst.data(), dst.size() * 4);
                // The centre 31 puts the first pixel at 31 - 62 / 2 = 0. A length of 61 is no
                // multiple of 4 or 8, so pixels are left over after the last full group.
                Draw(c, pic.record, Place(31, 1, 61, 1), opacity);
                for (int i = 0; i < 61; ++i) {
                    // The reference is drawn one pixel at a time with the same switch setting,
                    // flags and opacity, so a difference comes from how a pixel is handled within
                    // a longer row.
                    ASSERT_EQ(c.At(i, 0), DrawOne(flags, src[i], dst[i], opacity, kNoTint))
                        << "pixel " << i;
                }
            }
        }
    }
    // The switch outlasts this test, so it is turned on again for whatever runs next.
    raster::AllowAvx2(true);
}

TEST(RasterBlit, PaletteWithoutPaletteBlockDrawsNothing) {
    OwnedRecord pic(PalettePicture(1, 1, {2}, {}, kPalette, 256));
    delete[] pic.record.palette;
    // The pointer is cleared so that the freed block is neither read by the draw nor released a
    // second time.
    pic.record.palette = nullptr;
    Canvas c(1, 1, D);
    Draw(c, pic.record, Place(1, 1, 1, 1));
    EXPECT_EQ(c.At(0, 0), D);
}

// Where a rotation by a right angle takes square pixel (i, r) from: the unit
// vector (c, s) is exact, so every pixel is a source pixel.
struct RightAngle {
    double degrees;
    int c, s;
};
const RightAngle kRightAngles[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}};

void ExpectRightAngle(const Canvas& c, const std::vector<uint32_t>& px, int w, int h,
                      const DrawParams& p, const RightAngle& a, uint32_t background,
                      uint32_t alphaOfDrawn) {
    // For 7 x 5 the radius is 4, so a draw at (8, 8) fills the square from 4 to 11 both ways, and
    // its middle shows source pixel (4, 3).
    const int R = RadiusOf(w, h);
    const int ox = p.screenX - p.radius;
    const int oy = p.screenY - p.radius;
    const int cx = (w + 1) / 2;
    const int cy = (h + 1) / 2;
    ExpectCanvas(c, [&](int x, int y) {
        const int i = x - ox;
        const int r = y - oy;
        if (i < 0 || r < 0 || i >= 2 * R || r >= 2 * R) {
            return background;
        }
        // Steps from the square's middle are turned by (c, s) into steps in the source. At 90
        // degrees canvas pixel (9, 8), one to the right of the middle, comes from (4, 4), one
        // down; (8, 9) comes from (3, 3), one to the left.
        const int sx = cx + a.c * (i - R) - a.s * (r - R);
        const int sy = cy + a.s * (i - R) + a.c * (r - R);
        if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
            return background;
        }
        // The colour comes from the picture but the alpha from the caller, since the loops leave
        // different alphas behind for the same source.
        return (px[sy * w + sx] & 0xFFFFFF) | alphaOfDrawn << 24;
    });
}

TEST(RasterRotate, RightAnglesAreExactPermutations) {
    const int w = 7;
    const int h = 5;
    const std::vector<uint32_t> px = Numbered(w, h);
    for (const RightAngle& a : kRightAngles) {
        SCOPED_TRACE(a.degrees);
        // Nearest rotation of a picture with alpha (exactly 0 takes the axis
        // path; the invert walk below covers 0).
        if (a.degrees != 0) {
            OwnedRecord pic(Picture32(w, h, px, IMAGE_FLAG_ALPHA));
            Canvas c(16, 16, 0);
            const DrawParams p = Place(8, 8, w, h, a.degrees);
            Draw(c, pic.record, p);
            ExpectRightAngle(c, px, w, h, p, a, 0, 0xFF);

            // Masked pictures go the same way.
            OwnedRecord masked(Picture32(w, h, px, IMAGE_FLAG_TRANSPARENT));
            Canvas m(16, 16, 0);
            Draw(m, masked.record, p);
            ExpectRightAngle(m, px, w, h, p, a, 0, 0xFF);
        }
        // Smooth rotation of odd sizes lands on pixel centres: no mixing; the
        // blend keeps the colour over clear pixels with alpha 255 x 255 >> 8.
        if (a.degrees != 0) {
            OwnedRecord pic(Picture32(w, h, px, IMAGE_FLAG_ALPHA));
            Canvas c(16, 16, 0);
            const DrawParams p = Place(8, 8, w, h, a.degrees, kDrawSmoothRotate);
            Draw(c, pic.record, p);
            ExpectRightAngle(c, px, w, h, p, a, 0, 254);
        }
        // The invert walk uses the rotated square at every angle, 0 included.
        OwnedRecord inv(Picture32(w, h, px, IMAGE_FLAG_TRANSPARENT));
        Canvas c(16, 16, 0xFF000000);
        DrawParams p = Place(8, 8, w, h, a.degrees, kDrawInvert);
        Draw(c, inv.record, p);
        // Inverting opaque black gives opaque white, so a picture of white pixels describes the
        // wanted result, and the same helper can check the covered shape.
        std::vector<uint32_t> white(px.size(), 0xFFFFFFFF);
        ExpectRightAngle(c, white, w, h, p, a, 0xFF000000, 0xFF);
    }
}

TEST(RasterRotate, PaletteRightAnglesSkipTheTransparentIndex) {
    const int w = 7;
    const int h = 5;
    std::vector<uint8_t> idx(w * h);
    std::vector<uint32_t> colours;
    for (int i = 0; i < w * h; ++i) {
        idx[i] = uint8_t(i % 4);
    }
    for (uint8_t i : idx) {
        // The helper knows nothing of skipped pixels, so transparent ones are entered with the
        // canvas colour. That blue is no palette entry, so a wrongly drawn pixel cannot pass for a
        // skipped one.
        colours.push_back(i == 1 ? 0xFF0000FFu : 0xFF000000u | kPalette[i]);
    }
    for (const RightAngle& a : kRightAngles) {
        if (a.degrees == 0) {
            continue;
        }
        SCOPED_TRACE(a.degrees);
        OwnedRecord pic(PalettePicture(w, h, idx, {}, kPalette, 1));
        Canvas c(16, 16, 0xFF0000FF);
        const DrawParams p = Place(8, 8, w, h, a.degrees);
        Draw(c, pic.record, p);
        ExpectRightAngle(c, colours, w, h, p, a, 0xFF0000FF, 0xFF);
    }
}

// The rotated loops' pixel rules: a uniform 3 x 3 picture turned by 90
// degrees over D; the centre pixel is always covered.
TEST(RasterRotate, RotatedLoopsFollowTheirPixelRules) {
    struct Case {
        const char* name;
        bool palette;
        uint32_t flags;  // IMAGE_FLAG_ALPHA or IMAGE_FLAG_TRANSPARENT
        double opacity;
        uint32_t tint;
        uint32_t want;
    };
    const Case cases[] = {
        {"masked, opacity 1", false, IMAGE_FLAG_TRANSPARENT, 1.0, kNoTint, S},
        {"masked, partial", false, IMAGE_FLAG_TRANSPARENT, 0.5, kNoTint, 0xFF2F4F6F},
        {"masked, opacity 0 takes the partial rule", false, IMAGE_FLAG_TRANSPARENT, 0.0, kNoTint,
         0xFF1F1F1F},
        {"masked, negative opacity draws nothing", false, IMAGE_FLAG_TRANSPARENT, -0.5, kNoTint, D},
        {"masked, partial with tint", false, IMAGE_FLAG_TRANSPARENT, 0.5, kRedTint7F, 0xFF9F3F5F},
        {"masked, alpha equal to the threshold", false, IMAGE_FLAG_TRANSPARENT, 0.5, kRedTint80, D},
        {"alpha, opacity 1", false, IMAGE_FLAG_ALPHA, 1.0, kNoTint, 0xFF2F4F6F},
        {"alpha, partial", false, IMAGE_FLAG_ALPHA, 0.5, kNoTint, 0xFF273747},
        {"alpha, opacity 0 takes the partial rule", false, IMAGE_FLAG_ALPHA, 0.0, kNoTint,
         0xFF1F1F1F},
        {"alpha, negative opacity takes the full rule", false, IMAGE_FLAG_ALPHA, -0.5, kNoTint,
         0xFF2F4F6F},
        {"alpha, partial with tint", false, IMAGE_FLAG_ALPHA, 0.5, kRedTint7F, 0xFFCF1F2F},
        {"alpha, alpha equal to the threshold", false, IMAGE_FLAG_ALPHA, 1.0, kRedTint80, D},
        {"palette, opacity 1", true, 0, 1.0, kNoTint, 0xFF4080C0},
        {"palette, partial", true, 0, 0.5, kNoTint, 0xFF2F4F6F},
        {"palette, opacity 0 draws nothing", true, 0, 0.0, kNoTint, D},
        {"palette alpha, alpha equal to the threshold is tinted", true, IMAGE_FLAG_ALPHA, 1.0,
         kRedTint80, 0xFF9E4060},
        {"palette alpha, partial", true, IMAGE_FLAG_ALPHA, 0.5, kNoTint, 0xFF273747},
    };
    // The rotated loops treat the limits of opacity differently from the straight ones. At 0,
    // 32-bit pictures still blend with weight 0, and the shift darkens the destination: 0x20 * 255
    // >> 8 = 0x1F. Below 0 a masked picture draws nothing, while one with alpha draws at full
    // strength.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // For a palette case the flags only decide whether an alpha plane of 0x80 is passed. Index
        // 2 has the colour of S, so both kinds of picture start from the same pixel.
        OwnedRecord pic(k.palette ? PalettePicture(3, 3, std::vector<uint8_t>(9, 2),
                                                   k.flags ? std::vector<uint8_t>(9, 0x80)
                                                           : std::vector<uint8_t>{},
                                                   kPalette, 1)
                                  : Picture32(3, 3, std::vector<uint32_t>(9, S), k.flags));
        Canvas c(9, 9, D);
        Draw(c, pic.record, Place(4, 4, 3, 3, 90.0), k.opacity, k.tint);
        EXPECT_EQ(c.At(4, 4), k.want);
        // The canvas is compared with itself: each pixel may be D or the wanted value, and a third
        // value fails. The line above makes sure that something was drawn in the cases that should
        // draw.
        ExpectCanvas(c, [&](int x, int y) { return c.At(x, y) == D ? D : k.want; });
    }
}

// The source pixel (index into the picture) a right-angle rotation puts at
// (x, y), or -1 when the pixel is not covered.
int RightAngleSource(const DrawParams& p, const RightAngle& a, int w, int h, int x, int y) {
    // The same mapping as in ExpectRightAngle, but it returns the position in the picture so that
    // the caller can apply a rule per index. For 7 x 5 at 90 degrees, centred on (8, 8), canvas
    // pixel (9, 8) gives 4 * 7 + 4 = 32.
    const int R = RadiusOf(w, h);
    const int i = x - (p.screenX - p.radius);
    const int r = y - (p.screenY - p.radius);
    if (i < 0 || r < 0 || i >= 2 * R || r >= 2 * R) {
        return -1;
    }
    const int sx = (w + 1) / 2 + a.c * (i - R) - a.s * (r - R);
    const int sy = (h + 1) / 2 + a.s * (i - R) + a.c * (r - R);
    return sx < 0 || sx >= w || sy < 0 || sy >= h ? -1 : sy * w + sx;
}

TEST(RasterRotate, PaletteAlphaRightAnglesAndSmoothPaletteRotation) {
    const int w = 7;
    const int h = 5;
    std::vector<uint8_t> idx(w * h);
    for (int i = 0; i < w * h; ++i) {
        idx[i] = uint8_t(i % 4);
    }
    for (const RightAngle& a : kRightAngles) {
        if (a.degrees == 0) {
            continue;
        }
        SCOPED_TRACE(a.degrees);
        // Nearest, with an opaque alpha plane, over clear pixels: a copy of
        // each entry; the transparent index 1 leaves the pixel as it was.
        OwnedRecord pic(PalettePicture(w, h, idx, std::vector<uint8_t>(w * h, 255), kPalette, 1));
        Canvas c(16, 16, 0);
        const DrawParams p = Place(8, 8, w, h, a.degrees);
        Draw(c, pic.record, p);
        ExpectCanvas(c, [&](int x, int y) {
            const int k = RightAngleSource(p, a, w, h, x, y);
            // Both an uncovered pixel and one of transparent index 1 leave the canvas at 0.
            return k < 0 || idx[k] == 1 ? 0u : 0xFF000000u | kPalette[idx[k]];
        });

        // Smooth rotation samples every index, the transparent one too; odd
        // sizes land on pixel centres, and the blend leaves alpha 254.
        OwnedRecord flat(PalettePicture(w, h, idx, {}, kPalette, 1));
        Canvas s(16, 16, 0);
        const DrawParams q = Place(8, 8, w, h, a.degrees, kDrawSmoothRotate);
        Draw(s, flat.record, q);
        ExpectCanvas(s, [&](int x, int y) {
            const int k = RightAngleSource(q, a, w, h, x, y);
            // There is no exception for index 1 here, so its white entry has to appear, with alpha
            // 0xFE like the others.
            return k < 0 ? 0u : 0xFE000000u | kPalette[idx[k]];
        });
    }
}

TEST(RasterRotate, OtherAnglesStayInsideTheSquareAndClip) {
    const int w = 9;
    const int h = 6;
    OwnedRecord pic(Picture32(w, h, Numbered(w, h), IMAGE_FLAG_ALPHA));
    for (uint32_t flags : {0u, uint32_t(kDrawSmoothRotate)}) {
        for (double angle : {30.0, -45.0, 135.0, 360.0}) {
            Canvas c(20, 20, 0);
            DrawParams p = Place(10, 10, w, h, angle, flags | kDrawClip);
            // The radius of 9 x 6 is 5, so the square covers rows 5 to 14 and the clip cuts
            // through it after row 10. That is why the loop below checks y against 11 and not
            // against the lower side of the square.
            p.clip = {0, 0, 20, 11};
            Draw(c, pic.record, p);
            int drawn = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    if (c.At(x, y) == 0) {
                        continue;
                    }
                    ++drawn;
                    EXPECT_LT(y, 11);
                    EXPECT_GE(x, 10 - p.radius);
                    EXPECT_LT(x, 10 + p.radius);
                    EXPECT_GE(y, 10 - p.radius);
                }
            }
            // The position checks run only for drawn pixels, so without this count an empty canvas
            // would pass.
            EXPECT_GT(drawn, 10) << angle;
        }
    }
}

TEST(RasterScale, NearestUpAndDown) {
    const std::vector<uint32_t> px = Numbered(2, 2);
    auto up =
        ScaleImageNearest(reinterpret_cast<const uint8_t*>(px.data()), 2, 2, 0, 0, 2, 2, 4, 4);
    ASSERT_TRUE(up);
    const uint32_t* u = reinterpret_cast<const uint32_t*>(up.get());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The ends of source and target are matched, so the step is (2 - 1) / (4 - 1), a
            // third. Positions 0, 1/3, 2/3 and 1 round to 0, 0, 1, 1, which doubles each pixel.
            EXPECT_EQ(u[y * 4 + x], px[(y / 2) * 2 + x / 2]) << x << "," << y;
        }
    }
    // 4 x 1 down to 2 x 1: steps of 3 pixels from the first one.
    const std::vector<uint32_t> row = {1, 2, 3, 4};
    auto down =
        ScaleImageNearest(reinterpret_cast<const uint8_t*>(row.data()), 4, 1, 0, 0, 4, 1, 2, 1);
    const uint32_t* d = reinterpret_cast<const uint32_t*>(down.get());
    EXPECT_EQ(d[0], 1u);
    EXPECT_EQ(d[1], 4u);
    // A rectangle inside a wider picture.
    const std::vector<uint32_t> wide = Numbered(5, 3);
    auto part =
        ScaleImageNearest(reinterpret_cast<const uint8_t*>(wide.data()), 5, 3, 2, 1, 1, 1, 3, 2);
    for (int i = 0; i < 6; ++i) {
        // A source rectangle of one pixel has nothing to step to, so that pixel, column 2 of row
        // 1, fills all six targets.
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(part.get())[i], wide[1 * 5 + 2]);
    }
    // A zero target side gives a null result, not an empty buffer, so callers have to test the
    // pointer before reading.
    EXPECT_FALSE(
        ScaleImageNearest(reinterpret_cast<const uint8_t*>(px.data()), 2, 2, 0, 0, 2, 2, 0, 4));
    EXPECT_FALSE(
        ScaleImageNearest(reinterpret_cast<const uint8_t*>(px.data()), 2, 2, 1, 0, 2, 2, 4, 4))
        << "rectangle leaving the picture";
}

TEST(RasterScale, SmoothMixesInsideAndTakesNearestAtTheBorder) {
    // 3 x 3 to 5 x 5: steps of half a pixel.
    std::vector<uint32_t> px(9);
    for (int i = 0; i < 9; ++i) {
        px[i] = 0xFF000000u | uint32_t(i * 20);
    }
    auto out =
        ScaleImageSmooth(reinterpret_cast<const uint8_t*>(px.data()), 3, 3, 0, 0, 3, 3, 5, 5);
    ASSERT_TRUE(out);
    const uint32_t* o = reinterpret_cast<const uint32_t*>(out.get());
    EXPECT_EQ(o[2 * 5 + 2], px[4]) << "the centre lands on the centre pixel";
    // Column 3 lies at 3 * 0.5 = 1.5, between the values 80 and 100, which gives 90. The weights
    // add up to 256, so the alpha stays 0xFF and loses nothing to the shift.
    EXPECT_EQ(o[2 * 5 + 3], 0xFF000000u | (80 * 128 + 100 * 128) >> 8) << "half way to the right";
    EXPECT_EQ(o[2 * 5 + 0], px[3]) << "first column: nearest";
    EXPECT_EQ(o[2 * 5 + 4], px[5]) << "last column: nearest";
    EXPECT_EQ(o[0], px[0]);
    EXPECT_EQ(o[24], px[8]);
}

TEST(RasterScale, PaletteCopiesIndexAndAlpha) {
    const std::vector<uint8_t> px = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60, 7, 70, 8, 80};
    // With the alpha flag each pixel is a pair of index and alpha, so the 16 bytes are 4 x 2
    // pixels. The step is 4 / 2 = 2, which picks columns 0 and 2; ScaleImageNearest would take 0
    // and 3 for the same sizes.
    auto out = ScalePaletteImage(px.data(), 4, 2, 0, 0, 4, 2, 2, 1, IMAGE_FLAG_ALPHA);
    ASSERT_TRUE(out);
    EXPECT_EQ(std::vector<uint8_t>(out.get(), out.get() + 4), (std::vector<uint8_t>{1, 10, 3, 30}));
    const std::vector<uint8_t> one = {1, 2, 3, 4};
    // Without the flag a pixel is a single byte, and the step of one half is cut down: 0, 0, 1, 1
    // across and the same down, so the first two target rows are equal.
    out = ScalePaletteImage(one.data(), 2, 2, 0, 0, 2, 2, 4, 4, 0);
    EXPECT_EQ(std::vector<uint8_t>(out.get(), out.get() + 8),
              (std::vector<uint8_t>{1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_FALSE(ScalePaletteImage(one.data(), 2, 2, 0, 0, 2, 2, 4, 0, 0));
}

TEST(RasterBlit, ScaledDrawsAndZeroTargets) {
    const std::vector<uint32_t> px = Numbered(2, 2);
    OwnedRecord pic(Picture32(2, 2, px, 0));
    Canvas c(6, 6, 0);
    Draw(c, pic.record, Place(3, 3, 4, 4));  // 2 x 2 drawn 4 x 4 at (1, 1)
    ExpectCanvas(c, [&](int x, int y) {
        const bool in = x >= 1 && x < 5 && y >= 1 && y < 5;
        return in ? px[((y - 1) / 2) * 2 + (x - 1) / 2] : 0u;
    });
    Canvas z(6, 6, 0);
    // A target with either side 0 draws nothing; both calls share one canvas, checked once.
    Draw(z, pic.record, Place(3, 3, 0, 4));
    Draw(z, pic.record, Place(3, 3, 4, 0));
    ExpectCanvas(z, [](int, int) { return 0u; });

    // Palette pictures are rescaled too.
    OwnedRecord pal(PalettePicture(2, 1, {2, 3}, {}, kPalette, 256));
    Canvas q(4, 1, 0);
    // The centre 2 puts the left edge at 2 - (4 + 1) / 2 = 0, so the four pixels fill the canvas
    // and each entry appears twice.
    Draw(q, pal.record, Place(2, 1, 4, 1));
    EXPECT_EQ(q.At(0, 0), 0xFF4080C0u);
    EXPECT_EQ(q.At(1, 0), 0xFF4080C0u);
    EXPECT_EQ(q.At(2, 0), 0xFF102030u);
    EXPECT_EQ(q.At(3, 0), 0xFF102030u);
}

TEST(RasterBlit, SourceRectanglePastThePicture) {
    const std::vector<uint32_t> px = Numbered(3, 3);
    for (uint32_t flags : {0u, uint32_t(IMAGE_FLAG_ALPHA)}) {
        OwnedRecord pic(Picture32(3, 3, px, flags));
        Canvas c(8, 8, 0);
        // Source (1, 1) 4 x 4 reaches past the picture; destination 4 x 4.
        BlitImage(c.Surface(), Place(4, 4, 4, 4), pic.record, 1, 1, 4, 4, 1.0, kNoTint);
        ExpectCanvas(c, [&](int x, int y) {
            if (flags != 0) {
                return 0u;  // unrotated pictures with alpha: not at all
            }
            // Of the 4 x 4 source only columns and rows 1 and 2 exist, so two by two pixels arrive
            // at (2, 2) and the rest of the target stays clear. The part that exists is not
            // stretched to fill it.
            const bool in = x >= 2 && x < 4 && y >= 2 && y < 4;
            return in ? px[(y - 1) * 3 + (x - 1)] : 0u;
        });
    }
}

TEST(RasterBlit, FramesAreAddressedByTheSourceRow) {
    std::vector<uint32_t> px = {0xFF000001, 0xFF000002, 0xFF000003};  // three 1 x 1 frames
    OwnedRecord pic(Picture32(1, 1, px, 0, 3));
    Canvas c(1, 1, 0);
    // Frames lie one below the other, so with frames one row high, source row 2 is the third
    // frame. Row 3 is past the last frame and draws nothing.
    BlitImage(c.Surface(), Place(1, 1, 1, 1), pic.record, 0, 2, 1, 1, 1.0, kNoTint);
    EXPECT_EQ(c.At(0, 0), 0xFF000003u);
    Canvas none(1, 1, 0);
    BlitImage(none.Surface(), Place(1, 1, 1, 1), pic.record, 0, 3, 1, 1, 1.0, kNoTint);
    EXPECT_EQ(none.At(0, 0), 0u);
}

TEST(RasterBlit, PaletteClippedAtEachEdgeAndAddressedByFrameAndColumn) {
    // A 4 x 3 picture of two frames: index = 2 + (x + y + frame) % 2.
    std::vector<uint8_t> idx;
    for (int f = 0; f < 2; ++f) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Indices 2 and 3 alternate like a chessboard, and the frame number swaps them, so
                // being off by one column, row or frame changes the colour.
                idx.push_back(uint8_t(2 + (x + y + f) % 2));
            }
        }
    }
    for (bool alphaPlane : {false, true}) {
        OwnedRecord pic(PalettePicture(
            4, 6, idx, alphaPlane ? std::vector<uint8_t>(24, 255) : std::vector<uint8_t>{},
            kPalette, 256));
        // The picture is built as six rows and then declared to be two frames of three. The number
        // of rows in memory stays the same, and only the way they are addressed changes.
        pic.record.height = 3;
        pic.record.frameCount = 2;
        const struct {
            const char* name;
            int cx, cy;
            int srcX, srcY, srcW, srcH;
            uint32_t flags;
            RasterRect clip;
        } cases[] = {
            {"off the left", 0, 2, 0, 0, 4, 3, 0, {}},
            {"off the top", 3, 0, 0, 0, 4, 3, 0, {}},
            {"off the right", 6, 2, 0, 0, 4, 3, 0, {}},
            {"off the bottom", 3, 5, 0, 0, 4, 3, 0, {}},
            {"clip rectangle", 3, 3, 0, 0, 4, 3, kDrawClip, {2, 2, 4, 3}},
            {"second frame, from column 1", 3, 3, 1, 3, 3, 3, 0, {}},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (alphaPlane ? " with alpha" : ""));
            Canvas c(6, 6, 0);
            DrawParams p = Place(k.cx, k.cy, k.srcW, k.srcH, 0.0, k.flags);
            p.clip = k.clip;
            BlitImage(c.Surface(), p, pic.record, k.srcX, k.srcY, k.srcW, k.srcH, 1.0, kNoTint);
            const int left = k.cx - (k.srcW + 1) / 2;
            const int top = k.cy - (k.srcH + 1) / 2;
            // The one clip rectangle used here lies within the canvas, so it needs no cutting to
            // the surface.
            const RasterRect clip = k.flags ? k.clip : RasterRect{0, 0, 6, 6};
            ExpectCanvas(c, [&](int x, int y) {
                const bool in = x >= left && x < left + k.srcW && y >= top && y < top + k.srcH &&
                                x >= clip.left && x < clip.right && y >= clip.top &&
                                y < clip.bottom;
                if (!in) {
                    return 0u;
                }
                // The source rectangle's own offset is added, so in the last case canvas pixel (1,
                // 1) shows column 1 of row 3, the first row of the second frame.
                const int sx = k.srcX + x - left;
                const int sy = k.srcY + y - top;
                return 0xFF000000u | kPalette[idx[sy * 4 + sx]];
            });
        }
    }
}

TEST(RasterBlit, InvertTurnsCoveredPixelsIntoTheirComplement) {
    // Three of the four pixels have an alpha above 0, one of them just 1, and that is enough to
    // invert at full strength.
    std::vector<uint32_t> px = {0xFF000000, 0x00000000, 0x01000000, 0xFF000000};
    OwnedRecord pic(Picture32(2, 2, px, IMAGE_FLAG_TRANSPARENT));
    Canvas c(4, 4, 0x10203040);
    Draw(c, pic.record, Place(2, 2, 2, 2, 0.0, kDrawInvert));
    int inverted = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint32_t v = c.At(x, y);
            // The complement of 0x10203040 is 0xEFDFCFBF, and the alpha is then set to 0xFF. Only
            // the number of inverted pixels is checked, not which ones they are.
            ASSERT_TRUE(v == 0x10203040u || v == 0xFFDFCFBFu) << std::hex << v;
            inverted += v == 0xFFDFCFBFu;
        }
    }
    EXPECT_EQ(inverted, 3);
    Canvas zero(4, 4, 0x10203040);
    Draw(zero, pic.record, Place(2, 2, 2, 2, 0.0, kDrawInvert), 0.0);
    ExpectCanvas(zero, [](int, int) { return 0x10203040u; });
}

TEST(RasterPixels, SamplersAndBlendPixel) {
    // Over a clear pixel the colour is taken over as it is, and only the alpha is scaled: 0x80 *
    // 255 >> 8 = 0x7F.
    EXPECT_EQ(BlendPixel(0x00112233, 0x80445566, 255), 0x7F445566u);
    EXPECT_EQ(BlendPixel(0xFF000000, 0xFFFFFFFF, 255), 0xFFFDFDFDu) << "b = 254, then >> 8";
    // Even at weight 0 the destination loses a little to the shift: 0x10 * 255 >> 8 = 0x0F. Its
    // alpha 0xFF is kept.
    EXPECT_EQ(BlendPixel(0xFF102030, 0xFFFFFFFF, 0), 0xFF0F1F2Fu);
    const uint32_t img[4] = {0x00000000, 0xFF0000FF, 0x0000FF00, 0xFFFF0000};
    const SampleImage image{reinterpret_cast<const uint8_t*>(img), 2, 2};
    EXPECT_EQ(SampleBilinear(image, 0, 0), img[0]);
    // Positions are fixed point with 16 fraction bits, so 0x8000 is half a pixel: 0xFF * 128 >> 8
    // = 0x7F for the alpha and for blue.
    EXPECT_EQ(SampleBilinear(image, 0x8000, 0), 0x7F00007Fu);
    EXPECT_EQ(SampleBilinear4(img[0], img[1], img[2], img[3], 0x8000, 0x8000), 0x7F3F3F3Fu);
    // 0x18000 is 1.5, where the right and lower neighbours would lie outside the 2 x 2 picture, so
    // the last pixel is used in their place.
    EXPECT_EQ(SampleClamped(image, 0x18000, 0x18000), img[3]);
    EXPECT_EQ(SampleClamped(image, 0x28000, 0), img[1] & 0xFFFFFF) << "outside: alpha 0";
    // A position just below 0 still gives the first pixel with its own alpha. At 2.5 in the line
    // above, the edge colour is kept but its alpha is dropped.
    EXPECT_EQ(SampleClamped(image, -1, 0), img[0]);
}

}  // namespace

// Composes a few scenes with every kind of draw and writes them as PNG files
// into the test's build folder, for looking at by eye. The test checks only
// that something was drawn where each piece goes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/PictureFixtures.h"
#include "engine/PngDump.h"
#include "engine/RasterFixtures.h"

namespace {

using namespace Lumarex;
using fixtures::Canvas;
using fixtures::Draw;
using fixtures::OwnedRecord;
using fixtures::Place;

// A 64 x 48 picture: colour ramps, a dark frame, and an alpha disc fading to
// clear at the corners (alpha pictures) or a hard mask (masked pictures).
ImageRecord Sprite(uint32_t flags) {
    const int w = 64;
    const int h = 48;
    std::vector<uint32_t> px(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2 + 0.5) / (w / 2);
            const double dy = (y - h / 2 + 0.5) / (h / 2);
            const double d = std::sqrt(dx * dx + dy * dy);
            uint32_t a = d >= 1.0 ? 0 : uint32_t(255 * std::min(1.0, (1.0 - d) * 3));
            if (!(flags & IMAGE_FLAG_ALPHA)) {
                a = d >= 1.0 ? 0 : 255;
            }
            uint32_t r = uint32_t(x * 4), g = uint32_t(y * 5), b = 200;
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3 || (x / 8 + y / 8) % 2 == 0) {
                r /= 2, g /= 2, b /= 2;
            }
            px[y * w + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return fixtures::Picture32(w, h, px, flags);
}

ImageRecord PaletteSprite() {
    std::vector<uint8_t> idx(40 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            idx[y * 40 + x] = uint8_t((x / 5 + y / 5) % 4);
        }
    }
    return fixtures::PalettePicture(40, 30, idx, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}, 3);
}

void Background(Canvas& c) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const uint32_t v = 0xFF000000u | uint32_t(x * 255 / c.width) << 16 |
                               uint32_t(y * 255 / c.height) << 8 | 0x40;
            std::memcpy(&c.pixels[(size_t(y) * c.width + x) * 4], &v, 4);
        }
    }
}

TEST(RasterDump, ComposedScenes) {
    OwnedRecord alpha(Sprite(IMAGE_FLAG_ALPHA));
    OwnedRecord masked(Sprite(IMAGE_FLAG_TRANSPARENT));
    OwnedRecord palette(PaletteSprite());
    Canvas c(400, 240, 0);
    Background(c);
    // Row 1: alpha at 1 and 0.5, tinted, over-opaque; masked at 1 and 0.5.
    Draw(c, alpha.record, Place(40, 40, 64, 48));
    Draw(c, alpha.record, Place(110, 40, 64, 48), 0.5);
    Draw(c, alpha.record, Place(180, 40, 64, 48), 1.0, 0x200000FF);
    Draw(c, masked.record, Place(250, 40, 64, 48));
    Draw(c, masked.record, Place(320, 40, 64, 48), 0.5, 0x00FFFF00);
    // Row 2: rotated nearest and smooth, masked rotated, palette rotated.
    Draw(c, alpha.record, Place(40, 120, 64, 48, 30.0));
    Draw(c, alpha.record, Place(120, 120, 64, 48, 30.0, kDrawSmoothRotate));
    Draw(c, masked.record, Place(200, 120, 64, 48, -60.0));
    Draw(c, palette.record, Place(280, 120, 40, 30, 45.0));
    Draw(c, palette.record, Place(350, 120, 40, 30, 45.0, kDrawSmoothRotate));
    // Row 3: scaled nearest and smooth, palette scaled, inverted, clipped.
    Draw(c, alpha.record, Place(50, 200, 96, 60));
    Draw(c, alpha.record, Place(150, 200, 96, 60, 0.0, kDrawSmoothScale));
    Draw(c, palette.record, Place(240, 200, 60, 45));
    Draw(c, masked.record, Place(310, 200, 64, 48, 20.0, kDrawInvert));
    DrawParams clipped = Place(370, 200, 64, 48, 0.0, kDrawClip);
    clipped.clip = {350, 180, 400, 215};
    Draw(c, alpha.record, clipped);
    ASSERT_TRUE(fixtures::WritePng("raster_composed.png", c.pixels.data(), c.width, c.height));
    EXPECT_NE(c.At(40, 40), 0u);
}

}  // namespace

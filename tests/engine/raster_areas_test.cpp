// A draw kept inside areas leaves every pixel there as the whole draw does
// and the rest of the surface untouched, for every kind of draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PictureFixtures.h"
#include "engine/RasterFixtures.h"

namespace {

using namespace Lumarex;
using fixtures::Canvas;
using fixtures::OwnedRecord;
using fixtures::PalettePicture;
using fixtures::Picture32;
using fixtures::Place;

constexpr int kSize = 40;

// Pixels of every kind of coverage: clear, faint, half, opaque.
std::vector<uint32_t> Mottled(int w, int h) {
    // The index moves by 3 per column, so a row alternates between two alphas: row 0 has 0x00 and
    // 0xFF, row 1 has 0x30 and 0xFF, row 2 has 0x80 and 0xC0. Pixel (2, 1) takes entry (6 + 1) % 6
    // = 1, which is 0x30.
    static const uint32_t alphas[] = {0x00, 0x30, 0x80, 0xFF, 0xFF, 0xC0};
    std::vector<uint32_t> v;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            v.push_back(alphas[(x * 3 + y) % 6] << 24 | uint32_t(x * 9) << 16 |
                        uint32_t(y * 13) << 8 | uint32_t((x ^ y) * 7 & 0xFF));
        }
    }
    return v;
}

// The surface drawn over: partly clear, partly opaque, so both rules of the
// composite are met.
Canvas Ground() {
    Canvas c(kSize, kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The clear pixels carry a colour as well, so a draw that disturbs them shows even if
            // it leaves their alpha at 0.
            const uint32_t v = (x + y) % 3 == 0 ? 0x00102030u : 0xFF000000u | uint32_t(x * 5) << 8;
            std::memcpy(&c.pixels[(size_t(y) * kSize + x) * 4], &v, 4);
        }
    }
    return c;
}

bool Inside(const std::vector<RasterRect>& areas, int x, int y) {
    for (const RasterRect& a : areas) {
        // Right and bottom are exclusive, so {19, 19, 20, 20} holds exactly one pixel and a
        // rectangle with left equal to right holds none.
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) {
            return true;
        }
    }
    return false;
}

TEST(RasterAreas, EachDrawInsideAreasEqualsTheWholeDraw) {
    OwnedRecord alpha(
        Picture32(16, 12, Mottled(16, 12), IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT));
    OwnedRecord opaque(Picture32(16, 12, Mottled(16, 12), 0));
    OwnedRecord masked(Picture32(16, 12, Mottled(16, 12), IMAGE_FLAG_TRANSPARENT));
    std::vector<uint8_t> indices, alphas;
    for (int i = 0; i < 16 * 12; ++i) {
        indices.push_back(uint8_t(i % 4));
        // 37 is odd, so the 192 pixels get 192 different alphas modulo 256, starting with a clear
        // one.
        alphas.push_back(uint8_t(i * 37));
    }
    const std::vector<uint32_t> rgb = {0x102030, 0x4080C0, 0xFF0000, 0x00FF00};
    // The transparent index here is 1. The picture below passes 256, which no byte index can
    // equal, so none of its pixels is skipped for its index.
    OwnedRecord palette(PalettePicture(16, 12, indices, {}, rgb, 1));
    OwnedRecord paletteAlpha(PalettePicture(16, 12, indices, alphas, rgb, 256));

    struct Draw {
        const char* what;
        // Points into the owned records above, which therefore have to outlive the table.
        const ImageRecord* record;
        int w, h;
        double angle;
        uint32_t flags;
        double opacity;
        uint32_t tint;
    };
    const Draw draws[] = {
        {"alpha", &alpha.record, 16, 12, 0, 0, 1.0, kNoTint},
        {"alpha at half opacity", &alpha.record, 16, 12, 0, 0, 0.5, kNoTint},
        {"alpha tinted", &alpha.record, 16, 12, 0, 0, 1.0, 0x80204060},
        {"alpha over opaque only", &alpha.record, 16, 12, 0, kDrawOverOpaque, 1.0, kNoTint},
        {"alpha turned", &alpha.record, 16, 12, 30, 0, 1.0, kNoTint},
        {"alpha turned smoothly", &alpha.record, 16, 12, 30, kDrawSmoothRotate, 1.0, kNoTint},
        {"alpha on its side", &alpha.record, 16, 12, 90, 0, 1.0, kNoTint},
        {"alpha rescaled", &alpha.record, 24, 18, 0, 0, 1.0, kNoTint},
        {"opaque", &opaque.record, 16, 12, 0, 0, 1.0, kNoTint},
        {"opaque rescaled", &opaque.record, 28, 20, 0, 0, 1.0, kNoTint},
        {"opaque rescaled smoothly", &opaque.record, 28, 20, 0, kDrawSmoothScale, 1.0, kNoTint},
        {"opaque turned", &opaque.record, 16, 12, 45, 0, 1.0, kNoTint},
        {"colour key", &masked.record, 16, 12, 0, 0, 1.0, kNoTint},
        {"colour key faded", &masked.record, 16, 12, 0, 0, 0.4, kNoTint},
        {"inverted", &masked.record, 16, 12, 20, kDrawInvert, 1.0, kNoTint},
        {"clipped to its rectangle", &alpha.record, 16, 12, 0, kDrawClip, 1.0, kNoTint},
        {"palette", &palette.record, 16, 12, 0, 0, 1.0, kNoTint},
        {"palette rescaled and turned", &palette.record, 24, 18, 60, 0, 1.0, kNoTint},
        {"palette with alpha", &paletteAlpha.record, 16, 12, 0, 0, 1.0, kNoTint},
        {"palette with alpha turned smoothly", &paletteAlpha.record, 16, 12, 15, kDrawSmoothRotate,
         1.0, kNoTint},
    };
    // Areas that do not overlap: across the picture's edges, inside it,
    // apart from it, one pixel, at the surface's edge.
    const std::vector<std::vector<RasterRect>> areaSets = {
        {{0, 0, kSize, kSize}},
        {{10, 10, 20, 16}},
        {{0, 0, 12, 40}, {12, 0, 40, 14}, {30, 30, 40, 40}},
        {{19, 19, 20, 20}},
        {{25, 5, 31, 35}, {5, 25, 25, 31}},
        {{0, 0, 3, 3}},
    };
    // The areas of one set must not overlap: a blended pixel drawn twice would differ from the
    // whole draw. Unturned at 16 x 12 the picture covers columns 12 to 27 and rows 12 to 23, which
    // is what the sets are laid out around.
    for (const Draw& d : draws) {
        for (size_t set = 0; set < areaSets.size(); ++set) {
            SCOPED_TRACE(std::string(d.what) + ", areas " + std::to_string(set));
            DrawParams params = Place(20, 18, d.w, d.h, d.angle, d.flags);
            // The clip counts only for the draw with kDrawClip. There it cuts off columns 12 and
            // 13, so the areas have to combine with a clip as well.
            params.clip = {14, 10, 30, 24};
            Canvas whole = Ground();
            // The source rectangle stays 16 x 12 for every draw; a different d.w or d.h is what
            // makes a draw rescale.
            BlitImage(whole.Surface(), params, *d.record, 0, 0, 16, 12, d.opacity, d.tint);
            Canvas parts = Ground();
            const std::vector<RasterRect>& areas = areaSets[set];
            BlitImageInAreas(parts.Surface(), params, *d.record, 0, 0, 16, 12, d.opacity, d.tint,
                             areas.data(), areas.size());
            const Canvas ground = Ground();
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    // Inside the areas the whole draw is the reference, outside them the ground as
                    // it was before drawing. One comparison thus catches both a wrong pixel and a
                    // pixel written where none belongs.
                    const uint32_t expected =
                        Inside(areas, x, y) ? whole.At(x, y) : ground.At(x, y);
                    ASSERT_EQ(parts.At(x, y), expected) << "at " << x << "," << y;
                }
            }
        }
    }
}

TEST(RasterAreas, NoAreaDrawsNothing) {
    OwnedRecord opaque(Picture32(4, 4, Mottled(4, 4), 0));
    Canvas c(8, 8, 0x11223344);
    // The area list may be a null pointer when its count is 0.
    BlitImageInAreas(c.Surface(), Place(4, 4, 4, 4), opaque.record, 0, 0, 4, 4, 1.0, kNoTint,
                     nullptr, 0);
    // Left equals right, so the area is empty although it lies within the picture's columns 2 to
    // 5. Both calls draw on the same canvas, and the loop below checks them together.
    const RasterRect empty{3, 3, 3, 6};
    BlitImageInAreas(c.Surface(), Place(4, 4, 4, 4), opaque.record, 0, 0, 4, 4, 1.0, kNoTint,
                     &empty, 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // No picture pixel has alpha 0x11, so any copied pixel would be noticed.
            ASSERT_EQ(c.At(x, y), 0x11223344u);
        }
    }
}

}  // namespace

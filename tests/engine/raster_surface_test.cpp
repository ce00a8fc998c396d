// The raster view of a pixel surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/RasterSurface.h"

namespace {

TEST(RasterSurface, GaplessPixelSurfaceKeepsItsPixelsAndSizes) {
    std::vector<uint8_t> pixels(6 * 4 * 4);
    // The last member is the distance between rows in pixels; equal to the width, it means no gap.
    RasterSurface raster = ToRasterSurface({pixels.data(), 6, 4, 6}, 0x00123456u);
    EXPECT_EQ(raster.pixels, pixels.data());
    EXPECT_EQ(raster.width, 6);
    EXPECT_EQ(raster.height, 4);
    EXPECT_EQ(raster.bytesPerPixel, 4);
    EXPECT_EQ(raster.colourKey, 0x00123456u);
    // Without a second argument the key falls back to kColourKey.
    EXPECT_EQ(ToRasterSurface({pixels.data(), 6, 4, 6}).colourKey, kColourKey);
}

TEST(RasterSurface, SurfacesTheLoopsCannotWalkBecomeEmpty) {
    std::vector<uint8_t> pixels(8 * 4 * 4);
    const plat::PixelSurface cases[] = {
        {pixels.data(), 6, 4, 8},  // rows further apart than the width
        {pixels.data(), 0, 4, 8},
        {pixels.data(), 6, -1, 6},
        {nullptr, 6, 4, 6},
    };
    for (const plat::PixelSurface& surface : cases) {
        // The refused surface comes back with a null pointer and zero sizes, so loops bounded by
        // them do no work. The negative height and the null pointer come with a matching row
        // distance, so each is refused on its own account.
        RasterSurface raster = ToRasterSurface(surface);
        EXPECT_EQ(raster.pixels, nullptr) << surface.width << "x" << surface.height;
        EXPECT_EQ(raster.width, 0);
        EXPECT_EQ(raster.height, 0);
    }
}

}  // namespace

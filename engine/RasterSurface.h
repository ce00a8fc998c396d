// What the raster operations draw into, and the pixel conventions every
// drawing routine of the engine shares (the text renderer included).
//
// Pixels are 4 bytes in the order blue, green, red, alpha; read as one
// little-endian u32 that is 0xAARRGGBB. Colours handed to the engine are
// 0x00BBGGRR (red in the low byte) with alpha, where used, in bits 24-31.
// Compositing is against the destination's alpha: over a pixel with alpha 0
// the source is copied with its alpha, over any other it is blended and the
// pixel takes the larger of the two alphas.
#pragma once

#include <cstdint>

#include "platform/PixelSurface.h"

// The transparent key colour (magenta) and, as a tint, "no tint".
inline constexpr uint32_t kColourKey = 0x00FF00FFu;
inline constexpr uint32_t kNoTint = 0x00FF00FFu;

// Byte offsets of the channels inside one 4-byte pixel.
inline constexpr int kPixelBlue = 0;
inline constexpr int kPixelGreen = 1;
inline constexpr int kPixelRed = 2;
inline constexpr int kPixelAlpha = 3;

// A 32-bit pixel surface: rows top to bottom, no gaps between rows.
struct RasterSurface {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;  // informational; no raster operation reads it
    uint32_t colourKey = kColourKey;
};

// The raster view of a pixel surface. The raster loops step rows by the width,
// so a view whose rows lie further apart gives an empty surface: nothing is
// drawn rather than drawn askew.
inline RasterSurface ToRasterSurface(const plat::PixelSurface& surface,
                                     uint32_t colourKey = kColourKey) {
    if (surface.Empty() || surface.stride != surface.width) {
        return RasterSurface{nullptr, 0, 0, 4, colourKey};
    }
    return RasterSurface{surface.pixels, surface.width, surface.height, 4, colourKey};
}

// Left and top inclusive, right and bottom exclusive.
struct RasterRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Object flags the raster operations read.
inline constexpr uint32_t kDrawClip = 0x2;            // clip to params.clip
inline constexpr uint32_t kDrawOverOpaque = 0x8;      // only over opaque destination pixels
inline constexpr uint32_t kDrawSmoothRotate = 0x20;   // bilinear rotation
inline constexpr uint32_t kDrawInvert = 0x800;        // invert the destination under the picture
inline constexpr uint32_t kDrawSmoothScale = 0x4000;  // bilinear rescaling

// Where and how one picture is drawn; built by the paint module from an
// object's geometry.
struct DrawParams {
    double angle = 0.0;   // degrees
    int32_t screenX = 0;  // centre of the destination on the surface
    int32_t screenY = 0;
    int32_t sceneX = 0;  // the object's centre in scene coordinates
    int32_t sceneY = 0;
    int32_t width = 0;  // destination size
    int32_t height = 0;
    int32_t radius = 0;  // half the diagonal; see RadiusOf
    uint32_t flags = 0;
    RasterRect clip;  // in scene coordinates
};

// Colour helpers for 0x00BBGGRR values.
inline constexpr uint8_t ColourRed(uint32_t c) {
    return static_cast<uint8_t>(c);
}
inline constexpr uint8_t ColourGreen(uint32_t c) {
    return static_cast<uint8_t>(c >> 8);
}
inline constexpr uint8_t ColourBlue(uint32_t c) {
    return static_cast<uint8_t>(c >> 16);
}
inline constexpr uint8_t ColourAlpha(uint32_t c) {
    return static_cast<uint8_t>(c >> 24);
}

// Canvases and small pictures for the raster tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/ImageRecord.h"
#include "engine/Raster.h"

namespace fixtures {

// A 32-bit surface of its own.
struct Canvas {
    Canvas(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h * 4) {
        for (int i = 0; i < w * h; ++i) {
            std::memcpy(&pixels[size_t(i) * 4], &fill, 4);
        }
    }
    RasterSurface Surface() { return RasterSurface{pixels.data(), width, height, 4, kColourKey}; }
    uint32_t At(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, &pixels[(size_t(y) * width + x) * 4], 4);
        return v;
    }
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

// A 32-bit picture of 0xAARRGGBB values, rows top to bottom.
inline Lumarex::ImageRecord Picture32(int w, int h, const std::vector<uint32_t>& values,
                                      uint32_t flags, int frames = 1) {
    Lumarex::ImageRecord r;
    r.width = uint16_t(w);
    r.height = uint16_t(h);
    r.frameCount = uint16_t(frames);
    r.flags = flags;
    r.pixelBytes = uint32_t(values.size() * 4);
    r.pixels = new uint8_t[r.pixelBytes];
    std::memcpy(r.pixels, values.data(), r.pixelBytes);
    return r;
}

// A palette picture: indices (and alphas when given) with RGB palette entries.
inline Lumarex::ImageRecord PalettePicture(int w, int h, const std::vector<uint8_t>& indices,
                                           const std::vector<uint8_t>& alphas,
                                           const std::vector<uint32_t>& rgb, int32_t transparent,
                                           uint32_t extraFlags = 0) {
    using namespace Lumarex;
    ImageRecord r;
    r.width = uint16_t(w);
    r.height = uint16_t(h);
    r.frameCount = 1;
    r.flags = IMAGE_FLAG_PALETTE | extraFlags | (alphas.empty() ? 0 : IMAGE_FLAG_ALPHA);
    r.transparent = transparent;
    const size_t bpp = alphas.empty() ? 1 : 2;
    r.pixelBytes = uint32_t(indices.size() * bpp);
    r.pixels = new uint8_t[r.pixelBytes];
    for (size_t i = 0; i < indices.size(); ++i) {
        r.pixels[i * bpp] = indices[i];
        if (bpp == 2) {
            r.pixels[i * 2 + 1] = alphas[i];
        }
    }
    r.paletteColours = uint16_t(rgb.size());
    r.palette = new uint8_t[rgb.size() * 3];
    for (size_t i = 0; i < rgb.size(); ++i) {
        r.palette[i * 3] = uint8_t(rgb[i] >> 16);     // red
        r.palette[i * 3 + 1] = uint8_t(rgb[i] >> 8);  // green
        r.palette[i * 3 + 2] = uint8_t(rgb[i]);       // blue
    }
    return r;
}

// Params for a w x h destination centred on (cx, cy).
inline DrawParams Place(int cx, int cy, int w, int h, double angle = 0.0, uint32_t flags = 0) {
    DrawParams p;
    p.angle = angle;
    p.screenX = p.sceneX = cx;
    p.screenY = p.sceneY = cy;
    p.width = w;
    p.height = h;
    p.radius = RadiusOf(w, h);
    p.flags = flags;
    return p;
}

// Draws the whole of the picture's first frame.
inline void Draw(Canvas& c, const Lumarex::ImageRecord& r, const DrawParams& p,
                 double opacity = 1.0, uint32_t tint = kNoTint) {
    BlitImage(c.Surface(), p, r, 0, 0, r.width, r.height, opacity, tint);
}

}  // namespace fixtures

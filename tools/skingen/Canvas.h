// A picture being drawn: 32-bit pixels (blue, green, red, alpha bytes, rows
// without gaps) with the few operations the skin painters build on. Shapes
// come as signed distances (negative inside, in pixels), so every edge is
// anti-aliased by its distance to the pixel centre; the fill is a colour or
// a function of the position.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/RasterSurface.h"
#include "platform/PixelSurface.h"

namespace skingen {

// Straight (not premultiplied) colour with channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB as written in colour charts, with an alpha.
inline Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
            float(rgb & 255) / 255.0f, alpha};
}
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Lighter(const Rgba& c, float amount);  // towards white
Rgba Darker(const Rgba& c, float amount);   // towards black

using DistanceFn = std::function<float(float x, float y)>;
using PaintFn = std::function<Rgba(float x, float y)>;

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t* Pixels() { return pixels_.data(); }
    const uint8_t* Pixels() const { return pixels_.data(); }
    const std::vector<uint8_t>& Bytes() const { return pixels_; }
    plat::PixelSurface Surface();
    RasterSurface Raster();

    Rgba Get(int x, int y) const;
    void Set(int x, int y, const Rgba& c);
    // Composites `c` over the pixel with coverage `cover` (0..1).
    void Blend(int x, int y, const Rgba& c, float cover);
    void Clear(const Rgba& c = {0, 0, 0, 0});

    // Fills where the distance is below 0, the edge blended over one pixel.
    void Fill(const DistanceFn& shape, const PaintFn& paint);
    void Fill(const DistanceFn& shape, const Rgba& colour);
    // A ring of `width` pixels along the inside of the shape's edge.
    void Stroke(const DistanceFn& shape, float width, const Rgba& colour);
    // A soft shadow: the shape's coverage blurred over `radius`, offset.
    void Shadow(const DistanceFn& shape, float radius, float dx, float dy, const Rgba& colour);
    // Every pixel passes through `fn` (x, y, current colour).
    void Transform(const std::function<Rgba(int x, int y, const Rgba&)>& fn);

    // Draws another canvas with its top-left at (x, y), straight over.
    void Draw(const Canvas& source, int x, int y, float opacity = 1.0f);
    // Draws a canvas scaled and turned about its centre through the
    // engine's raster (smooth rotation and scaling).
    void Blit(const Canvas& source, int centreX, int centreY, int width, int height,
              double angle = 0.0);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace skingen

/*
 * Draws anti-aliased shapes, shadows and other pictures into one byte buffer. Fill, Stroke, Shadow
 * and Draw all end in Blend, which clips to the canvas and composites straight alpha, while Clear
 * and Transform replace pixels through Set. Blit goes another way: it wraps the source in an image
 * record and lets the engine's raster write into the same buffer. Each call takes effect at once,
 * so a shadow has to be drawn before the shape that casts it.
 */
#include "tools/skingen/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ImageRecord.h"
#include "engine/Raster.h"

namespace skingen {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

uint8_t ToByte(float v) {
    // The clamp comes first, so 1.2 gives 255 instead of wrapping round in the cast.
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

// Coverage of a pixel by a shape whose edge is `d` pixels away.
float Coverage(float d) {
    // The edge running through the pixel centre (d = 0) gives 0.5; from -0.5 inwards the pixel is
    // full, from 0.5 outwards it is empty.
    return Clamp01(0.5f - d);
}

// One pass of a box blur of radius r along rows (step 1) or columns.
void BoxBlur(std::vector<float>& v, int w, int h, int r, bool rows) {
    // The result needs its own buffer, because the running sum still reads original values behind
    // the position being written.
    std::vector<float> out(v.size());
    const int n = rows ? w : h;
    const int lines = rows ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float& {
            // Positions beyond either end repeat the border value, so coverage that touches the
            // canvas edge does not fade there.
            i = std::clamp(i, 0, n - 1);
            return rows ? v[size_t(line) * w + i] : v[size_t(i) * w + line];
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i) {
            sum += at(i);
        }
        for (int i = 0; i < n; ++i) {
            const float mean = sum / float(2 * r + 1);
            (rows ? out[size_t(line) * w + i] : out[size_t(i) * w + line]) = mean;
            // Slides the window by one instead of summing it again. With r = 1 and i = 0 it holds
            // positions -1 to 1, then gains 2 and loses -1.
            sum += at(i + r + 1) - at(i - r);
        }
    }
    v.swap(out);
}

}  // namespace

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Lighter(const Rgba& c, float amount) {
    // White takes the alpha of c, so the mix changes the colour and leaves the opacity alone.
    Rgba white{1, 1, 1, c.a};
    return Mix(c, white, amount);
}

Rgba Darker(const Rgba& c, float amount) {
    Rgba black{0, 0, 0, c.a};
    return Mix(c, black, amount);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4, 0) {}

plat::PixelSurface Canvas::Surface() {
    return plat::PixelSurface{pixels_.data(), width_, height_, width_};
}

RasterSurface Canvas::Raster() {
    return ToRasterSurface(Surface());
}

Rgba Canvas::Get(int x, int y) const {
    // No bounds check here or in Set: the caller keeps x and y inside the canvas. Blend checks
    // before it calls either.
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
}

void Canvas::Set(int x, int y, const Rgba& c) {
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = ToByte(c.b);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.r);
    p[3] = ToByte(c.a);
}

void Canvas::Blend(int x, int y, const Rgba& c, float cover) {
    // Shapes and pictures may stick out of the canvas; the part outside is dropped here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const float sa = Clamp01(c.a * cover);
    if (sa <= 0.0f) {
        return;
    }
    const Rgba d = Get(x, y);
    const float oa = sa + d.a * (1.0f - sa);
    if (oa <= 0.0f) {
        return;
    }
    // What remains of the old pixel under the new one. Dividing by oa brings the sum back to
    // straight colour: over an empty pixel k is 0 and the result is exactly c's colour, without a
    // dark fringe.
    const float k = d.a * (1.0f - sa);
    Set(x, y,
        {(c.r * sa + d.r * k) / oa, (c.g * sa + d.g * k) / oa, (c.b * sa + d.b * k) / oa, oa});
}

void Canvas::Clear(const Rgba& c) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Set(x, y, c);
        }
    }
}

void Canvas::Fill(const DistanceFn& shape, const PaintFn& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float cover = Coverage(shape(px, py));
            if (cover > 0.0f) {
                Blend(x, y, paint(px, py), cover);
            }
        }
    }
}

void Canvas::Fill(const DistanceFn& shape, const Rgba& colour) {
    Fill(shape, [&](float, float) { return colour; });
}

void Canvas::Stroke(const DistanceFn& shape, float width, const Rgba& colour) {
    // Turns the distance into that of a ring. With width 2, a point 1 pixel inside gives -1, while
    // the edge itself and a point 2 pixels inside both give 0.
    Fill([&](float x, float y) { return std::fabs(shape(x, y) + width / 2) - width / 2; }, colour);
}

void Canvas::Shadow(const DistanceFn& shape, float radius, float dx, float dy, const Rgba& colour) {
    std::vector<float> cover(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Subtracting the offset from the sample point moves the shape by (dx, dy).
            cover[size_t(y) * width_ + x] =
                Coverage(shape(float(x) + 0.5f - dx, float(y) + 0.5f - dy));
        }
    }
    // Three box passes come close to a Gaussian.
    const int r = std::max(1, int(std::lround(radius / 2)));
    // Rows and columns are blurred separately, which equals a square box at far less cost. A
    // radius of 4 gives r = 2, a window of 5 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlur(cover, width_, height_, r, true);
        BoxBlur(cover, width_, height_, r, false);
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Blend(x, y, colour, cover[size_t(y) * width_ + x]);
        }
    }
}

void Canvas::Transform(const std::function<Rgba(int, int, const Rgba&)>& fn) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Set(x, y, fn(x, y, Get(x, y)));
        }
    }
}

void Canvas::Draw(const Canvas& source, int left, int top, float opacity) {
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            // Since Blend clips, a negative left or top crops the source.
            Blend(left + x, top + y, source.Get(x, y), opacity);
        }
    }
}

void Canvas::Blit(const Canvas& source, int centreX, int centreY, int width, int height,
                  double angle) {
    Lumarex::ImageRecord record;
    // The record holds 16-bit sizes, so a source side may not exceed 65535 pixels.
    record.width = uint16_t(source.Width());
    record.height = uint16_t(source.Height());
    // The raster reads the record and never frees or writes its pixels.
    record.pixels = const_cast<uint8_t*>(source.Pixels());
    record.pixelBytes = uint32_t(source.Bytes().size());
    record.frameCount = 1;
    record.flags = Lumarex::IMAGE_FLAG_ALPHA;
    record.transparent = int32_t(kColourKey);
    DrawParams params;
    params.angle = angle;
    params.screenX = centreX;
    params.screenY = centreY;
    params.sceneX = centreX;
    params.sceneY = centreY;
    params.width = width;
    params.height = height;
    params.radius = RadiusOf(width, height);
    params.flags = kDrawSmoothRotate | kDrawSmoothScale;
    // The whole source is passed as the rectangle to draw; the scaling comes from the width and
    // height in params.
    BlitImage(Raster(), params, record, 0, 0, source.Width(), source.Height(), 1.0, kNoTint);
}

}  // namespace skingen

// The table and the window frame around it.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Noise.h"
#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

// Scales one base colour per pixel by three noises centred on zero, so the texture lightens and
// darkens about kFelt. The cell counts come from integer division: a width of 256 gives 8 broad
// cells and 32 fine ones. Keep the width a multiple of 32 so that both counts are whole.
Frames PaintFelt(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    c.Transform([&](int x, int y, const Rgba&) {
        // Broad cloud, finer mottling and single fibres, all tiling.
        const float broad = TileNoise(float(x) / 32.0f, float(y) / 32.0f, spec.width / 32, 1);
        const float mid = TileNoise(float(x) / 8.0f, float(y) / 8.0f, spec.width / 8, 2);
        const float fibre = Hash01(x % spec.width, y % spec.height, 3);
        // With the noises in 0..1, v stays within -0.09..0.09. Red and blue move 1.2 times as far
        // as green, up to about 0.108, so the hue shifts slightly along with the brightness.
        const float v = (broad - 0.5f) * 0.07f + (mid - 0.5f) * 0.05f + (fibre - 0.5f) * 0.06f;
        Rgba out = kFelt;
        out.r = std::clamp(out.r * (1 + v * 1.2f), 0.0f, 1.0f);
        out.g = std::clamp(out.g * (1 + v), 0.0f, 1.0f);
        out.b = std::clamp(out.b * (1 + v * 1.2f), 0.0f, 1.0f);
        return out;
    });
    return {c};
}

// A round glow whose alpha falls from 0.20 at the centre to zero at the nearest edges, because r
// is half the shorter side. Halfway out, 0.5 to the power 1.6 is about 0.33, which leaves an alpha
// of about 0.066.
Frames PaintTableHalo(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float cx = float(spec.width) / 2, cy = float(spec.height) / 2;
    const float r = std::min(cx, cy);
    c.Transform([&](int x, int y, const Rgba&) {
        const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
        // Beyond the radius 1 - d is negative, and a negative base with a fractional exponent
        // gives NaN, so it is held at zero first.
        const float light = std::pow(std::max(0.0f, 1.0f - d), 1.6f);
        Rgba glow = Hex(0xC8F0B4, 0.20f * light);
        return glow;
    });
    return {c};
}

// spec.colour carries the corner number here, not a colour: 0 top left, 1 top right, 2 bottom
// left, 3 bottom right. The artwork is laid out for the top left and mirrored for the others; 1
// and 3 flip x, 2 and 3 flip y.
Frames PaintTableCorner(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const int corner = int(spec.colour);
    const float w = float(spec.width), h = float(spec.height);
    c.Transform([&](int x, int y, const Rgba&) {
        float fx = (float(x) + 0.5f) / w, fy = (float(y) + 0.5f) / h;
        if (corner == 1 || corner == 3)
            fx = 1 - fx;
        if (corner == 2 || corner == 3)
            fy = 1 - fy;
        const float d = std::hypot(fx, fy);
        const float shade = std::pow(std::max(0.0f, 1.0f - d), 2.0f);
        return Rgba{0.0f, 0.05f, 0.02f, 0.55f * shade};
    });
    // A thin gold bracket along the two outer edges.
    const float m = 10;
    // Mirrors a top-left coordinate into the chosen corner. With w = 200 and corner 1, the
    // bracket's start at 10 lands on 190 and the arm's end at 80 lands on 120.
    auto bx = [&](float v) { return (corner == 1 || corner == 3) ? w - v : v; };
    auto by = [&](float v) { return (corner == 2 || corner == 3) ? h - v : v; };
    const Rgba line = Hex(0xE9C46A, 0.55f);
    c.Fill(shape::Capsule({bx(m), by(m)}, {bx(m + w * 0.35f), by(m)}, 2.0f), line);
    c.Fill(shape::Capsule({bx(m), by(m)}, {bx(m), by(m + h * 0.35f)}, 2.0f), line);
    c.Fill(shape::Circle(bx(m), by(m), 3.5f), Hex(0xE9C46A, 0.8f));
    return {c};
}

// The layers run from bottom to top: shadow, tinted field, outer rim, inner rim. A width of 400
// gives field and outer rim a horizontal radius of 184 and the inner rim 176. Both sides must
// exceed 48 pixels, or the inner radii are no longer positive.
Frames PaintTableEmblem(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float cx = float(spec.width) / 2, cy = float(spec.height) / 2;
    const float rx = cx - 6, ry = cy - 6;
    // A darker playing field with a double gold rim, faint enough to sit on
    // the tiled felt.
    c.Shadow(shape::Ellipse(cx, cy, rx - 8, ry - 8), 18, 0, 0, Rgba{0, 0, 0, 0.18f});
    c.Fill(shape::Ellipse(cx, cy, rx - 10, ry - 10), Hex(0x0B3B1E, 0.22f));
    const auto ring = shape::Ellipse(cx, cy, rx - 10, ry - 10);
    c.Stroke(ring, 2.0f, Hex(0xE9C46A, 0.35f));
    c.Stroke(shape::Ellipse(cx, cy, rx - 18, ry - 18), 1.0f, Hex(0xE9C46A, 0.22f));
    return {c};
}

// spec.colour selects the side. Side 0 darkens downwards, side 1 darkens upwards, and from 2 on
// the bar is shaded across its width, lightest in the middle. The divisors are held at 1 or more
// so that a one-pixel bar does not divide by zero.
Frames PaintFrameBar(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const int side = int(spec.colour);
    c.Transform([&](int x, int y, const Rgba&) {
        const float along = side < 2 ? float(y) / float(std::max(1, spec.height - 1))
                                     : float(x) / float(std::max(1, spec.width - 1));
        float t = side == 0 ? along : (side == 1 ? 1 - along : 0.5f);
        Rgba col = Mix(Hex(0x2A5A3A), Hex(0x0C2616), t);
        if (side >= 2)
            col = Mix(Hex(0x1E4A2C), Hex(0x0C2616), std::fabs(along - 0.5f) * 2);
        // y / 3 gives three rows in a column the same hash, which draws the grain out into short
        // vertical streaks.
        const float grain = (Hash01(x, y / 3, 9) - 0.5f) * 0.04f;
        col.r += grain, col.g += grain, col.b += grain;
        return col;
    });
    if (side == 0) {
        // The gold line under the title bar.
        for (int x = 0; x < spec.width; ++x) {
            c.Blend(x, spec.height - 2, kGold, 0.7f);
            c.Blend(x, spec.height - 1, kGoldDark, 0.9f);
        }
    }
    return {c};
}

Frames PaintFrameOrnament(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    const int kind = int(spec.colour);  // 0 left, 1 right, 2 middle
    if (kind == 2) {
        // The side suits stand 0.9 of the height from the centre, so their spacing follows the
        // bar's height while the line behind them follows its width.
        const float cy = h / 2 - 1;
        c.Fill(shape::Capsule({w * 0.08f, cy}, {w * 0.92f, cy}, 1.5f), Hex(0xE9C46A, 0.5f));
        c.Fill(shape::Suit(3, w / 2, cy, h * 0.62f), kGold);
        c.Fill(shape::Suit(2, w / 2 - h * 0.9f, cy, h * 0.42f), Hex(0xE9C46A, 0.85f));
        c.Fill(shape::Suit(0, w / 2 + h * 0.9f, cy, h * 0.42f), Hex(0xE9C46A, 0.85f));
        return {c};
    }
    c.Transform([&](int x, int y, const Rgba&) {
        const float fx = (float(x) + 0.5f) / w;
        const float fade = kind == 0 ? 1 - fx : fx;
        const float fy = std::fabs((float(y) + 0.5f) / h - 0.5f) * 2;
        // Alpha peaks at 0.16 at mid-height and falls as a parabola to zero at the top and bottom
        // edges. Kind 0 fades out to the right, the other side piece to the left.
        return Hex(0xE9C46A, 0.16f * fade * (1 - fy * fy));
    });
    return {c};
}

// Both axes are measured by the width, so the disc and suit are centred only in a square picture.
Frames PaintGameIcon(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float s = float(spec.width);
    c.Fill(shape::Circle(s / 2, s / 2, s / 2 - 0.5f),
           [&](float, float y) { return Mix(kGold, kGoldDark, y / s); });
    c.Fill(shape::Suit(3, s / 2, s / 2 + 0.5f, s * 0.62f), kCardBlack);
    return {c};
}

Frames PaintSplitter(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    c.Transform([&](int x, int, const Rgba&) {
        // t is 0 in the middle column and grows towards both sides, giving a rounded bar. At a
        // width of 5, column 2 gives 0 and column 0 gives 0.8.
        const float t = std::fabs((float(x) + 0.5f) / float(spec.width) - 0.5f) * 2;
        return Mix(Hex(0x2C6B43), Hex(0x0D2B18), t);
    });
    return {c};
}

}  // namespace skingen

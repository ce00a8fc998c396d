// Badges, marks, chat faces and the animated effects.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/skingen/Noise.h"
#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

namespace {

constexpr float kPi = 3.1415927f;

// Layers are drawn back to front: shadow, disc, rim, caption. An empty text gives a bare disc, and
// the pointer is read without a check, so it must not be null.
void Badge(Canvas& c, const Rgba& accent, const char* text, float glow) {
    const float w = float(c.Width()), h = float(c.Height());
    // The 2 pixels taken off leave room for the rim stroke and the shadow, so a 24x24 badge gets a
    // radius of 10.
    const float r = std::min(w, h) / 2 - 2;
    c.Shadow(shape::Circle(w / 2, h / 2, r), 2, 0, 1, Rgba{0, 0, 0, 0.45f});
    // The blend factor is 0 at the top of the disc and 1 at its bottom. A glow of 1 raises the
    // highlight from 0.45 to 0.65 and leaves the lower colour alone.
    c.Fill(shape::Circle(w / 2, h / 2, r), [&](float, float y) {
        return Mix(Lighter(accent, 0.45f + glow * 0.2f), Darker(accent, 0.2f),
                   (y - h / 2 + r) / (2 * r));
    });
    c.Stroke(shape::Circle(w / 2, h / 2, r), 1.2f, Hex(0xFFF3C4, 0.9f));
    if (*text) {
        TextLook look;
        // Both measures follow the radius: at r = 10 the wished size is 11 and the width 17,
        // inside the disc's diameter of 20.
        look.size = FitSize(text, TextLook{"黑体", int(r * 1.1f), 700}, int(r * 1.7f));
        look.top = look.bottom = Hex(0xFFFFFF);
        look.outline = 1;
        look.outlineColour = Darker(accent, 0.6f);
        DrawCaption(c, text, w / 2, h / 2, look);
    }
}

}  // namespace

Frames PaintIcon(const PictureSpec& spec) {
    Frames frames;
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // Odd frames are bright and even ones plain, so an animated icon blinks; a single frame
        // stays plain.
        const float glow = spec.frames > 1 ? float(f % 2) : 0.0f;
        // Colour 0 selects the default accent, so pure black cannot be asked for through the
        // table.
        Badge(c, spec.colour ? Hex(spec.colour) : Hex(0xD04A2A), spec.text, glow);
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintGrades(const PictureSpec& spec) {
    // Rank badges: the tier colour changes every three grades and the stars
    // count the grade within its tier.
    static const uint32_t tiers[] = {0x9C6B3C, 0xA8B0B8, 0xE2B53C, 0x4FB3D9, 0xB05BD6};
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int g = 0; g < spec.frames; ++g) {
        Canvas c(spec.width, spec.height);
        // Grade index 7 gives tier 2 and, below, two stars. From index 15 on the last tier is kept
        // while the star count goes on cycling.
        const Rgba accent = Hex(tiers[std::min(4, g / 3)]);
        const auto shield = shape::Polygon({{w * 0.15f, h * 0.12f},
                                            {w * 0.85f, h * 0.12f},
                                            {w * 0.85f, h * 0.55f},
                                            {w * 0.5f, h * 0.92f},
                                            {w * 0.15f, h * 0.55f}});
        c.Fill(shield, [&](float, float y) {
            return Mix(Lighter(accent, 0.4f), Darker(accent, 0.3f), y / h);
        });
        c.Stroke(shield, 1.0f, Darker(accent, 0.6f));
        const int stars = g % 3 + 1;
        for (int i = 0; i < stars; ++i) {
            // Star positions are centred on the middle of the shield: three stars sit at -0.22, 0
            // and +0.22 of the width, two at -0.11 and +0.11.
            const float x = w * 0.5f + (float(i) - float(stars - 1) / 2) * w * 0.22f;
            c.Fill(shape::Star(x, h * 0.42f, w * 0.11f, w * 0.05f), Hex(0xFFF6D8));
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintShovel(const PictureSpec& spec) {
    // The banker's shovel; the frames glint along the blade. The table's
    // shovel fills the top of its square only: at a side seat the turn
    // clock stands just below the shovel's centre, and the blade keeps clear
    // of its digits. The result box's small one fills its square.
    Frames frames;
    // Width alone decides between the two layouts. A 50 pixel wide picture gets s = 0.72, a
    // drawing width of 36 and a left margin of 7.
    const float s = spec.width >= 32 ? 0.72f : 1.0f;
    const float w = float(spec.width) * s, h = float(spec.height) * s;
    const float left = float(spec.width) * (1 - s) / 2;
    // Maps fractions of the scaled square to pixels. Only x gets a margin, which centres the
    // shovel sideways and keeps it against the top edge.
    auto at = [&](float fx, float fy) { return shape::Point{left + w * fx, h * fy}; };
    const bool black = spec.colour == 1;
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        const Rgba metal = black ? Hex(0x3A3A46) : Hex(0xC9CED6);
        c.Fill(shape::Capsule(at(0.28f, 0.12f), at(0.5f, 0.55f), w * 0.09f), Hex(0x8A5A2B));
        c.Fill(shape::Capsule(at(0.18f, 0.12f), at(0.38f, 0.12f), w * 0.1f), Hex(0x6B4220));
        const auto blade = shape::Polygon({at(0.38f, 0.5f), at(0.66f, 0.5f), at(0.86f, 0.82f),
                                           at(0.62f, 0.96f), at(0.36f, 0.76f)});
        // The glint starts at 0 and stops one step short of 1, at 0, 0.25, 0.5 and 0.75 for four
        // frames, so a loop does not show the same position twice.
        const float glint = float(f) / float(std::max(1, spec.frames));
        c.Fill(blade, [&](float x, float y) {
            // t is the mean of the x and y fractions, which makes the highlight a diagonal band.
            // It fades to nothing 1/8 away from the glint on either side, and x needs the left
            // margin removed to match at().
            const float t = ((x - left) / w + y / h) / 2;
            const float shine = std::max(0.0f, 1 - std::fabs(t - glint) * 8);
            return Mix(Mix(Lighter(metal, 0.3f), Darker(metal, 0.3f), y / h), Hex(0xFFFFFF),
                       shine * 0.7f);
        });
        c.Stroke(blade, 1.0f, Darker(metal, 0.6f));
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintBomb(const PictureSpec& spec) {
    // A burst that grows, flashes and fades over the frames.
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // Counting from f + 1 gives the first frame a visible burst and brings the last one to
        // exactly 1.
        const float t = float(f + 1) / float(spec.frames);
        // The square root makes the burst grow fast and then slow down: over four frames the
        // radius is 0.5, 0.71, 0.87 and 1 times its final size.
        const float r = std::min(w, h) * 0.48f * std::sqrt(t);
        // The last two frames are half transparent; an animation of one or two frames is so
        // throughout.
        const float fade = f + 2 >= spec.frames ? 0.5f : 1.0f;
        std::vector<shape::Point> spikes;
        for (int i = 0; i < 24; ++i) {
            // The 24 points stand 15 degrees apart, and adding t turns the burst a little further
            // in each frame.
            const float a = float(i) * kPi / 12 + t;
            // Odd points are pulled in to 0.62 of the radius, which leaves 12 spikes. The hash
            // varies each length by up to a tenth and depends only on point and frame, so repeated
            // runs draw the same outline.
            const float rr = (i % 2 ? 0.62f : 1.0f) * r * (0.9f + 0.2f * Hash01(i, f, 5));
            spikes.push_back({w / 2 + rr * std::cos(a), h / 2 + rr * std::sin(a)});
        }
        c.Fill(shape::Polygon(spikes), [&](float x, float y) {
            // The divisor is kept at 1 or more for tiny pictures. Spikes can reach 1.1 r, hence
            // the clamp on d in the blend below.
            const float d = std::hypot(x - w / 2, y - h / 2) / std::max(1.0f, r);
            Rgba col = Mix(Hex(0xFFF6C0), Hex(0xF25C05), std::min(1.0f, d));
            col.a = fade;
            return col;
        });
        c.Fill(shape::Circle(w / 2, h / 2, r * 0.35f), Hex(0xFFFFFF, 0.8f * fade));
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintRocket(const PictureSpec& spec) {
    // A rocket rising from the bottom of its frames with a flame trail.
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // Runs from 0 in the first frame to 1 in the last; the max keeps a single frame from
        // dividing by zero.
        const float t = float(f) / float(std::max(1, spec.frames - 1));
        // y grows downwards, so the centre climbs from 0.75 to 0.25 of the height.
        const float cy = h * (0.75f - 0.5f * t);
        const float bw = w * 0.14f, bh = h * 0.28f;
        // The flame hangs from the bottom edge of the body. Its length alternates between 0.18 and
        // 0.24 of the height, which makes it flicker.
        c.Fill(shape::Polygon({{w / 2 - bw * 0.8f, cy + bh * 0.5f},
                               {w / 2, cy + bh * 0.5f + h * (0.18f + 0.06f * float(f % 2))},
                               {w / 2 + bw * 0.8f, cy + bh * 0.5f}}),
               [&](float, float y) {
                   // The gradient is measured against the longer flame, so the tip of the shorter
                   // one stops at 0.75 of the way to the faint orange.
                   return Mix(Hex(0xFFE066), Hex(0xF25C05, 0.2f),
                              (y - cy - bh * 0.5f) / (h * 0.24f));
               });
        // Shading from left to right, not from top to bottom, makes the body look round.
        c.Fill(shape::RoundRect(w / 2 - bw / 2, cy - bh / 2, w / 2 + bw / 2, cy + bh / 2, bw / 3),
               [&](float x, float) {
                   return Mix(Hex(0xF4F4F4), Hex(0xB8BEC8), (x - w / 2 + bw / 2) / bw);
               });
        c.Fill(shape::Polygon({{w / 2 - bw / 2, cy - bh / 2},
                               {w / 2, cy - bh * 0.95f},
                               {w / 2 + bw / 2, cy - bh / 2}}),
               kCardRed);
        // The fins mirror each other about w / 2, so a change to one must be repeated in the other
        // with the sign turned.
        c.Fill(shape::Polygon({{w / 2 - bw / 2, cy + bh * 0.1f},
                               {w / 2 - bw * 1.1f, cy + bh * 0.55f},
                               {w / 2 - bw / 2, cy + bh * 0.45f}}),
               kCardRed);
        c.Fill(shape::Polygon({{w / 2 + bw / 2, cy + bh * 0.1f},
                               {w / 2 + bw * 1.1f, cy + bh * 0.55f},
                               {w / 2 + bw / 2, cy + bh * 0.45f}}),
               kCardRed);
        c.Fill(shape::Circle(w / 2, cy - bh * 0.1f, bw * 0.22f), Hex(0x4FB3D9));
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintFace(const PictureSpec& spec) {
    // A round face whose expression follows its code; the frames bob it.
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    // The copy into a string makes the comparisons below test the characters; comparing the raw
    // pointers would not.
    const std::string code = spec.text;
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // One full sine wave is spread over the frames, so the loop closes without a jump: four
        // frames give 0, +4%, 0 and -4% of the height.
        const float bob =
            spec.frames > 1 ? std::sin(float(f) * 2 * kPi / float(spec.frames)) * h * 0.04f : 0;
        // Every feature is placed relative to cx, cy and r, so the whole face moves with the bob.
        // On a square picture 0.42 plus 0.04 stays within the half size.
        const float cx = w / 2, cy = h / 2 + bob, r = std::min(w, h) * 0.42f;
        // These two flags steer only the mouth's bend and the skin tone; tears, coin and card test
        // the code again further down. An unlisted code gets the plain smile.
        const bool sad = code == "大哭" || code == "抱歉" || code == "没钱";
        const bool rich = code == "财神" || code == "胜利";
        const Rgba skin = rich ? Hex(0xFFD34D) : Hex(0xFFCF5A);
        c.Shadow(shape::Circle(cx, cy, r), 2, 0, 1, Rgba{0, 0, 0, 0.35f});
        c.Fill(shape::Circle(cx, cy, r), [&](float, float y) {
            return Mix(Lighter(skin, 0.35f), Darker(skin, 0.12f), (y - cy + r) / (2 * r));
        });
        c.Stroke(shape::Circle(cx, cy, r), 1.0f, Hex(0xB07A10));
        const float ey = cy - r * 0.2f, ex = r * 0.36f, es = r * 0.12f;
        c.Fill(shape::Ellipse(cx - ex, ey, es, es * 1.4f), Hex(0x3A2400));
        c.Fill(shape::Ellipse(cx + ex, ey, es, es * 1.4f), Hex(0x3A2400));
        if (code == "疑问") {
            TextLook look;
            look.size = int(r);
            look.top = look.bottom = Hex(0x2E6BD6);
            look.outline = 1;
            look.outlineColour = Hex(0xFFFFFF);
            DrawCaption(c, "?", cx + r * 0.9f, cy - r * 0.8f, look);
        }
        // The mouth: a smile, a frown, or an open "o".
        const float my = cy + r * 0.35f;
        if (code == "疑问" || code == "加油") {
            c.Fill(shape::Ellipse(cx, my, r * 0.16f, r * 0.2f), Hex(0x7A2E00));
        } else {
            // With y growing downwards, a positive bend lowers the middle of the mouth into a
            // smile: the ends lie at my - 0.08 r and the middle at my + 0.14 r. A negative bend
            // mirrors that into a frown.
            const float bend = sad ? -1.0f : 1.0f;
            std::vector<shape::Point> pts;
            for (int i = 0; i <= 8; ++i) {
                const float a = float(i) / 8;
                pts.push_back({cx - r * 0.4f + r * 0.8f * a,
                               my + bend * r * 0.22f * std::sin(a * kPi) - bend * r * 0.08f});
            }
            // Neighbouring points are joined by round-ended strokes, eight for the nine points, so
            // the curve has no gaps at its joints.
            for (size_t i = 1; i < pts.size(); ++i) {
                c.Fill(shape::Capsule(pts[i - 1], pts[i], r * 0.1f), Hex(0x7A2E00));
            }
        }
        // The bob is added to one tear's end and taken from the other's, so they lengthen in turn.
        if (code == "大哭") {
            c.Fill(shape::Capsule({cx - ex, ey + es}, {cx - ex - r * 0.05f, ey + r * 0.55f + bob},
                                  r * 0.1f),
                   Hex(0x4FB3D9, 0.9f));
            c.Fill(shape::Capsule({cx + ex, ey + es}, {cx + ex + r * 0.05f, ey + r * 0.55f - bob},
                                  r * 0.1f),
                   Hex(0x4FB3D9, 0.9f));
        }
        // No code has both this coin and the card below, which use the same corner of the face.
        if (code == "财神" || code == "没钱") {
            c.Fill(shape::Circle(cx + r * 0.75f, cy + r * 0.6f, r * 0.3f),
                   code == "财神" ? kGold : Hex(0xB8BEC8));
            c.Stroke(shape::Circle(cx + r * 0.75f, cy + r * 0.6f, r * 0.3f), 1, kGoldDark);
        }
        if (code == "打牌" || code == "胜利") {
            c.Fill(
                shape::RoundRect(cx + r * 0.45f, cy + r * 0.1f, cx + r * 1.0f, cy + r * 0.85f, 2),
                kCardWhite);
            c.Stroke(
                shape::RoundRect(cx + r * 0.45f, cy + r * 0.1f, cx + r * 1.0f, cy + r * 0.85f, 2),
                1, Hex(0x8C8C84));
            c.Fill(shape::Suit(2, cx + r * 0.72f, cy + r * 0.48f, r * 0.4f), kCardRed);
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintBanner(const PictureSpec& spec) {
    // A ribbon plate with a line of text, for the banners and waits.
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // Only the rim uses the glow, swinging between dark and bright gold: four frames give 0.5,
        // 1, 0.5 and 0. A still banner takes the middle value.
        const float glow = spec.frames > 1
                               ? 0.5f + 0.5f * std::sin(float(f) * 2 * kPi / float(spec.frames))
                               : 0.5f;
        // The side insets are fixed pixels while the heights scale, so the notches stay 16 pixels
        // deep at any width. The width must exceed 48 or the notch tips cross.
        const auto ribbon = shape::Polygon({{8, h * 0.2f},
                                            {w - 8, h * 0.2f},
                                            {w - 24, h * 0.5f},
                                            {w - 8, h * 0.8f},
                                            {8, h * 0.8f},
                                            {24, h * 0.5f}});
        c.Shadow(ribbon, 5, 0, 2, Rgba{0, 0, 0, 0.5f});
        const Rgba accent = spec.colour ? Hex(spec.colour) : Hex(0xA8202E);
        c.Fill(ribbon, [&](float, float y) {
            return Mix(Lighter(accent, 0.25f), Darker(accent, 0.3f), (y - h * 0.2f) / (h * 0.6f));
        });
        c.Stroke(ribbon, 1.5f, Mix(kGoldDark, kGold, glow));
        TextLook look;
        look.face = "黑体";
        // Taking 70 off the width leaves 35 pixels on each side, which keeps the text clear of the
        // notch tips at 24.
        look.size = FitSize(spec.text, TextLook{"黑体", int(h * 0.36f), 700}, int(w) - 70);
        look.top = Hex(0xFFF6D8);
        look.bottom = kGold;
        look.outline = 1.2f;
        look.outlineColour = Rgba{0.2f, 0.02f, 0.02f, 0.85f};
        look.shadow = 1;
        DrawCaption(c, spec.text, w / 2, h / 2, look);
        frames.push_back(std::move(c));
    }
    return frames;
}

}  // namespace skingen

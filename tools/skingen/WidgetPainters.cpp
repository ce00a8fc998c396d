// Buttons, check boxes, scroll-bar pieces, list rows and bars of the widgets.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Noise.h"
#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

namespace {

// The values double as frame numbers: the painters cast the frame index straight to a State, so
// the order here is the order of the frames in a picture.
enum State { kNormal, kHover, kPressed, kDisabled };

// Takes the weighted brightness of the colour, then moves it 40 percent towards a fixed grey, so
// that differently coloured widgets look alike when disabled.
Rgba Grey(const Rgba& c) {
    const float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return Mix({l, l, l, c.a}, Hex(0x8A8F8C), 0.4f);
}

// A glossy pill in the state's shade; answers the shape.
DistanceFn PaintPill(Canvas& c, Rgba accent, State state, float inset = 1.0f) {
    const float w = float(c.Width()), h = float(c.Height());
    if (state == kDisabled)
        accent = Grey(accent);
    if (state == kHover)
        accent = Lighter(accent, 0.18f);
    if (state == kPressed)
        accent = Darker(accent, 0.15f);
    // The corner radius follows the height up to a cap: a height of 24 gives about 10, and from
    // about 29 on it stays 12.
    const float r = std::min(h * 0.42f, 12.0f);
    const float shadowRoom = 2.0f;
    // The body ends two pixels above the lower inset. The drop shadow falls into that strip, and
    // the pressed pill moves down into it without leaving the canvas.
    const auto body = shape::RoundRect(inset, inset, w - inset, h - inset - shadowRoom, r);
    const float dy = state == kPressed ? 1.0f : 0.0f;
    const auto shown = shape::Moved(body, 0, dy);
    if (state != kPressed) {
        c.Shadow(body, 2.5f, 0, 1.5f, Rgba{0, 0, 0, 0.45f});
    }
    c.Fill(shown, [&](float, float y) {
        // The shading is lighter above and darker below, with the plain accent at half height: for
        // h = 40 and an inset of 1, y = 19 gives 18 / 36 = 0.5. It is measured from the unmoved
        // body, so pressing shifts the outline but not the gradient.
        const float t = (y - inset) / (h - 2 * inset - shadowRoom);
        return t < 0.5f ? Mix(Lighter(accent, 0.35f), accent, t * 2)
                        : Mix(accent, Darker(accent, 0.28f), (t - 0.5f) * 2);
    });
    if (state != kPressed && state != kDisabled) {
        // Gloss on the upper half.
        const auto gloss = shape::RoundRect(inset + 3, inset + 2 + dy, w - inset - 3,
                                            inset + (h - shadowRoom) * 0.48f + dy, r * 0.8f);
        c.Fill(gloss, [&](float, float y) {
            // The white fades from an alpha of 0.32 at the body's top to about 0.01 where the
            // gloss ends, so its lower edge does not show as a line.
            const float t = (y - inset) / ((h - shadowRoom) * 0.5f);
            return Rgba{1, 1, 1, 0.32f * (1 - t)};
        });
    }
    // Drawn after fill and gloss so that the rim stays crisp over their edges. The accent already
    // carries the state's shade, and the rim follows it.
    c.Stroke(shown, 1.0f, Darker(accent, 0.5f));
    if (state == kHover) {
        c.Stroke(shape::Inset(shown, 1.0f), 1.0f, Rgba{1, 1, 0.85f, 0.55f});
    }
    return shown;
}

// Lays the text over a pill that PaintPill has already drawn. Its vertical position relies on the
// same two-pixel shadow strip and one-pixel pressed shift as the pill, so change them together.
void PaintPillCaption(Canvas& c, const char* text, State state) {
    const float w = float(c.Width()), h = float(c.Height());
    if (text == nullptr || *text == 0)
        return;
    TextLook look;
    look.face = "黑体";
    // Starts at half the pill's height and shrinks until five pixels remain free at each side. A
    // pill of 80 x 30 starts at 15 and has 70 pixels for the text, though FitSize does not go
    // below 8.
    look.size = FitSize(text, TextLook{"黑体", int(h * 0.5f), 700}, int(w) - 10);
    look.weight = 700;
    look.top = state == kDisabled ? Hex(0xE0E0E0) : Hex(0xFFFFFF);
    look.bottom = state == kDisabled ? Hex(0xB8B8B8) : Hex(0xFFF1C8);
    // Zero makes DrawCaption skip the outline pass, and likewise the shadow below, which leaves
    // disabled text flat.
    look.outline = state == kDisabled ? 0.0f : 1.2f;
    look.outlineColour = Rgba{0.1f, 0.05f, 0.0f, 0.65f};
    look.shadow = state == kDisabled ? 0.0f : 1.0f;
    const float dy = state == kPressed ? 1.0f : 0.0f;
    // (h - 2) / 2 is the middle of the visible body, not of the canvas, and dy moves the text down
    // along with the pressed pill.
    DrawCaption(c, text, w / 2, (h - 2) / 2 + dy, look);
}

// A colour of 0 means that none was given, so black cannot be chosen as an accent.
Rgba AccentOf(const PictureSpec& spec, uint32_t fallback) {
    return Hex(spec.colour ? spec.colour : fallback);
}

}  // namespace

Frames PaintButton(const PictureSpec& spec) {
    Frames frames;
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // Frames past the fourth repeat the disabled look, since the index is held at 3.
        const State s = State(std::min(f, 3));
        PaintPill(c, AccentOf(spec, 0xE08A1E), s);
        PaintPillCaption(c, spec.text, s);
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintBlankButton(const PictureSpec& spec) {
    Frames frames;
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        PaintPill(c, AccentOf(spec, 0x3E8E5A), State(std::min(f, 3)));
        frames.push_back(std::move(c));
    }
    return frames;
}

// Returns exactly two frames, unticked then ticked, whatever spec.frames says.
Frames PaintCheckBox(const PictureSpec& spec) {
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < 2; ++f) {
        Canvas c(spec.width, spec.height);
        const auto box = shape::RoundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 3);
        c.Fill(box, [&](float, float y) { return Mix(Hex(0xFFFFFF), Hex(0xDDE6DF), y / h); });
        c.Stroke(box, 1.2f, Hex(0x2F5E3F));
        if (f == 1) {
            // The two strokes of the tick share the point (0.43 w, 0.72 h), and their round ends
            // join there without a gap.
            c.Fill(shape::Capsule({w * 0.25f, h * 0.52f}, {w * 0.43f, h * 0.72f}, w * 0.16f),
                   Hex(0x1E8E3E));
            c.Fill(shape::Capsule({w * 0.43f, h * 0.72f}, {w * 0.78f, h * 0.28f}, w * 0.16f),
                   Hex(0x1E8E3E));
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

// spec.colour holds the direction: 0 up, 1 down, 2 left, anything else right. Each frame shades
// the base for its state before body, rim and arrow are drawn from it.
Frames PaintArrowButton(const PictureSpec& spec) {
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    const int dir = int(spec.colour);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        const State s = State(std::min(f, 3));
        Rgba base = Hex(0x2F6B45);
        if (s == kHover)
            base = Lighter(base, 0.2f);
        if (s == kPressed)
            base = Darker(base, 0.2f);
        if (s == kDisabled)
            base = Grey(base);
        const auto body = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, std::min(w, h) * 0.3f);
        c.Fill(body, [&](float x, float y) {
            // Up and down arrows are shaded across the width, the others across the height, which
            // matches the shading of the vertical and horizontal scroll thumbs.
            const float t = dir < 2 ? x / w : y / h;
            return Mix(Lighter(base, 0.25f), Darker(base, 0.2f), t);
        });
        c.Stroke(body, 1.0f, Darker(base, 0.5f));
        // The tip lies a from the centre and the base only 0.6 a on the other side, which keeps
        // the triangle's weight near the middle. In a 16 x 16 button that is 3.84 and about 2.3
        // pixels.
        const float cx = w / 2, cy = h / 2, a = std::min(w, h) * 0.24f;
        std::vector<shape::Point> tri;
        switch (dir) {
            case 0:
                tri = {{cx, cy - a}, {cx + a, cy + a * 0.6f}, {cx - a, cy + a * 0.6f}};
                break;
            case 1:
                tri = {{cx, cy + a}, {cx + a, cy - a * 0.6f}, {cx - a, cy - a * 0.6f}};
                break;
            case 2:
                tri = {{cx - a, cy}, {cx + a * 0.6f, cy - a}, {cx + a * 0.6f, cy + a}};
                break;
            default:
                tri = {{cx + a, cy}, {cx - a * 0.6f, cy - a}, {cx - a * 0.6f, cy + a}};
                break;
        }
        c.Fill(shape::Polygon(tri), s == kDisabled ? Hex(0xC8C8C8) : Hex(0xF4E6B8));
        frames.push_back(std::move(c));
    }
    return frames;
}

// A spec.colour of 0 means a vertical bar, here and in the thumb and grip. The track is darkest
// along its middle line and lighter towards both long edges, so it reads as a groove.
Frames PaintScrollTrack(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const bool vertical = spec.colour == 0;
    const float w = float(spec.width), h = float(spec.height);
    const auto body = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, std::min(w, h) * 0.45f);
    c.Fill(body, [&](float x, float y) {
        const float t = vertical ? x / w : y / h;
        return Mix(Hex(0x0A2614, 0.85f), Hex(0x1C4A2C, 0.85f), std::fabs(t - 0.5f) * 2);
    });
    c.Stroke(body, 1.0f, Hex(0x0A1E10, 0.9f));
    return {c};
}

Frames PaintScrollThumb(const PictureSpec& spec) {
    Frames frames;
    const bool vertical = spec.colour == 0;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        Rgba base = Hex(0xC9A659);
        // Frame 1 is lighter and frame 2 darker; any other frame keeps the base colour, so a
        // fourth one looks like the first.
        if (f == 1)
            base = Lighter(base, 0.2f);
        if (f == 2)
            base = Darker(base, 0.15f);
        const auto body = shape::RoundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, std::min(w, h) * 0.45f);
        c.Fill(body, [&](float x, float y) {
            const float t = vertical ? x / w : y / h;
            return Mix(Lighter(base, 0.3f), Darker(base, 0.25f), t);
        });
        c.Stroke(body, 1.0f, Darker(base, 0.5f));
        frames.push_back(std::move(c));
    }
    return frames;
}

// Three short strokes, three pixels apart and centred, lie across the direction of travel:
// horizontal on a vertical thumb, upright on a horizontal one.
Frames PaintScrollGrip(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const bool vertical = spec.colour == 0;
    const float w = float(spec.width), h = float(spec.height);
    for (int i = -1; i <= 1; ++i) {
        const float o = float(i) * 3.0f;
        shape::Point a =
            vertical ? shape::Point{w * 0.25f, h / 2 + o} : shape::Point{w / 2 + o, h * 0.25f};
        shape::Point b =
            vertical ? shape::Point{w * 0.75f, h / 2 + o} : shape::Point{w / 2 + o, h * 0.75f};
        c.Fill(shape::Capsule(a, b, 1.2f), Hex(0x5A3E10, 0.85f));
    }
    return {c};
}

Frames PaintListRows(const PictureSpec& spec) {
    // Frame 0 is the hovered or highlighted row; the others stripe.
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        if (f == 0) {
            c.Fill(shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3),
                   [&](float, float y) { return Mix(Hex(0xF6E7B0), Hex(0xE2C56E), y / h); });
        } else {
            c.Clear(f % 2 ? Hex(0xF3F7F2) : Hex(0xE4EEE5));
            // The bottom pixel row is a darker line that separates stacked rows. Frame 0 has none
            // because its rounded fill stands out by itself.
            for (int x = 0; x < spec.width; ++x)
                c.Blend(x, spec.height - 1, Hex(0xC6D6C8), 1);
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

// A dark column beside a light one looks like an engraved line; a one-pixel divider keeps just the
// dark one. The first and last rows stay unpainted, and the strength drops from 1 at mid-height to
// about 0.4 near the ends.
Frames PaintDivider(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    for (int y = 1; y + 1 < spec.height; ++y) {
        const float t = std::fabs(float(y) / float(spec.height) - 0.5f) * 2;
        c.Blend(0, y, Hex(0x000000, 0.35f), 1 - t * 0.6f);
        if (spec.width > 1)
            c.Blend(1, y, Hex(0xFFFFFF, 0.5f), 1 - t * 0.6f);
    }
    return {c};
}

// Returns the track first and the fill second, regardless of spec.frames. The fill is inset by two
// pixels, so the track's rim stays visible around it when the two are overlaid.
Frames PaintProgress(const PictureSpec& spec) {
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    const auto body = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, h / 2);
    Canvas track(spec.width, spec.height);
    track.Fill(body, Hex(0x0B2A16, 0.9f));
    track.Stroke(body, 1.0f, Hex(0xC9A659, 0.8f));
    Canvas fill(spec.width, spec.height);
    fill.Fill(shape::Inset(body, 2),
              [&](float, float y) { return Mix(Hex(0xF6D77A), Hex(0xC98A1E), y / h); });
    frames.push_back(std::move(track));
    frames.push_back(std::move(fill));
    return frames;
}

}  // namespace skingen

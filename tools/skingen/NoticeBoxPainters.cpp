// The notice and ask boxes: their two frame templates, the close button and
// the plate behind a player's head picture.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Noise.h"
#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"

namespace skingen {

using namespace palette;

namespace {

enum State { kNormal, kHover, kPressed, kDisabled };

// The parchment of the client area, a little darker towards its rim.
Canvas PaintParchment(int width, int height) {
    Canvas content(width, height);
    const float w = float(width), h = float(height);
    content.Transform([&](int x, int y, const Rgba&) {
        const float dx = (float(x) + 0.5f) / w - 0.5f, dy = (float(y) + 0.5f) / h - 0.5f;
        const float rim = std::min(1.0f, (dx * dx + dy * dy) * 1.6f);
        Rgba col = Mix(Hex(0xFCF8EC), Hex(0xEADFC0), rim * 0.8f + float(y) / h * 0.2f);
        const float grain = (Hash01(x, y, 37) - 0.5f) * 0.03f;
        col.r += grain, col.g += grain, col.b += grain;
        return col;
    });
    return content;
}

}  // namespace

Frames PaintNoticeTemplate(const PictureSpec& spec) {
    // Frame 0: the border with its top band around a clear hole (the box
    // finds the hole and stretches the eight pieces round it); frame 1: the
    // parchment of the client area. Variant 0 is the titled information
    // box, 1 the slim notice box that slides in from the corner.
    const bool titled = spec.colour == 0;
    const float w = float(spec.width), h = float(spec.height);
    const float band = titled ? float(kNoticeTitleBand) : float(kNoticeSlimBand);
    const float edge = float(kNoticeEdge);
    const Rgba bandTop = titled ? Hex(0x3F8756) : Hex(0x8A5A2E);
    const Rgba bandBottom = titled ? Hex(0x1B4A2B) : Hex(0x5A3A1E);
    const Rgba frameColour = titled ? Hex(0x1B4A2B) : Hex(0x5A3A1E);
    Canvas skin(spec.width, spec.height);
    const auto body = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 8);
    skin.Fill(body, [&](float x, float y) {
        Rgba col = y < band ? Mix(bandTop, bandBottom, y / band) : frameColour;
        // A faint sheen along the band, like lacquered wood.
        col = Lighter(col, 0.06f * std::sin(x / w * 3.1415927f));
        return col;
    });
    skin.Stroke(body, 1.5f, kPanelEdge);
    skin.Stroke(shape::Inset(body, 2.5f), 1.0f, Hex(0xFFF3C4, 0.25f));
    // A gold rule under the band and a dark lip round the hole.
    for (int x = int(edge); x < spec.width - int(edge); ++x) {
        skin.Blend(x, int(band) - 2, Hex(0xE9C46A, 0.7f), 1);
        skin.Blend(x, int(band) - 1, Hex(0x000000, 0.35f), 1);
    }
    if (titled) {
        // Studs at the ends of the band.
        for (const float cx : {edge + 7, w - edge - 7}) {
            skin.Fill(shape::Circle(cx, band / 2, 3.2f), [&](float, float y) {
                return Mix(Hex(0xFFF1C0), kGoldDark, (y - band / 2 + 3) / 6);
            });
        }
    }
    const auto hole = shape::RoundRect(edge, band, w - edge, h - edge, 0);
    skin.Transform([&](int x, int y, const Rgba& c) {
        return hole(float(x) + 0.5f, float(y) + 0.5f) < 0 ? Rgba{0, 0, 0, 0} : c;
    });
    return {skin, PaintParchment(spec.width, spec.height)};
}

Frames PaintHeadPlate(const PictureSpec& spec) {
    // A recessed gold-rimmed square the player's picture sits in.
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    const auto outer = shape::RoundRect(1, 1, w - 1, h - 1, 6);
    c.Shadow(outer, 2, 0, 1, Rgba{0, 0, 0, 0.35f});
    c.Fill(outer, [&](float, float y) { return Mix(Hex(0xF3D98A), kGoldDark, y / h); });
    const auto inner = shape::Inset(outer, 3);
    c.Fill(inner, [&](float, float y) { return Mix(Hex(0x0E2A18), Hex(0x24573A), y / h); });
    c.Stroke(inner, 1.0f, Hex(0x000000, 0.5f));
    return {c};
}

Frames PaintAmountFrame(const PictureSpec& spec) {
    // A thin gold rim round a slightly darker patch of the parchment: the
    // safe box's amount sits inside it.
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    const auto rim = shape::RoundRect(1, 1, w - 1, h - 1, 6);
    c.Fill(rim, Hex(0x8A6A2A, 0.08f));
    c.Stroke(rim, 1.2f, Hex(0xB8913E, 0.9f));
    c.Stroke(shape::Inset(rim, 2), 1.0f, Hex(0xFFF4D6, 0.7f));
    return {c};
}

Frames PaintCloseButton(const PictureSpec& spec) {
    // A round red button with a white cross, in the four button states.
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    const float r = std::min(w, h) / 2 - 1.5f;
    for (int f = 0; f < spec.frames; ++f) {
        const State s = State(std::min(f, 3));
        Rgba accent = Hex(0xC8343A);
        if (s == kHover)
            accent = Lighter(accent, 0.2f);
        if (s == kPressed)
            accent = Darker(accent, 0.18f);
        if (s == kDisabled)
            accent = Hex(0x8A8F8C);
        Canvas c(spec.width, spec.height);
        const float dy = s == kPressed ? 0.8f : 0.0f;
        const auto disc = shape::Circle(w / 2, h / 2 + dy, r);
        c.Fill(disc, [&](float, float y) {
            return Mix(Lighter(accent, 0.35f), Darker(accent, 0.25f), (y - h / 2 + r) / (2 * r));
        });
        c.Stroke(disc, 1.0f, Hex(0xFFE6B0, 0.9f));
        const float a = r * 0.42f;
        const Rgba cross = s == kDisabled ? Hex(0xDDDDDD) : Hex(0xFFFFFF);
        c.Fill(shape::Capsule({w / 2 - a, h / 2 - a + dy}, {w / 2 + a, h / 2 + a + dy}, 2.2f),
               cross);
        c.Fill(shape::Capsule({w / 2 + a, h / 2 - a + dy}, {w / 2 - a, h / 2 + a + dy}, 2.2f),
               cross);
        frames.push_back(std::move(c));
    }
    return frames;
}

}  // namespace skingen

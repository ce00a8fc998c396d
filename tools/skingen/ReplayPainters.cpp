// The replay player's control board: a smoked-glass strip with a gold rim,
// round glossy buttons with their symbols, the progress track with its
// gold fill and the thumb that seeks.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Painters.h"
#include "tools/skingen/Shapes.h"

namespace skingen {

namespace {

// The values double as frame numbers: PaintReplayButton casts its frame index to State, so the
// order must stay normal, hover, pressed, disabled.
enum State { kNormal, kHover, kPressed, kDisabled };

// Takes the brightness of c with weights that sum to 1, so green counts most and blue least, then
// pulls the result 40 percent of the way to a fixed grey. Green and blue accents therefore end up
// looking alike when disabled.
Rgba Grey(const Rgba& c) {
    const float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return Mix({l, l, l, c.a}, Hex(0x7A7F7C), 0.4f);
}

// The symbol of each button, centred on (cx, cy) in a disc of radius r.
DistanceFn Symbol(ReplaySymbol symbol, float cx, float cy, float r) {
    // Half the height of the tallest symbols; every coordinate below is a multiple of it, so
    // symbols scale with the disc. A 36 x 38 button has r = 16.5 and s of about 7.6 pixels.
    const float s = r * 0.46f;
    switch (symbol) {
        case ReplaySymbol::Play:
            // The triangle reaches 0.7 s to the left but a full s to the right. Its mass lies near
            // the flat side, so centring its box on cx would make it look shifted to the left.
            return shape::Polygon({{cx - s * 0.7f, cy - s}, {cx + s, cy}, {cx - s * 0.7f, cy + s}});
        case ReplaySymbol::Pause:
            return shape::Union(
                shape::RoundRect(cx - s * 0.8f, cy - s, cx - s * 0.25f, cy + s, 1.0f),
                shape::RoundRect(cx + s * 0.25f, cy - s, cx + s * 0.8f, cy + s, 1.0f));
        case ReplaySymbol::Stop:
            return shape::RoundRect(cx - s * 0.78f, cy - s * 0.78f, cx + s * 0.78f, cy + s * 0.78f,
                                    1.5f);
        case ReplaySymbol::Previous:
            // The bar ends at -0.62 s and the arrow's tip starts at -0.5 s. That gap, about one
            // pixel on a 36 x 38 button, keeps the two parts readable.
            return shape::Union(
                shape::RoundRect(cx - s, cy - s * 0.85f, cx - s * 0.62f, cy + s * 0.85f, 0.8f),
                shape::Polygon({{cx + s * 0.85f, cy - s * 0.85f},
                                {cx - s * 0.5f, cy},
                                {cx + s * 0.85f, cy + s * 0.85f}}));
        case ReplaySymbol::Next:
            return shape::Union(
                shape::RoundRect(cx + s * 0.62f, cy - s * 0.85f, cx + s, cy + s * 0.85f, 0.8f),
                shape::Polygon({{cx - s * 0.85f, cy - s * 0.85f},
                                {cx + s * 0.5f, cy},
                                {cx - s * 0.85f, cy + s * 0.85f}}));
        case ReplaySymbol::Open: {
            // A folder: its tab, then the open front leaning forward.
            const auto back = shape::Union(shape::RoundRect(cx - s * 1.05f, cy - s * 0.75f,
                                                            cx - s * 0.1f, cy - s * 0.35f, 1.0f),
                                           shape::RoundRect(cx - s * 1.05f, cy - s * 0.5f,
                                                            cx + s * 0.9f, cy + s * 0.8f, 1.5f));
            // The top edge is the bottom edge shifted right by a quarter of s. Both parts are
            // filled in one colour, so the lean shows only where the front sticks out past the
            // back's right side.
            const auto front = shape::Polygon({{cx - s * 0.8f, cy - s * 0.1f},
                                               {cx + s * 1.15f, cy - s * 0.1f},
                                               {cx + s * 0.9f, cy + s * 0.8f},
                                               {cx - s * 1.05f, cy + s * 0.8f}});
            return shape::Union(back, front);
        }
    }
    // Reached when the number cast to ReplaySymbol matches no case. A circle of radius 0 has no
    // inside, so the distance is never negative.
    return shape::Circle(cx, cy, 0);
}

}  // namespace

// Paints from back to front: shadow, glass, sheen, then the two rims over the edges of the fills.
// The body stops 4 pixels above the bottom, against 2 at the top, because the shadow falls
// downwards.
Frames PaintReplayBoard(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    const float r = h * 0.34f;
    const auto body = shape::RoundRect(3, 2, w - 3, h - 4, r);
    c.Shadow(body, 3.0f, 0, 2.0f, Rgba{0, 0, 0, 0.5f});
    c.Fill(body, [&](float, float y) {
        const float t = y / h;
        return Mix(Hex(0x2C3A33, 0.93f), Hex(0x0E1512, 0.95f), t);
    });
    // A sheen on the upper third, like glass.
    c.Fill(shape::RoundRect(8, 4, w - 8, h * 0.38f, r * 0.7f), [&](float, float y) {
        // The white fades to zero exactly at the lower edge of the sheen, so no seam shows there.
        // On a 60 pixel board that edge is at y = 22.8.
        return Rgba{1, 1, 1, 0.10f * (1.0f - y / (h * 0.38f))};
    });
    c.Stroke(body, 1.6f, Hex(0xD9B45A, 0.9f));
    // A dark line just inside the gold one separates the rim from the glass.
    c.Stroke(shape::Inset(body, 2.0f), 1.0f, Hex(0x000000, 0.45f));
    return {c};
}

// Draws one canvas per frame, each from scratch, with the state picked by the frame number.
Frames PaintReplayButton(const PictureSpec& spec) {
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    // Two rows at the bottom are kept out of the disc's box, which leaves room for the shadow and
    // for the one-pixel drop when pressed. For 36 x 38 this gives a centre of (18, 18) and a
    // radius of 16.5.
    const float cx = w / 2, cy = (h - 2) / 2, r = std::min(w, h - 2) / 2 - 1.5f;
    // The colour field holds a symbol number here, not a colour; the accent is chosen from the
    // symbol below.
    const ReplaySymbol symbol = ReplaySymbol(spec.colour);
    for (int f = 0; f < spec.frames; ++f) {
        // Frames past the fourth repeat the disabled look instead of producing a value outside the
        // enum.
        const State state = State(std::min(f, 3));
        Canvas c(spec.width, spec.height);
        Rgba accent = symbol == ReplaySymbol::Play || symbol == ReplaySymbol::Pause ? Hex(0x2F9A55)
                                                                                    : Hex(0x3C6E8F);
        if (state == kHover)
            accent = Lighter(accent, 0.2f);
        if (state == kPressed)
            accent = Darker(accent, 0.2f);
        if (state == kDisabled)
            accent = Grey(accent);
        // Disc and glyph both use this offset, so they sink together; with the shadow left out,
        // the button looks pushed in.
        const float dy = state == kPressed ? 1.0f : 0.0f;
        const auto disc = shape::Circle(cx, cy + dy, r);
        if (state != kPressed) {
            c.Shadow(disc, 2.0f, 0, 1.5f, Rgba{0, 0, 0, 0.5f});
        }
        c.Fill(disc, [&](float, float y) {
            const float t = (y - (cy - r)) / (2 * r);
            return Mix(Lighter(accent, 0.35f), Darker(accent, 0.35f), t);
        });
        if (state != kDisabled && state != kPressed) {
            c.Fill(shape::Ellipse(cx, cy - r * 0.45f + dy, r * 0.72f, r * 0.42f),
                   [&](float, float y) {
                       // The gloss covers roughly 0.13 r to 0.97 r below the disc's top, so its
                       // alpha falls from about 0.30 to almost nothing at the middle.
                       const float t = (y - (cy - r)) / r;
                       return Rgba{1, 1, 1, 0.35f * std::max(0.0f, 1.0f - t)};
                   });
        }
        c.Stroke(disc, 1.4f, state == kDisabled ? Hex(0x9A9A9A) : Hex(0xE7C66F));
        const Rgba ink = state == kDisabled ? Hex(0xD0D0D0, 0.8f) : Hex(0xFFFFFF);
        const auto glyph = Symbol(symbol, cx, cy + dy, r);
        if (state != kDisabled) {
            // A dark copy one pixel lower gives the symbol an edge. It has to go down before the
            // ink, which would otherwise be covered.
            c.Fill(shape::Moved(glyph, 0, 1), Rgba{0, 0, 0, 0.35f});
        }
        c.Fill(glyph, ink);
        frames.push_back(std::move(c));
    }
    return frames;
}

// Returns the empty track first and the full gold bar second, both at the same size so that they
// line up when laid over each other. The count is fixed at two whatever spec.frames says, so the
// table row must say 2 as well.
Frames PaintReplayProgress(const PictureSpec& spec) {
    const float w = float(spec.width), h = float(spec.height);
    const auto body = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, h / 2);
    Canvas track(spec.width, spec.height);
    track.Fill(body, [&](float, float y) { return Mix(Hex(0x050A07), Hex(0x1B2A22), y / h); });
    track.Stroke(body, 1.0f, Hex(0x8C7A45, 0.9f));
    Canvas fill(spec.width, spec.height);
    // Shrinking the same body keeps the gold off the track's border: on a 10 pixel high bar it
    // covers y = 2 to 8.
    fill.Fill(shape::Inset(body, 1.5f),
              [&](float, float y) { return Mix(Hex(0xFFE9A0), Hex(0xD08A1C), y / h); });
    return {track, fill};
}

Frames PaintReplayThumb(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    // The spare pixel around the knob leaves room for its rim and part of its shadow; a 14 x 14
    // thumb gets a radius of 6.
    const float r = std::min(w, h) / 2 - 1.0f;
    const auto knob = shape::Circle(w / 2, h / 2, r);
    c.Shadow(knob, 1.5f, 0, 1.0f, Rgba{0, 0, 0, 0.55f});
    c.Fill(knob, [&](float, float y) { return Mix(Hex(0xFFFFFF), Hex(0xC9CFCB), y / h); });
    c.Stroke(knob, 1.2f, Hex(0xB8903A));
    c.Fill(shape::Circle(w / 2, h / 2, r * 0.35f), Hex(0xD9A93A));
    return {c};
}

}  // namespace skingen

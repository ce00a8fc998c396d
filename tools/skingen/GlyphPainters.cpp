// Digit sheets, glyph sheets and text pictures.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

namespace {

// The fill of a glyph picture by its accent: gold by default.
TextLook GlyphLook(const PictureSpec& spec, int size) {
    // A colour of 0 means none was given, so pure black cannot be chosen as an accent.
    const Rgba accent = spec.colour ? Hex(spec.colour) : kGold;
    TextLook look;
    look.face = "黑体";
    look.size = size;
    look.weight = 700;
    look.top = Lighter(accent, 0.55f);
    look.bottom = accent;
    // Small type gets a thinner outline, and below 18 pixels no shadow, as both would fill the
    // gaps in the strokes.
    look.outline = size >= 14 ? 1.5f : 1.0f;
    look.outlineColour = Rgba{0.12f, 0.06f, 0.0f, 0.85f};
    look.shadow = size >= 18 ? 1.5f : 0.0f;
    return look;
}

}  // namespace

Frames PaintDigits(const PictureSpec& spec) {
    Frames frames;
    const auto chars = SplitCharacters(spec.text);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // Each frame holds one character. Spare frames stay transparent, and characters beyond the
        // last frame are not drawn.
        if (f < int(chars.size())) {
            // A digit is as wide as half its height in the fixed-cell faces.
            TextLook look = GlyphLook(spec, std::min(spec.height - 2, spec.width * 2 - 3));
            // The smaller limit wins: a 20 x 30 cell gives min(28, 37) = 28, a 12 x 30 cell
            // min(28, 21) = 21.
            DrawCaption(c, chars[f], float(spec.width) / 2, float(spec.height) / 2, look);
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintWord(const PictureSpec& spec) {
    Frames frames;
    const auto chars = SplitCharacters(spec.text);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        if (f < int(chars.size())) {
            // A one-byte character uses the left half of its frame.
            const bool half = chars[f].size() == 1;
            // In a frame 24 wide, a one-byte character is centred at 6 and a longer one at 12.
            const float cellW = half ? float(spec.width) / 2 : float(spec.width);
            TextLook look = GlyphLook(spec, std::min(spec.height - 2, spec.width - 2));
            DrawCaption(c, chars[f], cellW / 2, float(spec.height) / 2, look);
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintLabel(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    TextLook look = GlyphLook(spec, spec.height - 4);
    // The height sets the first size; FitSize then takes the width into account, less 2 pixels on
    // each side.
    look.size = FitSize(spec.text, look, spec.width - 4);
    DrawCaption(c, spec.text, float(spec.width) / 2, float(spec.height) / 2, look);
    return {c};
}

Frames PaintPrompt(const PictureSpec& spec) {
    Frames frames;
    const float w = float(spec.width), h = float(spec.height);
    for (int f = 0; f < spec.frames; ++f) {
        Canvas c(spec.width, spec.height);
        // One full cosine wave over the frames, so the last leads back into the first: four frames
        // give 1, 0.5, 0 and 0.5.
        const float pulse = 0.5f + 0.5f * std::cos(float(f) * 6.2831853f / float(spec.frames));
        // The corner radius is half the plate's height, which makes its ends round. The 3-pixel
        // margin leaves room for the shadow.
        const auto plate = shape::RoundRect(3, 3, w - 3, h - 3, h / 2 - 3);
        // Drawn before the plate, which is translucent and lets some of the shadow through.
        c.Shadow(plate, 4, 0, 1, Rgba{0, 0, 0, 0.4f});
        c.Fill(plate, Hex(0x08200F, 0.72f));
        c.Stroke(plate, 1.2f, Hex(0xE9C46A, 0.5f + 0.4f * pulse));
        // A low prompt keeps type of 14 pixels at least.
        TextLook look = GlyphLook(spec, std::max(int(h * 0.45f), std::min(14, int(h) - 8)));
        // The size passed in is 14 for a height of 24, where 45 percent would give 10; at a height
        // of 20 the limit of h - 8 makes it 12.
        look.size = FitSize(spec.text, look, int(w) - 24);
        look.top = Mix(Hex(0xFFFFFF), Hex(0xFFF3C4), pulse);
        DrawCaption(c, spec.text, w / 2, h / 2, look);
        frames.push_back(std::move(c));
    }
    return frames;
}

}  // namespace skingen

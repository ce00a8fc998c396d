// Captions and glyphs in the project's fonts (GBK text), drawn into a
// canvas as coverage so that they can be filled, outlined and shadowed.
#pragma once

#include <string>

#include "tools/skingen/Canvas.h"

namespace skingen {

struct TextLook {
    const char* face = "黑体";
    int size = 16;
    int weight = 700;
    Rgba top{1, 1, 1, 1};     // fill at the top of the glyphs
    Rgba bottom{1, 1, 1, 1};  // and at their bottom
    float outline = 0;        // pixels of outline around the glyphs
    Rgba outlineColour{0, 0, 0, 0.8f};
    float shadow = 0;  // offset of a soft drop shadow, 0 for none
    Rgba shadowColour{0, 0, 0, 0.55f};
};

// Width of the text in the look's font (fixed cells, as the engine lays out).
int TextWidth(const std::string& gbk, const TextLook& look);
// Draws the text centred on (cx, cy).
void DrawCaption(Canvas& canvas, const std::string& gbk, float cx, float cy, const TextLook& look);
// The largest size up to look.size at which the text fits `width` pixels.
int FitSize(const std::string& gbk, TextLook look, int width);

// The characters of a GBK text, one- or two-byte each.
std::vector<std::string> SplitCharacters(const std::string& gbk);

}  // namespace skingen

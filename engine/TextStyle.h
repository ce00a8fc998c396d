// The text style that plane objects hand to the text renderer and take back.
#pragma once

#include <cstdint>

namespace Lumarex {

struct TextStyle {
    char face[32] = {};       // GBK face name, zero-terminated
    uint32_t colour = 0;      // 0xAABBGGRR; the top byte is kept but not drawn
    int32_t size = 0;         // font height in pixels
    int32_t wideAdvance = 0;  // advance of a double-byte character (= size once made)
    int32_t weight = 0;       // 100..900 like a GDI weight; larger values pass unchanged
    int32_t pitch = 0;        // extra space before each character but a line's first
    int32_t rowspace = 0;     // extra space between lines
    int32_t leftMargin = 0;   // x where every line after the first begins
    int32_t rightMargin = 0;  // distance kept free at the right edge
    int32_t wrap = 0;         // nonzero: overlong lines wrap
    int32_t underline = 0;
    int32_t italic = 0;
    int32_t alpha = 0;  // glyph opacity 0..255
};
// Canvases copy the style in and out as one 80-byte block.
static_assert(sizeof(TextStyle) == 80);

}  // namespace Lumarex

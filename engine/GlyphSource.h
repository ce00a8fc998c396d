// Where the text renderer gets its glyphs: a font is made current, then single
// characters are drawn white on black into the renderer's private bitmap. The
// renderer's layout depends on nothing else, so tests give it a fake source.
#pragma once

#include <cstdint>

#include "platform/PixelSurface.h"

namespace Lumarex {

class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // Makes a font current: GBK face name, height in pixels, weight, flags.
    virtual void SelectFont(const char* face, int32_t size, int32_t weight, bool italic,
                            bool underline) = 0;

    // Draws one character (1 or 2 GBK bytes) of the current font with its cell's
    // top-left corner at (0, 0) of `bitmap`: coverage goes into the colour
    // bytes, white on black, within cellWidth columns and the font's height in
    // rows. An underline runs across the whole cell.
    virtual void DrawGlyph(const char* bytes, int32_t count, int32_t cellWidth,
                           const plat::PixelSurface& bitmap) = 0;
};

}  // namespace Lumarex

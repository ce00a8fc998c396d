// Glyphs of the installed fonts, for the text renderer.
#pragma once

#include <memory>

#include "engine/GlyphSource.h"
#include "platform/Font.h"

namespace Lumarex {

class FontGlyphSource : public GlyphSource {
public:
    void SelectFont(const char* face, int32_t size, int32_t weight, bool italic,
                    bool underline) override;
    void DrawGlyph(const char* bytes, int32_t count, int32_t cellWidth,
                   const plat::PixelSurface& bitmap) override;

private:
    std::shared_ptr<plat::Font> font_;
};

}  // namespace Lumarex

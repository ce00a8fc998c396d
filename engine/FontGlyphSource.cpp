/*
 * Opens a platform font on selection, keeps it and draws single characters in white at the
 * bitmap's top left corner until another font is selected; without an open font or any bytes,
 * drawing does nothing and leaves the bitmap as it was.
 */
#include "engine/FontGlyphSource.h"

#include <string_view>

namespace Lumarex {

void FontGlyphSource::SelectFont(const char* face, int32_t size, int32_t weight, bool italic,
                                 bool underline) {
    plat::FontSpec spec;
    spec.face = face != nullptr ? face : "";
    spec.height = size;
    spec.weight = weight;
    spec.italic = italic;
    spec.underline = underline;
    font_ = plat::Font::Open(spec);
}

void FontGlyphSource::DrawGlyph(const char* bytes, int32_t count, int32_t cellWidth,
                                const plat::PixelSurface& bitmap) {
    if (font_ == nullptr || bytes == nullptr || count <= 0) {
        return;
    }
    font_->DrawChar(bitmap, 0, 0, std::string_view(bytes, size_t(count)), cellWidth, 0xFFFFFF);
}

}  // namespace Lumarex

// Fonts for GBK text: a font per face, height, weight, italic and underline
// that measures text and draws it in a colour into pixel surfaces.
//
// Text is laid out on fixed cells as the program's faces have it: a single-
// byte character is (height + 1) / 2 pixels wide, a double-byte character
// `height` pixels, and each glyph is drawn inside its cell (squeezed when it
// would be wider). A character the face lacks comes from another installed
// face; one no installed face has is drawn as an empty box, never as nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/PixelSurface.h"

namespace plat {

struct FontSpec {
    std::string face;      // GBK face name; empty is the default face "宋体"
    int32_t height = 12;   // em height in pixels (a GDI height of -height)
    int32_t weight = 400;  // 100..900 as in GDI, 600 and above is bold
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

class Font {
public:
    // Fonts are shared: equal specs give the same font.
    static std::shared_ptr<Font> Open(const FontSpec& spec);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontSpec& Spec() const { return spec_; }
    // UTF-8 family name of the installed face that stands in for the face asked for.
    const std::string& Family() const { return family_; }
    int32_t Height() const { return spec_.height; }
    // Row of the baseline inside a cell.
    int32_t Baseline() const { return baseline_; }

    // Width of the cell of the character at the start of `gbk` (0 when empty).
    int32_t CharAdvance(std::string_view gbk) const;
    // Width of the whole text.
    int32_t MeasureText(std::string_view gbk) const;
    // Whether an installed face has a glyph for the character at the start of
    // `gbk` (otherwise it is drawn as a box).
    bool HasGlyph(std::string_view gbk) const;

    // Draws the text with its top-left at (x, y): the colour bytes of each
    // pixel move towards `colour` (0x00BBGGRR) by the glyph's coverage, so
    // white on black gives the coverage itself; alpha bytes stay as they are.
    // Answers the x after the text.
    int32_t DrawText(const PixelSurface& target, int32_t x, int32_t y, std::string_view gbk,
                     uint32_t colour) const;
    // Draws the character at the start of `gbk` into a cell of cellWidth
    // columns and Height() rows at (x, y); an underline spans the cell.
    void DrawChar(const PixelSurface& target, int32_t x, int32_t y, std::string_view gbk,
                  int32_t cellWidth, uint32_t colour) const;

    // Rendered glyphs are kept per font for reuse (on by default).
    static void SetGlyphCacheEnabled(bool enabled);

    struct Impl;

private:
    explicit Font(const FontSpec& spec);

    FontSpec spec_;
    std::string family_;
    int32_t baseline_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat

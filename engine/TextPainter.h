// The engine's one text renderer: lays out GBK text with its inline markup
// and draws it, glyph by glyph, into pixel surfaces.
//
// Markup: "<name=value;name=value>" changes colour (c, color, rgb, /color),
// size, fontname, bold, underline, italic, pitch, rowspace, leftmargin,
// rightmargin (each with its "/" form restoring the style of the call's start)
// or forces a break; "<script...>" is collected, "<//...>" is a comment, and a
// tag that is not understood is drawn as text.
#pragma once

#include <cstdint>
#include <memory>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GlyphSource.h"
#include "engine/TextStyle.h"
#include "platform/PixelSurface.h"

namespace Lumarex {

class TextPainter {
public:
    // The side of the private glyph bitmap, and so the largest font size.
    static constexpr int32_t kMaxFontSize = 300;
    // The height limit of a measuring layout.
    static constexpr int32_t kMeasureHeight = 999999;
    // Longest tag text between "<" and ">".
    static constexpr int32_t kMaxTagText = 255;

    // Glyphs from the installed fonts.
    TextPainter();
    // Glyphs from the given source (tests use a fake one).
    explicit TextPainter(std::unique_ptr<GlyphSource> glyphs);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // (Re)makes the glyph bitmap and resets the style (colour 0xFF7D327D) and
    // the script list.
    void CreateSurface();
    // Drops the font and the bitmap; nothing is drawn until CreateSurface.
    void Release();

    void SetFont(int32_t size, int32_t weight, const char* face, bool italic, bool underline);
    // Keeps weight and face, drops italic and underline.
    void SetSize(int32_t size);
    void SetColor(uint32_t colour);
    void SaveState(TextStyle& out) const { out = style_; }
    void RestoreState(const TextStyle& style);

    // Callers that draw take this around their call (see the canvas protocol).
    void Lock() { lock_.acquire(); }
    void Unlock() { lock_.release(); }

    // Lays out `text` as wide as the target and draws it from (x, y), no lower
    // than the target's last row.
    void DrawText(const plat::PixelSurface& target, int32_t x, int32_t y, std::string_view text);
    // The same layout without drawing or height limit from (0, 0): the top of
    // the line after the last.
    int32_t MeasureText(int32_t width, std::string_view text);

    // The markup. ParseTag takes the bytes between "<" and ">".
    bool ParseTag(const char* tag, int32_t length);
    bool ApplyTagAttribute(const char* name, const char* value);
    void ClearScripts();

    const TextStyle& Style() const { return style_; }
    int32_t HalfAdvance() const { return halfAdvance_; }
    // Next top of the last line of the last complete layout; 0 after a stop.
    int32_t ResultHeight() const { return resultHeight_; }
    const std::vector<std::string>& Scripts() const { return scripts_; }
    int32_t ScriptState() const { return scriptState_; }

private:
    // An empty target lays out without drawing.
    bool RunLayout(const plat::PixelSurface& target, int32_t width, int32_t height, int32_t x,
                   int32_t y, std::string_view text);
    bool LineMeasuringWhileDrawing() const { return !measureOnly_ && !drawPass_; }
    void StartLine();
    bool NewLine();
    void Stop() { RestoreState(saved_); }
    void DrawGlyph(const char* bytes, int32_t count, int32_t advance);

    std::unique_ptr<GlyphSource> glyphs_;
    TextStyle style_;
    int32_t halfAdvance_ = 0;
    bool fontMade_ = false;
    TextStyle saved_;
    TextStyle lineStartStyle_;
    std::vector<uint8_t> bitmap_;  // kMaxFontSize square, 4 bytes a pixel

    // Layout state of the running call; 64-bit so that huge margins or
    // spacings from the markup cannot overflow.
    plat::PixelSurface target_;
    int64_t width_ = 0;
    int64_t heightLimit_ = 0;
    int64_t penX_ = 0;
    int64_t lineTop_ = 0;
    int64_t lineHeight_ = 0;
    int64_t nextTop_ = 0;
    size_t index_ = 0;
    size_t lineStartIndex_ = 0;
    int64_t lineStartX_ = 0;    // a left margin tag may move it on
    int64_t lineStartPen_ = 0;  // where the line began
    bool drawPass_ = false;
    bool measureOnly_ = false;
    int32_t resultHeight_ = 0;

    std::binary_semaphore lock_{1};
    std::vector<std::string> scripts_;
    int32_t scriptState_ = -1;
};

}  // namespace Lumarex

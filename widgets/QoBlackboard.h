// A text drawn with picture glyphs, one picture frame per character, on a
// plane placed by its left edge, right edge or centre at the board's
// position. A one-byte character takes half a cell, a two-byte one a cell
// (or each its picture's width with QOBOARD_FLAG_GLYPH_WIDTH).
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

enum : uint32_t {
    QOBOARD_FLAG_LEFT = 0x1,    // the left edge at the position
    QOBOARD_FLAG_RIGHT = 0x4,   // the right edge at the position (neither: centred)
    QOBOARD_FLAG_SUFFIX = 0x8,  // the digit board shows its suffix
    QOBOARD_FLAG_GLYPH_WIDTH = 0x10,
};

class CQoBlackboard : public CLumarexGui {
public:
    CQoBlackboard() = default;

    // Moves, then Redraw.
    void MoveBy(double dx, double dy) override;

    // The body: a transparent plane of one cell.
    virtual void Create(int32_t cellWidth, int32_t cellHeight, uint32_t flags);
    // Stores or replaces the glyph of a character code (a one-byte
    // character's byte, or lead x 256 + trail).
    virtual void AddGlyph(uint32_t character, const PictureInfo& picture);
    // Frame n of the picture is the n-th character's glyph, for as many
    // frames as the picture has.
    virtual void LoadGlyphs(const char* characters, const char* pictureName);
    // The plane sized to the text and the glyphs drawn; missing glyphs leave
    // their room empty.
    virtual void SetText(const char* text);
    // The glyphs of the text from x (mode bit 0x1), else from x moved left
    // by half (mode bit 0x2: a quarter) of byte count x (cell + spacing).
    virtual void DrawTextAt(PlaneObject* plane, int32_t x, int32_t y, const char* text,
                            uint32_t mode);
    // Places the body by the flags at the board's position.
    virtual void Redraw();
    virtual void SetSpacing(int32_t spacing) { spacing_ = spacing; }

    int32_t GetCellWidth() const { return cellWidth_; }
    int32_t GetCellHeight() const { return cellHeight_; }
    uint32_t GetBoardFlags() const { return flags_; }
    PlaneObject* GetPlane() const { return plane_; }
    // The width SetText gives the text.
    int32_t TextWidth(std::string_view text) const;

protected:
    void SetBoardFlags(uint32_t flags) { flags_ = flags; }
    void SetCell(int32_t width, int32_t height) {
        cellWidth_ = width;
        cellHeight_ = height;
    }

private:
    struct Char {
        uint32_t code;
        int32_t bytes;
    };
    // The character at the start of `text` (a lead byte without its trail
    // counts as one byte).
    static Char NextChar(std::string_view text);
    // The room of a character and the gap after it.
    int32_t Room(const Char& c) const;
    int32_t GapAfter(const Char& c) const;
    const PictureInfo* FindGlyph(uint32_t code) const;

    PlaneObject* plane_ = nullptr;
    std::map<uint32_t, PictureInfo> glyphs_;
    uint32_t flags_ = 0;
    int32_t cellWidth_ = 0;
    int32_t cellHeight_ = 0;
    int32_t spacing_ = 0;
};

}  // namespace Lumarex

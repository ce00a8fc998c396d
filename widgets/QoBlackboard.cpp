/*
 * Draws a string as a row of pictures looked up by character code. Create must come first, since
 * SetText does nothing without a plane; glyphs have to be stored before the SetText that uses
 * them, as nothing is redrawn when one is added. Measuring and drawing both step through the text
 * with NextChar, Room and GapAfter, so the plane SetText sizes matches what DrawTextAt fills.
 */
#include "widgets/QoBlackboard.h"

#include <algorithm>
#include <cstring>

#include "engine/ImageRecord.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoBlackboard::Create(int32_t cellWidth, int32_t cellHeight, uint32_t flags) {
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    flags_ = flags;
    plane_ = CreatePlane(cellWidth, cellHeight, kTransparent);
    if (plane_ != nullptr) {
        SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    }
}

void CQoBlackboard::AddGlyph(uint32_t character, const PictureInfo& picture) {
    glyphs_[character] = picture;
}

void CQoBlackboard::LoadGlyphs(const char* characters, const char* pictureName) {
    if (characters == nullptr || pictureName == nullptr) {
        return;
    }
    const PictureInfo first = GetPicture(pictureName, 0);
    if (first.record == nullptr) {
        return;
    }
    std::string_view text(characters);
    // Stops at whichever runs out first, the characters or the frames; surplus ones on either side
    // are ignored.
    for (int32_t frame = 0; !text.empty() && frame < first.record->frameCount; ++frame) {
        const Char c = NextChar(text);
        AddGlyph(c.code, GetPicture(pictureName, frame));
        text.remove_prefix(size_t(c.bytes));
    }
}

// The text must not be empty. Bytes 0xB0 0xA1 give code 0xB0A1 and length 2; one-byte codes stay
// below 256, so the two kinds cannot collide in the glyph map.
CQoBlackboard::Char CQoBlackboard::NextChar(std::string_view text) {
    const auto lead = uint8_t(text[0]);
    if (lead >= 0x81 && text.size() >= 2) {
        return {uint32_t(lead) * 256 + uint8_t(text[1]), 2};
    }
    return {lead, 1};
}

// An entry stored without a picture record counts as missing, so Room falls back to the cell
// width.
const PictureInfo* CQoBlackboard::FindGlyph(uint32_t code) const {
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() || it->second.record == nullptr ? nullptr : &it->second;
}

int32_t CQoBlackboard::Room(const Char& c) const {
    const int32_t cell = c.bytes == 2 ? cellWidth_ : cellWidth_ / 2;
    if (flags_ & QOBOARD_FLAG_GLYPH_WIDTH) {
        const PictureInfo* glyph = FindGlyph(c.code);
        return glyph ? glyph->srcWidth : cell;
    }
    return cell;
}

int32_t CQoBlackboard::GapAfter(const Char& c) const {
    return (c.bytes == 1 && !(flags_ & QOBOARD_FLAG_GLYPH_WIDTH)) ? spacing_ / 2 : spacing_;
}

// No gap follows the last character: with cell 20 and spacing 4, "123" takes 10+2+10+2+10 = 34.
int32_t CQoBlackboard::TextWidth(std::string_view text) const {
    int32_t width = 0;
    while (!text.empty()) {
        const Char c = NextChar(text);
        text.remove_prefix(size_t(c.bytes));
        width += Room(c);
        if (!text.empty()) {
            width += GapAfter(c);
        }
    }
    return width;
}

void CQoBlackboard::SetText(const char* text) {
    if (plane_ == nullptr || text == nullptr) {
        return;
    }
    // A canvas keeps at least one column; an empty text shows nothing on it.
    const int32_t width = std::max(TextWidth(text), 1);
    ResizeBody(*this, *plane_, width, cellHeight_);
    plane_->Clear();
    DrawTextAt(plane_, 0, 0, text, 0x1);
    plane_->Update();
    Redraw();
}

void CQoBlackboard::DrawTextAt(PlaneObject* plane, int32_t x, int32_t y, const char* text,
                               uint32_t mode) {
    if (plane == nullptr || text == nullptr) {
        return;
    }
    std::string_view rest(text);
    if (!(mode & 0x1)) {
        // Counts bytes, not characters. For "123" with cell 20 and spacing 4, this is 72: a
        // quarter (18) roughly centres the 34-wide text on x, and a half (36) makes it end just
        // before x. Widths taken from the glyphs are not considered here.
        const int32_t per = (cellWidth_ + spacing_) * int32_t(rest.size());
        x -= (mode & 0x2) ? per / 4 : per / 2;
    }
    while (!rest.empty()) {
        const Char c = NextChar(rest);
        rest.remove_prefix(size_t(c.bytes));
        const int32_t room = Room(c);
        if (const PictureInfo* glyph = FindGlyph(c.code)) {
            const int32_t height =
                (flags_ & QOBOARD_FLAG_GLYPH_WIDTH) ? glyph->srcHeight : cellHeight_;
            plane->DrawResource(*glyph, x, y, room, height, 0.0, 1.0);
        }
        x += room;
        if (!rest.empty()) {
            x += GapAfter(c);
        }
    }
}

// Works from the stored anchor each time, so it must run again after the plane's width changes, as
// SetText does, or an edge-aligned text would drift.
void CQoBlackboard::Redraw() {
    if (plane_ == nullptr) {
        return;
    }
    // The board's own position is the anchor; the body is placed from it.
    const double x = PObject::GetX();
    const double y = PObject::GetY();
    const double half = plane_->GetWidth() / 2;
    if (flags_ & QOBOARD_FLAG_LEFT) {
        plane_->MoveTo(x + half, y);
    } else if (flags_ & QOBOARD_FLAG_RIGHT) {
        plane_->MoveTo(x - half, y);
    } else {
        plane_->MoveTo(x, y);
    }
    plane_->Update();
}

void CQoBlackboard::MoveBy(double dx, double dy) {
    CLumarexGui::MoveBy(dx, dy);
    Redraw();
}

}  // namespace Lumarex

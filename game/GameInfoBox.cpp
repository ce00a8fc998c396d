/*
 * Draws the stake and the multiple onto one plane at the corner of the client area. The plane and
 * the digit boards are created on the first ShowValues that needs them and kept for later calls,
 * with a separate pair of boards for normal and large mode. The boards stay hidden and only supply
 * glyphs, including the unit characters added to them. Each call redraws the whole plane.
 */
#include "game/GameInfoBox.h"

#include <cinttypes>
#include <cstdio>

#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr int32_t kBoxWidth = 250;
constexpr int32_t kBoxHeight = 150;

// Joins the first two bytes, high byte first: 0x12 and 0x34 give 0x1234. The uint8_t casts keep
// bytes above 0x7F from turning negative where char is signed.
uint32_t GlyphCode(const char* character) {
    return uint32_t(uint8_t(character[0])) * 256 + uint8_t(character[1]);
}

}  // namespace

CQoDigit* CGameInfoBox::MakeDigits(const char* picture) {
    auto* digits = new CQoDigit();
    AddObject(digits);
    // A board that could not be attached has no parent to own it, so it is deleted here and the
    // callers get null.
    if (!digits->IsAttached()) {
        delete digits;
        return nullptr;
    }
    digits->CreateDigits(picture, QOBOARD_FLAG_LEFT);
    // A glyph source only: the box draws its glyphs.
    digits->Hide();
    return digits;
}

CGameInfoBox::Digits& CGameInfoBox::DigitsFor(bool largeMode) {
    Digits& digits = largeMode ? large_ : normal_;
    if (digits.base == nullptr) {
        digits.base = MakeDigits(largeMode ? "放大版_基础分数" : "digit_basescore");
        if (digits.base != nullptr) {
            digits.base->AddGlyph(GlyphCode("两"),
                                  GetPicture(largeMode ? "放大版_基础银_两" : "基础银_两"));
            digits.base->AddGlyph(GlyphCode("分"),
                                  GetPicture(largeMode ? "放大版_文字_分" : "str_分"));
        }
        digits.multiple = MakeDigits(largeMode ? "放大版_基础分数" : "digit_basescore");
        if (digits.multiple != nullptr) {
            digits.multiple->AddGlyph(GlyphCode("倍"),
                                      GetPicture(largeMode ? "放大版_倍数_倍" : "倍数_倍"));
        }
    }
    return digits;
}

void CGameInfoBox::ShowValues(const InfoBoxValues& values, const RasterRect& client) {
    if (plane_ == nullptr) {
        plane_ = CreatePlane(kBoxWidth, kBoxHeight, kTransparent);
        if (plane_ == nullptr) {
            return;
        }
        plane_->MakeTopLayer();
        SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    }
    const bool large = values.largeMode;
    Digits& digits = DigitsFor(large);
    // The plane is reused, so without this the old figures would show through, as would a multiple
    // that is now 0.
    plane_->Clear();
    const char* label = values.silverRoom ? (large ? "放大版_文字_基础银" : "基础银")
                                          : (large ? "放大版_文字_基础分" : "str_基础分");
    plane_->DrawPicture(GetPicture(label), 10, 10, -1, -1, 0, 1.0);
    char text[48];
    std::snprintf(text, sizeof text, values.silverRoom ? "%d两" : "%d分", values.base);
    if (digits.base != nullptr) {
        digits.base->DrawTextAt(plane_, large ? 88 : 75, 12, text, 0x1);
    }
    if (values.multiple > 0) {
        plane_->DrawPicture(GetPicture(large ? "放大版_文字_倍数" : "倍数"), 10, large ? 60 : 50,
                            -1, -1, 0, 1.0);
        std::snprintf(text, sizeof text, "%" PRId64 "倍", values.multiple);
        if (digits.multiple != nullptr) {
            digits.multiple->DrawTextAt(plane_, large ? 88 : 75, large ? 62 : 52, text, 0x1);
        }
    }
    const int32_t margin = large ? 10 : 0;
    // The target is the corner plus half the box: a client corner at 0, 0 gives 125, 75, or 135,
    // 85 in large mode with its margin of 10.
    MoveTo(client.left + margin + kBoxWidth / 2, client.top + margin + kBoxHeight / 2);
    Show();
    Update();
}

}  // namespace Lumarex

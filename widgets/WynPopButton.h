// An item of the list bars' pop-up menus: a text button with a flat
// background per state, an optional icon left of the caption, separator
// lines along its bottom edge and a bold caption when asked. Chained to the
// next item of its menu.
#pragma once

#include <cstdint>

#include "engine/PictureInfo.h"
#include "widgets/QoSimpleButton.h"

namespace Lumarex {

class CWynPopButton : public CQoSimpleButton {
public:
    CWynPopButton() = default;

    void DrawState(int32_t state) override;
    // The caption's colour, then the normal look.
    void SetTextColor(uint32_t colour) override;

    // Drawn when its height is above 0.
    virtual void SetIcon(const PictureInfo& icon) { icon_ = icon; }
    // Separator lines on or off, then the normal look.
    virtual void SetSeparator(bool on);
    // Stored only when above 0; answers the caption x in force.
    virtual int32_t SetTextX(int32_t x);
    virtual void SetBold(bool bold) { bold_ = bold; }
    virtual void SetBackColours(uint32_t normal, uint32_t hover, uint32_t pressed);
    virtual void SetSeparatorColours(uint32_t dark, uint32_t light);
    virtual void SetSeparatorInset(int32_t pixels) { separatorInset_ = pixels; }
    // The icon's height when it lies in 1..23, else 24.
    virtual int32_t GetIconSize();

    CWynPopButton* GetNextItem() const { return next_; }
    void SetNextItem(CWynPopButton* next) { next_ = next; }
    int32_t GetTextX() const { return textX_; }
    bool IsBold() const { return bold_; }
    bool HasSeparator() const { return separator_; }
    uint32_t GetNormalColour() const { return normalColour_; }
    uint32_t GetHoverColour() const { return hoverColour_; }

private:
    CWynPopButton* next_ = nullptr;
    bool separator_ = false;
    PictureInfo icon_;
    int32_t textX_ = 40;
    int32_t separatorInset_ = 4;
    uint32_t normalColour_ = 0xF0F0F0;
    uint32_t hoverColour_ = 0xCBDADC;
    uint32_t pressedColour_ = 0;  // 0: none
    uint32_t captionColour_ = 0;
    uint32_t darkLine_ = 0xA0A0A0;
    uint32_t lightLine_ = 0xFFFFFF;
    bool bold_ = false;
};

}  // namespace Lumarex

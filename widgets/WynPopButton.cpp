/*
 * Draws a menu item afresh for each button state: background and caption first, then separator
 * lines and icon on top, then the plane's update. The setters for bold, icon, inset and back or
 * separator colours just store their value, which shows at the next DrawState; SetTextColor and
 * SetSeparator redraw at once in the normal state.
 */
#include "widgets/WynPopButton.h"

#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CWynPopButton::SetTextColor(uint32_t colour) {
    captionColour_ = colour;
    if (GetPlane() != nullptr) {
        GetPlane()->SetTextColour(colour, 1.0);
        DrawState(0);
    }
}

void CWynPopButton::SetSeparator(bool on) {
    separator_ = on;
    DrawState(0);
}

int32_t CWynPopButton::SetTextX(int32_t x) {
    if (x > 0) {
        textX_ = x;
    }
    return textX_;
}

void CWynPopButton::SetBackColours(uint32_t normal, uint32_t hover, uint32_t pressed) {
    normalColour_ = normal;
    hoverColour_ = hover;
    pressedColour_ = pressed;
}

void CWynPopButton::SetSeparatorColours(uint32_t dark, uint32_t light) {
    darkLine_ = dark;
    lightLine_ = light;
}

// This is the side of the square the icon is stretched into, so a 16 high icon is drawn 16 by 16
// and a 32 high one 24 by 24.
int32_t CWynPopButton::GetIconSize() {
    const int32_t h = icon_.srcHeight;
    return h >= 1 && h <= 23 ? h : 24;
}

void CWynPopButton::DrawState(int32_t state) {
    PlaneObject* plane = GetPlane();
    if (plane == nullptr) {
        return;
    }
    const int32_t width = plane->GetCanvasWidth();
    const int32_t height = plane->GetCanvasHeight();
    // Centres the caption by its type size: height 24 and size 12 give y 6.
    const int32_t captionY = height / 2 - FontSize() / 2;
    auto clearTo = [&](uint32_t colour) {
        plane->SetFillColour(colour);
        plane->Clear();
    };
    switch (state) {
        // Besides state 3, this is the one state that sets the font, and the only one that sets
        // the spacing; hover and pressed draw with what was set last. A new bold flag therefore
        // shows once state 0 is drawn.
        case 0:
            clearTo(normalColour_);
            plane->SetAlpha(1.0);
            plane->SetTextColour(captionColour_, 1.0);
            plane->SetTextSpacing(bold_ ? 1 : 0, -1);
            plane->SetFont(FontSize(), bold_ ? 600 : 400, kDefaultFace);
            plane->DrawText(textX_, captionY, Caption());
            break;
        case 1:
            clearTo(hoverColour_);
            plane->SetAlpha(1.0);
            plane->SetTextColour(captionColour_, 1.0);
            plane->DrawText(textX_, captionY, Caption());
            break;
        case 2:
            plane->SetAlpha(1.0);
            if (pressedColour_ != 0) {
                clearTo(pressedColour_);
                plane->SetTextColour(0xFFFFFF, 1.0);
                plane->DrawText(textX_, captionY, Caption());
            } else {
                clearTo(kTransparent);  // blank until the release
            }
            break;
        case 3:
            clearTo(normalColour_);
            plane->SetFont(FontSize(), 400, kDefaultFace);
            plane->SetAlpha(0.3);
            plane->SetTextColour(captionColour_, 1.0);
            plane->DrawText(textX_, captionY, Caption());
            break;
        default:
            break;
    }
    // Lines take the plane's text colour, so the caption's colour for this state is put back
    // afterwards. On an item 120 by 24 with inset 4 they run from x 4 to 116 in rows 22 and 23.
    if (separator_) {
        const int32_t left = separatorInset_;
        const int32_t right = width - separatorInset_;
        plane->SetTextColour(darkLine_, 1.0);
        plane->DrawLine(left, height - 2, right, height - 2);
        plane->SetTextColour(lightLine_, 1.0);
        plane->DrawLine(left, height - 1, right, height - 1);
        plane->SetTextColour(state == 2 && pressedColour_ != 0 ? 0xFFFFFF : captionColour_, 1.0);
    }
    if (icon_.srcHeight > 0 && icon_.record != nullptr) {
        const int32_t s = GetIconSize();
        // Centres the icon in the space left of the caption: with caption x 40 and a size of 16 it
        // lands at x 12.
        plane->DrawPicture(icon_, (textX_ - s) / 2, (height - s) / 2, s, s, 0.0, 1.0);
    }
    plane->Update();
}

}  // namespace Lumarex

/*
 * Gives a menu item its own four looks in place of the base button's, with the caption in the
 * middle of the plane and a border on hover only.
 */
#include "widgets/QoPopButton.h"

#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoPopButton::DrawState(int32_t state) {
    PlaneObject* plane = GetPlane();
    if (plane == nullptr) {
        return;
    }
    const int32_t width = plane->GetCanvasWidth();
    const int32_t height = plane->GetCanvasHeight();
    auto caption = [&] { plane->DrawTextCentred(width / 2, height / 2, Caption()); };
    switch (state) {
        case 0:
            plane->Clear();
            plane->SetAlpha(1.0);
            plane->SetFont(FontSize(), 400, kDefaultFace);
            caption();
            break;
        case 1:
            plane->SetFont(FontSize(), 700, kDefaultFace);
            plane->Clear();
            plane->SetAlpha(1.0);
            caption();
            plane->Tint(0xFF0000, 0.2);
            plane->DrawBorder(0xBB5B6C, 1);
            break;
        // The press inverts the pixels already on the plane instead of redrawing them, so it
        // builds on the look drawn before it; a second inversion in a row would bring the earlier
        // colours back.
        case 2:
            plane->SetAlpha(1.0);
            plane->InvertRect(0, 0, width, height);
            break;
        case 3:
            plane->Clear();
            plane->SetFont(FontSize(), 400, kDefaultFace);
            plane->SetAlpha(0.3);
            caption();
            break;
        default:
            break;
    }
    plane->Update();
}

}  // namespace Lumarex

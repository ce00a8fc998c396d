/*
 * Builds an amount box from the bottom up: the body goes in first and ends the work with all
 * pointers null if it fails, whereas a missing background does not hold up the edit box.
 */
#include "widgets/AmountBoxParts.h"

#include <algorithm>

#include "widgets/SafeBoxInput.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr uint32_t kInputBack = 0xDCF0E6;
constexpr uint32_t kInputFlags = CHATBOX_FLAG_HORIZONTAL | CHATBOX_FLAG_HISTORY;

}  // namespace

AmountBoxParts BuildAmountBoxParts(CLumarexGui& box, const PictureInfo& picture,
                                   int32_t inputInsetWidth, int32_t inputInsetHeight,
                                   bool topLayer) {
    AmountBoxParts parts;
    // A picture without a size still gives a plane of 1 by 1.
    const int32_t pw = std::max(picture.srcWidth, 1);
    const int32_t ph = std::max(picture.srcHeight, 1);
    parts.body = box.CreatePlane(pw, ph, kTransparent);
    if (parts.body == nullptr) {
        return parts;
    }
    parts.body->Show();
    box.SetBody(parts.body, LUMAREX_LINK_FULL_FOLLOW);
    parts.back = box.CreatePlane(pw, ph, kTransparent);
    if (parts.back != nullptr) {
        parts.back->DrawPicture(picture, 0, 0, -1, -1, 0.0, 1.0);
        // 0.1 here and 0.2 for the edit box set the stacking, so that the picture does not cover
        // the text.
        PlaceZ(*parts.back, box.GetZ() + 0.1);
        parts.back->Show();
        parts.back->Update();
        box.AddChild(parts.back, kLinkGrip);
    }
    auto* input = new CSafeBoxInput();
    box.AddObject(input);
    if (!input->IsAttached()) {
        // An edit box that was not attached still belongs to this function, so it is deleted here
        // and parts.input stays null.
        delete input;
        return parts;
    }
    parts.input = input;
    input->SetInputFlags(kSafeBoxInputDefault);
    input->CreateInput(std::max(pw - inputInsetWidth, 1), std::max(ph - inputInsetHeight, 1),
                       kInputFlags);
    input->SetBackColor(kInputBack);
    input->SetTextColor(0);
    if (topLayer) {
        input->MakeTopLayer();
    }
    PlaceZ(*input, box.GetZ() + 0.2);
    input->MoveTo(box.GetX(), box.GetY());
    input->Show();
    input->Focus();
    box.AddChild(input, kLinkGrip);
    return parts;
}

}  // namespace Lumarex

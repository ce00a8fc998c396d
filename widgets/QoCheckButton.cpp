/*
 * Holds a checked value, shows it as a frame of one picture and posts the matching event when the
 * value is set or flipped. The picture takes the press but sends it to this widget's id, so
 * OnEvent receives it and calls Toggle. Create only shows the starting frame and posts nothing.
 */
#include "widgets/QoCheckButton.h"

#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoCheckButton::Create(const PictureInfo& picture, int32_t checked) {
    picture_ = CreateBITObject(picture);
    if (picture_ == nullptr) {
        return;
    }
    picture_->MakeTopLayer();
    picture_->EnableInput(true);
    picture_->Update();
    SetBody(picture_, LUMAREX_LINK_FULL_FOLLOW);
    picture_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, GetId(), LUMAREX_EVENT_LBUTTON_DOWN);
    checked_ = checked;
    ShowFrame(checked);
}

void CQoCheckButton::ShowFrame(int32_t frame) {
    if (picture_ != nullptr) {
        picture_->SetFrame(frame);
        picture_->Update();
    }
}

void CQoCheckButton::SetChecked(int32_t value) {
    checked_ = value;
    // Any nonzero value shows frame 1, but checked_ keeps the number given: after SetChecked(5)
    // IsChecked answers 5.
    ShowFrame(value != 0 ? 1 : 0);
    const GameEvent& event = value != 0 ? checkedEvent_ : uncheckedEvent_;
    if (IsSendable(event)) {
        PostEvent(event);
    }
}

void CQoCheckButton::Toggle() {
    if (checked_ != 0 && checked_ != 1) {
        return;
    }
    checked_ = 1 - checked_;
    ShowFrame(checked_);
    const GameEvent& event = checked_ ? checkedEvent_ : uncheckedEvent_;
    if (IsSendable(event)) {
        PostEvent(event);
    }
}

int CQoCheckButton::OnEvent(GameEvent* event) {
    if (event != nullptr && event->code == LUMAREX_EVENT_LBUTTON_DOWN) {
        Toggle();
        return 1;
    }
    return CLumarexGui::OnEvent(event);
}

}  // namespace Lumarex

/*
 * Builds the body of an object that stands in a chat line and turns pointer events on a button
 * into frame changes and a posted command. The three create methods share MakeBody, then add what
 * sets them apart: a caption, looping frames, or registrations that bring the body's pointer
 * events back to OnEvent. body_ stays null when no picture is available, and the methods that use
 * it later test for that, so such an object still has its caption for copied text.
 */
#include "widgets/MavChatObject.h"

#include "widgets/MavChatBox.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

uint32_t CMavChatObject::MakeBody(const PictureInfo& picture, int32_t width, int32_t height) {
    if (picture.record == nullptr) {
        return 0;
    }
    body_ = CreateBITObject(picture);
    if (body_ == nullptr) {
        return 0;
    }
    if (width > 0 || height > 0) {
        // Each side falls back on its own, without keeping proportions: a 64 x 32 picture asked
        // for as 100 x 0 becomes 100 x 32.
        body_->ScaleTo(width > 0 ? width : body_->GetWidth(),
                       height > 0 ? height : body_->GetHeight());
    }
    SetBody(body_, LUMAREX_LINK_FULL_FOLLOW);
    return GetId();
}

uint32_t CMavChatObject::CreatePicture(const PictureInfo& picture, int32_t width, int32_t height) {
    const uint32_t id = MakeBody(picture, width, height);
    caption_ = "[图片]";
    return id;
}

uint32_t CMavChatObject::CreateAnimation(const std::string& name, int32_t width, int32_t height) {
    const uint32_t id = MakeBody(GetPicture(name.c_str(), 0), width, height);
    if (body_ != nullptr) {
        AnimPlayFrames(body_, 0, -1, 0, 0, nullptr);  // for ever, by the picture's delays
    }
    caption_ = "[动画]";
    return id;
}

uint32_t CMavChatObject::CreateButton(const std::string& name, uint32_t target, int32_t width,
                                      int32_t height) {
    target_ = target;
    const uint32_t id = MakeBody(GetPicture(name.c_str(), 0), width, height);
    if (body_ != nullptr) {
        // The pointer hits the body, not this object, so the body passes these events on under the
        // same codes for OnEvent to handle.
        for (uint32_t code : {LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_MOUSE_LEAVE,
                              LUMAREX_EVENT_LBUTTON_DOWN, LUMAREX_EVENT_CLICK}) {
            body_->RegisterEvent(code, GetId(), code);
        }
    }
    caption_ = "[按钮]";
    return id;
}

void CMavChatObject::ShowItem() {
    Show();
    Update();
}

void CMavChatObject::HideItem() {
    Hide();
    Update();
}

void CMavChatObject::SetClip(const RasterRect& rect) {
    SetClipRect(rect.left, rect.top, rect.right, rect.bottom);
    Update();
}

uint32_t CMavChatObject::GetBodyId() {
    return body_ != nullptr ? body_->GetId() : 0;
}

void CMavChatObject::SetBodyFrame(int32_t frame) {
    // A frame the picture lacks is ignored and the current one stays, so a button with a single
    // frame keeps its look in each state.
    if (body_ != nullptr && frame < body_->GetFrameCount()) {
        body_->SetFrame(frame);
        body_->Update();
    }
}

int CMavChatObject::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case kChatObjectViewSize:
            // The view's width and height travel in the event's data and param; the handler is
            // virtual and empty in this class.
            OnOtherEvent(int32_t(event->data), int32_t(event->param));
            return 1;
        case LUMAREX_EVENT_MOUSE_ENTER:
            ShowCursorShape(*this, true);
            SetBodyFrame(1);
            return 1;
        case LUMAREX_EVENT_MOUSE_LEAVE:
            ShowCursorShape(*this, false);
            SetBodyFrame(0);
            return 1;
        case LUMAREX_EVENT_LBUTTON_DOWN:
            SetBodyFrame(2);
            return 1;
        case LUMAREX_EVENT_CLICK:
            SetBodyFrame(1);
            // The command travels with the button's id, so a box that finds
            // the button gone uses nothing of it.
            PostEvent(
                MakeGameEvent(target_, kChatBoxOpenUrl, uintptr_t(command_.c_str()), GetId()));
            return 1;
        case LUMAREX_EVENT_ENABLED:
            SetBodyFrame(1);
            EnableInput(true);
            return 1;
        case LUMAREX_EVENT_DISABLED:
            SetBodyFrame(3);
            EnableInput(false);
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

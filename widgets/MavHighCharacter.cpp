/*
 * Holds a link's text and optional hover picture, posts the text on a click and fades the picture
 * in and out of view with the pointer. The target id has two uses: it receives the click event,
 * and OnHover looks it up as the chat box whose text plane gives the picture its position and
 * depth.
 */
#include "widgets/MavHighCharacter.h"

#include "widgets/MavChatBox.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

CMavHighCharacter::~CMavHighCharacter() {
    // The hover picture is an owned child: the engine deletes it with us.
    hover_ = nullptr;
}

void CMavHighCharacter::Create(const std::string& link, const std::string& hoverPicture,
                               uint32_t target) {
    link_ = link;
    target_ = target;
    if (!hoverPicture.empty()) {
        const PictureInfo picture = GetPicture(hoverPicture.c_str(), 0);
        if (picture.record != nullptr) {
            hover_ = CreateBITObject(picture);
        }
        if (hover_ != nullptr) {
            // Hidden from the start; OnHover shows it.
            hover_->Hide();
            hover_->Update();
            AddChild(hover_, LUMAREX_LINK_OWNED);
        }
    }
}

void CMavHighCharacter::OnClick(double, double) {
    if (!link_.empty()) {
        PostEvent(MakeGameEvent(target_, kChatBoxOpenUrl, uintptr_t(link_.c_str()), GetId()));
    }
}

void CMavHighCharacter::OnHover(double, double) {
    auto* box = dynamic_cast<CMavChatBox*>(GetObject(target_));
    if (hover_ == nullptr || box == nullptr || box->GetTextPlane() == nullptr) {
        return;
    }
    PlaneObject* plane = box->GetTextPlane();
    if (plane->GetFlags() & LUMAREX_OBJ_TOP_LAYER) {
        hover_->MakeTopLayer();
    }
    hover_->SetZ(plane->GetZ() + 1e-7 + 1.0);
    // Made transparent before it is shown, so the picture does not flash at full strength ahead of
    // the fade.
    hover_->SetAlpha(0.0);
    hover_->MoveTo(plane->GetX(), plane->GetY());
    hover_->Show();
    hover_->Update();
    // Ends a fade left from an earlier hover, so two do not drive the alpha at once.
    StopObjectEvents(hover_->GetId());
    AnimFadeTo(hover_, 0.1, 1.0, 0, nullptr);
}

void CMavHighCharacter::OnLeave(double, double) {
    if (hover_ != nullptr) {
        StopObjectEvents(hover_->GetId());
        hover_->Hide();
        hover_->Update();
    }
}

void CMavHighCharacter::ShowHandCursor() {
    ShowCursorShape(*this, true);
}

}  // namespace Lumarex

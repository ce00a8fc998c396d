/*
 * Builds a message box on a plane and turns button presses and a countdown that runs out into one
 * answer. Button clicks and countdown ticks are events addressed to the box's own id, so they meet
 * in OnEvent. A press goes to Answer, which posts the caller's event and calls Close; a tick
 * either lowers secondsLeft_ and requests the next one or answers Cancel. Close sets closing_,
 * which blocks a second answer while the box fades.
 */
#include "widgets/QoDialogBox.h"

#include <algorithm>
#include <cstdio>

#include "engine/DialogBoxFactory.h"
#include "engine/InputState.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr int32_t kMaxCountdown = 99;

DialogBoxParts MakeDialogBox(CClassSenior& owner, int32_t width, int32_t height,
                             const GameEvent* okEvent, const GameEvent* cancelEvent,
                             int32_t seconds) {
    auto* box = new CQoDialogBox();
    owner.AddObject(box);
    // A box the owner did not take is freed here, and the caller gets empty parts.
    if (!box->IsAttached()) {
        delete box;
        return {};
    }
    box->Create(width, height, okEvent, cancelEvent, seconds);
    return DialogBoxParts{box, box->GetPlane(), box->GetOkButton(), box->GetCancelButton(),
                          box->GetCountdownPlane()};
}

}  // namespace

void RegisterDialogBoxFactory() {
    SetDialogBoxFactory(MakeDialogBox);
}

void CQoDialogBox::Create(int32_t width, int32_t height, const GameEvent* okEvent,
                          const GameEvent* cancelEvent, int32_t seconds) {
    plane_ = CreatePlane(width, height, kTransparent);
    if (plane_ == nullptr) {
        return;
    }
    SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    const uint32_t colour = uint32_t(GetIntProperty(11));
    if (okEvent != nullptr) {
        ok_ = MakeButton("确定", LUMAREX_EVENT_DIALOG_OK, colour);
        // Copied, so the caller's event need not outlive Create.
        okEvent_ = *okEvent;
    }
    if (cancelEvent != nullptr) {
        cancel_ = MakeButton("取消", LUMAREX_EVENT_DIALOG_CANCEL, colour);
        cancelEvent_ = *cancelEvent;
    }
    plane_->RegisterEvent(LUMAREX_EVENT_DRAG, GetId(), LUMAREX_EVENT_DRAG_MOVE);
    plane_->EnableInput(true);
    if (seconds > 0) {
        // 120 seconds becomes 99. With 3 the box shows 3, 2, 1 and 0 a second apart, and the tick
        // after 0 answers Cancel, about four seconds after Create.
        secondsLeft_ = std::min(seconds, kMaxCountdown);
        countdown_ = CreatePlane(40, 20, kTransparent);
        if (countdown_ != nullptr) {
            countdown_->SetZ(plane_->GetZ() + 0.002);
            countdown_->Show();
            if (ok_ != nullptr) {
                // Half the width is added because MoveTo places the centre: with OK ending at 100
                // and a plane 40 wide, x is 125 and the left edge 105.
                countdown_->MoveTo(ok_->GetRight() + 5 + countdown_->GetWidth() / 2, ok_->GetY());
            }
            // Owned with the box; whoever places the OK button places the
            // countdown beside it.
            AddChild(countdown_, kLinkPart);
            DrawCountdown();
        }
        // Outside the null check, so the box still times out when the countdown plane could not be
        // made.
        RequestTick();
    }
    MakeTopLayer();
    BringWidgetToTop(*this);
    Update();
}

CQoSimpleButton* CQoDialogBox::MakeButton(const char* caption, uint32_t code, uint32_t colour) {
    auto* button = new CQoSimpleButton();
    AddObject(button);
    if (!button->IsAttached()) {
        delete button;
        return nullptr;
    }
    const GameEvent click = MakeGameEvent(GetId(), code);
    button->Create(caption, 80, 30, 18, colour, 0, &click);
    PlaceZ(*button, plane_->GetZ() + 0.001);
    AddChild(button, kLinkPart);
    return button;
}

void CQoDialogBox::RequestTick() {
    const GameEvent tick = MakeGameEvent(GetId(), LUMAREX_EVENT_DIALOG_TICK);
    tick_ = AnimWait(1000, &tick);
}

void CQoDialogBox::DrawCountdown() {
    if (countdown_ == nullptr) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", secondsLeft_);
    countdown_->SetFont(20, 400, kDefaultFace);
    countdown_->SetTextColour(0xFFFFFF, 1.0);
    countdown_->Clear();
    countdown_->DrawText(0, 0, text);
    countdown_->Update();
}

void CQoDialogBox::Close() {
    closing_ = true;
    if (countdown_ != nullptr) {
        StopObjectEvents(countdown_->GetId());
    }
    if (tick_ != 0) {
        StopEvent(tick_);
        tick_ = 0;
    }
    // The fade and the delete are separate steps of one group, so the box is deleted only once the
    // fade is over.
    BeginGroup();
    AnimFadeTo(this, -0.1, 0.0, 0, nullptr);
    NextGroup();
    AnimDelete(this, nullptr);
    EndGroup();
}

int CQoDialogBox::Answer(const GameEvent& event) {
    // A second press, or a countdown second that was already due, finds the
    // box closing: it has answered once and answers no more.
    if (closing_) {
        return 0;
    }
    // An event that cannot be sent is skipped, yet the box closes all the same.
    if (IsSendable(event)) {
        PostEvent(event);
    }
    Close();
    return 0;
}

int CQoDialogBox::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case LUMAREX_EVENT_DIALOG_OK:
            return Answer(okEvent_);
        case LUMAREX_EVENT_DIALOG_CANCEL:
            return Answer(cancelEvent_);
        case LUMAREX_EVENT_DIALOG_TICK:
            // This tick has fired, so its id is dropped before Close could try to stop it.
            tick_ = 0;
            if (closing_) {
                return 0;
            }
            if (secondsLeft_ > 0) {
                --secondsLeft_;
                DrawCountdown();
                RequestTick();
                return 0;
            }
            Answer(cancelEvent_);
            return 1;
        case LUMAREX_EVENT_DRAG:
            if (const auto* state = reinterpret_cast<const InputState*>(event->param)) {
                MoveBy(state->dx, state->dy);
                Update();
            }
            return 0;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

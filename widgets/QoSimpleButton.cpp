/*
 * Draws a text button on a plane and turns the plane's pointer events into looks and one click
 * event. Create makes the plane, registers the button for its input and draws the normal look;
 * later changes go through the virtual DrawState, so a derived button can replace the looks and
 * keep the behaviour. OnEvent leads enter, leave, press and click to the OnMouse methods, and
 * switches the plane's input on and off with the enabled state. Without a plane the drawing
 * methods do nothing.
 */
#include "widgets/QoSimpleButton.h"

#include "engine/InputState.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

PlaneObject* CQoSimpleButton::Create(const char* caption, int32_t width, int32_t height,
                                     int32_t fontSize, uint32_t backColour, uint32_t borderColour,
                                     const GameEvent* clickEvent) {
    backColour_ = backColour;
    borderColour_ = borderColour;
    // A null caption becomes an empty one, since a std::string must not be built from null.
    caption_ = caption ? caption : "";
    fontSize_ = fontSize;
    plane_ = CreatePlane(width, height, backColour);
    if (plane_ == nullptr) {
        return nullptr;
    }
    plane_->DrawBorder(borderColour, 1);
    plane_->MakeTopLayer();
    plane_->EnableInput(true);
    plane_->Update();
    SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    const uint32_t id = GetId();
    for (uint32_t code : {LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_MOUSE_LEAVE,
                          LUMAREX_EVENT_LBUTTON_DOWN, LUMAREX_EVENT_CLICK}) {
        // Each event is registered to arrive under its own code, so OnEvent can switch on the
        // engine's codes directly.
        plane_->RegisterEvent(code, id, code);
    }
    if (clickEvent != nullptr) {
        // The event is copied, so the caller's may be a local. With null, the one set earlier
        // stays.
        click_ = *clickEvent;
    }
    DrawState(0);
    return plane_;
}

void CQoSimpleButton::SetCaption(const char* text) {
    caption_ = text ? text : "";
    DrawState(0);
}

// The colour is kept by the plane alone, so a call before Create has no effect.
void CQoSimpleButton::SetTextColor(uint32_t colour) {
    if (plane_ != nullptr) {
        plane_->SetTextColour(colour, 1.0);
        DrawState(0);
    }
}

void CQoSimpleButton::DrawState(int32_t state) {
    if (plane_ == nullptr) {
        return;
    }
    // Flips every colour channel so that the hover and pressed borders stand out from the normal
    // one: black 0x000000 becomes white 0xFFFFFF.
    const uint32_t inverted = borderColour_ ^ 0xFFFFFF;
    plane_->SetFillColour(backColour_);
    plane_->Clear();
    switch (state) {
        case 0:
            plane_->DrawBorder(borderColour_, 1);
            plane_->DrawFittedCaption(caption_, fontSize_, 0, 0);
            break;
        case 1:
            plane_->DrawBorder(inverted, 1);
            plane_->DrawFittedCaption(caption_, fontSize_, 0, 0);
            break;
        case 2:
            plane_->DrawFittedCaption(caption_, fontSize_, 0, 0);
            // The tint comes before the border here, so the border keeps its full colour; in the
            // disabled look below it comes last and covers the border too.
            plane_->Tint(0, 0.5);
            plane_->DrawBorder(inverted, 1);
            break;
        case 3:
            plane_->DrawFittedCaption(caption_, fontSize_, 0, 0);
            plane_->DrawBorder(borderColour_, 1);
            plane_->Tint(0, 0.2);
            break;
        default:
            break;
    }
    plane_->Update();
}

// A disabled button ignores enter and leave, which keeps its disabled look on the plane.
void CQoSimpleButton::OnMouseEnter() {
    if (IsInputEnabled()) {
        DrawState(1);
        if (handCursor_) {
            ShowHandCursor();
        }
    }
}

void CQoSimpleButton::OnMouseLeave() {
    if (IsInputEnabled()) {
        DrawState(0);
        if (handCursor_) {
            ShowArrowCursor();
        }
    }
}

void CQoSimpleButton::OnMouseDown() {
    if (IsInputEnabled()) {
        DrawState(2);
    }
}

// Does not ask whether input is enabled: OnEvent has tested that, and that the pointer is on the
// plane. A click code of 0 means there is nothing to send, and only the look changes.
void CQoSimpleButton::OnMouseUp() {
    DrawState(1);
    if (click_.code != 0) {
        SendEvent(&click_);  // last: the receiver may delete the button
    }
}

bool CQoSimpleButton::IsHovered() {
    // A disabled body was no hover object; the pointer resting on it counts.
    if (plane_ == nullptr) {
        return false;
    }
    const InputState state = GetInputState();
    double x = 0, y = 0;
    return uint32_t(state.hoverId) == plane_->GetId() ||
           (StatePointer(*this, &state, x, y) && plane_->HitTest(x, y));
}

void CQoSimpleButton::ShowHandCursor() {
    ShowCursorShape(*this, true);
}

void CQoSimpleButton::ShowArrowCursor() {
    ShowCursorShape(*this, false);
}

int CQoSimpleButton::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case LUMAREX_EVENT_MOUSE_ENTER:
            OnMouseEnter();
            return 1;
        case LUMAREX_EVENT_MOUSE_LEAVE:
            OnMouseLeave();
            return 1;
        case LUMAREX_EVENT_LBUTTON_DOWN:
            OnMouseDown();
            return 1;
        case LUMAREX_EVENT_CLICK: {
            double x = 0, y = 0;
            // A click counts only when its pointer position can be read and lies on the plane, so
            // a release elsewhere sends nothing.
            if (plane_ && EventPointer(*this, *event, x, y) && plane_->HitTest(x, y) &&
                IsInputEnabled()) {
                OnMouseUp();
            }
            return 1;
        }
        case LUMAREX_EVENT_ENABLED:
            if (plane_ != nullptr) {
                // The look is chosen from where the pointer is now, because enter events were
                // ignored while the button was disabled.
                DrawState(IsHovered() ? 1 : 0);
                plane_->EnableInput(true);
                plane_->Update();
                // The input module's hover follows, so a later leave is heard.
                RefreshPointer();
            }
            return 1;
        case LUMAREX_EVENT_DISABLED:
            if (plane_ != nullptr) {
                plane_->EnableInput(false);
                DrawState(3);
                plane_->Update();
            }
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

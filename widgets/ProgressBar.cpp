/*
 * Draws a fraction as a cut fill picture and lets it be set, animated or dragged. These paths
 * write value_ and call Redraw, which clamps it, cuts the fill and moves the thumb to its edge.
 * Input on the thumb and the bar and the animation timer arrive as events in OnEvent, which
 * reports user changes to the slider's target. Create comes first, then CreateSlider, then
 * EnableSliderInput, since each needs the parts made before it.
 */
#include "widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/InputState.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CProgressBar::Create(const PictureInfo& backPicture, const PictureInfo& fillPicture,
                          double value) {
    BITObject* back = CreateBITObject(backPicture);
    if (back == nullptr) {
        return;
    }
    SetBody(back, LUMAREX_LINK_FULL_FOLLOW);
    fill_ = fillPicture;
    fillPlane_ = CreatePlane(fill_.srcWidth, fill_.srcHeight, kTransparent);
    if (fillPlane_ == nullptr) {
        return;
    }
    fillPlane_->MoveTo(back->GetX(), back->GetY());
    fillPlane_->SetZ(back->GetZAbove());
    back->AddChild(fillPlane_, LUMAREX_LINK_FULL_FOLLOW);
    SetValue(value);
}

void CProgressBar::CreateSlider(const PictureInfo& thumbPicture, uint32_t target) {
    if (fillPlane_ == nullptr) {
        return;
    }
    // A second call only swaps the picture and the target and keeps the thumb object.
    if (thumb_ != nullptr) {
        thumb_->SetPicture(thumbPicture, true);
    } else {
        thumb_ = CreateBITObject(thumbPicture);
        if (thumb_ == nullptr) {
            return;
        }
        thumb_->SetZ(fillPlane_->GetZ() + 0.01);
        // Show() has already run on a shown bar, so the new thumb is shown and animated here.
        if (IsShown()) {
            thumb_->Show();
            AnimPlayFrames(thumb_, 0, -1, 0, 0, nullptr);
        }
        GetBody()->AddChild(thumb_, LUMAREX_LINK_FULL_FOLLOW);
    }
    target_ = target;
    Redraw();
}

void CProgressBar::Show() {
    CLumarexGui::Show();
    if (thumb_ != nullptr) {
        // Ends what is still pending for the thumb, so showing twice does not run two frame loops.
        StopObjectEvents(thumb_->GetId());
        thumb_->Show();
        AnimPlayFrames(thumb_, 0, -1, 0, 0, nullptr);
    }
}

void CProgressBar::Hide() {
    if (thumb_ != nullptr) {
        StopObjectEvents(thumb_->GetId());
    }
    CLumarexGui::Hide();
}

void CProgressBar::SetValue(double value) {
    if (dragging_) {
        return;
    }
    // Only the top is cut here; Redraw raises a negative value to 0.
    value_ = std::min(value, 1.0);
    Redraw();
    done_ = GameEvent{};
}

void CProgressBar::AnimateTo(double target, double step, int32_t interval,
                             const GameEvent* doneEvent) {
    // Copied, so the caller's event may go away during the run.
    done_ = doneEvent ? *doneEvent : GameEvent{};
    // The sign of the step is dropped, as the direction comes from the target; a step of 0 would
    // never arrive, so it becomes 0.01.
    animStep_ = step == 0 ? 0.01 : std::fabs(step);
    // With the serial at 5 and a step pending, the new run uses 105 and the late step 5 is
    // ignored.
    serial_ += 100;  // steps of an earlier run no longer match
    animInterval_ = interval;
    animTarget_ = target;
    RequestStep();
}

void CProgressBar::RequestStep() {
    const GameEvent step = MakeGameEvent(GetId(), kAnimationStep, uintptr_t(serial_));
    AnimTimer(uint32_t(std::max(animInterval_, 0)), &step);
}

void CProgressBar::Redraw() {
    value_ = std::clamp(value_, 0.0, 1.0);
    if (fillPlane_ == nullptr) {
        return;
    }
    fillPlane_->Clear();
    // Whole pixels, rounded down: a fill 200 wide at 0.333 shows 66. Only the copy is shortened,
    // so fill_ keeps the full width for the next redraw.
    const int32_t d = int32_t(fill_.srcWidth * value_);
    if (d > 0) {
        PictureInfo cut = fill_;
        cut.srcWidth = d;
        fillPlane_->DrawResource(cut, 0, 0, -1, -1, 0.0, 1.0);
    }
    fillPlane_->Update();
    if (thumb_ != nullptr) {
        thumb_->MoveTo(fillPlane_->GetLeft() + d, fillPlane_->GetY());
        thumb_->Update();
    }
}

PlaneObject* CProgressBar::GetTextPlane() {
    return textPlane_ ? textPlane_ : CreateTextPlane();
}

PlaneObject* CProgressBar::CreateTextPlane() {
    if (textPlane_ != nullptr || fillPlane_ == nullptr) {
        return textPlane_;
    }
    const int32_t width = fillPlane_->GetCanvasWidth();
    const int32_t height = fillPlane_->GetCanvasHeight();
    textPlane_ = CreatePlane(width, height, kTransparent);
    if (textPlane_ == nullptr) {
        return nullptr;
    }
    textPlane_->SetZ(fillPlane_->GetZAbove());
    textPlane_->MoveTo(GetX(), GetY());
    // At most two thirds of the bar's height: 12 for a height of 18.
    const int32_t size = std::min(GetIntProperty(5), height * 2 / 3);
    textPlane_->SetFont(size, 400, kDefaultFace);
    if (fillPlane_->IsShown()) {
        textPlane_->Show();
    }
    fillPlane_->AddChild(textPlane_, LUMAREX_LINK_FULL_FOLLOW);
    textPlane_->Update();
    return textPlane_;
}

void CProgressBar::SetText(const char* text, uint32_t colour, int32_t size) {
    PlaneObject* plane = GetTextPlane();
    if (plane == nullptr || text == nullptr) {
        return;
    }
    TextStyle style;
    plane->GetTextStyle(style);
    // The given size applies to this text alone; the plane's own size is put back below.
    const int32_t kept = style.size;
    if (size != 0) {
        plane->SetFont(size, 400, kDefaultFace);
    }
    plane->SetTextColour(colour, 1.0);
    plane->Clear();
    plane->DrawTextCentred(plane->GetCanvasWidth() / 2, plane->GetCanvasHeight() / 2, text);
    plane->SetFont(kept, 400, kDefaultFace);
    plane->Update();
}

void CProgressBar::EnableSliderInput(bool on) {
    if (thumb_ == nullptr || fillPlane_ == nullptr) {
        return;
    }
    PObject* body = GetBody();
    if (on) {
        const uint32_t id = GetId();
        thumb_->RegisterEvent(LUMAREX_EVENT_DRAG, id, kThumbDragged);
        thumb_->RegisterEvent(LUMAREX_EVENT_CLICK, id, kThumbReleased);
        // A drag released off the thumb gives no click; the button coming up
        // still ends it.
        thumb_->RegisterEvent(LUMAREX_EVENT_LBUTTON_UP, id, kThumbButtonUp);
        fillPlane_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, kBarPressed);
        body->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, kBarPressed);
    } else {
        thumb_->UnregisterEvent(LUMAREX_EVENT_DRAG);
        thumb_->UnregisterEvent(LUMAREX_EVENT_CLICK);
        thumb_->UnregisterEvent(LUMAREX_EVENT_LBUTTON_UP);
        fillPlane_->UnregisterEvent(LUMAREX_EVENT_LBUTTON_DOWN);
        body->UnregisterEvent(LUMAREX_EVENT_LBUTTON_DOWN);
    }
}

// The caller has checked fillPlane_. With left 100 and width 200, x 150 gives 0.25, and x 350 is
// held at 300 and gives 1.
double CProgressBar::ValueAt(double x) {
    const double left = fillPlane_->GetLeft();
    const double width = fillPlane_->GetWidth();
    if (!(width > 0)) {
        return 0.0;
    }
    return (std::clamp(x, left, left + width) - left) / width;
}

void CProgressBar::SendReleased() {
    // The event carries only a pointer, so the value is kept in a member of its own: it outlives
    // this call, until the next release overwrites it.
    released_ = value_;
    GameEvent event = MakeGameEvent(target_, LUMAREX_EVENT_SLIDER_RELEASED,
                                    reinterpret_cast<uintptr_t>(&released_));
    SendEvent(&event);
}

int CProgressBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case kThumbDragged: {
            const auto* state = reinterpret_cast<const InputState*>(event->param);
            if (thumb_ == nullptr || fillPlane_ == nullptr || state == nullptr) {
                return 1;
            }
            dragging_ = 1;
            const double left = fillPlane_->GetLeft();
            const double width = fillPlane_->GetWidth();
            // With left 100, width 200, the thumb at 150 and dx 30, x is 180, value_ becomes 0.4
            // and the notice holds 80, 0 and 200.
            const double x = std::clamp(thumb_->GetX() + state->dx, left, left + width);
            value_ = ValueAt(x);
            Redraw();
            notice_[0] = x - left;
            notice_[1] = 0.0;
            notice_[2] = width;
            GameEvent scroll = MakeGameEvent(target_, LUMAREX_EVENT_SCROLL_POS,
                                             reinterpret_cast<uintptr_t>(notice_));
            SendEvent(&scroll);
            return 1;
        }
        case kThumbReleased:
            dragging_ = 0;
            SendReleased();
            return 1;
        case kThumbButtonUp: {
            // Over the thumb the click follows and ends the drag.
            double x = 0, y = 0;
            const bool overThumb =
                thumb_ && EventPointer(*this, *event, x, y) && thumb_->HitTest(x, y);
            // Reporting only off the thumb keeps one release from being sent twice.
            if (dragging_ && !overThumb) {
                dragging_ = 0;
                SendReleased();
            }
            return 1;
        }
        case kBarPressed: {
            double x = 0, y = 0;
            if (fillPlane_ == nullptr || !EventPointer(*this, *event, x, y)) {
                return 1;
            }
            // A press jumps straight to the pointer and counts as a complete change, with no drag
            // begun.
            value_ = ValueAt(x);
            Redraw();
            SendReleased();
            return 1;
        }
        case kAnimationStep:
            if (uint64_t(event->data) != serial_) {
                return 1;
            }
            // From 0 to 0.25 by 0.1 the bar shows 0.1, 0.2, then 0.25, as the rest is below one
            // step. The comparison also keeps a step from overshooting the target.
            if (std::fabs(value_ - animTarget_) < animStep_) {
                value_ = animTarget_;
                Redraw();
                // Copied and cleared before sending, so a receiver that starts a new run from this
                // event does not lose its own done event.
                GameEvent done = done_;
                done_ = GameEvent{};
                SendEvent(&done);
            } else {
                value_ += value_ < animTarget_ ? animStep_ : -animStep_;
                Redraw();
                ++serial_;
                RequestStep();
            }
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

/*
 * Builds a text box on one plane, sizes it to its text and shows it by an object. OnAdded creates
 * the plane, so text set before the tip is registered is ignored. SetText measures, draws the
 * frame and then the text; Attach also registers the tip for the object's enter and leave. Those
 * arrive in OnEvent, which places the tip before it fades in, or hides it.
 */
#include "widgets/QoToolTip.h"

#include <algorithm>
#include <cstring>

#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr int32_t kTipMargin = 3;

}  // namespace

int CQoToolTip::OnAdded() {
    const ToolTipLook look;
    plane_ = CreatePlane(10, 10, look.fill);
    if (plane_ != nullptr) {
        SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
        MakeTopLayer();
        plane_->SetFont(look.fontSize, 400, kDefaultFace);
        plane_->SetTextColour(look.textColour, 1.0);
    }
    return CLumarexGui::OnAdded();
}

// Estimates the unwrapped width at half the type size per byte, markup included, then lets the
// plane measure the height at the capped width. Twenty bytes at size 12 give 120; with a limit of
// 200 the body becomes 126 wide, 3 of margin on each side.
int32_t CQoToolTip::MeasureText(const char* text, int32_t maxWidth) {
    if (plane_ == nullptr || text == nullptr) {
        return kTipMargin;
    }
    TextStyle style;
    plane_->GetTextStyle(style);
    const int32_t natural = int32_t(std::strlen(text)) * style.size / 2;
    const int32_t width = std::min(maxWidth, natural);
    const int32_t height = plane_->MeasureMarkupText(text, width);
    ResizeBody(*this, *plane_, width + 2 * kTipMargin, height + 2 * kTipMargin);
    plane_->SetTextMargins(kTipMargin, kTipMargin);
    return kTipMargin;
}

void CQoToolTip::SetText(const char* text, int32_t maxWidth) {
    if (plane_ == nullptr || text == nullptr) {
        return;
    }
    MeasureText(text, maxWidth);
    // DrawFrame clears the canvas, so it has to come after the resize and before the text.
    DrawFrame();
    plane_->DrawText(kTipMargin, kTipMargin, text);
    plane_->Update();
}

void CQoToolTip::Attach(const char* text, PObject* object, int32_t maxWidth) {
    if (object == nullptr) {
        return;
    }
    SetText(text, maxWidth);
    // The object travels by id: a tip that outlives it finds nothing.
    object->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, GetId(), LUMAREX_EVENT_SHOW, object->GetId());
    object->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, GetId(), LUMAREX_EVENT_HIDE);
}

void CQoToolTip::ShowAt(double step, bool autoHide) {
    StopObjectEvents(GetBody()->GetId());
    StopObjectEvents(GetId());
    // A tip still on screen keeps its current alpha, so it fades on from there instead of blinking
    // to 0.
    if (!IsShown()) {
        SetAlpha(0.0);
        Show();
    }
    Update();
    if (autoHide) {
        BeginGroup();
        AnimFadeTo(this, step, 1.0, 0, nullptr);
        NextGroup();
        AnimShowHide(this, false, nullptr);
        EndGroup();
    } else {
        AnimFadeTo(this, step, 1.0, 0, nullptr);
    }
}

void CQoToolTip::HideTip() {
    StopObjectEvents(GetBody()->GetId());
    StopObjectEvents(GetId());
    Hide();
    Update();
}

void CQoToolTip::DrawFrame() {
    if (plane_ != nullptr) {
        plane_->Clear();
        plane_->DrawBorder(border_, 1);
    }
}

// The border is kept for the next DrawFrame, the rest goes straight to the plane; text already
// drawn is not drawn again here.
void CQoToolTip::SetLook(const ToolTipLook& look) {
    border_ = look.border;
    if (plane_ != nullptr) {
        plane_->SetFillColour(look.fill);
        plane_->SetFont(look.fontSize, 400, kDefaultFace);
        plane_->SetTextColour(look.textColour, 1.0);
    }
}

void CQoToolTip::PlaceNear(PObject* object) {
    if (object == nullptr) {
        return;
    }
    const double width = GetWidth();
    const double height = GetHeight();
    double left = object->GetX();
    double top = object->GetTop() - height;
    // The right limit comes before the left one, so a tip wider than the screen keeps its start
    // visible. With left 790 on a screen 800 wide, a tip of 126 moves to 674, its centre to 737.
    const int32_t screenWidth = GetScreenWidth();
    if (screenWidth > 0 && left + width > screenWidth) {
        left = screenWidth - width;
    }
    left = std::max(left, 0.0);
    top = std::max(top, 0.0);
    MoveTo(left + width / 2, top + height / 2);
    BringWidgetToTop(*this);
    Update();
}

int CQoToolTip::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case LUMAREX_EVENT_SHOW:
            PlaceNear(GetObject(uint32_t(event->data)));
            ShowAt(0.2, false);
            return 1;
        case LUMAREX_EVENT_HIDE:
            HideTip();
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

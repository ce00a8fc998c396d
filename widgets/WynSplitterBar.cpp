/*
 * Draws a strip with an arrow on it and turns a press on the arrow into folding or unfolding the
 * host's system area. OnAdded makes both planes and registers the arrow's mouse events with the
 * bar's id, for OnEvent to handle. Create then sizes and places them, so it must follow OnAdded:
 * without a strip it returns at once. The collapsed_ flag picks both the arrow's picture and the
 * width given to the host.
 */
#include "widgets/WynSplitterBar.h"

#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kStripPicture[] = "左右分隔条_bg";
constexpr char kArrowRight[] = "箭头右";
constexpr char kArrowLeft[] = "箭头左";

}  // namespace

int CWynSplitterBar::OnAdded() {
    SetName("SplitterBar");
    const PictureInfo arrow = GetPicture(kArrowRight);
    // A size below 1 takes the default, so a 0 by 0 picture gives a 6 by 85 arrow.
    const int32_t w = arrow.srcWidth < 1 ? kSplitterDefaultWidth : arrow.srcWidth;
    const int32_t h = arrow.srcHeight < 1 ? kSplitterDefaultArrowHeight : arrow.srcHeight;
    // The height of 10 is provisional; Create resizes the strip to the bar.
    strip_ = CreatePlane(w, 10, kTransparent);
    if (strip_ != nullptr) {
        SetBody(strip_, LUMAREX_LINK_FULL_FOLLOW);
        strip_->Show();
    }
    arrow_ = CreatePlane(w, h, kTransparent);
    if (arrow_ != nullptr) {
        const uint32_t id = GetId();
        arrow_->EnableInput(true);
        arrow_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, kSplitterPress);
        arrow_->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, id, kSplitterPointerEnter);
        arrow_->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, id, kSplitterPointerLeave);
        arrow_->Show();
    }
    return 1;
}

void CWynSplitterBar::Create() {
    if (strip_ == nullptr) {
        return;
    }
    const auto w = int32_t(GetWidth());
    const auto h = int32_t(GetHeight());
    if (w > 0 && h > 0) {
        ResizeBody(*this, *strip_, w, h);
    }
    strip_->MoveTo(GetX(), GetY());
    if (arrow_ != nullptr) {
        arrow_->SetLayer(strip_->GetLayer());
        // Layer and Z are copied from the strip here, so later changes to them need another
        // Create.
        arrow_->SetZ(strip_->GetZ() + 0.001);
        arrow_->MoveTo(GetX(), GetY());
    }
    Redraw();
}

void CWynSplitterBar::Redraw() {
    if (strip_ != nullptr) {
        strip_->Clear();
        strip_->DrawStretchedVertical(GetPicture(kStripPicture));
        strip_->Update();
    }
    DrawArrow(0);
}

void CWynSplitterBar::DrawArrow(int32_t frame) {
    if (arrow_ == nullptr) {
        return;
    }
    arrow_->Clear();
    arrow_->DrawPicture(GetPicture(collapsed_ ? kArrowLeft : kArrowRight, frame), 0, 0, 0, 0, 0,
                        1.0);
    arrow_->Update();
}

void CWynSplitterBar::Toggle() {
    collapsed_ = !collapsed_;
    if (host_ != nullptr) {
        // The width goes in before LayoutScreen so that the new layout can use it; unfolding asks
        // the host for the current width instead of restoring a saved one.
        host_->SetSystemAreaVisibleWidth(collapsed_ ? 0 : host_->GetSystemAreaWidth());
        host_->LayoutScreen();
    }
    DrawArrow(0);
}

int CWynSplitterBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case kSplitterPointerEnter:
            // Frame 1 marks the pointer over the arrow; leaving, toggling or Redraw returns it to
            // frame 0.
            DrawArrow(1);
            PlaySound("SndTouchButton", 1, nullptr);
            return 1;
        case kSplitterPointerLeave:
            DrawArrow(0);
            return 1;
        case kSplitterPress:
            PlaySound("SndHitButton", 1, nullptr);
            Toggle();
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

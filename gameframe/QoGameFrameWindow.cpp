// The frame's borderless window: fitted over the work area or restored to
// its normal size, minimised, and dragged by the title bar.
#include "gameframe/QoGameFrame.h"
#include "widgets/QoStandButton.h"

namespace Lumarex {

bool CQoGameFrame::IsFrameFillingWorkArea() {
    plat::FrameWindowHost* host = WindowHost();
    if (host == nullptr) {
        return fitted_ != 0;
    }
    const plat::DisplayRect window = host->WindowRect();
    const plat::DisplayRect area = host->WorkArea();
    fitted_ = window.Width() == area.Width() && window.Height() == area.Height() ? 1 : 0;
    return fitted_ != 0;
}

void CQoGameFrame::ToggleFitWindow() {
    plat::FrameWindowHost* host = WindowHost();
    if (host == nullptr) {
        return;
    }
    if (IsFrameFillingWorkArea()) {
        fitted_ = 0;
        SetSystemAreaWidths(kRestoredSystemAreaWidth);
        const int32_t cx = GetNormalWidth();
        if (cx <= kNarrowWorkArea && divider_ != nullptr && divider_->IsExpanded()) {
            divider_->SetCollapsed(true);
            systemAreaVisibleWidth_ = 0;
        }
        host->SetWindowRect(
            {restored_.x, restored_.y, restored_.x + cx, restored_.y + GetNormalHeight()});
        fitState_ = 0;
        if (fitButton_ != nullptr) {
            fitButton_->SetPicture(GetPicture("btnFrameMax"), false);
        }
    } else {
        fitted_ = 1;
        SetSystemAreaWidths(GetSystemAreaWidth());
        FoldDividerOnNarrowWorkArea();
        host->SetWindowRect(host->WorkArea());
        fitState_ = 1;
        if (fitButton_ != nullptr) {
            fitButton_->SetPicture(GetPicture("btnFrameFit"), false);
        }
    }
}

void CQoGameFrame::MinimizeFrameWindow() {
    if (plat::FrameWindowHost* host = WindowHost()) {
        host->Minimize();
    }
}

void CQoGameFrame::BeginFrameDrag(int32_t x, int32_t y) {
    plat::FrameWindowHost* host = WindowHost();
    if (host == nullptr) {
        return;
    }
    const plat::DisplayRect window = host->WindowRect();
    dragAnchor_ = {x + window.left, y + window.top};
}

void CQoGameFrame::MoveFrameWindow() {
    plat::FrameWindowHost* host = WindowHost();
    if (host == nullptr || dragAnchor_.x == -1 || dragAnchor_.y == -1) {
        return;
    }
    const plat::DisplayPoint cursor = host->PointerPosition();
    const plat::DisplayRect window = host->WindowRect();
    if (IsFrameFillingWorkArea()) {
        // A fitted window comes off the work area under the pointer first.
        restored_ = RestoredDragPosition(window, cursor, GetNormalWidth(), GetScreenHeight());
        ToggleFitWindow();
    } else {
        restored_.x += cursor.x - dragAnchor_.x;
        restored_.y += cursor.y - dragAnchor_.y;
        host->SetWindowRect({restored_.x, restored_.y, restored_.x + window.Width(),
                             restored_.y + window.Height()});
    }
    // The next step moves by the travel from here, so the window never
    // jumps by the way the pointer went before it came off the work area.
    dragAnchor_ = cursor;
}

void CQoGameFrame::EndFrameDrag() {
    dragAnchor_ = {-1, -1};
}

}  // namespace Lumarex

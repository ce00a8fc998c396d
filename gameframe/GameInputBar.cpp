/*
 * Builds the bar's own picture, lays the whole bar out and turns the events sent to it into calls
 * of its other methods. OnAdded makes the body and the chat parts first, then calls LayoutBar,
 * which skips what is still null and so can run again after each change, as AddSystemButton does.
 * Menu clicks, the key pad's number and the edit box's text come in through OnEvent. A password
 * check and its later take are two separate events, joined by pendingAmount_.
 */
#include "gameframe/GameInputBar.h"

#include "gameframe/DepositDialogs.h"
#include "gameframe/WynSafeBox.h"
#include "widgets/NumKeyPad.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kBarPicture[] = "SystemInputBar";

}  // namespace

int CGameInputBar::OnAdded() {
    SetName(kInputBarName);
    const PictureInfo picture = GetPicture(kBarPicture, 0);
    body_ = CreatePlane(picture.srcWidth > 0 ? picture.srcWidth : 1,
                        picture.srcHeight > 0 ? picture.srcHeight : 1, kTransparent);
    if (body_ != nullptr) {
        body_->DrawPicture(picture, 0, 0, -1, -1, 0.0, 1.0);
        body_->Show();
        SetBody(body_, LUMAREX_LINK_FULL_FOLLOW);
    }
    CreateChatParts();
    LayoutBar();
    return 1;
}

void CGameInputBar::LayoutBar() {
    // The system buttons from the left along the top.
    double x = 20;
    // MoveTo takes an object's centre. Two buttons 60 wide get x 20 and 90, which leaves 10
    // between them.
    for (CQoStandButton* button : systemButtons_) {
        if (button != nullptr) {
            button->MoveTo(GetLeft() + x, int32_t(GetTop() + 6 + button->GetHeight() / 2));
            button->Update();
            x += button->GetWidth() + 10;
        }
    }
    if (body_ != nullptr) {
        const int32_t w = int32_t(GetWidth());
        const int32_t h = int32_t(GetHeight());
        if (w > 0 && h > 0) {
            ResizeBody(*this, *body_, w, h);
            body_->Clear();
            const PictureInfo picture = GetPicture(kBarPicture, 0);
            if (w > picture.srcWidth) {
                DrawBarPicture(*body_, picture, w);
            } else {
                body_->DrawPicture(picture, 0, 0, -1, -1, 0.0, 1.0);
            }
            body_->Update();
        }
    }
    LayoutChatParts();
    // Hidden dialogs can be skipped, because each is centred again when it is next shown.
    for (CQoStandDlg* dialog :
         {static_cast<CQoStandDlg*>(safeBox_), static_cast<CQoStandDlg*>(setDeposit_),
          static_cast<CQoStandDlg*>(keyPad_)}) {
        if (dialog != nullptr && dialog->IsShown()) {
            CenterOnScreen(*dialog);
            dialog->Update();
        }
    }
    // The children follow only now, after the box itself has moved.
    if (safeBox_ != nullptr && safeBox_->IsShown()) {
        safeBox_->CenterChildren();
    }
}

int CGameInputBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 0;
    }
    switch (event->code) {
        case kInputBarPasswordReady:
            TakeFromSafeBox(pendingAmount_, GetPasswordNumber());
            return 1;
        case kInputBarOpenSafeBox:
            OpenSafeBox();
            HideQuickDeposit();
            return 1;
        case kInputBarShowSetDeposit:
            ShowSetDeposit();
            HideQuickDeposit();
            return 1;
        case kInputBarFixedAmount:
            // An index past the last amount changes nothing, but the menu still closes.
            if (event->data < fixDeposits_.size()) {
                // Kept because TakeFromSafeBox falls back on it when its amount is 0.
                selectedFix_ = int32_t(event->data);
                SetCarriedSilver(fixDeposits_[event->data]);
            }
            HideQuickDeposit();
            return 1;
        case kInputBarCarrySilver:
            SetCarriedSilver(int32_t(uint32_t(event->data)));
            return 1;
        case kInputBarSubmitted:
            OnSubmitted(reinterpret_cast<char*>(event->data));
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

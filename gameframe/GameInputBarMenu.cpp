// The input bar's quick-deposit menu.
#include <cstdio>

#include "gameframe/GameArea.h"
#include "gameframe/GameInputBar.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"
#include "widgets/WynPopMenu.h"

namespace Lumarex {

namespace {

constexpr uint32_t kMenuKey = 0xBEDCD2;
constexpr size_t kAmountItems = 6;

std::string AmountCaption(int32_t amount) {
    char caption[32];
    std::snprintf(caption, sizeof caption, "%d 两", amount);
    return caption;
}

}  // namespace

void CGameInputBar::CreateQuickDepositMenu(int32_t itemWidth, int32_t itemHeight) {
    // A second call does nothing, so the first call's item size stays.
    if (quickMenu_ != nullptr) {
        return;
    }
    auto* menu = new CWynPopMenu();
    AddObject(menu);
    if (!menu->IsAttached()) {
        delete menu;
        return;
    }
    menu->Create(itemWidth + 2, itemHeight, 12, kMenuKey);
    menu->SetSelectable(true);
    PlaceZ(*menu, GetZ() + 100);
    const uint32_t id = GetId();
    // The amounts must be the first six items, because ShowFixDeposits finds them by position.
    for (size_t i = 0; i < kAmountItems; ++i) {
        // The event carries the index, not the amount. OnEvent looks the amount up at the click,
        // so changed amounts need only new captions.
        const GameEvent click = MakeGameEvent(id, kInputBarFixedAmount, i);
        menu->AddItem(AmountCaption(fixDeposits_[i]).c_str(), &click, 0, 0, false);
        menu->SetSeparatorAfterLast();
    }
    const GameEvent set = MakeGameEvent(id, kInputBarShowSetDeposit);
    if (CWynPopButton* item = menu->AddItem("快速设银", &set, 0, 0, false)) {
        item->SetIcon(GetPicture("快速设银图标", 0));
    }
    menu->SetSeparatorAfterLast();
    const GameEvent open = MakeGameEvent(id, kInputBarOpenSafeBox);
    if (CWynPopButton* item = menu->AddItem("保 险 箱", &open, 0, 0, false)) {
        item->SetIcon(GetPicture("保险箱图标", 0));
    }
    menu->DrawBorder(0xA503C);
    menu->SetItemBackColours(0xBEDCD2, 0x55C8E1, 0x6000);
    menu->CentreCaptions();
    menu->SetSeparatorColours(0xAFC8BE, 0xC8E6DC);
    menu->SetSeparatorInset(1);
    menu->Hide();
    menu->Update();
    quickMenu_ = menu;
}

void CGameInputBar::ShowFixDeposits() {
    if (quickMenu_ == nullptr) {
        return;
    }
    for (size_t i = 0; i < kAmountItems; ++i) {
        if (CWynPopButton* item = quickMenu_->GetItem(int32_t(i))) {
            item->SetCaption(AmountCaption(fixDeposits_[i]).c_str());
        }
    }
    // New captions can differ in width, as "100 两" and "30000 两" do, so they are centred again.
    quickMenu_->CentreCaptions();
    CGameWinApp* app = GetGameWinApp();
    // Items are picked by target and event code. The six amounts share this code; the two items
    // below them have their own and are not affected.
    quickMenu_->EnableItem(GetId(), kInputBarFixedAmount, app != nullptr && app->CanUseSafeBox());
}

void CGameInputBar::HideQuickDeposit() {
    ToggleQuickDeposit(false);
}

void CGameInputBar::ToggleQuickDeposit(bool show) {
    if (quickMenu_ == nullptr) {
        return;
    }
    auto* button = dynamic_cast<CQoStandButton*>(FindObjectByName(kSafeBoxButtonName));
    // While the safe-box button exists its lock is the record of the open state; the menu's own
    // visibility counts only without it.
    const bool open = button != nullptr ? button->IsLocked() : quickMenu_->IsShown();
    if (!show || open) {
        if (button != nullptr) {
            button->SetLocked(false);
        }
        // Only a second showing clears the focus. A plain hide, as after a menu click, leaves it
        // where it is.
        if (show) {
            SetFocusObject(0);
        }
        quickMenu_->Hide();
        quickMenu_->Update();
        return;
    }
    if (button != nullptr) {
        button->SetLocked(true);
    }
    SetFocusObject(quickMenu_->GetId());
    // Above the input bar, near the system area's right edge: the area's
    // client rectangle, as the area's own object has no size on the screen.
    const CardArea area = GetSystemAreaRect();
    // Puts the menu's right edge 50 inside the area's and its bottom one bar height above the
    // area's bottom. An area 800 wide and 600 high at 0,0, a bar 70 high and a menu of 120 by 200
    // give the centre 690,430, so the menu ends at 750 and 530.
    quickMenu_->MoveTo(area.l + area.w - quickMenu_->GetWidth() / 2 - 50,
                       area.t + area.h - GetHeight() - quickMenu_->GetHeight() / 2);
    quickMenu_->Show();
    quickMenu_->Update();
}

}  // namespace Lumarex

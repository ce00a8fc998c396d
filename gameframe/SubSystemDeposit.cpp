// The system area's side of the safe box: its input bar and the safe-box
// button's quick-deposit menu.
#include "gameframe/GameInputBar.h"
#include "gameframe/SubSystem.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

void CSubSystem::CreateInputBar() {
    AddBar(new CGameInputBar());
    AddChatButtons();
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr && app->CanUseSafeBox() != 0) {
        AddSystemButton("zo保险箱按钮", kSubSafeBox, " 保险箱 ", kSafeBoxButtonName);
        PrepareQuickDeposit();
    }
    ShowQuickPhrases();
}

void CSubSystem::OpenSafeBox() {
    if (auto* bar = dynamic_cast<CGameInputBar*>(FindBar(kInputBarName))) {
        bar->ToggleQuickDeposit(true);
        bar->LoadFixDeposits();
        bar->ShowFixDeposits();
    }
}

void CSubSystem::PrepareQuickDeposit() {
    if (auto* bar = dynamic_cast<CGameInputBar*>(FindBar(kInputBarName))) {
        bar->LoadFixDeposits();
        bar->CreateQuickDepositMenu(100, 20);
    }
}

}  // namespace Lumarex

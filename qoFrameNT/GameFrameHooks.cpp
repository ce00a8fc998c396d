/*
 * Enters the table once start data is in; without an application it does nothing.
 */
#include "qoFrameNT/GameFrameHooks.h"

#include "qoFrameNT/GameWinApp.h"

void GameFrameHooks::OnGameInitDone() {
    if (CGameWinApp* app = GetGameWinApp()) {
        app->EnterGame();
    }
}

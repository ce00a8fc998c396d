/*
 * A window timer drives the tick, which asks the app object whether the message loop should end.
 */
#include "qoFrameNT/HallWatchdog.h"

#include "qoFrameNT/GameWinApp.h"

namespace {

void OnWatchdogTimer(plat::WindowHandle, uint32_t, uint64_t, uint32_t) {
    HallWatchdogTick();
}

}  // namespace

bool StartHallWatchdog(plat::WindowHandle window) {
    return plat::SetTimer(window, kHallWatchdogTimer, kHallWatchdogPeriodMs, OnWatchdogTimer) != 0;
}

bool HallWatchdogTick() {
    CGameWinApp* app = GetGameWinApp();
    // A stand-alone client has no lobby to lose, so it never quits here.
    if (app == nullptr || app->GetStandAloneMode() != 0 || app->IsHallWindowAlive()) {
        return false;
    }
    plat::PostQuitMessage(0);
    return true;
}

// The lobby-window watchdog: once a second the main window looks whether the
// lobby is still there, and when it has gone the client's message loop ends
// (no leave request: nobody is left to tell).
#pragma once

#include "platform/MessageQueue.h"

inline constexpr uint64_t kHallWatchdogTimer = 1;
inline constexpr uint32_t kHallWatchdogPeriodMs = 1000;

// Starts timer 1 of the window with the watchdog as its callback.
bool StartHallWatchdog(plat::WindowHandle window);
// One look: true (and the loop told to quit) when the lobby has gone.
bool HallWatchdogTick();

// The desktop's request to end a program (SIGTERM, SIGINT, SIGHUP) turned
// into a call on the UI thread, where the program closes its main window as
// if the user had asked: its close rules run and it says goodbye to its peers.
#pragma once

#include <functional>

namespace plat {

// Holds the signals back from every thread created afterwards: call first
// thing in main, before any thread starts.
bool BlockCloseSignals();
// Calls `onClose` on the calling thread, from inside its message wait, for
// each signal (also one that came before this call).
bool WatchCloseSignals(std::function<void()> onClose);

}  // namespace plat

/*
 * A handler for SIGINT and SIGTERM records the signal number and sets the wake signal.
 * WakeOnTerminationSignals stores the pointer before it installs the handler, so the first signal
 * caught already finds it.
 */
#include "platform/TerminationSignal.h"

#include <signal.h>

#include <atomic>

namespace plat {

namespace {

std::atomic<WakeSignal*> g_wake{nullptr};
volatile sig_atomic_t g_lastSignal = 0;

void OnSignal(int number) {
    g_lastSignal = number;
    if (WakeSignal* wake = g_wake.load()) {
        wake->Set();
    }
}

}  // namespace

void WakeOnTerminationSignals(WakeSignal* wake) {
    g_wake.store(wake);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int LastTerminationSignal() {
    return g_lastSignal;
}

}  // namespace plat

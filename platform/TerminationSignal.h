// SIGINT and SIGTERM turned into a wake signal, so a program that waits in
// poll can end in an orderly way (a handler may only do async-signal-safe
// work; setting the eventfd is one write).
#pragma once

#include "platform/Socket.h"

namespace plat {

// Every later SIGINT or SIGTERM sets `wake` (which must outlive the
// handlers, or be replaced by a later call) and is remembered.
void WakeOnTerminationSignals(WakeSignal* wake);
// The last termination signal received, 0 for none.
int LastTerminationSignal();

}  // namespace plat

/*
 * Turns termination signals into descriptor reads on the thread that calls WatchCloseSignals.
 * BlockCloseSignals has to come first: a signal that is not blocked takes its default action and
 * ends the process before the descriptor sees it.
 */
#include "platform/CloseSignal.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/MessageQueue.h"

namespace plat {

namespace {

sigset_t CloseSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

bool BlockCloseSignals() {
    const sigset_t set = CloseSignals();
    return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

bool WatchCloseSignals(std::function<void()> onClose) {
    const sigset_t set = CloseSignals();
    // The descriptor lives as long as the process.
    const int descriptor = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    return RegisterDescriptor(descriptor, kReadable, [onClose](int fd, uint32_t) {
        signalfd_siginfo info;
        // Empties the non-blocking descriptor, as several different signals may be waiting at one
        // wake.
        while (read(fd, &info, sizeof info) == ssize_t(sizeof info)) {
            onClose();
        }
    });
}

}  // namespace plat

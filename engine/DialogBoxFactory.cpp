/*
 * Holds the factory in one process-wide atomic pointer, so installing and reading it need no lock.
 */
#include "engine/DialogBoxFactory.h"

#include <atomic>

namespace Lumarex {
namespace {

std::atomic<DialogBoxFactory> g_factory{nullptr};

}  // namespace

DialogBoxFactory SetDialogBoxFactory(DialogBoxFactory factory) {
    return g_factory.exchange(factory);
}

DialogBoxFactory GetDialogBoxFactory() {
    return g_factory.load();
}

}  // namespace Lumarex

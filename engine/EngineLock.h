// The engine's lock record: a re-entrant critical section with an entry
// counter that records that it is held.
#pragma once

#include <cstdint>

#include "platform/Sync.h"

namespace Lumarex {

class EngineLock {
public:
    EngineLock() = default;
    // DestroyEngineLock: leaves once when the counter says it is held.
    ~EngineLock();
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    // Increments the counter, then enters.
    void Enter();
    // Leaves and sets the counter to 0.
    void Leave();
    uint32_t Counter() const { return counter_; }

private:
    plat::CriticalSection section_;
    uint32_t counter_ = 0;
};

}  // namespace Lumarex

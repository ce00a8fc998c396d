/*
 * Keeps at most one engine wait for the idle limit: Start replaces a pending wait and Stop cancels
 * it.
 */
#include "gameframe/IdleKickTimer.h"

#include "comm/LittleEndian.h"
#include "engine/Animations.h"
#include "engine/GameEvent.h"

namespace Lumarex {

namespace {

// Longer limits than this would overflow the wait's milliseconds.
constexpr int32_t kMaxLimitSeconds = int32_t(UINT32_MAX / 1000);

}  // namespace

void IdleKickTimer::LoadLimit(bool idleKickRoom, const uint8_t* enterTable, size_t size) {
    if (!idleKickRoom) {
        return;
    }
    // The word occupies bytes 56 to 59, so 60 bytes is the shortest reply that yields a limit.
    limit_ = enterTable && size >= kLimitOffset + 4 ? ReadI32Le(enterTable + kLimitOffset) : -1;
}

void IdleKickTimer::Start(ObjectModule& module, bool idleKickRoom, uint32_t target) {
    Stop(module);
    if (!idleKickRoom || limit_ <= 0 || target == 0) {
        return;
    }
    // 4294967 seconds make 4294967000 ms, which still fits 32 bits; one second more would wrap
    // round to a very short wait.
    const int32_t seconds = limit_ < kMaxLimitSeconds ? limit_ : kMaxLimitSeconds;
    const GameEvent done = MakeGameEvent(target, kIdleKickEvent);
    pending_ = AnimWait(module, uint32_t(seconds) * 1000u, &done);
}

void IdleKickTimer::Stop(ObjectModule& module) {
    if (pending_ != 0) {
        StopEvent(module, pending_);
        pending_ = 0;
    }
}

}  // namespace Lumarex

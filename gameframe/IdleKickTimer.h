// The idle kick of rooms that make idle players leave: a limit in seconds
// from the enter-table reply, and one engine wait of that length that is
// restarted whenever the table's start button shows again and stopped once
// the game starts; when it runs out the main game gets kIdleKickEvent.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Lumarex {

class ObjectModule;

inline constexpr uint32_t kIdleKickEvent = 80000103;

class IdleKickTimer {
public:
    // Where the enter-table reply holds the limit.
    static constexpr size_t kLimitOffset = 56;

    int32_t Limit() const { return limit_; }
    // The id of the pending wait; 0 when none.
    uint64_t Pending() const { return pending_; }

    // In an idle-kick room the limit becomes the reply's word; a reply too
    // short to hold it gives no limit.
    void LoadLimit(bool idleKickRoom, const uint8_t* enterTable, size_t size);
    // Stops a pending wait, then in an idle-kick room with a limit above 0
    // starts the full period again, ending in kIdleKickEvent to `target`.
    void Start(ObjectModule& module, bool idleKickRoom, uint32_t target);
    void Stop(ObjectModule& module);
    // The wait ran out: nothing is pending any more (it is not re-armed).
    void Fired() { pending_ = 0; }

private:
    int32_t limit_ = -1;
    uint64_t pending_ = 0;
};

}  // namespace Lumarex

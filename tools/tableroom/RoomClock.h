// The clock a room runs its tables on: tick and calendar time set by hand
// and moved on by the room, so a hand's time-outs and time stamps follow the
// room's script rather than the wall clock. The table family reads time
// through process-wide sources, so one injected clock serves the process at
// a time; a room that runs on the real clock does not install one.
#pragma once

#include <cstdint>

#include "table/TableClock.h"

class RoomClock {
public:
    RoomClock(uint32_t tick, int64_t unixTime);
    ~RoomClock();
    RoomClock(const RoomClock&) = delete;
    RoomClock& operator=(const RoomClock&) = delete;

    void Advance(uint32_t ms);
    uint32_t Tick() const;
    int64_t UnixTime() const;

private:
    TableClockSources previous_{};
};

/*
 * Keeps a hand-driven tick and calendar time in process-wide atomics and gives the table clock
 * three plain functions that read them. The constructor sets both values before installing the
 * readers, Advance moves them together, and the destructor hands back the sources that installing
 * returned.
 */
#include "tools/tableroom/RoomClock.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<uint32_t> g_tick{0};
std::atomic<int64_t> g_unixMs{0};  // calendar time in milliseconds

uint32_t ReadTick() {
    return g_tick.load();
}

int64_t ReadUnixTime() {
    return g_unixMs.load() / 1000;
}

plat::LocalTime ReadLocalTime() {
    const std::time_t seconds = static_cast<std::time_t>(ReadUnixTime());
    std::tm parts{};
    localtime_r(&seconds, &parts);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return plat::LocalTime{parts.tm_year + 1900,
                           parts.tm_mon + 1,
                           parts.tm_mday,
                           parts.tm_hour,
                           parts.tm_min,
                           parts.tm_sec,
                           0,
                           parts.tm_wday};
}

}  // namespace

RoomClock::RoomClock(uint32_t tick, int64_t unixTime) {
    g_tick = tick;
    // Kept in milliseconds so that short advances add up: two steps of 600 ms move UnixTime by one
    // second.
    g_unixMs = unixTime * 1000;
    previous_ = SetTableClockSources({&ReadTick, &ReadUnixTime, &ReadLocalTime});
}

RoomClock::~RoomClock() {
    SetTableClockSources(previous_);
}

void RoomClock::Advance(uint32_t ms) {
    g_tick += ms;
    g_unixMs += ms;
}

uint32_t RoomClock::Tick() const {
    return g_tick.load();
}

int64_t RoomClock::UnixTime() const {
    return ReadUnixTime();
}

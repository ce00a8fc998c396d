/*
 * Routes the tables' tick, unix time and local time through one replaceable set of function
 * pointers, and their random numbers through one process-wide generator. The read functions call
 * whatever g_sources holds at that moment. RandomBelow reseeds from the unix time source and
 * GetElapsedTime counts from the tick source, so replacing the sources also fixes their results.
 */
#include "table/TableClock.h"

#include <mutex>

namespace {

constinit TableClockSources g_sources{plat::TickCount, plat::UnixTime, plat::LocalNow};

// One generator for the process, like the C library's; tables may be driven
// from more than one thread of a server, so the state is guarded.
std::mutex g_randomMutex;
uint32_t g_randomState = 1;

}  // namespace

TableClockSources SetTableClockSources(const TableClockSources& sources) {
    const TableClockSources previous = g_sources;
    g_sources.tick = sources.tick != nullptr ? sources.tick : plat::TickCount;
    g_sources.unixTime = sources.unixTime != nullptr ? sources.unixTime : plat::UnixTime;
    g_sources.localTime = sources.localTime != nullptr ? sources.localTime : plat::LocalNow;
    return previous;
}

uint32_t TableTick() {
    return g_sources.tick();
}

int64_t TableUnixTime() {
    return g_sources.unixTime();
}

plat::LocalTime TableLocalTime() {
    return g_sources.localTime();
}

void SeedTableRandom(uint32_t seed) {
    std::lock_guard lock(g_randomMutex);
    g_randomState = seed;
}

int32_t NextTableRandom() {
    std::lock_guard lock(g_randomMutex);
    // Unsigned arithmetic wraps at 2^32, which the sequence relies on. From seed 1 the state
    // becomes 2745024, and its bits 16 to 30 give 41.
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int32_t>((g_randomState >> 16) & 0x7FFF);
}

int32_t RandomBelow(int32_t n) {
    SeedTableRandom(static_cast<uint32_t>(TableUnixTime()));
    const int32_t value = NextTableRandom();
    return n > 0 ? value % n : 0;
}

int32_t GetElapsedTime(uint32_t startTick, int32_t* seconds, int32_t* minutes, int32_t limit) {
    int32_t elapsedSeconds = 0;
    int32_t result = 0;
    if (startTick != 0) {
        // With a start of 1000, a tick of 126000 and a limit of 3600 this is 125 seconds, reported
        // as 2 minutes.
        elapsedSeconds = static_cast<int32_t>(TickSpan(startTick, TableTick()) / 1000);
        if (elapsedSeconds > limit) {
            elapsedSeconds = 0;
        }
        result = 1;
    }
    if (seconds != nullptr) {
        *seconds = elapsedSeconds;
    }
    if (minutes != nullptr) {
        *minutes = elapsedSeconds / 60;
    }
    return result;
}

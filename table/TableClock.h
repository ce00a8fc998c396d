// Time and randomness of the table family. Every tick, time stamp and random
// choice of the tables comes through here, so tests can fix them.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

// The sources; the defaults are the platform's clocks.
struct TableClockSources {
    uint32_t (*tick)();              // monotonic milliseconds, wrapping at 2^32
    int64_t (*unixTime)();           // seconds since 1970
    plat::LocalTime (*localTime)();  // local wall-clock time
};

// Replaces the sources (a null member keeps the platform's); returns the previous ones.
TableClockSources SetTableClockSources(const TableClockSources& sources);

uint32_t TableTick();
int64_t TableUnixTime();
plat::LocalTime TableLocalTime();

// Milliseconds from `earlier` to `later`, correct across the 32-bit wrap.
inline uint32_t TickSpan(uint32_t earlier, uint32_t later) {
    return later - earlier;
}

// The tables' random generator, seeded like the C library's (0 .. 32767).
void SeedTableRandom(uint32_t seed);
int32_t NextTableRandom();

// Seeds the generator with the current time in seconds and answers its next
// number modulo n; 0 when n <= 0.
int32_t RandomBelow(int32_t n);

// Seconds (and whole minutes of the same span) since `startTick`; seconds
// above `limit` count as 0. A start of 0 means never started: both 0, result 0.
int32_t GetElapsedTime(uint32_t startTick, int32_t* seconds, int32_t* minutes, int32_t limit);

// A clock the tests set by hand for the tables' time sources.
#pragma once

#include <cstdint>

#include "table/TableClock.h"

// The readers handed to the tables are static and take no instance, so the tick and the Unix time
// are static too, and every instance alive shares them.
class FakeTableClock {
public:
    FakeTableClock() {
        tick_ = 1000;
        unixTime_ = 1700000000;
        // Both values are set before the sources go in, so a table starts from known times; the
        // returned earlier sources are kept for the destructor to put back.
        previous_ = SetTableClockSources({&Tick, &UnixTime, &Local});
    }
    ~FakeTableClock() { SetTableClockSources(previous_); }
    FakeTableClock(const FakeTableClock&) = delete;
    FakeTableClock& operator=(const FakeTableClock&) = delete;

    void SetTick(uint32_t tick) { tick_ = tick; }
    // Moves only the tick, not the Unix time. The sum is unsigned and wraps: 0xFFFFFFFF plus 10
    // gives 9.
    void Advance(uint32_t ms) { tick_ += ms; }
    void SetUnixTime(int64_t seconds) { unixTime_ = seconds; }
    static plat::LocalTime local;

private:
    static uint32_t Tick() { return tick_; }
    static int64_t UnixTime() { return unixTime_; }
    static plat::LocalTime Local() { return local; }

    static inline uint32_t tick_ = 0;
    static inline int64_t unixTime_ = 0;
    TableClockSources previous_{};
};

inline plat::LocalTime FakeTableClock::local{2026, 12, 21, 14, 30, 5, 0, 1};

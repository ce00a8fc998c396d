// Clocks: the monotonic millisecond tick, the high-resolution counter and
// the local wall-clock time.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, from the monotonic clock. Wraps at
// 2^32 (about 49.7 days), so callers compare ticks as unsigned differences.
uint32_t TickCount();

// High-resolution monotonic counter and its units per second.
int64_t PerfCounter();
int64_t PerfFrequency();

// Microseconds of processor time the calling thread has used: beside the
// counter, it tells work from time the thread waited or was preempted.
int64_t ThreadCpuMicros();

struct LocalTime {
    int year;         // four digits
    int month;        // 1-12
    int day;          // 1-31
    int hour;         // 0-23
    int minute;       // 0-59
    int second;       // 0-59 (60 on a leap second)
    int millisecond;  // 0-999
    int weekday;      // 0 Sunday .. 6 Saturday
};

// The current local time, in the time zone of the process.
LocalTime LocalNow();

// Seconds since the epoch (UTC), the calendar clock behind LocalNow.
int64_t UnixTime();

}  // namespace plat

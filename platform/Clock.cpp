/*
 * Reads the system clocks: the tick and the counter share one monotonic reading, which setting the
 * calendar does not move, while LocalNow and UnixTime follow the calendar clock.
 */
#include "platform/Clock.h"

#include <ctime>

namespace plat {

namespace {

int64_t MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

// Differences survive the wrap: from 4294967290 to 5 is 11 in unsigned arithmetic.
uint32_t TickCount() {
    // Truncation to 32 bits is the wrap callers expect.
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1'000'000);
}

int64_t PerfCounter() { return MonotonicNanoseconds(); }

int64_t PerfFrequency() { return 1'000'000'000; }

int64_t ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

LocalTime LocalNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1,  parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,      parts.tm_sec,
                     static_cast<int>(ts.tv_nsec / 1'000'000), parts.tm_wday};
}

int64_t UnixTime() { return static_cast<int64_t>(time(nullptr)); }

}  // namespace plat

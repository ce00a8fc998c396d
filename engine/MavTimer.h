// The engine's millisecond clock, read once per engine frame.
#pragma once

#include <cstdint>

namespace Lumarex {

// Where the clock's readings come from; tests give their own to step frames
// by hand.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t Counter() = 0;     // the high-resolution counter
    virtual int64_t Frequency() = 0;   // its units per second
    virtual uint32_t TickCount() = 0;  // milliseconds, wrapping at 2^32
};

// The platform's monotonic clocks.
ClockSource& PlatformClockSource();

class CMavTimer {
public:
    explicit CMavTimer(ClockSource& source = PlatformClockSource());
    virtual ~CMavTimer() = default;

    // Milliseconds since construction. When the counter reads below the last
    // value returned, the tick count since construction answers instead.
    virtual uint64_t NowMs();
    // Microseconds since construction, straight from the counter (the part
    // below a millisecond tells a sleeping host how far into it the clock is).
    uint64_t NowUs();

private:
    ClockSource& source_;
    int64_t frequency_;
    int64_t startCounter_;
    int64_t lastCounter_;
    uint64_t lastValue_ = 0;
    uint32_t startTick_;
    uint32_t lastTick_;
};

}  // namespace Lumarex

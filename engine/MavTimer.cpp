/*
 * Turns a counter of any frequency into milliseconds and microseconds since construction, with the
 * tick count as a second source when the counter falls behind. The start readings are taken once
 * and every answer is measured from them.
 */
#include "engine/MavTimer.h"

#include "platform/Clock.h"

namespace Lumarex {
namespace {

class PlatformClock final : public ClockSource {
public:
    int64_t Counter() override { return plat::PerfCounter(); }
    int64_t Frequency() override { return plat::PerfFrequency(); }
    uint32_t TickCount() override { return plat::TickCount(); }
};

}  // namespace

ClockSource& PlatformClockSource() {
    // Made on first use and shared by every timer that is given no source of its own.
    static PlatformClock clock;
    return clock;
}

CMavTimer::CMavTimer(ClockSource& source)
    : source_(source),
      frequency_(source.Frequency() > 0 ? source.Frequency() : 1),
      startCounter_(source.Counter()),
      lastCounter_(startCounter_),
      startTick_(source.TickCount()),
      lastTick_(startTick_) {}

uint64_t CMavTimer::NowMs() {
    lastCounter_ = source_.Counter();
    // Split so that the multiplication by 1000 cannot overflow.
    const int64_t elapsed = lastCounter_ - startCounter_;
    // At 10,000,000 units a second, 25,005,000 units give 2 * 1000 + 500 = 2500 ms.
    const int64_t ms = (elapsed / frequency_) * 1000 + (elapsed % frequency_) * 1000 / frequency_;
    if (ms >= 0 && uint64_t(ms) >= lastValue_) {
        lastValue_ = uint64_t(ms);
        return lastValue_;
    }
    lastTick_ = source_.TickCount();
    lastValue_ = lastTick_ >= startTick_ ? uint64_t(lastTick_ - startTick_)
                                         : uint64_t(0xFFFFFFFFu - startTick_) + lastTick_;
    return lastValue_;
}

uint64_t CMavTimer::NowUs() {
    // Leaves the state of NowMs untouched, so calls in between do not affect it.
    const int64_t elapsed = source_.Counter() - startCounter_;
    if (elapsed < 0) {
        return 0;
    }
    return uint64_t((elapsed / frequency_) * 1000000 +
                    (elapsed % frequency_) * 1000000 / frequency_);
}

}  // namespace Lumarex

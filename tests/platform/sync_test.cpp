/*
 * Checks events, waiting on several events, the critical section, the interlocked operations and
 * threads. Where a second thread takes part, an event or an atomic carries the result across, and
 * the test joins the thread before its locals go out of scope. Waits that should succeed have
 * generous limits, while those that should fail have short ones to keep the run quick.
 */
#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"

using namespace plat;

TEST(Event, ManualResetStaysSetForEveryWaiter) {
    // The first argument selects manual reset, the second whether the event starts out set.
    Event event(true, false);
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(10));
}

TEST(Event, AutoResetReleasesOneWaiterAndClears) {
    Event event(false, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    // IsSet only looks; the Wait after it still finds the signal and consumes it.
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.IsSet());
}

TEST(Event, WaitTimesOutAfterRoughlyTheGivenTime) {
    Event event;
    uint32_t start = TickCount();
    EXPECT_FALSE(event.Wait(50));
    // The 5 ms of slack allow for a coarse clock. Unsigned subtraction stays right when the
    // counter wraps: from 0xFFFFFFF0 to 0x20 is 0x30, or 48 ms.
    EXPECT_GE(static_cast<uint32_t>(TickCount() - start), 45u);
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter) {
    Event event;
    Thread setter([&] {
        SleepMs(20);
        event.Set();
    });
    EXPECT_TRUE(event.Wait(5000));
    EXPECT_TRUE(setter.Join(5000));
}

TEST(WaitAny, ReturnsTheIndexOfTheSetEventAndConsumesAutoReset) {
    Event quit(true, false), reply(false, false);
    Thread setter([&] {
        SleepMs(20);
        reply.Set();
    });
    // The result is the position in the list, so reply gives 1. That wait also cleared it, which
    // is why the next one times out.
    EXPECT_EQ(WaitAny({&quit, &reply}, 5000), 1);
    EXPECT_FALSE(reply.IsSet());
    EXPECT_EQ(WaitAny({&quit, &reply}, 20), kWaitTimeout);
    quit.Set();
    EXPECT_EQ(WaitAny({&quit, &reply}, 0), 0);
    EXPECT_TRUE(quit.IsSet());  // manual reset stays set
    setter.Join(kInfinite);
}

TEST(WaitAny, ManyThreadsShareAutoResetEventsWithoutLosingASignal) {
    Event a(false, false), b(false, false);
    std::atomic<int> woken{0};
    constexpr int kRounds = 200;
    Thread consumer([&] {
        for (int i = 0; i < 2 * kRounds; ++i) {
            if (WaitAny({&a, &b}, 5000) != kWaitTimeout) {
                ++woken;
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        a.Set();
        // An auto-reset event holds one signal at most, so a second Set before the consumer took
        // the first would be lost. Waiting here makes the count exact: 200 rounds of two signals
        // give 400.
        while (a.IsSet()) {
            SleepMs(0);
        }
        b.Set();
        while (b.IsSet()) {
            SleepMs(0);
        }
    }
    EXPECT_TRUE(consumer.Join(10000));
    EXPECT_EQ(woken.load(), 2 * kRounds);
}

TEST(CriticalSection, OwnerMayEnterAgainAndOthersWait) {
    CriticalSection section;
    section.Enter();
    EXPECT_TRUE(section.TryEnter());  // re-entered by its owner
    std::atomic<bool> otherGotIt{false};
    Thread other([&] { otherGotIt = section.TryEnter(); });
    other.Join(kInfinite);
    EXPECT_FALSE(otherGotIt.load());
    // The owner entered twice, through Enter and TryEnter, and must leave as often before another
    // thread can get in.
    section.Leave();
    section.Leave();
    Thread again([&] {
        otherGotIt = section.TryEnter();
        if (otherGotIt) {
            section.Leave();
        }
    });
    again.Join(kInfinite);
    EXPECT_TRUE(otherGotIt.load());
}

TEST(Interlocked, CountersReturnTheNewOrPreviousValue) {
    std::atomic<int32_t> value{5};
    EXPECT_EQ(InterlockedIncrement(value), 6);
    EXPECT_EQ(InterlockedDecrement(value), 5);
    EXPECT_EQ(InterlockedAdd(value, 10), 15);
    EXPECT_EQ(InterlockedExchange(value, 3), 15);
    // The new value comes before the expected one. The value is 3 as expected, so 9 is stored and
    // 3 returned; the second call expects 3, finds 9, and changes nothing.
    EXPECT_EQ(InterlockedCompareExchange(value, 9, 3), 3);
    EXPECT_EQ(value.load(), 9);
    EXPECT_EQ(InterlockedCompareExchange(value, 1, 3), 9);
    EXPECT_EQ(value.load(), 9);
}

TEST(Thread, JoinWithTimeOutAndThreadId) {
    Event release(true, false);
    std::atomic<uint32_t> seenId{0};
    Thread worker([&] {
        seenId = CurrentThreadId();
        release.Wait(kInfinite);
    });
    // The worker is held by the event, so this Join has to time out, and the thread can still be
    // joined afterwards.
    EXPECT_FALSE(worker.Join(30));
    EXPECT_TRUE(worker.IsRunning());
    release.Set();
    EXPECT_TRUE(worker.Join(5000));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_NE(seenId.load(), 0u);
    EXPECT_NE(seenId.load(), CurrentThreadId());
    EXPECT_EQ(worker.Id(), seenId.load());
}

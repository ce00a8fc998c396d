/*
 * Exercises the per-thread message queue with its windows, timers, sends between threads and
 * watched descriptors. Whatever reaches a thread comes through GetMessage or PeekMessage on that
 * thread, which also serve descriptors; DispatchMessage then passes a message to its window's
 * handler or its timer's callback. Much of the code concerns endings: what becomes of queued
 * messages, timers, handlers and waiting senders when a window is destroyed or a thread finishes.
 * The tests share the queue of the thread they run on, so a test must take or discard what it
 * posted. Events, joins and deadlines, not bare sleeps, decide the order wherever two threads must
 * agree on it.
 */
#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/Thread.h"

using namespace plat;

namespace {

// Lies above kMsgUser, apart from ids with a meaning of their own such as kMsgTimer.
constexpr uint32_t kTestMessage = kMsgUser + 77;

// CountDiscarded has no captures, so its results live here, and each test that uses them sets them
// to 0 first. They are atomic because the queue of an ending thread may be cleared on that thread.
// The sum shows which messages were discarded, not just how many.
std::atomic<int> discarded{0};
std::atomic<int64_t> discardedSum{0};
void CountDiscarded(const Message& message) {
    ++discarded;
    discardedSum += message.lparam;
}

// Drains what a test left in the calling thread's queue.
void Drain() {
    // The queue outlives the test, and a message left in it would be the first one the next test
    // receives.
    Message message;
    while (PeekMessage(message, true)) {
    }
}

}  // namespace

TEST(MessageQueue, ThreadMessagesArriveInOrderWithFullWidthParams) {
    EnsureMessageQueue();
    uint32_t self = CurrentThreadId();
    EXPECT_TRUE(HasMessageQueue(self));
    // Has bits set in both halves, so cutting it to 32 bits anywhere on the way would show.
    const uint64_t wide = 0x1234567890ABCDEFull;
    ASSERT_TRUE(PostThreadMessage(self, kTestMessage, wide, -5));
    ASSERT_TRUE(PostThreadMessage(self, kTestMessage + 1, 1, 2));

    Message message;
    // Peeking with false leaves the message in place: the GetMessage below must return the same
    // one.
    ASSERT_TRUE(PeekMessage(message, false));
    EXPECT_EQ(message.id, kTestMessage);
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.window, 0u);
    EXPECT_EQ(message.wparam, wide);
    EXPECT_EQ(message.lparam, -5);
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.id, kTestMessage + 1);
    EXPECT_EQ(GetMessage(message, 10), GetResult::kTimeout);
    EXPECT_FALSE(PeekMessage(message, true));
}

TEST(MessageQueue, QuitEndsTheLoopWithItsCode) {
    EnsureMessageQueue();
    PostThreadMessage(CurrentThreadId(), kTestMessage, 0, 0);
    PostQuitMessage(3);
    Message message;
    // The quit waits behind what was posted before it, and its code arrives in wparam.
    EXPECT_EQ(GetMessage(message, 1000), GetResult::kMessage);
    EXPECT_EQ(GetMessage(message, 1000), GetResult::kQuit);
    EXPECT_EQ(message.wparam, 3u);
}

TEST(MessageQueue, PostFromAnotherThreadWakesTheWaitingReceiver) {
    // The queue must exist before the poster starts, because posting to a thread without one fails
    // and the message would be lost.
    EnsureMessageQueue();
    uint32_t self = CurrentThreadId();
    // `self` is taken beforehand and copied in; inside the lambda CurrentThreadId would name the
    // poster.
    Thread poster([self] { PostThreadMessage(self, kTestMessage, 9, 0); });
    Message message;
    ASSERT_EQ(GetMessage(message, 5000), GetResult::kMessage);
    EXPECT_EQ(message.wparam, 9u);
    poster.Join(kInfinite);
}

TEST(MessageQueue, PostingToAThreadWithoutQueueOrThatEndedFails) {
    SetDiscardHandler(kTestMessage, CountDiscarded);
    discarded = 0;
    discardedSum = 0;

    std::atomic<uint32_t> id{0};
    // `queued` tells the test that the worker runs and its id is known; `posted` tells the worker
    // that the refused post has been tried. Without this exchange the worker might already have
    // its queue at that moment.
    Event posted(true, false);
    Event queued(true, false);
    Thread worker([&] {
        id = CurrentThreadId();
        queued.Set();  // no queue yet: posts must fail
        posted.Wait(kInfinite);
        EnsureMessageQueue();
        PostThreadMessage(CurrentThreadId(), kTestMessage, 0, 40);
        PostThreadMessage(CurrentThreadId(), kTestMessage, 0, 2);
    });
    queued.Wait(kInfinite);
    // The 1000 is a marker: had this post or the later one been accepted, it would end up in the
    // sum of 42.
    EXPECT_FALSE(PostThreadMessage(id, kTestMessage, 0, 1000));
    posted.Set();
    worker.Join(kInfinite);

    EXPECT_FALSE(HasMessageQueue(id));
    EXPECT_FALSE(PostThreadMessage(id, kTestMessage, 0, 1000));
    // What the ended thread never took is handed to the discard handler.
    EXPECT_EQ(discarded, 2);
    EXPECT_EQ(discardedSum, 42);
    // Taken out again, so that messages of later tests are not counted.
    SetDiscardHandler(kTestMessage, nullptr);
}

TEST(MessageWindow, PostedMessagesAreDispatchedToTheWindowsHandler) {
    std::vector<uint32_t> seen;
    WindowHandle window =
        CreateMessageWindow([&](WindowHandle target, uint32_t id, uint64_t wparam, int64_t) {
            EXPECT_NE(target, 0u);
            seen.push_back(id);
            // The handler's result comes back through DispatchMessage: 21 * 2 = 42.
            return static_cast<int64_t>(wparam * 2);
        });
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(WindowThreadId(window), CurrentThreadId());
    ASSERT_TRUE(PostMessage(window, kTestMessage, 21, 0));

    Message message;
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(DispatchMessage(message), 42);
    EXPECT_EQ(seen, std::vector<uint32_t>{kTestMessage});
    EXPECT_TRUE(DestroyWindow(window));
    Drain();
}

TEST(MessageWindow, ADestroyedWindowRefusesPostsAndDiscardsItsQueue) {
    SetDiscardHandler(kTestMessage, CountDiscarded);
    discarded = 0;
    discardedSum = 0;
    int calls = 0;
    WindowHandle window = CreateMessageWindow([&](WindowHandle, uint32_t, uint64_t, int64_t) {
        ++calls;
        return 0;
    });
    // This message is still queued when its window goes, so it must reach the discard handler,
    // giving a count of 1 and a sum of 7. The thread message after it belongs to no window and has
    // to survive.
    PostMessage(window, kTestMessage, 0, 7);
    PostThreadMessage(CurrentThreadId(), kTestMessage + 1, 0, 0);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(PostMessage(window, kTestMessage, 0, 1000));
    EXPECT_EQ(discarded, 1);
    EXPECT_EQ(discardedSum, 7);

    // The thread message stays; dispatching to the gone window does nothing.
    Message message;
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.id, kTestMessage + 1);
    // A message built by hand stands for one taken before the window went. Its handler must not
    // run any more, so `calls` stays 0.
    EXPECT_EQ(DispatchMessage(Message{window, kTestMessage, 0, 0, 0}), 0);
    EXPECT_EQ(calls, 0);
    SetDiscardHandler(kTestMessage, nullptr);
}

TEST(MessageWindow, WindowsOfAnEndedThreadAreGone) {
    WindowHandle window = 0;
    Thread owner([&] {
        window = CreateMessageWindow([](WindowHandle, uint32_t, uint64_t, int64_t) { return 0; });
    });
    // The join makes the plain variable `window` readable here; the thread that wrote it is over.
    owner.Join(kInfinite);
    EXPECT_NE(window, 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessage(window, kTestMessage, 0, 0));
}

namespace {

using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Takes messages until one with `id` comes, dispatching the others; false
// when none came within `timeoutMs`.
bool WaitFor(uint32_t id, Message& out, uint32_t timeoutMs = 5000) {
    // Waits in slices of 50 ms, so the deadline is checked even if nothing arrives, and may be
    // passed by up to one slice. The message found is returned without being dispatched; that is
    // left to the caller.
    const auto deadline = SteadyClock::now() + Ms(timeoutMs);
    while (SteadyClock::now() < deadline) {
        if (GetMessage(out, 50) == GetResult::kMessage) {
            if (out.id == id) {
                return true;
            }
            DispatchMessage(out);
        }
    }
    return false;
}

std::atomic<int> callbackCalls{0};
std::atomic<uint64_t> callbackTimer{0};
// A timer set without a window passes 0 as the window. The last id seen is kept, so a test can
// tell which timer called.
void CountingTimerProc(WindowHandle window, uint32_t id, uint64_t timerId, uint32_t) {
    EXPECT_EQ(window, 0u);
    EXPECT_EQ(id, kMsgTimer);
    callbackTimer = timerId;
    ++callbackCalls;
}

}  // namespace

TEST(MessageTimer, FiresAtItsPeriodAndStopsWhenKilled) {
    constexpr int kPeriod = 20;
    std::vector<SteadyClock::time_point> fired;
    WindowHandle window =
        CreateMessageWindow([&](WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) {
            EXPECT_EQ(id, kMsgTimer);
            EXPECT_EQ(wparam, 7u);
            EXPECT_EQ(lparam, 0);
            fired.push_back(SteadyClock::now());
            return 0;
        });
    // Taken before the timer is set, so the lower bounds below cannot be too strict.
    const auto start = SteadyClock::now();
    ASSERT_NE(SetTimer(window, 7, kPeriod), 0u);
    Message message;
    // WaitFor hands over the timer message without dispatching it; the handler records the time
    // when the loop dispatches it.
    while (fired.size() < 5 && WaitFor(kMsgTimer, message)) {
        EXPECT_EQ(message.window, window);
        DispatchMessage(message);
    }
    ASSERT_EQ(fired.size(), 5u);
    // The k-th message is never early; the poll rounds its time-out up to the
    // next millisecond, which is the loop's resolution.
    for (size_t k = 0; k < fired.size(); ++k) {
        // With a period of 20 ms the first message may come from 20 ms on and the fifth from 100
        // ms on. Lateness is not checked, as it depends on the machine's load.
        EXPECT_GE(fired[k] - start, Ms(kPeriod * int(k + 1))) << k;
    }

    EXPECT_TRUE(KillTimer(window, 7));
    // Killing a timer that is no longer there reports false.
    EXPECT_FALSE(KillTimer(window, 7));
    EXPECT_EQ(GetMessage(message, 5 * kPeriod), GetResult::kTimeout);
    EXPECT_TRUE(DestroyWindow(window));
}

// A thread with nothing to do holds its timer back; the beat stays, so the
// message that comes is one the timer would have given anyway.
TEST(MessageTimer, AHeldTimerKeepsItsBeatSleepsAndWakesFromAnotherThread) {
    constexpr int kPeriod = 10;
    WindowHandle window =
        CreateMessageWindow([](WindowHandle, uint32_t, uint64_t, int64_t) { return 0; });
    const auto start = SteadyClock::now();
    ASSERT_NE(SetTimer(window, 5, kPeriod), 0u);
    EXPECT_FALSE(HoldTimer(window, 6, 0));  // no such timer
    // 35 ms from now is no step of the beat: the one at 40 ms comes.
    ASSERT_TRUE(HoldTimer(window, 5, 35 * 1000));
    Message message;
    ASSERT_TRUE(WaitFor(kMsgTimer, message));
    EXPECT_GE(SteadyClock::now() - start, Ms(4 * kPeriod));

    // Asleep: nothing comes until it is held again.
    ASSERT_TRUE(HoldTimer(window, 5, kTimerAsleep));
    // Six periods pass without a message, so a sleeping timer does not wake the wait at all.
    EXPECT_EQ(GetMessage(message, 6 * kPeriod), GetResult::kTimeout);

    // Released from another thread while this one sleeps in its wait.
    const auto released = SteadyClock::now();
    Thread waker([window] {
        SleepMs(30);
        EXPECT_TRUE(HoldTimer(window, 5, 0));
    });
    ASSERT_EQ(GetMessage(message, 5000), GetResult::kMessage);
    EXPECT_EQ(message.id, kMsgTimer);
    // Counted from before the waker starts, so its sleep of 30 ms is included in full. The upper
    // bound shows that the release cut the running wait short.
    const auto waited = SteadyClock::now() - released;
    EXPECT_GE(waited, Ms(30));
    EXPECT_LT(waited, Ms(2000));
    waker.Join(kInfinite);

    // Setting it again ends the hold.
    ASSERT_TRUE(HoldTimer(window, 5, kTimerAsleep));
    ASSERT_NE(SetTimer(window, 5, kPeriod), 0u);
    EXPECT_TRUE(WaitFor(kMsgTimer, message));
    EXPECT_TRUE(DestroyWindow(window));
}

TEST(MessageTimer, PostedMessagesComeFirstAndSettingAgainRestarts) {
    // Periods long enough that no second message can fall due between two
    // looks of the test.
    constexpr uint32_t kPeriod = 200;
    int timerCalls = 0;
    WindowHandle window = CreateMessageWindow([&](WindowHandle, uint32_t id, uint64_t, int64_t) {
        timerCalls += id == kMsgTimer ? 1 : 0;
        return 0;
    });
    // An hour, which would never fire during the test. The second call must replace it and not add
    // to it, so the timer falls due after 200 ms.
    ASSERT_NE(SetTimer(window, 3, 3600 * 1000), 0u);
    ASSERT_NE(SetTimer(window, 3, kPeriod), 0u);  // the same timer, restarted
    // After 250 ms the timer is already due when the message is posted, and the posted one still
    // comes out first.
    SleepMs(kPeriod + 50);
    PostMessage(window, kTestMessage, 0, 0);
    Message message;
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.id, kTestMessage);
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.id, kMsgTimer);
    EXPECT_EQ(message.wparam, 3u);
    DispatchMessage(message);
    EXPECT_EQ(timerCalls, 1);
    // However long it was not looked at, a due timer gives one message.
    SleepMs(3 * kPeriod + 50);
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    EXPECT_EQ(message.id, kMsgTimer);
    EXPECT_EQ(GetMessage(message, 0), GetResult::kTimeout);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(KillTimer(window, 3));  // destroying the window killed it
    // A destroyed window can get no new timer; the 0 reports the failure.
    EXPECT_EQ(SetTimer(window, 3, 10), 0u);
}

TEST(MessageTimer, ThreadTimerCallsItsCallbackAndForgedTimerMessagesCallNothing) {
    callbackCalls = 0;
    // With neither a window nor an id, the queue picks the id and returns it. Passing that id in
    // again restarts the same timer.
    const uint64_t timer = SetTimer(0, 0, 5, CountingTimerProc);
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(SetTimer(0, timer, 5, CountingTimerProc), timer);  // restarts, same id
    // A live timer without a callback, too long to fire here. Its id is used below for a timer
    // message that was only posted.
    const uint64_t other = SetTimer(0, 0, 3600 * 1000);
    EXPECT_NE(other, timer);

    Message message;
    ASSERT_TRUE(WaitFor(kMsgTimer, message));
    EXPECT_EQ(message.window, 0u);
    EXPECT_EQ(message.wparam, timer);
    DispatchMessage(message);
    EXPECT_EQ(callbackCalls, 1);
    EXPECT_EQ(callbackTimer, timer);

    EXPECT_TRUE(KillTimer(0, timer));
    // The message was taken while the timer lived, but dispatching looks for the timer again, so
    // the callback count stays 1.
    DispatchMessage(message);  // its timer is gone
    // The lparam stands where a callback address could be. Dispatching must call only what
    // SetTimer was given; jumping to 0x1234 would crash.
    PostMessage(0, kMsgTimer, other, 0x1234);
    ASSERT_EQ(GetMessage(message, 0), GetResult::kMessage);
    DispatchMessage(message);  // an address nobody set a timer with
    EXPECT_EQ(callbackCalls, 1);
    EXPECT_TRUE(KillTimer(0, other));
    Drain();
}

TEST(MessageSend, SameThreadCallsAtOnceAndGoneWindowsAnswerZero) {
    WindowHandle window =
        CreateMessageWindow([](WindowHandle, uint32_t, uint64_t wparam, int64_t lparam) {
            return int64_t(wparam) + lparam;
        });
    // A send within one thread runs the handler before it returns, without any message loop: 40 +
    // 2 = 42.
    EXPECT_EQ(SendMessage(window, kTestMessage, 40, 2), 42);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(SendMessage(window, kTestMessage, 40, 2), 0);
    int64_t result = -1;
    EXPECT_FALSE(SendMessageTimeout(window, kTestMessage, 40, 2, 100, &result));
    // On failure the result is left untouched, so the -1 set beforehand is still there.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(SendMessage(0, kTestMessage, 40, 2), 0);
}

TEST(MessageSend, TwoThreadsSendingToEachOtherBothGetTheirReplies) {
    // Each window answers wparam + 1000 * (its side), after sending back to
    // the other side when asked to (lparam 1): a send made while serving one.
    std::atomic<WindowHandle> mine{0}, theirs{0};
    // Handles are captured by reference and loaded at the time of the call, because `theirs` does
    // not exist yet when the first handler is made.
    auto handler = [&](int side) {
        return [&, side](WindowHandle, uint32_t, uint64_t wparam, int64_t lparam) -> int64_t {
            if (lparam == 1) {
                WindowHandle other = side == 1 ? theirs.load() : mine.load();
                int64_t nested = 0;
                EXPECT_TRUE(SendMessageTimeout(other, kTestMessage, 5, 0, 10000, &nested));
                // 3 - side is the number of the other side: side 1 expects 5 + 2000 and side 2
                // expects 5 + 1000.
                EXPECT_EQ(nested, 5 + 1000 * (3 - side));
            }
            return int64_t(wparam) + 1000 * side;
        };
    };
    mine = CreateMessageWindow(handler(1));
    Event ready(true, false), go(true, false), finished(true, false);
    std::atomic<bool> theirsOk{false};
    std::atomic<int64_t> theirsAnswer{0};
    Thread other([&] {
        theirs = CreateMessageWindow(handler(2));
        ready.Set();
        go.Wait(kInfinite);
        int64_t answer = 0;
        theirsOk = SendMessageTimeout(mine, kTestMessage, 7, 1, 10000, &answer);
        theirsAnswer = answer;
        // Stays to serve until the main thread's own sends are answered.
        Message message;
        // A send is answered only while the receiving thread looks at its queue, so this thread
        // goes on serving after its own send is done.
        while (!finished.IsSet()) {
            if (GetMessage(message, 10) == GetResult::kMessage) {
                DispatchMessage(message);
            }
        }
        DestroyWindow(theirs);
    });
    ASSERT_TRUE(ready.Wait(5000));
    go.Set();
    int64_t answer = 0;
    // The other side answers this only after sending back to `mine`, while this thread is waiting
    // in the call. The wait must therefore serve incoming sends, or both threads would sit until
    // their limits run out.
    EXPECT_TRUE(SendMessageTimeout(theirs, kTestMessage, 9, 1, 10000, &answer));
    EXPECT_EQ(answer, 9 + 2000);
    EXPECT_EQ(SendMessage(theirs, kTestMessage, 4, 0), 4 + 2000);
    // The other thread's send may still be on its way: serve it.
    const auto deadline = SteadyClock::now() + Ms(10000);
    while (!theirsOk && SteadyClock::now() < deadline) {
        Message message;
        if (GetMessage(message, 10) == GetResult::kMessage) {
            DispatchMessage(message);
        }
    }
    EXPECT_TRUE(theirsOk);
    EXPECT_EQ(theirsAnswer, 7 + 1000);
    finished.Set();
    other.Join(kInfinite);
    DestroyWindow(mine);
}

TEST(MessageSend, ASendToAThreadThatEndsWithoutServingItFails) {
    std::atomic<WindowHandle> window{0};
    Event created(true, false);
    Thread owner([&] {
        window = CreateMessageWindow([](WindowHandle, uint32_t, uint64_t, int64_t) { return 1; });
        created.Set();
        // Long enough for the send to be waiting when the thread ends. The sender must then be
        // released with a failure; its own limit is 10 seconds.
        SleepMs(50);  // ends without ever looking at its queue
    });
    ASSERT_TRUE(created.Wait(5000));
    int64_t result = -1;
    EXPECT_FALSE(SendMessageTimeout(window, kTestMessage, 0, 0, 10000, &result));
    EXPECT_EQ(result, -1);
    owner.Join(kInfinite);
}

// The sender's parameters often point into its own frame: a message given up
// before its receiver reached it must never be handled afterwards.
TEST(MessageSend, ASendThatTimesOutBeforeBeingTakenIsNeverHandled) {
    std::atomic<WindowHandle> window{0};
    std::atomic<int> handled{0};
    Event created(true, false);
    Event gaveUp(true, false);
    Thread owner([&] {
        window = CreateMessageWindow([&](WindowHandle, uint32_t, uint64_t, int64_t) {
            ++handled;
            return 1;
        });
        created.Set();
        // The owner does not look at its queue before the sender's 30 ms have run out, so the send
        // is surely not taken in time.
        gaveUp.Wait(5000);  // busy elsewhere until the sender has given up
        Message message;
        // Looks through the queue after the sender has given up. Had the message stayed there, the
        // handler would now run and count it.
        while (PeekMessage(message)) {
        }
        DestroyWindow(window);
    });
    ASSERT_TRUE(created.Wait(5000));
    int64_t result = -1;
    EXPECT_FALSE(SendMessageTimeout(window, kTestMessage, 0, 0, 30, &result));
    EXPECT_EQ(result, -1);
    gaveUp.Set();
    owner.Join(kInfinite);
    EXPECT_EQ(handled.load(), 0);
}

TEST(MessageWait, ARegisteredDescriptorWakesItsThreadsWait) {
    int fds[2];
    // Non-blocking ends matter: the handler reads until read stops returning 1, and on an empty
    // blocking pipe that last read would hang.
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    const uint32_t self = CurrentThreadId();
    std::atomic<uint32_t> calledOn{0};
    ASSERT_TRUE(RegisterDescriptor(fds[0], kReadable, [&](int descriptor, uint32_t ready) {
        calledOn = CurrentThreadId();
        EXPECT_TRUE(ready & kReadable);
        char byte = 0;
        while (read(descriptor, &byte, 1) == 1) {
            // Runs inside the wait of the thread that registered. Posting from here to the
            // thread's own queue is what lets GetMessage return with a message.
            PostMessage(0, kTestMessage, uint64_t(byte), 0);
        }
    }));
    Thread writer([&] {
        SleepMs(20);
        EXPECT_EQ(write(fds[1], "x", 1), 1);
    });
    Message message;
    ASSERT_EQ(GetMessage(message, 5000), GetResult::kMessage);
    EXPECT_EQ(message.id, kTestMessage);
    EXPECT_EQ(message.wparam, uint64_t('x'));
    EXPECT_EQ(calledOn, self);
    writer.Join(kInfinite);

    // Peeking serves descriptors too.
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.wparam, uint64_t('y'));

    // Unregistered before the close, so the queue never watches a closed descriptor. The byte
    // written afterwards makes the pipe readable, yet wakes nobody.
    EXPECT_TRUE(UnregisterDescriptor(fds[0]));
    EXPECT_FALSE(UnregisterDescriptor(fds[0]));
    ASSERT_EQ(write(fds[1], "z", 1), 1);
    EXPECT_EQ(GetMessage(message, 30), GetResult::kTimeout);
    close(fds[0]);
    close(fds[1]);
}

TEST(MessageWait, ADescriptorThatIsNotOpenIsToldOnceAndDropped) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    close(fds[1]);
    int calls = 0;
    uint32_t seen = 0;
    ASSERT_TRUE(RegisterDescriptor(fds[0], kReadable, [&](int, uint32_t ready) {
        ++calls;
        seen = ready;
    }));
    // Closed while still registered, which is the mistake this test is about. The handler hears of
    // it once with kSocketFailed; if the entry stayed, each wait would return at once and call it
    // again.
    close(fds[0]);
    Message message;
    EXPECT_EQ(GetMessage(message, 20), GetResult::kTimeout);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen & kSocketFailed);
    // The entry has already been removed by the queue, so nothing is left to unregister.
    EXPECT_FALSE(UnregisterDescriptor(fds[0]));
    EXPECT_FALSE(RegisterDescriptor(-1, kReadable, [](int, uint32_t) {}));
}

TEST(MessageQueue, PostsFromThreeThreadsArriveInOrderPerSender) {
    EnsureMessageQueue();
    const uint32_t self = CurrentThreadId();
    constexpr int kEach = 2000;
    std::vector<Thread> senders;
    for (uint64_t sender = 0; sender < 3; ++sender) {
        // The sender's number is copied, as the loop variable changes and ends while the threads
        // run. It travels in wparam and the running number in lparam.
        senders.emplace_back([self, sender] {
            for (int i = 0; i < kEach; ++i) {
                PostThreadMessage(self, kTestMessage, sender, i);
            }
        });
    }
    // The next number expected from each sender. Messages of different senders may mix freely, but
    // within one sender a gap, a repeat or a swap fails at once.
    int64_t next[3] = {0, 0, 0};
    Message message;
    for (int got = 0; got < 3 * kEach; ++got) {
        ASSERT_EQ(GetMessage(message, 5000), GetResult::kMessage);
        // Checked first because wparam is the index into `next`.
        ASSERT_LT(message.wparam, 3u);
        ASSERT_EQ(message.lparam, next[message.wparam]) << "sender " << message.wparam;
        ++next[message.wparam];
    }
    for (Thread& sender : senders) {
        sender.Join(kInfinite);
    }
    // All 6000 messages were taken above; one more would be a duplicate.
    EXPECT_EQ(GetMessage(message, 0), GetResult::kTimeout);
}

TEST(MessageQueue, AThreadThatEndsDropsItsTimersAndDescriptors) {
    auto token = std::make_shared<int>(0);
    // Watches the token without keeping it alive. The token moves into the thread and from there
    // into the descriptor's handler, so it expires only when that handler is destroyed.
    std::weak_ptr<int> watch = token;
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    WindowHandle window = 0;
    // Mutable, because `held` is moved on into the handler, which a constant capture would not
    // allow.
    Thread owner([&, held = std::move(token)]() mutable {
        window = CreateMessageWindow([](WindowHandle, uint32_t, uint64_t, int64_t) { return 0; });
        EXPECT_NE(SetTimer(window, 11, 10), 0u);
        EXPECT_NE(SetTimer(0, 0, 10), 0u);
        EXPECT_TRUE(RegisterDescriptor(fds[0], kReadable,
                                       [held = std::move(held)](int, uint32_t) { ++*held; }));
        // A handler whose captures unregister while the thread's queue goes.
        struct Unregisters {
            int descriptor;
            // Runs while the queue is being taken down and calls back into it, so the teardown
            // must allow an unregister from a handler's destructor without blocking on itself.
            ~Unregisters() { UnregisterDescriptor(descriptor); }
        };
        // Shared, so that copies of the handler do not each run the destructor. The local pointer
        // goes when the thread function returns, which leaves the handler as the last owner.
        std::shared_ptr<Unregisters> unregisters(new Unregisters{fds[1]});
        EXPECT_TRUE(RegisterDescriptor(fds[1], kWritable, [unregisters](int, uint32_t) {}));
    });
    owner.Join(kInfinite);
    EXPECT_TRUE(watch.expired());  // the handler (and what it held) is gone
    EXPECT_FALSE(IsWindow(window));
    // The timer went with the window and its thread, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(window, 11));
    close(fds[0]);
    close(fds[1]);
}

#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/Thread.h"

using namespace plat;

namespace {

constexpr uint32_t kTestMessage = kMsgUser + 77;

std::atomic<int> discarded{0};
std::atomic<int64_t> discardedSum{0};
void CountDiscarded(const Message& message) {
    ++discarded;
    discardedSum += message.lparam;
}

// Drains what a test left in the calling thread's queue.
void Drain() {
    Message message;
    while (PeekMessage(message, true)) {
    }
}

}  // namespace

TEST(MessageQueue, ThreadMessagesArriveInOrderWithFullWidthParams) {
    EnsureMessageQueue();
    uint32_t self = CurrentThreadId();
    EXPECT_TRUE(HasMessageQueue(self));
    const uint64_t wide = 0x1234567890ABCDEFull;
    ASSERT_TRUE(PostThreadMessage(self, kTestMessage, wide, -5));
    ASSERT_TRUE(PostThreadMessage(self, kTestMessage + 1, 1, 2));

    Message message;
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
    EXPECT_EQ(GetMessage(message, 1000), GetResult::kMessage);
    EXPECT_EQ(GetMessage(message, 1000), GetResult::kQuit);
    EXPECT_EQ(message.wparam, 3u);
}

TEST(MessageQueue, PostFromAnotherThreadWakesTheWaitingReceiver) {
    EnsureMessageQueue();
    uint32_t self = CurrentThreadId();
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
    EXPECT_FALSE(PostThreadMessage(id, kTestMessage, 0, 1000));
    posted.Set();
    worker.Join(kInfinite);

    EXPECT_FALSE(HasMessageQueue(id));
    EXPECT_FALSE(PostThreadMessage(id, kTestMessage, 0, 1000));
    // What the ended thread never took is handed to the discard handler.
    EXPECT_EQ(discarded, 2);
    EXPECT_EQ(discardedSum, 42);
    SetDiscardHandler(kTestMessage, nullptr);
}

TEST(MessageWindow, PostedMessagesAreDispatchedToTheWindowsHandler) {
    std::vector<uint32_t> seen;
    WindowHandle window =
        CreateMessageWindow([&](WindowHandle target, uint32_t id, uint64_t wparam, int64_t) {
            EXPECT_NE(target, 0u);
            seen.push_back(id);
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
    EXPECT_EQ(DispatchMessage(Message{window, kTestMessage, 0, 0, 0}), 0);
    EXPECT_EQ(calls, 0);
    SetDiscardHandler(kTestMessage, nullptr);
}

TEST(MessageWindow, WindowsOfAnEndedThreadAreGone) {
    WindowHandle window = 0;
    Thread owner([&] {
        window = CreateMessageWindow([](WindowHandle, uint32_t, uint64_t, int64_t) { return 0; });
    });
    owner.Join(kInfinite);
    EXPECT_NE(window, 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessage(window, kTestMessage, 0, 0));
}

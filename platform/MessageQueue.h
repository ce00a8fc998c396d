// Message queues with the meaning the program expects of window messages: one
// queue per thread, in-process window handles bound to their thread's queue,
// posting to a thread or a window, and a loop that takes, peeks and
// dispatches. A post to a thread without a queue, or to a handle that is not
// (or no longer) a window, fails, so the sender keeps and frees what it meant
// to hand over.
//
// GetMessage is the one place a thread waits for its queue, so that later
// kinds of traffic (messages sent across threads and waiting for their reply,
// window timers) are served from the same wait.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Sync.h"  // kInfinite

namespace plat {

// A window handle; 0 is none. Handles are never reused within a process.
using WindowHandle = uint64_t;

// Message ids whose values the program's code relies on.
inline constexpr uint32_t kMsgQuit = 0x0012;  // ends a message loop
inline constexpr uint32_t kMsgUser = 0x0400;  // first private window message
inline constexpr uint32_t kMsgApp = 0x8000;   // first application message

struct Message {
    WindowHandle window = 0;  // 0 for a thread message
    uint32_t id = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
    uint32_t time = 0;  // TickCount when it was posted
};

using WindowProc =
    std::function<int64_t(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam)>;

// Gives the calling thread its queue (the message calls below do so too).
// The queue lives until the thread ends.
void EnsureMessageQueue();
bool HasMessageQueue(uint32_t threadId);

// Queue a message; false when the thread has no queue or the window does not
// exist. PostMessage with window 0 posts a thread message to the caller.
bool PostThreadMessage(uint32_t threadId, uint32_t id, uint64_t wparam, int64_t lparam);
bool PostMessage(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam);
// Posts kMsgQuit with the exit code to the calling thread.
void PostQuitMessage(int exitCode);

enum class GetResult { kMessage, kQuit, kTimeout };
// Takes the oldest message of the caller's queue, waiting up to `timeoutMs`.
// kQuit comes with the kMsgQuit message itself in `out`.
GetResult GetMessage(Message& out, uint32_t timeoutMs = kInfinite);
// Looks at the oldest message without waiting; `remove` takes it.
bool PeekMessage(Message& out, bool remove = true);
// Calls the handler of the message's window on the calling thread; 0 for a
// thread message or a window that has gone.
int64_t DispatchMessage(const Message& message);

// A window served by the calling thread's queue.
WindowHandle CreateMessageWindow(WindowProc proc);
// The handle stops being a window at once; its queued messages are discarded.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// Id of the thread whose queue serves the window, 0 when it is not a window.
uint32_t WindowThreadId(WindowHandle window);

// A message that was queued but can no longer reach a receiver (its window was
// destroyed, or its thread ended first) goes to the handler registered for its
// id, which frees what the message carries. Without a handler it is dropped.
using DiscardHandler = void (*)(const Message& message);
void SetDiscardHandler(uint32_t id, DiscardHandler handler);

}  // namespace plat

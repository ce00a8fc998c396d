// Message queues with the meaning the program expects of window messages: one
// queue per thread, in-process window handles bound to their thread's queue,
// posting to a thread or a window, messages sent across threads that wait for
// their reply, window timers, and a loop that takes, peeks and dispatches. A
// post to a thread without a queue, or to a handle that is not (or no longer)
// a window, fails, so the sender keeps and frees what it meant to hand over.
//
// Each thread waits in one place: GetMessage (and a SendMessage waiting for
// its reply) sleeps in one poll over the queue's wake descriptor and the
// descriptors registered on the thread, with the nearest timer as its
// time-out. So a socket, a display connection and the thread's messages never
// need a thread each.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Socket.h"  // kReadable, kWritable, kHangup, kSocketFailed
#include "platform/Sync.h"    // kInfinite

namespace plat {

// A window handle; 0 is none. Handles are never reused within a process.
using WindowHandle = uint64_t;

// Message ids whose values the program's code relies on.
inline constexpr uint32_t kMsgTimer = 0x0113;  // a timer is due; wparam = timer id
inline constexpr uint32_t kMsgQuit = 0x0012;   // ends a message loop
inline constexpr uint32_t kMsgUser = 0x0400;   // first private window message
inline constexpr uint32_t kMsgApp = 0x8000;    // first application message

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

// Calls the window's handler and answers what it returned; 0 when the window
// does not exist. A window of the calling thread is called at once. For a
// window of another thread the caller waits until that thread has handled the
// message; while it waits it handles the messages other threads send to it
// (never its posted ones), so two threads sending to each other both get
// their replies. The message is served when its thread next looks at its
// queue (GetMessage, PeekMessage, or its own wait in SendMessage).
int64_t SendMessage(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam);
// The same, giving up after `timeoutMs`; false on time-out, when the window
// does not exist, or when it (or its thread) went away before handling the
// message. A message its receiver has not taken by the time-out is taken
// back: it is never handled. `result` (may be null) receives the handler's
// answer.
bool SendMessageTimeout(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam,
                        uint32_t timeoutMs, int64_t* result);

enum class GetResult { kMessage, kQuit, kTimeout };
// Serves sent messages and ready descriptors, then takes the oldest posted
// message or, when none is queued, a due timer's kMsgTimer; waits up to
// `timeoutMs` for one. kQuit comes with the kMsgQuit message itself in `out`.
GetResult GetMessage(Message& out, uint32_t timeoutMs = kInfinite);
// The same without waiting; `remove` takes the message (a timer's message
// that is left stays due).
bool PeekMessage(Message& out, bool remove = true);
// Calls the handler of the message's window on the calling thread and answers
// its result; 0 for other thread messages or a window that has gone. A
// kMsgTimer of a timer set with a callback calls the callback instead.
int64_t DispatchMessage(const Message& message);

// A window served by the calling thread's queue.
WindowHandle CreateMessageWindow(WindowProc proc);
// The handle stops being a window at once; its queued messages are discarded
// and its timers killed.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// Id of the thread whose queue serves the window, 0 when it is not a window.
uint32_t WindowThreadId(WindowHandle window);

// A timer callback: the timer's window (0 for a thread timer), kMsgTimer, the
// timer's id and the TickCount of the message.
using TimerProc = void (*)(WindowHandle window, uint32_t id, uint64_t timerId, uint32_t time);

// Starts a timer that makes the window's thread see a kMsgTimer every
// `periodMs` (at least 1 ms): to the window's handler, or to `proc` when one
// is given. Setting an existing timer again restarts it with the new period
// and callback. A due timer gives one message however late it is taken, and
// only when no posted message is waiting; the next one falls due a period
// after the last was due, or a period from now when that has passed already.
// With a window: the timer is that window's `timerId` and the answer is
// nonzero on success (0 when the window does not exist). With window 0: a
// timer of the calling thread; `timerId` names an existing one to restart,
// otherwise a new id is chosen, and the answer is the timer's id.
uint64_t SetTimer(WindowHandle window, uint64_t timerId, uint32_t periodMs,
                  TimerProc proc = nullptr);
// Stops the timer; false when there is no such timer. Window 0 names a timer
// of the calling thread.
bool KillTimer(WindowHandle window, uint64_t timerId);

// Holds a timer's messages back without losing its beat, for a thread that
// has nothing to do until some time: the next falls due at the first of its
// due times (the current one moved by whole periods, earlier or later) that
// is at least `delayUs` microseconds from now. kTimerAsleep holds it until
// the next HoldTimer or SetTimer. False when there is no such timer.
inline constexpr int64_t kTimerAsleep = -1;
bool HoldTimer(WindowHandle window, uint64_t timerId, int64_t delayUs);

// Called on the registering thread, from inside its waits, when the
// descriptor is ready: `ready` holds kReadable, kWritable, kHangup and
// kSocketFailed bits. Readiness is level-triggered: the handler reads (or
// unregisters) what made it ready, or it is called again at once.
using DescriptorHandler = std::function<void(int descriptor, uint32_t ready)>;
// Adds a descriptor to the calling thread's wait, for `interest` (kReadable,
// kWritable; hang-ups and errors always count), replacing an earlier
// registration of the same descriptor. The queue never closes it. A
// descriptor that turns out not to be open is told once (kSocketFailed) and
// dropped. The thread's registrations end with it.
bool RegisterDescriptor(int descriptor, uint32_t interest, DescriptorHandler handler);
// False when the descriptor is not registered on the calling thread.
bool UnregisterDescriptor(int descriptor);

// A message that was queued but can no longer reach a receiver (its window was
// destroyed, or its thread ended first) goes to the handler registered for its
// id, which frees what the message carries. Without a handler it is dropped.
using DiscardHandler = void (*)(const Message& message);
void SetDiscardHandler(uint32_t id, DiscardHandler handler);

}  // namespace plat

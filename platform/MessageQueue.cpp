#include "platform/MessageQueue.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

constexpr uint32_t kMaxTimerPeriod = 0x7FFFFFFFu;

struct Queue;

// A message sent from another thread. The sender keeps it alive while it
// waits; the receiver completes it and wakes the sender.
struct SentMessage {
    Message message;
    std::shared_ptr<Queue> sender;
    int64_t result = 0;
    bool handled = false;
    std::atomic<bool> done{false};
};

struct Timer {
    WindowHandle window;
    uint64_t id;
    uint32_t periodMs;
    TimerProc proc;
    TimePoint due;
    bool asleep = false;  // held until the next HoldTimer or SetTimer
};

struct Descriptor {
    int descriptor;
    uint32_t interest;
    DescriptorHandler handler;
    bool live = true;
};

struct Queue {
    explicit Queue(uint32_t owner) : threadId(owner) {}
    const uint32_t threadId;
    // Set whenever something arrives; every wait clears it, then looks at the
    // queue, then sleeps, so no arrival between the look and the sleep is lost.
    WakeSignal wake;

    std::mutex mutex;  // guards the members down to the owner-only ones
    std::deque<Message> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    uint64_t lastThreadTimer = 0;

    // Touched by the owning thread only.
    std::vector<std::shared_ptr<Descriptor>> descriptors;
};

struct WindowRecord {
    std::shared_ptr<Queue> queue;
    std::shared_ptr<WindowProc> proc;
};

// Lock order: registry, then a queue. Posting, sending, setting timers and
// destroying take both, so nothing can be queued for a window that has just
// gone or a thread that has just ended.
struct Registry {
    std::mutex mutex;
    std::unordered_map<uint32_t, std::shared_ptr<Queue>> queues;
    std::unordered_map<WindowHandle, WindowRecord> windows;
    std::unordered_map<uint32_t, DiscardHandler> discarders;
    WindowHandle nextWindow = 0x10000;
};

// Never destroyed: queues of threads that end during process exit still
// unregister themselves.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

void Discard(const std::vector<Message>& messages) {
    Registry& registry = TheRegistry();
    for (const Message& message : messages) {
        DiscardHandler handler = nullptr;
        {
            std::lock_guard<std::mutex> lock(registry.mutex);
            auto found = registry.discarders.find(message.id);
            if (found != registry.discarders.end()) {
                handler = found->second;
            }
        }
        if (handler != nullptr) {
            handler(message);
        }
    }
}

void Complete(SentMessage& sent, bool handled, int64_t result) {
    sent.result = result;
    sent.handled = handled;
    sent.done.store(true, std::memory_order_release);
    sent.sender->wake.Set();
}

// Removes the queued messages and the timers of one window (registry lock held).
std::vector<Message> TakeWindowMessages(Queue& queue, WindowHandle window) {
    std::vector<Message> taken;
    std::lock_guard<std::mutex> lock(queue.mutex);
    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
        if (it->window == window) {
            taken.push_back(*it);
            it = queue.posted.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(queue.timers, [window](const Timer& timer) { return timer.window == window; });
    return taken;
}

// The calling thread's queue; when the thread ends it unregisters the queue
// with its windows, drops its timers and descriptors, fails the messages sent
// to it that it never handled and discards what was posted.
class QueueHolder {
public:
    Queue& Get() { return *Shared(); }

    const std::shared_ptr<Queue>& Shared() {
        if (!queue_) {
            queue_ = std::make_shared<Queue>(CurrentThreadId());
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            registry.queues[queue_->threadId] = queue_;
        }
        return queue_;
    }

    ~QueueHolder() {
        if (!queue_) {
            return;
        }
        std::vector<Message> left;
        std::deque<std::shared_ptr<SentMessage>> unserved;
        {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            registry.queues.erase(queue_->threadId);
            for (auto it = registry.windows.begin(); it != registry.windows.end();) {
                it = it->second.queue == queue_ ? registry.windows.erase(it) : std::next(it);
            }
            std::lock_guard<std::mutex> queueLock(queue_->mutex);
            left.assign(queue_->posted.begin(), queue_->posted.end());
            queue_->posted.clear();
            unserved.swap(queue_->sent);
            queue_->timers.clear();
        }
        // Taken out first: a handler's captures may unregister as they go.
        std::vector<std::shared_ptr<Descriptor>> dropped;
        dropped.swap(queue_->descriptors);
        dropped.clear();
        for (const auto& sent : unserved) {
            Complete(*sent, false, 0);
        }
        Discard(left);
    }

private:
    std::shared_ptr<Queue> queue_;
};

thread_local QueueHolder ownQueue;

void Push(Queue& queue, const Message& message) {
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.posted.push_back(message);
    }
    queue.wake.Set();
}

// The window's handler, or null when it is not a window.
std::shared_ptr<WindowProc> FindProc(WindowHandle window) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.windows.find(window);
    return found == registry.windows.end() ? nullptr : found->second.proc;
}

// Handles the messages other threads have sent to this one, oldest first;
// true when there was one.
bool ServeSent(Queue& queue) {
    bool served = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.sent.empty()) {
                return served;
            }
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        served = true;
        const Message& m = sent->message;
        std::shared_ptr<WindowProc> proc = FindProc(m.window);
        if (proc == nullptr) {
            Complete(*sent, false, 0);
        } else {
            Complete(*sent, true, (*proc)(m.window, m.id, m.wparam, m.lparam));
        }
    }
}

// Removes a sent message the receiver has not taken yet.
void Withdraw(Queue& queue, const std::shared_ptr<SentMessage>& sent) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    const auto found = std::find(queue.sent.begin(), queue.sent.end(), sent);
    if (found != queue.sent.end()) {
        queue.sent.erase(found);
    }
}

// Takes (or, without `remove`, copies) the oldest posted message or, when none
// is queued, the message of the timer that fell due first. Otherwise answers
// false with `nextDue` lowered to the nearest timer.
bool TakeReady(Queue& queue, Message& out, bool remove, TimePoint& nextDue) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (!queue.posted.empty()) {
        out = queue.posted.front();
        if (remove) {
            queue.posted.pop_front();
        }
        return true;
    }
    auto first = std::min_element(
        queue.timers.begin(), queue.timers.end(),
        [](const Timer& a, const Timer& b) { return !a.asleep && (b.asleep || a.due < b.due); });
    if (first == queue.timers.end() || first->asleep) {
        return false;
    }
    const TimePoint now = SteadyClock::now();
    if (first->due > now) {
        nextDue = std::min(nextDue, first->due);
        return false;
    }
    out = Message{first->window, kMsgTimer, first->id,
                  static_cast<int64_t>(reinterpret_cast<intptr_t>(first->proc)), TickCount()};
    if (remove) {
        const auto period = std::chrono::milliseconds(first->periodMs);
        first->due += period;
        if (first->due <= now) {
            first->due = now + period;  // a late taker gets no burst of catch-up messages
        }
    }
    return true;
}

uint32_t ReadyBits(short revents) {
    return ((revents & POLLIN) ? kReadable : 0u) | ((revents & POLLOUT) ? kWritable : 0u) |
           ((revents & (POLLHUP | POLLRDHUP)) ? kHangup : 0u) |
           ((revents & (POLLERR | POLLNVAL)) ? kSocketFailed : 0u);
}

int PollTimeout(TimePoint until) {
    if (until == TimePoint::max()) {
        return -1;
    }
    const auto left = until - SteadyClock::now();
    if (left <= SteadyClock::duration::zero()) {
        return 0;
    }
    // Rounded up, so a wait never ends just before what it waits for.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<int64_t>(ms, INT_MAX));
}

// The thread's one sleep, up to `timeoutMs` (-1: no limit): its wake
// descriptor and, when asked, its registered descriptors, whose handlers run
// here for what is ready.
void PollOnce(Queue& queue, int timeoutMs, bool withDescriptors) {
    std::vector<std::shared_ptr<Descriptor>> watched;
    if (withDescriptors) {
        watched = queue.descriptors;
    }
    std::vector<pollfd> fds;
    fds.reserve(watched.size() + 1);
    fds.push_back(pollfd{queue.wake.PollHandle(), POLLIN, 0});
    for (const auto& entry : watched) {
        const short events = static_cast<short>(((entry->interest & kReadable) ? POLLIN : 0) |
                                                ((entry->interest & kWritable) ? POLLOUT : 0));
        fds.push_back(pollfd{entry->descriptor, events, 0});
    }
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return;  // time-out or a signal: the caller looks again
    }
    for (size_t i = 0; i < watched.size(); ++i) {
        const short revents = fds[i + 1].revents;
        Descriptor& entry = *watched[i];
        if (revents == 0 || !entry.live) {
            continue;  // an earlier handler may have unregistered it
        }
        if (revents & POLLNVAL) {
            UnregisterDescriptor(entry.descriptor);  // `watched` keeps the entry alive
        }
        entry.handler(entry.descriptor, ReadyBits(revents));
    }
}

TimePoint DeadlineAfter(uint32_t timeoutMs) {
    return timeoutMs == kInfinite ? TimePoint::max()
                                  : SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
}

// The timer, or null (queue lock held).
Timer* FindTimer(Queue& queue, WindowHandle window, uint64_t timerId) {
    for (Timer& timer : queue.timers) {
        if (timer.window == window && timer.id == timerId) {
            return &timer;
        }
    }
    return nullptr;
}

// Whether a live timer was set with `proc`, the callback a kMsgTimer names.
bool IsTimerProc(Queue& queue, WindowHandle window, uint64_t timerId, TimerProc proc) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    const Timer* timer = FindTimer(queue, window, timerId);
    return timer != nullptr && timer->proc == proc;
}

uint32_t ClampPeriod(uint32_t periodMs) {
    return std::clamp<uint32_t>(periodMs, 1, kMaxTimerPeriod);
}

// Starts or restarts a timer in the queue (queue lock held).
void PutTimer(Queue& queue, WindowHandle window, uint64_t timerId, uint32_t periodMs,
              TimerProc proc) {
    const uint32_t period = ClampPeriod(periodMs);
    const TimePoint due = SteadyClock::now() + std::chrono::milliseconds(period);
    if (Timer* timer = FindTimer(queue, window, timerId)) {
        *timer = Timer{window, timerId, period, proc, due};
    } else {
        queue.timers.push_back(Timer{window, timerId, period, proc, due});
    }
}

}  // namespace

void EnsureMessageQueue() {
    ownQueue.Get();
}

bool HasMessageQueue(uint32_t threadId) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.queues.count(threadId) != 0;
}

bool PostThreadMessage(uint32_t threadId, uint32_t id, uint64_t wparam, int64_t lparam) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.queues.find(threadId);
    if (found == registry.queues.end()) {
        return false;
    }
    Push(*found->second, Message{0, id, wparam, lparam, TickCount()});
    return true;
}

bool PostMessage(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam) {
    if (window == 0) {
        Push(ownQueue.Get(), Message{0, id, wparam, lparam, TickCount()});
        return true;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.windows.find(window);
    if (found == registry.windows.end()) {
        return false;
    }
    Push(*found->second.queue, Message{window, id, wparam, lparam, TickCount()});
    return true;
}

void PostQuitMessage(int exitCode) {
    PostMessage(0, kMsgQuit, static_cast<uint64_t>(exitCode), 0);
}

int64_t SendMessage(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam) {
    int64_t result = 0;
    return SendMessageTimeout(window, id, wparam, lparam, kInfinite, &result) ? result : 0;
}

bool SendMessageTimeout(WindowHandle window, uint32_t id, uint64_t wparam, int64_t lparam,
                        uint32_t timeoutMs, int64_t* result) {
    const TimePoint deadline = DeadlineAfter(timeoutMs);
    const std::shared_ptr<Queue>& own = ownQueue.Shared();
    auto sent = std::make_shared<SentMessage>();
    sent->message = Message{window, id, wparam, lparam, TickCount()};
    sent->sender = own;
    std::shared_ptr<WindowProc> direct;
    std::shared_ptr<Queue> target;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.windows.find(window);
        if (found == registry.windows.end()) {
            return false;
        }
        target = found->second.queue;
        if (target == own) {
            direct = found->second.proc;
        } else {
            {
                std::lock_guard<std::mutex> queueLock(target->mutex);
                target->sent.push_back(sent);
            }
            target->wake.Set();
        }
    }
    if (direct != nullptr) {
        const int64_t answer = (*direct)(window, id, wparam, lparam);
        if (result != nullptr) {
            *result = answer;
        }
        return true;
    }
    for (;;) {
        own->wake.Clear();
        if (sent->done.load(std::memory_order_acquire)) {
            if (sent->handled && result != nullptr) {
                *result = sent->result;
            }
            return sent->handled;
        }
        if (ServeSent(*own)) {
            continue;
        }
        if (SteadyClock::now() >= deadline) {
            // Taken back while the receiver has not reached it, so its
            // handler never runs later on parameters the sender no longer
            // keeps; one already being handled finishes, its answer dropped.
            Withdraw(*target, sent);
            return false;
        }
        PollOnce(*own, PollTimeout(deadline), false);
    }
}

GetResult GetMessage(Message& out, uint32_t timeoutMs) {
    Queue& queue = ownQueue.Get();
    const TimePoint deadline = DeadlineAfter(timeoutMs);
    bool lastLook = false;
    for (;;) {
        queue.wake.Clear();
        ServeSent(queue);
        TimePoint nextDue = TimePoint::max();
        if (TakeReady(queue, out, true, nextDue)) {
            return out.id == kMsgQuit ? GetResult::kQuit : GetResult::kMessage;
        }
        if (lastLook) {
            return GetResult::kTimeout;
        }
        if (SteadyClock::now() >= deadline) {
            // Ready descriptors still get their turn, and may post.
            lastLook = true;
            PollOnce(queue, 0, true);
            continue;
        }
        PollOnce(queue, PollTimeout(std::min(deadline, nextDue)), true);
    }
}

bool PeekMessage(Message& out, bool remove) {
    Queue& queue = ownQueue.Get();
    PollOnce(queue, 0, true);
    ServeSent(queue);
    TimePoint nextDue = TimePoint::max();
    return TakeReady(queue, out, remove, nextDue);
}

int64_t DispatchMessage(const Message& message) {
    if (message.id == kMsgTimer && message.lparam != 0) {
        // Only a callback that a live timer was set with is called, never an
        // address that came in a message someone posted.
        const auto proc = reinterpret_cast<TimerProc>(static_cast<intptr_t>(message.lparam));
        bool live = false;
        if (message.window == 0) {
            live = IsTimerProc(ownQueue.Get(), 0, message.wparam, proc);
        } else {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            auto found = registry.windows.find(message.window);
            live = found != registry.windows.end() &&
                   IsTimerProc(*found->second.queue, message.window, message.wparam, proc);
        }
        if (live) {
            proc(message.window, kMsgTimer, message.wparam, message.time);
        }
        return 0;
    }
    if (message.window == 0) {
        return 0;
    }
    std::shared_ptr<WindowProc> proc = FindProc(message.window);
    if (proc == nullptr) {
        return 0;
    }
    return (*proc)(message.window, message.id, message.wparam, message.lparam);
}

WindowHandle CreateMessageWindow(WindowProc proc) {
    const std::shared_ptr<Queue>& queue = ownQueue.Shared();
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    WindowHandle handle = registry.nextWindow++;
    registry.windows[handle] = WindowRecord{queue, std::make_shared<WindowProc>(std::move(proc))};
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    std::vector<Message> left;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.windows.find(window);
        if (found == registry.windows.end()) {
            return false;
        }
        std::shared_ptr<Queue> queue = found->second.queue;
        registry.windows.erase(found);
        left = TakeWindowMessages(*queue, window);
    }
    Discard(left);
    return true;
}

bool IsWindow(WindowHandle window) {
    return WindowThreadId(window) != 0;
}

uint32_t WindowThreadId(WindowHandle window) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.windows.find(window);
    return found == registry.windows.end() ? 0 : found->second.queue->threadId;
}

uint64_t SetTimer(WindowHandle window, uint64_t timerId, uint32_t periodMs, TimerProc proc) {
    if (window == 0) {
        Queue& queue = ownQueue.Get();
        std::lock_guard<std::mutex> lock(queue.mutex);
        if (timerId == 0 || FindTimer(queue, 0, timerId) == nullptr) {
            do {
                timerId = ++queue.lastThreadTimer;
            } while (timerId == 0 || FindTimer(queue, 0, timerId) != nullptr);
        }
        PutTimer(queue, 0, timerId, periodMs, proc);
        return timerId;  // the thread is not waiting: it is here
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.windows.find(window);
    if (found == registry.windows.end()) {
        return 0;
    }
    Queue& queue = *found->second.queue;
    {
        std::lock_guard<std::mutex> queueLock(queue.mutex);
        PutTimer(queue, window, timerId, periodMs, proc);
    }
    queue.wake.Set();  // the window's thread may be asleep on an older time-out
    return timerId != 0 ? timerId : 1;
}

bool KillTimer(WindowHandle window, uint64_t timerId) {
    auto remove = [&](Queue& queue) {
        std::lock_guard<std::mutex> lock(queue.mutex);
        return std::erase_if(queue.timers, [&](const Timer& timer) {
                   return timer.window == window && timer.id == timerId;
               }) != 0;
    };
    if (window == 0) {
        return remove(ownQueue.Get());
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.windows.find(window);
    return found != registry.windows.end() && remove(*found->second.queue);
}

bool HoldTimer(WindowHandle window, uint64_t timerId, int64_t delayUs) {
    auto hold = [&](Queue& queue) {
        std::lock_guard<std::mutex> lock(queue.mutex);
        Timer* timer = FindTimer(queue, window, timerId);
        if (timer == nullptr) {
            return false;
        }
        timer->asleep = delayUs < 0;
        if (!timer->asleep) {
            // The smallest whole number of periods that brings the due time
            // to the target, negative when the target comes first.
            const auto period = std::chrono::duration_cast<SteadyClock::duration>(
                std::chrono::milliseconds(timer->periodMs));
            const auto gap = SteadyClock::now() + std::chrono::microseconds(delayUs) - timer->due;
            auto steps = gap / period;
            if (steps * period < gap) {
                ++steps;
            }
            timer->due += steps * period;
        }
        return true;
    };
    Queue& own = ownQueue.Get();  // before the registry lock: it may register the queue
    if (window == 0) {
        return hold(own);
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.windows.find(window);
    if (found == registry.windows.end() || !hold(*found->second.queue)) {
        return false;
    }
    if (found->second.queue.get() != &own) {
        found->second.queue->wake.Set();  // its thread may sleep on the old due time
    }
    return true;
}

bool RegisterDescriptor(int descriptor, uint32_t interest, DescriptorHandler handler) {
    if (descriptor < 0 || !handler) {
        return false;
    }
    UnregisterDescriptor(descriptor);
    ownQueue.Get().descriptors.push_back(std::make_shared<Descriptor>(
        Descriptor{descriptor, interest & (kReadable | kWritable), std::move(handler)}));
    return true;
}

bool UnregisterDescriptor(int descriptor) {
    auto& descriptors = ownQueue.Get().descriptors;
    auto found = std::find_if(descriptors.begin(), descriptors.end(),
                              [&](const auto& entry) { return entry->descriptor == descriptor; });
    if (found == descriptors.end()) {
        return false;
    }
    (*found)->live = false;
    descriptors.erase(found);
    return true;
}

void SetDiscardHandler(uint32_t id, DiscardHandler handler) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (handler == nullptr) {
        registry.discarders.erase(id);
    } else {
        registry.discarders[id] = handler;
    }
}

}  // namespace plat

#include "platform/MessageQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace plat {

namespace {

struct Queue {
    explicit Queue(uint32_t owner) : threadId(owner) {}
    const uint32_t threadId;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Message> posted;
};

struct WindowRecord {
    std::shared_ptr<Queue> queue;
    std::shared_ptr<WindowProc> proc;
};

// Lock order: registry, then a queue. Posting and destroying take both, so a
// message can never be queued for a window that has just gone.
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

// Removes the queued messages of one window (registry lock held).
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
    return taken;
}

// The calling thread's queue; unregisters it with its windows when the
// thread ends and discards what was left in it.
class QueueHolder {
public:
    Queue& Get() {
        if (!queue_) {
            queue_ = std::make_shared<Queue>(CurrentThreadId());
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            registry.queues[queue_->threadId] = queue_;
        }
        return *queue_;
    }

    ~QueueHolder() {
        if (!queue_) {
            return;
        }
        std::vector<Message> left;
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
    queue.arrived.notify_one();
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

GetResult GetMessage(Message& out, uint32_t timeoutMs) {
    Queue& queue = ownQueue.Get();
    std::unique_lock<std::mutex> lock(queue.mutex);
    auto ready = [&] { return !queue.posted.empty(); };
    if (timeoutMs == kInfinite) {
        queue.arrived.wait(lock, ready);
    } else if (!queue.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return GetResult::kTimeout;
    }
    out = queue.posted.front();
    queue.posted.pop_front();
    return out.id == kMsgQuit ? GetResult::kQuit : GetResult::kMessage;
}

bool PeekMessage(Message& out, bool remove) {
    Queue& queue = ownQueue.Get();
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (queue.posted.empty()) {
        return false;
    }
    out = queue.posted.front();
    if (remove) {
        queue.posted.pop_front();
    }
    return true;
}

int64_t DispatchMessage(const Message& message) {
    if (message.window == 0) {
        return 0;
    }
    std::shared_ptr<WindowProc> proc;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.windows.find(message.window);
        if (found == registry.windows.end()) {
            return 0;
        }
        proc = found->second.proc;
    }
    return (*proc)(message.window, message.id, message.wparam, message.lparam);
}

WindowHandle CreateMessageWindow(WindowProc proc) {
    std::shared_ptr<Queue> queue;
    Queue& own = ownQueue.Get();
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    queue = registry.queues.at(own.threadId);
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

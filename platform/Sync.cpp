#include "platform/Sync.h"

#include <algorithm>
#include <chrono>

namespace plat {

// A WaitAny caller parks one of these on every event it waits for; Set on
// any of them wakes it to look again.
struct Event::Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool signalled = false;
};

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset), set_(initiallySet) {}

Event::~Event() = default;

void Event::Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    for (Waiter* waiter : waiters_) {
        std::lock_guard<std::mutex> waiterLock(waiter->mutex);
        waiter->signalled = true;
        waiter->wake.notify_one();
    }
    if (manual_) {
        changed_.notify_all();
    } else {
        changed_.notify_one();
    }
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
}

bool Event::TryConsumeLocked() {
    if (!set_) {
        return false;
    }
    if (!manual_) {
        set_ = false;
    }
    return true;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto isSet = [this] { return set_; };
    if (timeoutMs == kInfinite) {
        changed_.wait(lock, isSet);
    } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet)) {
        return false;
    }
    return TryConsumeLocked();
}

int WaitAny(const Event* const* events, size_t count, uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Event::Waiter waiter;
    std::vector<bool> registered(count, false);

    auto unregisterAll = [&] {
        for (size_t i = 0; i < count; ++i) {
            if (registered[i]) {
                Event* event = const_cast<Event*>(events[i]);
                std::lock_guard<std::mutex> lock(event->mutex_);
                auto& list = event->waiters_;
                list.erase(std::remove(list.begin(), list.end(), &waiter), list.end());
            }
        }
    };

    for (;;) {
        // Check each event and park on it under its own lock, so a Set that
        // comes after the check always finds this waiter.
        int hit = kWaitTimeout;
        for (size_t i = 0; i < count && hit == kWaitTimeout; ++i) {
            Event* event = const_cast<Event*>(events[i]);
            std::lock_guard<std::mutex> lock(event->mutex_);
            if (event->TryConsumeLocked()) {
                hit = static_cast<int>(i);
            } else if (!registered[i]) {
                event->waiters_.push_back(&waiter);
                registered[i] = true;
            }
        }
        if (hit != kWaitTimeout) {
            // Leave every list before the waiter goes out of scope; one event
            // lock at a time, so concurrent waiters cannot deadlock.
            unregisterAll();
            return hit;
        }
        std::unique_lock<std::mutex> lock(waiter.mutex);
        if (timeoutMs == kInfinite) {
            waiter.wake.wait(lock, [&] { return waiter.signalled; });
        } else if (!waiter.wake.wait_until(lock, deadline, [&] { return waiter.signalled; })) {
            lock.unlock();
            unregisterAll();
            return kWaitTimeout;
        }
        waiter.signalled = false;
    }
}

}  // namespace plat

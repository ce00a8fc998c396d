// Synchronisation with the meaning the program expects: re-entrant critical
// sections, manual- and auto-reset events with timed waits, interlocked counters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace plat {

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;
inline constexpr int kWaitTimeout = -1;

// A lock that its owner may enter again; each Enter needs a Leave.
class CriticalSection {
public:
    void Enter() { mutex_.lock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }

    // For std::lock_guard / std::unique_lock.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mutex_;
};

class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Enter(); }
    ~ScopedLock() { section_.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection& section_;
};

// An event object. A manual-reset event stays set until Reset and releases
// every waiter; an auto-reset event releases one waiter and clears itself.
class Event {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // Waits until the event is set or `timeoutMs` passes; true when set.
    bool Wait(uint32_t timeoutMs = kInfinite);
    bool IsSet() const;
    bool IsManualReset() const { return manual_; }

private:
    friend int WaitAny(const Event* const* events, size_t count, uint32_t timeoutMs);
    struct Waiter;
    bool TryConsumeLocked();  // needs mutex_

    const bool manual_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool set_;
    std::vector<Waiter*> waiters_;  // WaitAny callers parked on this event
};

// Waits until one of the events is set; returns the index of the first set
// event (consuming it when auto-reset) or kWaitTimeout.
int WaitAny(const Event* const* events, size_t count, uint32_t timeoutMs);
inline int WaitAny(std::initializer_list<Event*> events, uint32_t timeoutMs) {
    return WaitAny(events.begin(), events.size(), timeoutMs);
}

// Interlocked counters: each returns the new value.
inline int32_t InterlockedIncrement(std::atomic<int32_t>& value) {
    return ++value;
}
inline int32_t InterlockedDecrement(std::atomic<int32_t>& value) {
    return --value;
}
inline int32_t InterlockedAdd(std::atomic<int32_t>& value, int32_t delta) {
    return value += delta;
}
// Returns the previous value.
inline int32_t InterlockedExchange(std::atomic<int32_t>& value, int32_t next) {
    return value.exchange(next);
}
inline int32_t InterlockedCompareExchange(std::atomic<int32_t>& value, int32_t next,
                                          int32_t expected) {
    value.compare_exchange_strong(expected, next);
    return expected;
}

}  // namespace plat

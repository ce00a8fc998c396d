// Threads with the meaning the program expects: a thread runs one function,
// can be waited for with a time-out, and is known by a numeric id.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// The kernel's id of the calling thread (what log lines print).
uint32_t CurrentThreadId();

void SleepMs(uint32_t milliseconds);

class Thread {
public:
    Thread() = default;
    // Starts the thread at once; `body` runs on it.
    explicit Thread(std::function<void()> body);
    ~Thread();  // joins a thread that is still running

    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(std::function<void()> body);

    // Waits up to `timeoutMs` (kInfinite for ever) for the body to return.
    // True when it has returned (the thread is then joined).
    bool Join(uint32_t timeoutMs);

    // Gives up waiting for a thread that does not end; it runs on alone.
    // (Threads cannot be killed safely; owners make their bodies end.)
    void Detach();

    bool IsRunning() const;
    bool IsStarted() const;
    // Kernel id of the thread, 0 until it has started running.
    uint32_t Id() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace plat

/*
 * Wraps std::thread with a timed wait. Start creates a State that the object and the running
 * thread both hold; the thread writes its id and, after the body returns, the done flag under the
 * mutex, and Join waits for that flag on the condition variable. A default-constructed or
 * moved-from Thread has no State and counts as not started.
 */
#include "platform/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Sync.h"

namespace plat {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void SleepMs(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct Thread::State {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
    uint32_t id = 0;
};

Thread::Thread(std::function<void()> body) { Start(std::move(body)); }

Thread::~Thread() {
    if (state_ && state_->thread.joinable()) {
        state_->thread.join();
    }
}

Thread::Thread(Thread&&) noexcept = default;

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        // A std::thread destroyed while joinable calls std::terminate, so the old thread is waited
        // for before its State is let go.
        if (state_ && state_->thread.joinable()) {
            state_->thread.join();
        }
        state_ = std::move(other.state_);
    }
    return *this;
}

bool Thread::Start(std::function<void()> body) {
    // A finished thread stays joinable until Join or Detach, so a second body is refused until
    // then.
    if (state_ && state_->thread.joinable()) {
        return false;
    }
    state_ = std::make_shared<State>();
    state_->started = true;
    // The body holds its own reference, so a detached thread outlives this object safely.
    std::shared_ptr<State> state = state_;
    state_->thread = std::thread([state, body = std::move(body)] {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->id = CurrentThreadId();
        }
        body();
        std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->finished.notify_all();
    });
    return true;
}

bool Thread::Join(uint32_t timeoutMs) {
    if (!state_ || !state_->started) {
        return true;
    }
    {
        // std::thread::join has no time limit, so the done flag is waited for first. Once it is
        // seen the body has returned, and the join below is short.
        std::unique_lock<std::mutex> lock(state_->mutex);
        auto isDone = [this] { return state_->done; };
        if (timeoutMs == kInfinite) {
            state_->finished.wait(lock, isDone);
        } else if (!state_->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), isDone)) {
            return false;
        }
    }
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
    return true;
}

void Thread::Detach() {
    // The State stays shared after this, so Join can still wait for the body and IsRunning still
    // reports on it.
    if (state_ && state_->thread.joinable()) {
        state_->thread.detach();
    }
}

bool Thread::IsRunning() const {
    if (!state_ || !state_->started) {
        return false;
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    return !state_->done;
}

bool Thread::IsStarted() const { return state_ && state_->started; }

uint32_t Thread::Id() const {
    if (!state_) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->id;
}

}  // namespace plat

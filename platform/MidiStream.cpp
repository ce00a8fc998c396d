/*
 * Plays queued buffers of timed MIDI events to an output from one worker thread, Run, and hands
 * each buffer back through a callback. The calling threads only change shared state under mutex_
 * and wake the worker; callbacks are made by the worker with the mutex released. The event
 * position is scaled_ divided by ticksDenominator_, in microseconds, while basePos_ and baseWall_
 * tie that position to the steady clock. A paced stream waits until the clock reaches each event,
 * an unpaced one plays them as fast as it can.
 */
#include "platform/MidiStream.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait; a hostile delta far in the future is waited for in
// steps, so deadlines never overflow the clock.
constexpr auto kLongestWait = std::chrono::hours(1);

// Copies the bytes because `at` need not be aligned for a 32-bit read.
uint32_t LoadWord(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

}  // namespace

void PutMidiEvent(uint8_t* at, uint32_t delta, uint32_t event) {
    const uint32_t streamId = 0;
    std::memcpy(at, &delta, 4);
    std::memcpy(at + 4, &streamId, 4);
    std::memcpy(at + 8, &event, 4);
}

void GetMidiEvent(const uint8_t* at, uint32_t& delta, uint32_t& event) {
    delta = LoadWord(at);
    event = LoadWord(at + 8);
}

// The thread starts in the body, once the members above are initialised, since Run uses them at
// once.
MidiStream::MidiStream(std::unique_ptr<MidiOutput> output, MidiCallback callback, bool paced)
    : output_(std::move(output)), callback_(std::move(callback)), paced_(paced) {
    thread_ = std::thread([this] { Run(); });
}

// Run empties returned_ before it looks at closing_, so buffers still queued get their kDone
// before the join ends. Must not run inside the callback: the worker would join itself.
MidiStream::~MidiStream() {
    Stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool MidiStream::SetTimeDivision(uint16_t division) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (division & 0x8000) {
        // The high byte is a negative frame rate: 0xE728 gives 25 frames of 40 ticks, so 1000
        // ticks per 1000000 microseconds.
        const int fps = -int(int8_t(division >> 8));
        const uint32_t ticksPerFrame = division & 0xFF;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || ticksPerFrame == 0) {
            return false;
        }
        // 29 stands for drop-frame time, 29.97 frames a second: ticks are
        // counted per 100 seconds there.
        smpteMicros_ = fps == 29 ? 100000000u : 1000000u;
        ticksDenominator_ = (fps == 29 ? 2997 : uint32_t(fps)) * ticksPerFrame;
        return true;
    }
    if (division == 0) {
        return false;
    }
    smpteMicros_ = 0;
    ticksDenominator_ = division;
    return true;
}

// Queues the pointer, not a copy, so the buffer must stay alive and unchanged until its kDone. A
// buffer without events is accepted and comes back when its turn is reached.
bool MidiStream::Out(MidiBuffer* buffer) {
    if (!buffer || buffer->bytesUsed > buffer->capacity ||
        buffer->bytesUsed % kMidiStreamEventBytes != 0) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty() && running_) {
            // The stream ran dry: the next event counts from now, rather
            // than bursting out to catch up.
            basePos_ = uint64_t(scaled_ / ticksDenominator_);
            baseWall_ = Clock::now();
        }
        queue_.push_back(buffer);
    }
    changed_.notify_all();
    return true;
}

void MidiStream::Restart() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (running_) {
            return;
        }
        running_ = true;
        // basePos_ is kept, so play resumes where Pause left it.
        baseWall_ = Clock::now();
    }
    changed_.notify_all();
}

// No wake-up is needed: a worker sleeping towards an event finds running_ false when its wait ends
// and plays nothing.
void MidiStream::Pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) {
        return;
    }
    basePos_ = CurrentMicros(Clock::now());
    running_ = false;
    output_->Silence();
}

void MidiStream::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        // The worker makes the kDone calls, so buffers may still be out when Stop returns.
        returned_.insert(returned_.end(), queue_.begin(), queue_.end());
        queue_.clear();
        offset_ = 0;
        scaled_ = 0;
        basePos_ = 0;
        tempo_ = kMidiDefaultTempo;
        output_->Silence();
    }
    changed_.notify_all();
}

bool MidiStream::IsRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

uint64_t MidiStream::PositionMicros() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (paced_ && running_) {
        return CurrentMicros(Clock::now());
    }
    return paced_ ? basePos_ : uint64_t(scaled_ / ticksDenominator_);
}

// The position at which an event `delta` ticks after the last one is due.
uint64_t MidiStream::DueMicros(uint32_t delta) const {
    // Dividing only the running total keeps rounding from piling up: with PerTick() 500000 and
    // denominator 96, three ticks give 15625, not three times 5208.
    return uint64_t((scaled_ + (unsigned __int128)delta * PerTick()) / ticksDenominator_);
}

uint64_t MidiStream::CurrentMicros(Clock::time_point now) const {
    const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(now - baseWall_);
    return basePos_ + uint64_t(std::max<int64_t>(passed.count(), 0));
}

void MidiStream::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!returned_.empty()) {
            MidiBuffer* buffer = returned_.front();
            returned_.pop_front();
            lock.unlock();
            callback_(MidiNotice::kDone, buffer, 0);
            // The callback may have queued, stopped or paused, so all state is read again from the
            // top.
            lock.lock();
            continue;
        }
        if (closing_) {
            return;
        }
        if (!running_ || queue_.empty()) {
            changed_.wait(lock);
            continue;
        }
        MidiBuffer* buffer = queue_.front();
        if (offset_ + kMidiStreamEventBytes > buffer->bytesUsed) {
            queue_.pop_front();
            offset_ = 0;
            returned_.push_back(buffer);
            continue;
        }
        uint32_t delta, event;
        GetMidiEvent(buffer->data + offset_, delta, event);
        const uint64_t due = DueMicros(delta);
        if (paced_) {
            const auto now = Clock::now();
            const uint64_t current = CurrentMicros(now);
            if (current < due) {
                const auto wait = std::min<std::chrono::microseconds>(
                    std::chrono::microseconds(std::min<uint64_t>(due - current, INT64_MAX / 2)),
                    kLongestWait);
                changed_.wait_until(lock, now + wait);
                continue;  // whatever woke the wait, look again
            }
        }
        // The event plays: its delta joins the position under the tempo
        // that was in force for it.
        scaled_ += (unsigned __int128)delta * PerTick();
        // Advanced before the callback below, which may call Stop; adding afterwards would spoil
        // the offset_ it reset to 0.
        offset_ += kMidiStreamEventBytes;
        switch (event & kMidiEventKindMask) {
            case kMidiEventShort:
                // Sent with the mutex held, so no event can follow the Silence of a Pause or Stop.
                output_->Send(event & kMidiEventValueMask, due);
                break;
            case kMidiEventTempo:
                // Counts from the next event on, as this one's delta is already in scaled_.
                tempo_ = event & kMidiEventValueMask;
                break;
            default:
                break;
        }
        if (event & kMidiEventCallback) {
            lock.unlock();
            callback_(MidiNotice::kPosition, buffer, event);
            lock.lock();
        }
    }
}

}  // namespace plat

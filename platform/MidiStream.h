// A MIDI stream: its owner hands it buffers of timed events, the stream plays
// them in order on a thread of its own and gives each buffer back with a done
// notice once its last event has played, so the owner can refill it and hand
// it back at once. Events are three 32-bit words {delta ticks, stream id,
// event}; the top byte of the event word is its kind, the low 24 bits its
// value. Tick lengths follow the time division and the tempo events.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace plat {

inline constexpr uint32_t kMidiStreamEventBytes = 12;
// Event kinds (the event word's top byte without its flags).
inline constexpr uint32_t kMidiEventShort = 0x00000000;  // status | data1 << 8 | data2 << 16
inline constexpr uint32_t kMidiEventTempo = 0x01000000;  // microseconds per quarter note
// Flag: the owner hears (kPosition notice) when the event plays.
inline constexpr uint32_t kMidiEventCallback = 0x40000000;
inline constexpr uint32_t kMidiEventKindMask = 0x3F000000;
inline constexpr uint32_t kMidiEventValueMask = 0x00FFFFFF;
// 120 beats per minute, the tempo of a stream that has seen no tempo event.
inline constexpr uint32_t kMidiDefaultTempo = 500000;

// One buffer of whole events; the owner keeps the bytes.
struct MidiBuffer {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t bytesUsed = 0;
};

// One event's words in a buffer (the caller has checked the room).
void PutMidiEvent(uint8_t* at, uint32_t delta, uint32_t event);
void GetMidiEvent(const uint8_t* at, uint32_t& delta, uint32_t& event);

enum class MidiNotice {
    kDone,      // the buffer came back
    kPosition,  // an event with kMidiEventCallback played; `event` is its word
};
// Runs on the stream's thread without the stream's lock held, so a handler
// may call Out, Restart, Pause and Stop of its stream (never destroy it).
using MidiCallback = std::function<void(MidiNotice notice, MidiBuffer* buffer, uint32_t event)>;

// Where a stream's channel messages go: a synthesizer, or a recorder in tests.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // One channel message (status | data1 << 8 | data2 << 16), due at `micros`
    // of the stream's position.
    virtual void Send(uint32_t message, uint64_t micros) = 0;
    // Every sounding note ends (pause and stop).
    virtual void Silence() = 0;
};

class MidiStream {
public:
    // The stream starts paused. A stream that is not paced plays every event
    // as soon as it is reached, without waiting for its time; positions are
    // the same as when paced (tests).
    MidiStream(std::unique_ptr<MidiOutput> output, MidiCallback callback, bool paced = true);
    // Gives back what is still queued (Stop), then ends the thread.
    ~MidiStream();
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    // Ticks per quarter note, or (negative high byte) SMPTE frames per second
    // and ticks per frame. 0 and unknown frame rates are refused.
    bool SetTimeDivision(uint16_t division);
    // Queues a buffer; false for a buffer that holds a part of an event.
    bool Out(MidiBuffer* buffer);
    void Restart();
    // The position is kept; sounding notes end.
    void Pause();
    // Every queued buffer comes back; position 0, default tempo, paused.
    void Stop();

    bool IsRunning() const;
    // Where the stream stands, in microseconds from its start.
    uint64_t PositionMicros() const;
    MidiOutput& Output() { return *output_; }

private:
    void Run();
    uint64_t DueMicros(uint32_t delta) const;
    uint64_t CurrentMicros(std::chrono::steady_clock::time_point now) const;

    std::unique_ptr<MidiOutput> output_;
    MidiCallback callback_;
    const bool paced_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<MidiBuffer*> queue_;
    std::deque<MidiBuffer*> returned_;
    uint32_t offset_ = 0;  // of the next event in the front buffer
    bool running_ = false;
    bool closing_ = false;
    // A tick lasts PerTick() / ticksDenominator_ microseconds: the tempo over
    // the ticks per quarter note, or for SMPTE time a fixed count over the
    // ticks per second (per 100 seconds at drop-frame rate).
    uint64_t PerTick() const { return smpteMicros_ ? smpteMicros_ : tempo_; }
    // Position of the last event played, in microseconds × ticksDenominator_
    // (wide, so hostile deltas cannot wrap it).
    unsigned __int128 scaled_ = 0;
    uint32_t tempo_ = kMidiDefaultTempo;
    uint32_t ticksDenominator_ = 96;
    uint64_t smpteMicros_ = 0;
    // While running: the wall time that corresponds to position basePos_.
    std::chrono::steady_clock::time_point baseWall_;
    uint64_t basePos_ = 0;
    std::thread thread_;
};

// Why no synthesizer could be opened, for the caller's log.
using MidiStreamOpener = std::function<std::unique_ptr<MidiStream>(MidiCallback, std::string& why)>;

// A stream on the General MIDI synthesizer (FluidSynth with the installed
// sound font, on the default audio output); null and the reason when it
// cannot be opened.
std::unique_ptr<MidiStream> OpenMidiStream(MidiCallback callback, std::string& why);

}  // namespace plat

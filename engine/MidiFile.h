// A Standard MIDI File read from memory and turned into MIDI stream events:
// the tracks are merged in time order, channel messages and tempo changes
// become 12-byte stream events, everything else is skipped. Every event of
// every track is checked when the file is opened, so a file that would read
// past a chunk, lacks a status byte or holds an unknown status is refused as
// a whole and filling never meets a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumarex {

enum class MidiFileError {
    None,
    NoHeader,         // not "MThd" with a 6-byte header
    BadDivision,      // a time division of 0
    BadTrackChunk,    // not "MTrk", or a length beyond the file
    BadDeltaTime,     // a variable-length number longer than 4 bytes or cut off
    NoRunningStatus,  // a data byte where no status is in force
    BadStatus,        // a status byte no file may hold (0xF1-0xF6, 0xF8-0xFE)
    BadData,          // a channel message's data byte of 0x80 or more
    EventOverrun,     // an event or its length reaching past the track's end
};
const char* MidiFileErrorText(MidiFileError error);

// The controller that sets a channel's volume; the player hears when it plays.
inline constexpr uint8_t kMidiChannelVolume = 7;

class MidiFile {
public:
    // The bytes must stay as long as the file is used.
    MidiFileError Open(const uint8_t* data, size_t size);
    bool IsOpen() const { return data_ != nullptr; }

    uint16_t Format() const { return format_; }
    uint16_t TrackCount() const { return uint16_t(tracks_.size()); }
    uint16_t Division() const { return division_; }
    // Microseconds per quarter note of the last tempo event filled (120 beats
    // a minute until one is).
    uint32_t Tempo() const { return tempo_; }

    // Every track back to its first event.
    void Rewind();
    // The next fill starts with a tempo event of the current tempo.
    void PutTempoAtHead() { putTempo_ = true; }

    // Writes whole stream events into `out` and answers the bytes written. A
    // buffer ends when the next event does not fit, or once its events span
    // more than division × 60000 / tempo ticks. When every track has ended, a
    // looped fill starts the tracks again (keeping the time to the last
    // track's end), otherwise `ended` is set. A looped file that brought no
    // event in a whole run ends too, so a file of nothing but meta events
    // cannot spin the filler for ever.
    uint32_t Fill(uint8_t* out, uint32_t capacity, bool looped, bool& ended);

private:
    struct Track {
        uint32_t start = 0;
        uint32_t end = 0;
        uint32_t pos = 0;
        uint64_t time = 0;   // absolute tick of the next event (of the last one once ended)
        uint8_t status = 0;  // running status
        bool ended = false;
    };
    enum class Step { Channel, Tempo, Skip, End, Error };

    void StartTrack(Track& track, uint64_t time);
    Step ReadEvent(Track& track, uint32_t& event);
    bool ReadNumber(Track& track, uint32_t& value);
    void AdvanceAfterEvent(Track& track);
    Track* NextTrack();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    uint16_t format_ = 0;
    uint16_t division_ = 0;
    std::vector<Track> tracks_;
    uint32_t tempo_ = 500000;
    uint64_t lastTime_ = 0;  // absolute tick of the last event filled
    bool putTempo_ = false;
    bool emittedThisRun_ = false;
    MidiFileError error_ = MidiFileError::None;
};

}  // namespace Lumarex

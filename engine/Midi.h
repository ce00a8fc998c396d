// The MIDI file player: a Standard MIDI File from memory played on a MIDI
// stream with two 1024-byte buffers that the stream's thread refills as they
// come back. Play, pause and stop come from the UI thread; the refills and
// the end of the piece are handled on the stream's thread; one lock keeps
// them apart. At its end a piece is made ready to play again from its start.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/MidiFile.h"
#include "platform/MessageQueue.h"
#include "platform/MidiStream.h"

// Posted to the notice window when a channel-volume event plays: wparam the
// player, lparam (volume percentage << 16) | channel.
inline constexpr uint32_t kMidiVolumeNotice = 1047;

class CMIDI {
public:
    // Plays on the General MIDI synthesizer.
    CMIDI();
    // Plays on the streams the opener gives (tests record them).
    explicit CMIDI(plat::MidiStreamOpener opener);
    virtual ~CMIDI();
    CMIDI(const CMIDI&) = delete;
    CMIDI& operator=(const CMIDI&) = delete;

    // Keeps the block and frees it when destroyed, checks the file and
    // prepares the stream, paused. 0 for a player that holds a file already
    // or a malformed file (the block is freed then); a file taken while no
    // stream can be opened answers 1 and plays nothing.
    int Create(std::unique_ptr<uint8_t[]> data, uint32_t length, plat::WindowHandle window);
    // Resumes a paused player; otherwise (after stopping a playing one) plays
    // the prepared stream. 0 without a stream.
    int Play(bool looped);
    int Pause();
    // Waits up to 2000 ms for the buffers, then closes the stream; with
    // reopen it is prepared again, from the start for a player that is not
    // looped (a looped one goes on where it stood).
    int Stop(bool reopen);

    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    bool HasFile() const { return data_ != nullptr; }
    // The channel's volume percentage from its last channel-volume event (100
    // until one plays).
    uint32_t ChannelVolume(int channel) const;

protected:
    // Where failures of the stream and of the file go. The stream's writes
    // one game-log line per process, as music is then silent.
    virtual void OnStreamError(const std::string& why);
    virtual void OnFileError(Lumarex::MidiFileError /*error*/) {}

private:
    enum class State { kNormal, kStopping, kCallbackFinished, kWaitingEnd };

    bool Prepare();
    void FillAndQueue(plat::MidiBuffer& buffer);
    void OnNotice(plat::MidiNotice notice, plat::MidiBuffer* buffer, uint32_t event);
    void EndOfPiece();

    plat::MidiStreamOpener opener_;
    std::unique_ptr<uint8_t[]> data_;
    uint32_t length_ = 0;
    plat::WindowHandle window_ = 0;
    Lumarex::MidiFile file_;
    std::unique_ptr<plat::MidiStream> stream_;

    static constexpr uint32_t kBufferBytes = 1024;
    uint8_t bytes_[2][kBufferBytes] = {};
    plat::MidiBuffer buffers_[2];

    mutable std::mutex lock_;
    std::condition_variable buffersBack_;
    int queued_ = 0;  // buffers the stream holds
    State state_ = State::kNormal;
    bool looped_ = false;
    std::atomic<bool> playing_{false};
    std::atomic<bool> paused_{false};
    std::atomic<uint32_t> volumes_[16];
};

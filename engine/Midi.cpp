#include "engine/Midi.h"

#include <chrono>

#include "comm/Log.h"

CMIDI::CMIDI() : CMIDI(plat::OpenMidiStream) {}

CMIDI::CMIDI(plat::MidiStreamOpener opener) : opener_(std::move(opener)) {
    for (int i = 0; i < 2; ++i) {
        buffers_[i].data = bytes_[i];
        buffers_[i].capacity = kBufferBytes;
    }
    for (auto& volume : volumes_) {
        volume = 100;
    }
}

CMIDI::~CMIDI() {
    Stop(false);
}

int CMIDI::Create(std::unique_ptr<uint8_t[]> data, uint32_t length, plat::WindowHandle window) {
    std::lock_guard<std::mutex> lock(lock_);
    if (data_ || !data) {
        return 0;
    }
    const Lumarex::MidiFileError error = file_.Open(data.get(), length);
    if (error != Lumarex::MidiFileError::None) {
        OnFileError(error);
        return 0;
    }
    data_ = std::move(data);
    length_ = length;
    window_ = window;
    for (auto& volume : volumes_) {
        volume = 100;
    }
    Prepare();
    return 1;
}

uint32_t CMIDI::ChannelVolume(int channel) const {
    return channel >= 0 && channel < 16 ? volumes_[channel].load() : 0;
}

void CMIDI::OnStreamError(const std::string& why) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        WriteGameLog("MIDI music is off: %s", why.c_str());
    }
}

// With the lock held: a new stream with both buffers filled and queued,
// paused. Buffers the file leaves empty are queued too, so that they come
// back at once and the end of the piece is noticed.
bool CMIDI::Prepare() {
    std::string why;
    stream_ = opener_([this](plat::MidiNotice notice, plat::MidiBuffer* buffer,
                             uint32_t event) { OnNotice(notice, buffer, event); },
                      why);
    if (!stream_) {
        OnStreamError(why);
        return false;
    }
    if (!stream_->SetTimeDivision(file_.Division())) {
        stream_.reset();
        OnStreamError("the file's time division is not one a stream plays");
        return false;
    }
    queued_ = 0;
    state_ = State::kNormal;
    for (plat::MidiBuffer& buffer : buffers_) {
        FillAndQueue(buffer);
    }
    return true;
}

void CMIDI::FillAndQueue(plat::MidiBuffer& buffer) {
    bool ended = false;
    buffer.bytesUsed = file_.Fill(buffer.data, buffer.capacity, looped_, ended);
    if (stream_->Out(&buffer)) {
        ++queued_;
    }
}

int CMIDI::Play(bool looped) {
    std::unique_lock<std::mutex> lock(lock_);
    if (paused_ && stream_) {
        stream_->Restart();
        paused_ = false;
        return 1;
    }
    if (playing_) {
        lock.unlock();
        Stop(true);
        lock.lock();
    }
    if (!stream_) {
        return 0;
    }
    if (!looped_) {
        file_.PutTempoAtHead();
    }
    looped_ = looped;
    state_ = State::kNormal;
    playing_ = true;
    stream_->Restart();
    return 1;
}

int CMIDI::Pause() {
    std::lock_guard<std::mutex> lock(lock_);
    if (!playing_ || paused_ || !data_ || !stream_) {
        return 0;
    }
    stream_->Pause();
    paused_ = true;
    return 1;
}

int CMIDI::Stop(bool reopen) {
    std::unique_lock<std::mutex> lock(lock_);
    playing_ = false;
    paused_ = false;
    if (stream_) {
        state_ = State::kStopping;
        stream_->Stop();  // the stream's thread hands both buffers back
        buffersBack_.wait_for(lock, std::chrono::milliseconds(2000),
                              [this] { return queued_ <= 0; });
        std::unique_ptr<plat::MidiStream> closing = std::move(stream_);
        // Closing joins the stream's thread, whose notices take the lock.
        lock.unlock();
        closing.reset();
        lock.lock();
        queued_ = 0;
        state_ = State::kNormal;
    }
    if (reopen && data_) {
        // Rewound before the buffers are filled, so that a stopped piece
        // starts again from its beginning, not two buffers into it.
        if (!looped_) {
            file_.Rewind();
        }
        Prepare();
    }
    return 1;
}

void CMIDI::OnNotice(plat::MidiNotice notice, plat::MidiBuffer* buffer, uint32_t event) {
    if (notice == plat::MidiNotice::kPosition) {
        const uint32_t channel = event & 0x0F;
        const uint32_t volume = ((event >> 16) & 0x7F) * 100 / 127;
        volumes_[channel] = volume;
        if (window_) {
            plat::PostMessage(window_, kMidiVolumeNotice, reinterpret_cast<uintptr_t>(this),
                              int64_t(volume << 16 | channel));
        }
        return;
    }
    std::lock_guard<std::mutex> lock(lock_);
    --queued_;
    if (state_ == State::kStopping) {
        if (queued_ <= 0) {
            state_ = State::kCallbackFinished;
            buffersBack_.notify_all();
        }
        return;
    }
    if (!playing_ || !stream_) {
        return;
    }
    if (state_ == State::kNormal) {
        bool ended = false;
        buffer->bytesUsed = file_.Fill(buffer->data, buffer->capacity, looped_, ended);
        if (buffer->bytesUsed > 0) {
            if (stream_->Out(buffer)) {
                ++queued_;
            }
            return;
        }
        state_ = State::kWaitingEnd;
    }
    if (queued_ <= 0) {
        EndOfPiece();
    }
}

// On the stream's thread, with the lock held and both buffers back: the
// piece is made ready to play again from its start. The stream stays open
// (its own thread cannot close it); a stop gives it the state of a fresh one.
void CMIDI::EndOfPiece() {
    stream_->Stop();
    file_.Rewind();
    queued_ = 0;
    state_ = State::kNormal;
    for (plat::MidiBuffer& buffer : buffers_) {
        FillAndQueue(buffer);
    }
    playing_ = false;
}

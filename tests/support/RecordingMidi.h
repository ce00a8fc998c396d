// A MIDI output that records what a stream sends it, and an opener that
// gives players streams on it, so tests see which message was due when.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MidiStream.h"

namespace testing_support {

struct MidiJournal {
    struct Sent {
        uint64_t micros;
        uint32_t message;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Sent> sent;
    int silences = 0;
    int opened = 0;
    bool refuse = false;  // the opener gives no stream

    size_t SentCount() {
        std::lock_guard<std::mutex> guard(lock);
        return sent.size();
    }
    std::vector<Sent> Take() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Sent> out;
        out.swap(sent);
        return out;
    }
    // Waits (at most 5 s) until `done` holds; false when it never did.
    bool WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
};

class RecordingMidiOutput : public plat::MidiOutput {
public:
    explicit RecordingMidiOutput(std::shared_ptr<MidiJournal> journal)
        : journal_(std::move(journal)) {}
    void Send(uint32_t message, uint64_t micros) override {
        std::lock_guard<std::mutex> guard(journal_->lock);
        journal_->sent.push_back({micros, message});
        journal_->changed.notify_all();
    }
    void Silence() override {
        std::lock_guard<std::mutex> guard(journal_->lock);
        ++journal_->silences;
    }

private:
    std::shared_ptr<MidiJournal> journal_;
};

// Streams that are not paced play at once, with the positions a paced one
// would give.
inline plat::MidiStreamOpener RecordingMidiOpener(std::shared_ptr<MidiJournal> journal,
                                                  bool paced = false) {
    return [journal, paced](plat::MidiCallback callback,
                            std::string& why) -> std::unique_ptr<plat::MidiStream> {
        {
            std::lock_guard<std::mutex> guard(journal->lock);
            if (journal->refuse) {
                why = "no synthesizer in this test";
                return nullptr;
            }
            ++journal->opened;
        }
        return std::make_unique<plat::MidiStream>(std::make_unique<RecordingMidiOutput>(journal),
                                                  std::move(callback), paced);
    };
}

}  // namespace testing_support

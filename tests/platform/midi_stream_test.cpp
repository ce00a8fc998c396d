/*
 * Checks how a MIDI stream turns queued buffers of timed events into sent messages and notices. A
 * typical test queues its buffers while the stream is still paused, calls Restart, then waits on
 * the journal until the expected count is reached, because playback runs apart from the test. The
 * recording output writes into a journal the fixture shares, and the notice handler gathers short
 * strings under a lock, so both sides can be compared with plain values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MidiStream.h"
#include "support/RecordingMidi.h"

namespace {

using plat::MidiBuffer;
using plat::MidiNotice;
using plat::MidiStream;
using testing_support::MidiJournal;
using testing_support::RecordingMidiOutput;

// A buffer of events {delta, event}.
struct OwnedBuffer {
    // A larger room makes capacity and bytesUsed differ: one event with room 24 gives a capacity
    // of 24 with 12 bytes used.
    explicit OwnedBuffer(std::vector<std::pair<uint32_t, uint32_t>> events, uint32_t room = 0) {
        bytes.resize(std::max<size_t>(room, events.size() * plat::kMidiStreamEventBytes));
        for (size_t i = 0; i < events.size(); ++i) {
            plat::PutMidiEvent(bytes.data() + i * plat::kMidiStreamEventBytes, events[i].first,
                               events[i].second);
        }
        // The buffer points into bytes, so bytes must not be resized while a stream holds the
        // buffer.
        buffer.data = bytes.data();
        buffer.capacity = uint32_t(bytes.size());
        buffer.bytesUsed = uint32_t(events.size() * plat::kMidiStreamEventBytes);
    }
    std::vector<uint8_t> bytes;
    MidiBuffer buffer;
};

class MidiStreamTest : public testing::Test {
protected:
    // Unpaced, the stream does not wait for event times, so even a case whose last event lies more
    // than eight years out finishes quickly. The handler captures the fixture, so the stream must
    // be gone before the fixture is.
    std::unique_ptr<MidiStream> Open(bool paced = false) {
        return std::make_unique<MidiStream>(
            std::make_unique<RecordingMidiOutput>(journal_),
            [this](MidiNotice notice, MidiBuffer* buffer, uint32_t event) {
                std::lock_guard<std::mutex> guard(lock_);
                // The text is the kind, the index given by Name (9 for an unnamed buffer) and, for
                // a position, the low 24 bits of the event. The callback flag lies above those
                // bits, so a flagged 0x20 reads "position 0 32".
                notices_.push_back(
                    (notice == MidiNotice::kDone ? "done " : "position ") +
                    std::to_string(reinterpret_cast<uintptr_t>(buffer) == names_[0]   ? 0
                                   : reinterpret_cast<uintptr_t>(buffer) == names_[1] ? 1
                                                                                      : 9) +
                    (notice == MidiNotice::kPosition ? " " + std::to_string(event & 0xFFFFFF)
                                                     : ""));
            },
            paced);
    }
    // The handler looks the address up when a notice arrives, so name a buffer before it can play
    // if the text matters.
    void Name(int index, OwnedBuffer& buffer) {
        names_[index] = reinterpret_cast<uintptr_t>(&buffer.buffer);
    }
    size_t NoticeCount() {
        std::lock_guard<std::mutex> guard(lock_);
        return notices_.size();
    }
    std::vector<std::string> Notices() {
        std::lock_guard<std::mutex> guard(lock_);
        return notices_;
    }
    // Each entry ends in a space, and nothing sent gives an empty string. Successive cases share
    // one journal, so they rely on Take emptying it.
    std::string Sent() {
        std::string out;
        for (const auto& s : journal_->Take()) {
            out += std::to_string(s.micros) + ":" + std::to_string(s.message) + " ";
        }
        return out;
    }

    std::shared_ptr<MidiJournal> journal_ = std::make_shared<MidiJournal>();
    std::mutex lock_;
    std::vector<std::string> notices_;
    uintptr_t names_[2] = {};
};

// A plain division counts ticks a beat, and the tempo starts at 500000 microseconds a beat: at 96,
// 48 ticks last 250000. With the high bit set, the high byte is a negative frame rate and the low
// byte ticks a frame: 0xE80A is -24 and 10, so 240 ticks a second, and 24 ticks last 100000. 0xE3
// is -29 and stands for 29.97 frames.
TEST_F(MidiStreamTest, TicksLastWhatTheTimeDivisionAndTempoSay) {
    const uint32_t tempo = plat::kMidiEventTempo;
    const struct {
        const char* name;
        uint16_t division;
        std::vector<std::pair<uint32_t, uint32_t>> events;
        std::string expected;
    } cases[] = {
        {"120 beats a minute", 96, {{0, 1}, {96, 2}, {48, 3}}, "0:1 500000:2 750000:3 "},
        {"a tempo change",
         100,
         {{100, 1}, {0, tempo | 1000000}, {50, 2}, {0, tempo | 2000}, {100, 3}},
         "500000:1 1000000:2 1002000:3 "},
        {"a tempo event is no message", 96, {{0, tempo | 250000}}, ""},
        {"SMPTE 24 frames of 10 ticks", 0xE80A, {{240, 1}, {24, 2}}, "1000000:1 1100000:2 "},
        {"SMPTE drop-frame 29.97 frames of 100 ticks", 0xE364, {{2997, 1}}, "1000000:1 "},
        {"an event beyond 32 bits of microseconds",
         1,
         {{0x0FFFFFFF, 1}, {0x0FFFFFFF, 2}},
         "134217727500000:1 268435455000000:2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = Open();
        ASSERT_TRUE(stream->SetTimeDivision(c.division));
        OwnedBuffer buffer(c.events);
        Name(0, buffer);
        ASSERT_TRUE(stream->Out(&buffer.buffer));
        stream->Restart();
        ASSERT_TRUE(journal_->WaitUntil([&] { return NoticeCount() == 1; }));
        EXPECT_EQ(Sent(), c.expected);
        // The next case waits for a count of exactly one, so the old notice has to go.
        notices_.clear();
    }
}

TEST_F(MidiStreamTest, BuffersComeBackInOrderAndCanBeQueuedAgainFromTheNotice) {
    OwnedBuffer first({{0, 1}, {10, 2}}), second({{10, 3}});
    Name(0, first);
    Name(1, second);
    int refills = 0;
    // The handler needs the stream before it is constructed, so it goes through a pointer, set
    // before anything is queued and thus before a notice can come.
    MidiStream* self = nullptr;
    MidiStream stream(
        std::make_unique<RecordingMidiOutput>(journal_),
        [&](MidiNotice notice, MidiBuffer* buffer, uint32_t) {
            std::lock_guard<std::mutex> guard(lock_);
            notices_.push_back(buffer == &first.buffer ? "done 0" : "done 1");
            if (notice == MidiNotice::kDone && refills < 2) {
                ++refills;
                // Out runs with lock_ held here, so it must not deliver a notice itself before
                // returning: the handler would lock the same mutex twice.
                self->Out(buffer);  // from the notice, as a player refills
            }
        },
        false);
    self = &stream;
    ASSERT_TRUE(stream.SetTimeDivision(96));
    ASSERT_TRUE(stream.Out(&first.buffer));
    ASSERT_TRUE(stream.Out(&second.buffer));
    stream.Restart();
    ASSERT_TRUE(journal_->WaitUntil([&] { return NoticeCount() == 4; }));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"done 0", "done 1", "done 0", "done 1"}));
    // 1 2 3, then again 1 2 3 each delta after the last.
    const auto sent = journal_->Take();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[3].message, 1u);
    EXPECT_EQ(sent[3].micros, sent[2].micros);  // delta 0
    // The deltas add up to 0+10+10+0+10+10 = 40 ticks, or 208333 microseconds. Rounding each
    // 10-tick step down to 52083 would give 208332, so the time must not gather rounding errors
    // across buffers.
    EXPECT_EQ(sent[5].micros, 40 * 500000 / 96);
}

TEST_F(MidiStreamTest, FlaggedEventsAreHeardWhenTheyPlay) {
    auto stream = Open();
    OwnedBuffer buffer({{0, 0x10}, {5, plat::kMidiEventCallback | 0x20}, {5, 0x30}});
    Name(0, buffer);
    ASSERT_TRUE(stream->Out(&buffer.buffer));
    stream->Restart();
    ASSERT_TRUE(journal_->WaitUntil([&] { return NoticeCount() == 2; }));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"position 0 32", "done 0"}));
    // The flagged event is still sent as a message; the notice comes on top of it.
    EXPECT_EQ(journal_->SentCount(), 3u);
}

TEST_F(MidiStreamTest, StopGivesBackWhatIsQueuedUnplayed) {
    auto stream = Open();
    OwnedBuffer a({{0, 1}}), b({{0, 2}});
    Name(0, a);
    Name(1, b);
    ASSERT_TRUE(stream->Out(&a.buffer));
    ASSERT_TRUE(stream->Out(&b.buffer));
    stream->Stop();  // still paused: nothing played
    ASSERT_TRUE(journal_->WaitUntil([&] { return NoticeCount() == 2; }));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"done 0", "done 1"}));
    EXPECT_EQ(journal_->SentCount(), 0u);
    EXPECT_GE(journal_->silences, 1);
    EXPECT_EQ(stream->PositionMicros(), 0u);
    EXPECT_FALSE(stream->IsRunning());
}

TEST_F(MidiStreamTest, APacedStreamWaitsForItsEventsAndPauseHoldsItsPlace) {
    auto stream = Open(true);
    ASSERT_TRUE(stream->SetTimeDivision(96));
    // 96 * 7200 ticks are 7200 beats of half a second, 3600 seconds in all, so the second event
    // cannot play during the test.
    OwnedBuffer buffer({{0, 1}, {96 * 7200, 2}});  // the second an hour away
    Name(0, buffer);
    ASSERT_TRUE(stream->Out(&buffer.buffer));
    EXPECT_EQ(journal_->SentCount(), 0u);  // paused until started
    stream->Restart();
    ASSERT_TRUE(journal_->WaitUntil([&] { return journal_->SentCount() == 1; }));
    stream->Pause();
    EXPECT_FALSE(stream->IsRunning());
    const uint64_t held = stream->PositionMicros();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(stream->PositionMicros(), held);
    stream->Restart();
    EXPECT_TRUE(stream->IsRunning());
    // The buffer was declared after the stream and would be destroyed first, so the stream has to
    // end here while its queued buffer still exists. The notice must have been delivered by the
    // time reset returns, as the check below does not wait.
    stream.reset();  // gives the buffer back and ends at once
    EXPECT_EQ(Notices(), (std::vector<std::string>{"done 0"}));
    EXPECT_EQ(journal_->SentCount(), 1u);
}

TEST_F(MidiStreamTest, BadDivisionsAndPartialBuffersAreRefused) {
    auto stream = Open();
    EXPECT_FALSE(stream->SetTimeDivision(0));
    EXPECT_FALSE(stream->SetTimeDivision(0xE90A));  // 23 frames a second
    EXPECT_FALSE(stream->SetTimeDivision(0xE700));  // 0 ticks a frame
    EXPECT_TRUE(stream->SetTimeDivision(0xE701));
    OwnedBuffer buffer({{0, 1}}, 24);
    // Events take 12 bytes, so 13 is no whole number of them; 36 below is, but exceeds the
    // capacity of 24.
    buffer.buffer.bytesUsed = 13;
    EXPECT_FALSE(stream->Out(&buffer.buffer));
    buffer.buffer.bytesUsed = 36;
    EXPECT_FALSE(stream->Out(&buffer.buffer));
    EXPECT_FALSE(stream->Out(nullptr));
    buffer.buffer.bytesUsed = 0;
    EXPECT_TRUE(stream->Out(&buffer.buffer));  // an empty buffer comes straight back
    Name(0, buffer);
    stream->Restart();
    ASSERT_TRUE(journal_->WaitUntil([&] { return NoticeCount() == 1; }));
}

}  // namespace

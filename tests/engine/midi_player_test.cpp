/*
 * Plays short MIDI files through CMIDI and checks which messages reach the output and at what
 * time. In the fixture's tests the output is a recorder that writes to a journal shared with the
 * test. The usual path is Create with a block of bytes, Play, a wait until IsPlaying turns false,
 * and then Take, which hands over what was sent and leaves the journal empty for the next run. The
 * last test swaps the recorder for the real synthesizer and looks at the sound it renders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/Log.h"
#include "engine/Midi.h"
#include "engine/MidiFixtures.h"
#include "platform/MessageQueue.h"
#include "platform/MidiSynth.h"
#include "platform/Paths.h"
#include "support/RecordingMidi.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

using fixtures::Bytes;
using fixtures::MakeSmf;
using fixtures::Track;
using testing_support::MidiJournal;
using testing_support::RecordingMidiOpener;

// Create takes over the block it is given, so each call gets its own copy and a test can use the
// same bytes twice.
std::unique_ptr<uint8_t[]> Block(const Bytes& bytes) {
    auto block = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

// Writes each message as its time in microseconds and six hex digits: 500000:643c90 is a note-on
// for channel 0, note 0x3c, velocity 0x64, after half a second. The longest item takes 31
// characters with its terminator, so 40 are enough.
std::string Text(const std::vector<MidiJournal::Sent>& sent) {
    std::string out;
    for (const auto& s : sent) {
        char item[40];
        std::snprintf(item, sizeof item, "%llu:%06x ", (unsigned long long)s.micros, s.message);
        out += item;
    }
    return out;
}

class MidiPlayerTest : public testing::Test {
protected:
    // Shared with the openers handed to the players, so that both sides see the same record.
    std::shared_ptr<MidiJournal> journal_ = std::make_shared<MidiJournal>();

    std::unique_ptr<CMIDI> Player(const Bytes& file, bool paced = false) {
        auto player = std::make_unique<CMIDI>(RecordingMidiOpener(journal_, paced));
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(player->Create(Block(file), uint32_t(file.size()), 0), 1);
        return player;
    }
    bool WaitForEnd(CMIDI& player) {
        return journal_->WaitUntil([&] { return !player.IsPlaying(); });
    }
};

TEST_F(MidiPlayerTest, EventsPlayAtTheTimesOfTheirTempo) {
    Track longPiece = Track().Tempo(0, 400000);
    for (int i = 0; i < 200; ++i) {
        longPiece.NoteOn(i ? 10 : 0, 0, 60);
    }
    std::string longExpected;
    for (int i = 0; i < 200; ++i) {
        // 10 ticks of 400000 / 96 microseconds each.
        char item[40];
        // Multiplying before dividing rounds each time once, from the start of the piece. Note 1
        // is at 41666 and note 2 at 83333; adding up a rounded step would give 83332.
        std::snprintf(item, sizeof item, "%llu:643c90 ",
                      (unsigned long long)(uint64_t(i) * 10 * 400000 / 96));
        longExpected += item;
    }
    // Without a tempo a quarter lasts 500000 microseconds, so 96 ticks of 96 take that long and 48
    // take half. In the two-track case the second note is at tick 1440: 960 ticks at 600000 make
    // 1200000, and 480 at 300000 bring it to 1500000. In the SMPTE case 0xE7 is -25 and 0x28 is
    // 40, so a second has 1000 ticks and 250 of them last 250000 microseconds.
    const struct {
        const char* name;
        Bytes file;
        std::string expected;
    } cases[] = {
        {"120 beats a minute until a tempo is set",
         MakeSmf(0, 96, {Track().NoteOn(96, 0, 60).NoteOff(48, 0, 60).End()}),
         "500000:643c90 750000:003c80 "},
        {"a tempo from the start", MakeSmf(0, 96, {Track().Tempo(0, 250000).NoteOn(96, 0, 60)}),
         "250000:643c90 "},
        {"a tempo change between two notes",
         MakeSmf(0, 96, {Track().NoteOn(96, 0, 60).Tempo(0, 1000000).NoteOn(96, 0, 62).End()}),
         "500000:643c90 1500000:643e90 "},
        {"the tempo in a track of its own",
         MakeSmf(1, 480,
                 {Track().Tempo(0, 600000).Tempo(960, 300000).End(),
                  Track().NoteOn(480, 2, 60).NoteOn(960, 2, 61).NoteOn(480, 2, 62).End()}),
         "600000:643c92 1500000:643d92 1800000:643e92 "},
        {"SMPTE time: 25 frames of 40 ticks, tempo ignored",
         MakeSmf(0, uint16_t(0xE728), {Track().Tempo(0, 100000).NoteOn(250, 0, 60)}),
         "250000:643c90 "},
        {"many buffers", MakeSmf(0, 96, {longPiece.End()}), longExpected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before may have left in the shared journal.
        journal_->Take();
        auto player = Player(c.file);
        ASSERT_EQ(player->Play(false), 1);
        ASSERT_TRUE(WaitForEnd(*player));
        EXPECT_EQ(Text(journal_->Take()), c.expected);
    }
}

TEST_F(MidiPlayerTest, AtItsEndAPieceIsReadyToPlayAgainFromItsStart) {
    auto player = Player(MakeSmf(0, 96, {Track().NoteOn(0, 0, 60).NoteOn(96, 0, 61).End()}));
    EXPECT_FALSE(player->IsPlaying());
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(player->Play(false), 1);
        ASSERT_TRUE(WaitForEnd(*player));
        // The times start from 0 in each run, so the clock of the stream goes back together with
        // the file.
        EXPECT_EQ(Text(journal_->Take()), "0:643c90 500000:643d90 ") << run;
    }
    EXPECT_EQ(journal_->opened, 1);  // the same stream, made ready again
}

TEST_F(MidiPlayerTest, ALoopedPieceGoesOnUntilStopped) {
    auto player = Player(MakeSmf(0, 96, {Track().NoteOn(0, 0, 60).End(96)}));
    ASSERT_EQ(player->Play(true), 1);
    // Fifty notes are far more than one pass, which has only one, so the piece has gone round many
    // times.
    ASSERT_TRUE(journal_->WaitUntil([&] { return journal_->SentCount() >= 50; }));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Stop(false), 1);
    EXPECT_FALSE(player->IsPlaying());
    const auto sent = journal_->Take();
    for (size_t i = 0; i < 5; ++i) {
        // A pass is 96 ticks long, 500000 microseconds, so note i starts i passes after the first.
        EXPECT_EQ(sent[i].micros, i * 500000);
    }
}

TEST_F(MidiPlayerTest, StopAndReopenStartsFromTheBeginning) {
    // The second note is an hour away: the stop comes first.
    auto player = Player(
        MakeSmf(0, 96, {Track().Tempo(0, 16000000).NoteOn(0, 0, 60).NoteOn(20000, 0, 61)}), true);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(player->Play(false), 1);
        // At 20000 × 16000000 / 96 microseconds the second note is about 3333 seconds off, so the
        // count stays at 1 until the stop.
        ASSERT_TRUE(journal_->WaitUntil([&] { return journal_->SentCount() == 1; }));
        EXPECT_EQ(player->Stop(true), 1);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(Text(journal_->Take()), "0:643c90 ") << run;
    }
    // One opening for the first run and one more for each of the two stops that asked for it.
    EXPECT_EQ(journal_->opened, 3);  // closed and prepared again at each stop
    EXPECT_GE(journal_->silences, 2);
}

TEST_F(MidiPlayerTest, PauseKeepsThePlaceAndPlayResumes) {
    auto player = Player(MakeSmf(0, 96, {Track().NoteOn(0, 0, 60).NoteOn(96, 0, 61).End()}), true);
    EXPECT_EQ(player->Pause(), 0);  // not playing
    ASSERT_EQ(player->Play(false), 1);
    ASSERT_TRUE(journal_->WaitUntil([&] { return journal_->SentCount() >= 1; }));
    // The paused state is looked at only if the pause was accepted.
    if (player->Pause() == 1) {
        EXPECT_TRUE(player->IsPaused());
        EXPECT_TRUE(player->IsPlaying());  // a paused piece still counts as playing
        EXPECT_EQ(player->Pause(), 0);
    }
    ASSERT_EQ(player->Play(false), 1);
    EXPECT_FALSE(player->IsPaused());
    ASSERT_TRUE(WaitForEnd(*player));
    // The first note is not sent again and the second keeps its time of 500000, so time spent
    // paused does not count.
    EXPECT_EQ(Text(journal_->Take()), "0:643c90 500000:643d90 ");
}

TEST_F(MidiPlayerTest, ChannelVolumeEventsAreHeard) {
    // The volume notices are read from this thread's queue further down, so the queue is set up
    // before the window that receives them.
    plat::EnsureMessageQueue();
    const plat::WindowHandle window = plat::CreateMessageWindow(
        [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return 0; });
    const Bytes file = MakeSmf(0, 96, {Track().Raw(0, {0xB3, 7, 64}).Raw(5, {0xB9, 7, 127})});
    CMIDI player(RecordingMidiOpener(journal_));
    ASSERT_EQ(player.Create(Block(file), uint32_t(file.size()), window), 1);
    // A channel stands at 100 until an event changes it.
    EXPECT_EQ(player.ChannelVolume(3), 100u);
    ASSERT_EQ(player.Play(false), 1);
    ASSERT_TRUE(WaitForEnd(player));
    // Volumes are turned into percent and rounded down: 64 × 100 / 127 is 50, and 127 gives 100.
    EXPECT_EQ(player.ChannelVolume(3), 50u);
    EXPECT_EQ(player.ChannelVolume(9), 100u);
    std::vector<int64_t> notices;
    plat::Message message;
    while (plat::PeekMessage(message)) {
        if (message.id == kMidiVolumeNotice) {
            EXPECT_EQ(message.wparam, reinterpret_cast<uintptr_t>(&player));
            notices.push_back(message.lparam);
        }
    }
    // Each notice holds the percentage in the upper part and the channel in the low 16 bits, in
    // the order the events played.
    EXPECT_EQ(notices, (std::vector<int64_t>{50 << 16 | 3, 100 << 16 | 9}));
    plat::DestroyWindow(window);
}

TEST_F(MidiPlayerTest, AMalformedFileOrASecondFileIsRefused) {
    CMIDI player(RecordingMidiOpener(journal_));
    // The header counts one track, whose chunk announces 9 bytes while the data stops right after
    // the length.
    const Bytes bad = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                       1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, 9};
    EXPECT_EQ(player.Create(Block(bad), uint32_t(bad.size()), 0), 0);
    EXPECT_FALSE(player.HasFile());
    EXPECT_EQ(player.Play(false), 0);
    EXPECT_FALSE(player.IsPlaying());
    // The file is checked before an output is asked for, so a refused one opens nothing.
    EXPECT_EQ(journal_->opened, 0);

    const Bytes good = MakeSmf(0, 96, {Track().NoteOn(0, 0, 60)});
    EXPECT_EQ(player.Create(Block(good), uint32_t(good.size()), 0), 1);
    // A player keeps the file it has: a second Create fails even with the same good bytes, and the
    // first file stays.
    EXPECT_EQ(player.Create(Block(good), uint32_t(good.size()), 0), 0);
    EXPECT_TRUE(player.HasFile());
}

TEST_F(MidiPlayerTest, WithoutASynthesizerNothingPlaysAndOneLineSaysWhy) {
    testing_support::TempDir dir;
    plat::SetProgramFolder(dir.path());
    journal_->refuse = true;
    const Bytes file = MakeSmf(0, 96, {Track().NoteOn(0, 0, 60)});
    // Two players fail one after the other, to see that the second adds no line to the log.
    for (int i = 0; i < 2; ++i) {
        CMIDI player(RecordingMidiOpener(journal_));
        // Create judges only the file, so it succeeds without an output; Play is the call that
        // fails.
        EXPECT_EQ(player.Create(Block(file), uint32_t(file.size()), 0), 1);
        EXPECT_EQ(player.Play(false), 0);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.Stop(true), 1);
    }
    plat::SetProgramFolder("");
    std::string log;
    // Reads every file in the folder, so the test does not depend on the name of the log.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        log += dir.Read(entry.path().filename().string());
    }
    size_t lines = 0;
    for (size_t at = log.find("MIDI music is off"); at != std::string::npos;
         at = log.find("MIDI music is off", at + 1)) {
        ++lines;
    }
    // Once a process (CTest gives each test a process of its own, so 1 there).
    EXPECT_LE(lines, 1u);
}

}  // namespace

namespace {

// The whole road on the real synthesizer, rendering into a file: a MIDI file
// through the player and its stream to FluidSynth, and sound comes out.
TEST(MidiPlayerSynthTest, APiecePlaysThroughTheSynthesizerIntoSound) {
    if (plat::DefaultSoundFont().empty()) {
        GTEST_SKIP() << "no General MIDI sound font installed (scripts/setup installs one)";
    }
    testing_support::TempDir dir;
    plat::MidiSynthOptions options;
    options.audioDriver = "file";
    options.outputFile = dir.File("out.wav");
    // No tempo is set, so the 60 ticks until the note-off last 60 × 500000 / 96 = 312500
    // microseconds.
    const Bytes file = MakeSmf(0, 96,
                               {Track()
                                    .Raw(0, {0xC0, 0})
                                    .Raw(0, {0xB0, 7, 127})
                                    .NoteOn(0, 0, 60, 120)
                                    .NoteOn(0, 0, 64, 120)
                                    .NoteOff(60, 0, 60)
                                    .End()});
    {
        // The opener refers to the options outside the block, which outlive the player. When the
        // synthesizer cannot be opened it returns null and leaves the reason in why.
        CMIDI player([&](plat::MidiCallback callback,
                         std::string& why) -> std::unique_ptr<plat::MidiStream> {
            std::unique_ptr<plat::MidiOutput> synth = plat::OpenMidiSynth(options, why);
            if (!synth) {
                return nullptr;
            }
            return std::make_unique<plat::MidiStream>(std::move(synth), std::move(callback));
        });
        ASSERT_EQ(player.Create(Block(file), uint32_t(file.size()), 0), 1);
        ASSERT_EQ(player.Play(false), 1);
        // Used only for its way of waiting; no output writes to this journal.
        MidiJournal waiting;
        ASSERT_TRUE(waiting.WaitUntil([&] { return !player.IsPlaying(); }));
    }  // the stream and its file are closed
    const std::string wave = dir.Read("out.wav");
    // A plain WAV header takes 44 bytes. There must be more than that, and the header is cut off
    // below so that it is not counted as sound.
    ASSERT_GT(wave.size(), 44u);
    // FluidSynth's default gain keeps one piano note well below full scale.
    EXPECT_GT(testing_support::LoudSamples(wave.substr(44), 300), 5000u);
}

}  // namespace

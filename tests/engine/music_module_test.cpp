/*
 * Runs a MusicModule inside a GameCore whose audio library and MIDI output are recordings, and
 * compares what they were asked to do, and which finish events arrived, as lines of text. A test
 * adds sound bytes to the resource module, loads the music module, plays something, ends a channel
 * by hand and calls Frame() so that the module notices. Frame() feeds one counter to both the
 * core's clock and the recording, so the "@n" in an expected line is the time of that frame. A
 * finish event travels as a posted message, which is why a second Frame() often stands before
 * Heard(). The last two tests put in the built audio library and the engine's own object module
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/Log.h"
#include "engine/GameCore.h"
#include "engine/MidiFixtures.h"
#include "engine/MusicModule.h"
#include "engine/PObject.h"
#include "engine/ResourceModule.h"
#include "platform/Paths.h"
#include "support/EngineHarness.h"
#include "support/RecordingAudio.h"
#include "support/RecordingMidi.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

using namespace Lumarex;
using testing_support::RecordedAudio;

// With a frequency of 1000 one count is one millisecond, so a test advances time by adding to
// counter. Nothing moves by itself, which keeps the recorded times exact.
class StepClock : public ClockSource {
public:
    int64_t Counter() override { return counter; }
    int64_t Frequency() override { return 1000; }
    uint32_t TickCount() override { return 0; }
    int64_t counter = 0;
};

// Stands in for the object module: takes the finish events the music module
// posts, notes them in order and deletes them, as the object module does.
class FinishEventSink : public BaseModule {
public:
    // The core owns the sink while the vector belongs to the fixture, so a test can read the notes
    // without a pointer to the sink.
    explicit FinishEventSink(std::vector<std::string>& heard) : heard_(heard) {}
    int Update() override {
        DrainMessages();
        return 1;
    }
    // Answers to the object module's id, so the messages the music module posts there end up here.
    int GetId() override { return LUMAREX_MODULE_OBJECT; }
    const char* GetName() override { return "ObjectModule"; }
    // The message data is a pointer to a heap event that now belongs to the receiver, so its
    // fields are read before the delete. A note reads "type param target:code:data": finishA_
    // gives "1019 0 7:19840400:1".
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override {
        auto* event = reinterpret_cast<GameEvent*>(data);
        heard_.push_back(std::to_string(type) + " " + std::to_string(param) + " " +
                         std::to_string(event->target) + ":" + std::to_string(event->code) + ":" +
                         std::to_string(event->data));
        delete event;
        return LUMAREX_RETURN_OK;
    }

private:
    std::vector<std::string>& heard_;
};

std::unique_ptr<uint8_t[]> Block(const std::string& bytes) {
    // One byte more than the content: make_unique zeroes the array, so the data is followed by a
    // zero. Callers pass the size without that byte.
    auto block = std::make_unique<uint8_t[]>(bytes.size() + 1);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

class MusicModuleTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test has its own temporary program folder, so log files and the search for the
        // audio library stay inside it.
        plat::SetProgramFolder(dir_.path());
        testing_support::ResetRecordedAudio();
        core_ = std::make_unique<GameCore>(std::make_unique<CMavTimer>(clock_));
        auto resources = std::make_unique<ResourceModule>();
        // The plain pointer is taken before the move, because the core owns the module from
        // LoadModule on. It is valid only as long as core_ lives.
        resources_ = resources.get();
        ASSERT_EQ(core_->LoadModule(std::move(resources), true, true), LUMAREX_RETURN_OK);
        ASSERT_EQ(core_->LoadModule(std::make_unique<FinishEventSink>(heard_), true, false),
                  LUMAREX_RETURN_OK);
    }
    void TearDown() override {
        // The core goes before the members are destroyed. heard_ is declared after core_ and would
        // otherwise die first, while the sink in the core still refers to it.
        core_.reset();
        plat::SetProgramFolder("");
    }

    // Makes a fresh set of openers for each call, so a test can replace a single one before
    // loading and keep the other.
    MusicBackends Backends() {
        MusicBackends backends;
        backends.openAudio = [](std::string&) { return testing_support::OpenRecordingAudio(); };
        backends.openMidi = testing_support::RecordingMidiOpener(midi_);
        return backends;
    }
    int32_t LoadMusic(MusicBackends backends) {
        auto module = std::make_unique<MusicModule>(std::move(backends));
        // Set before the outcome is known. When loading is refused the core does not keep the
        // module, so tests of that case must look at the result and not at music_.
        music_ = module.get();
        return core_->LoadModule(std::move(module), true, false);
    }
    // ASSERT_EQ needs a function returning void, hence this second form. A failure here ends only
    // this helper, not the test that called it.
    void LoadMusic() { ASSERT_EQ(LoadMusic(Backends()), LUMAREX_RETURN_OK); }

    void AddSound(const char* fileName, const std::string& bytes) {
        resources_->AddMemory(fileName, Block(bytes), uint32_t(bytes.size()));
    }
    // One engine frame 101 ms after the last, so the music module ticks.
    void Frame() {
        clock_.counter += 101;
        // Set before Run(), so that calls made during this frame carry its time. The first frame
        // is "@101", the third "@303".
        RecordedAudio().now = uint64_t(clock_.counter);
        core_->Run();
    }
    // Also called with the result ignored, to drop the lines from loading so that the next
    // comparison holds only what follows.
    std::vector<std::string> Calls() { return RecordedAudio().Take(); }
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        // The swap leaves heard_ empty, so a later call returns only newer events and a second
        // delivery would show up.
        out.swap(heard_);
        return out;
    }
    std::string Log() {
        std::string text;
        // Takes each .log file whatever its name. The order of a directory walk is not fixed, so
        // tests search the text for a line and do not compare it whole.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().extension() == ".log") {
                text += dir_.Read(entry.path().filename().string());
            }
        }
        return text;
    }

    testing_support::TempDir dir_;
    StepClock clock_;
    std::unique_ptr<GameCore> core_;
    ResourceModule* resources_ = nullptr;
    MusicModule* music_ = nullptr;
    std::vector<std::string> heard_;
    // The fixture keeps its own share of the journal, so opens and notes can still be read after
    // the module has deleted a player.
    std::shared_ptr<testing_support::MidiJournal> midi_ =
        std::make_shared<testing_support::MidiJournal>();
    // The two events differ in each field, so a heard line tells which one came. The module must
    // post a copy of what it is given: the sink deletes what it receives, and these are members.
    const GameEvent finishA_ = MakeGameEvent(7, 19840400, 1);
    const GameEvent finishB_ = MakeGameEvent(8, 19840401, 2);
};

using Lines = std::vector<std::string>;

TEST_F(MusicModuleTest, LoadStartsTheLibraryOnTheDefaultOutput) {
    // Set before loading, because StoredVolume() reports what the library had when the module
    // started.
    RecordedAudio().volume = 0.75f;
    LoadMusic();
    EXPECT_EQ(Calls(), (Lines{"@0 init -1 44100", "@0 start"}));
    EXPECT_FLOAT_EQ(music_->StoredVolume(), 0.75f);
    EXPECT_EQ(music_->GetId(), 1004);
    EXPECT_STREQ(music_->GetName(), "MusicModule");
    EXPECT_EQ(music_->GetQueueLimit(), 8096u);
    EXPECT_EQ(music_->OnMessage(1, 2, 3), 1);
}

TEST_F(MusicModuleTest, WithoutLibraryOrDeviceTheModuleIsNotKeptAndOneLineSaysWhy) {
    JorLogInit("Game", 0);
    MusicBackends none = Backends();
    // First way to fail: no library at all. The opener returns null and puts the reason into why,
    // and that text must turn up in the log line.
    none.openAudio = [](std::string& why) {
        why = "no audio module here";
        return std::unique_ptr<plat::AudioLibrary>();
    };
    EXPECT_EQ(LoadMusic(std::move(none)), LUMAREX_RETURN_MODULE_INITIAL_FAILD);
    EXPECT_NE(Log().find("MusicModule: no audio module here, the game runs silent"),
              std::string::npos);

    // Second way: the library opens but its init is refused. The log line has other words, so the
    // two cases can be told apart.
    RecordedAudio().refuseInit = true;
    EXPECT_EQ(LoadMusic(Backends()), LUMAREX_RETURN_MODULE_INITIAL_FAILD);
    EXPECT_NE(Log().find("MusicModule: no audio output (no device in this test)"),
              std::string::npos);
    EXPECT_EQ(core_->FindModule(LUMAREX_MODULE_MUSIC), nullptr);
    JorLogTerm();
}

TEST_F(MusicModuleTest, TheRealLibraryIsLookedForInTheProgramFolder) {
    JorLogInit("Game", 0);
    // Built without backends, the module uses its own opener. The temporary folder holds no
    // library, so loading fails and the log names the full path that was tried.
    auto module = std::make_unique<MusicModule>();
    EXPECT_EQ(core_->LoadModule(std::move(module), true, false),
              LUMAREX_RETURN_MODULE_INITIAL_FAILD);
    EXPECT_NE(Log().find("MusicModule: no audio module " + dir_.path() + "/" +
                         plat::kAudioModuleFile + ", the game runs silent"),
              std::string::npos);
    JorLogTerm();
}

TEST_F(MusicModuleTest, ASoundPlaysByItsFileTitleWhateverFolderOrExtension) {
    AddSound("Snd_Pass.wav", "wave:Snd_Pass");
    LoadMusic();
    Calls();
    // The result is the channel, and 0 means that nothing plays. The next call is reduced to the
    // same title, so it finds the loaded sound and makes no second "create".
    EXPECT_EQ(music_->PlaySound("Snd_Pass", 1, nullptr), 1u);
    EXPECT_EQ(music_->PlaySound("sounds\\Snd_Pass.mp3", 1, nullptr), 1u);
    EXPECT_EQ(music_->PlaySound("Snd_pass", 1, nullptr), 0u);  // names are case-sensitive
    EXPECT_EQ(music_->PlaySound("Snd_Nothing", 1, nullptr), 0u);
    EXPECT_EQ(Calls(), (Lines{"@0 create 1(wave:Snd_Pass)", "@0 play 1(wave:Snd_Pass)",
                              "@0 play 1(wave:Snd_Pass)"}));
    // One sound and two list entries: each play adds its own node, even when the channel is the
    // same.
    EXPECT_EQ(music_->SoundCount(), 1u);
    EXPECT_EQ(music_->PlayListSize(), 2u);
}

TEST_F(MusicModuleTest, ASoundWithLoopsPlaysThatOftenThenItsFinishEventArrivesOnce) {
    AddSound("Snd_Bid.ogg", "ogg:Snd_Bid");
    LoadMusic();
    Frame();
    Calls();
    // Three loops are the first play and two restarts. The frame at 202 finds the channel active
    // and does nothing; the ends are seen at 303 and 404, and each starts it again.
    const uint32_t channel = music_->PlaySound("Snd_Bid", 3, &finishA_);
    ASSERT_EQ(channel, 1u);
    Frame();  // still playing: nothing happens
    for (int run = 2; run <= 3; ++run) {
        RecordedAudio().EndChannel(channel);
        Frame();
    }
    // The third end uses up the count, so the frame at 505 posts the event instead of a restart.
    // The frame after it delivers the event and would show a second one.
    RecordedAudio().EndChannel(channel);
    Frame();
    Frame();
    EXPECT_EQ(Calls(),
              (Lines{"@101 create 1(ogg:Snd_Bid)", "@101 play 1(ogg:Snd_Bid)",
                     "@303 play 1(ogg:Snd_Bid) restart", "@404 play 1(ogg:Snd_Bid) restart"}));
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));
    EXPECT_EQ(music_->PlayListSize(), 0u);
}

TEST_F(MusicModuleTest, LoopsZeroRepeatsUntilStoppedAndTheStopSendsTheFinishEvent) {
    AddSound("Bgm.wav", "wave:Bgm");
    LoadMusic();
    const uint32_t channel = music_->PlaySound("Bgm", 0, &finishA_);
    // Five ended runs, each followed by a restart. With loops 0 there is no count to run out, so
    // no event may come before the stop.
    for (int i = 0; i < 5; ++i) {
        RecordedAudio().EndChannel(channel);
        Frame();
    }
    EXPECT_EQ(Heard(), Lines{});
    music_->Stop(channel);
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));
    // Only the ending of each line is compared, so the frame time in front does not matter. The
    // count shows that the library was stopped exactly once.
    const Lines calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.ends_with(" stop 1(wave:Bgm)"); }),
              1);
    EXPECT_EQ(music_->PlayListSize(), 0u);
}

TEST_F(MusicModuleTest, StoppingAChannelOutsideThePlayListSendsNoEvent) {
    AddSound("Snd_A.wav", "wave:A");
    LoadMusic();
    const uint32_t channel = music_->PlaySound("Snd_A", 1, &finishA_);
    music_->Stop(channel);
    Calls();
    // The first stop took the node off the list. This one finds none, so it makes no library call
    // and posts nothing.
    music_->Stop(channel);
    Frame();
    Frame();
    EXPECT_EQ(Calls(), (Lines{"@0 stop 1(wave:A)"}));
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));  // from the first stop only
}

TEST_F(MusicModuleTest, ASoundPlayedAgainWhileItPlaysRunsOnAndBothFinish) {
    AddSound("Snd_A.wav", "wave:A");
    LoadMusic();
    Calls();
    const uint32_t channel = music_->PlaySound("Snd_A", 1, &finishA_);
    // The second play line lacks "restart", so the sound runs on from where it is. Both nodes wait
    // on the same channel, and one end finishes both in the order they were played.
    EXPECT_EQ(music_->PlaySound("Snd_A", 1, &finishB_), channel);
    EXPECT_EQ(Calls(), (Lines{"@0 create 1(wave:A)", "@0 play 1(wave:A)", "@0 play 1(wave:A)"}));
    RecordedAudio().EndChannel(channel);
    Frame();
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1", "1019 0 8:19840401:2"}));
}

TEST_F(MusicModuleTest, FinishEventsArriveInTheOrderTheSoundsEnd) {
    AddSound("Snd_A.wav", "wave:A");
    AddSound("Snd_B.wav", "wave:B");
    LoadMusic();
    const uint32_t a = music_->PlaySound("Snd_A", 1, &finishA_);
    const uint32_t b = music_->PlaySound("Snd_B", 1, &finishB_);
    // An event with all fields zero counts as no event, just like a null pointer.
    const GameEvent none{};
    // Channel b now has two nodes. Its first end finishes the one-loop node and sends finishB_,
    // while this one has a run left. The second end finishes it silently, which leaves the list
    // empty.
    music_->PlaySound("Snd_B", 2, &none);  // no event to send
    RecordedAudio().EndChannel(b);
    Frame();
    RecordedAudio().EndChannel(a);
    RecordedAudio().EndChannel(b);
    Frame();
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 8:19840401:2", "1019 0 7:19840400:1"}));
    EXPECT_EQ(music_->PlayListSize(), 0u);
}

TEST_F(MusicModuleTest, StopAllStopsEveryChannelAndSendsEachFinishEventInOrder) {
    AddSound("Snd_A.wav", "wave:A");
    AddSound("Snd_B.wav", "wave:B");
    LoadMusic();
    music_->PlaySound("Snd_A", 0, &finishA_);
    music_->PlaySound("Snd_B", 5, &finishB_);
    Calls();
    // Loops left over do not matter, neither the endless 0 nor the 5. The events are posted during
    // this call, so a single frame is enough to deliver them.
    music_->StopAll();
    EXPECT_EQ(Calls(), (Lines{"@0 stop 1(wave:A)", "@0 stop 2(wave:B)"}));
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1", "1019 0 8:19840401:2"}));
}

TEST_F(MusicModuleTest, APausedChannelCountsAsActiveUntilResumed) {
    AddSound("Snd_A.wav", "wave:A");
    LoadMusic();
    const uint32_t channel = music_->PlaySound("Snd_A", 1, &finishA_);
    Calls();
    EXPECT_EQ(music_->Pause(channel), 1);
    // The paused state is not zero, so the two frames below do not take the channel for an ended
    // one and no finish event comes.
    EXPECT_EQ(music_->IsActive(channel), plat::kAudioPaused);
    Frame();
    Frame();
    EXPECT_EQ(Heard(), Lines{});
    // The false asks for no restart, and the recorded play line accordingly carries no "restart".
    // Two frames have passed, hence "@202".
    EXPECT_EQ(music_->Resume(channel, false), 1);
    EXPECT_EQ(Calls(), (Lines{"@0 pause 1(wave:A)", "@202 play 1(wave:A)"}));
    RecordedAudio().EndChannel(channel);
    Frame();
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));
}

TEST_F(MusicModuleTest, FreeingASoundReleasesItsStreamAndTheNextPlayLoadsItAgain) {
    // A loose file: its bytes can be read again once the module gave them up.
    dir_.Write("Snd_A.wav", "wave:A");
    resources_->AddFile(dir_.File("Snd_A.wav").c_str());
    LoadMusic();
    music_->PlaySound("Snd_A", 1, nullptr);
    Calls();
    music_->FreeSound("Snd_A");
    EXPECT_EQ(music_->SoundCount(), 0u);
    // The stream is created anew and gets the next number, so the channel is 2. A caller may not
    // keep a channel number across FreeSound().
    EXPECT_EQ(music_->PlaySound("Snd_A", 1, nullptr), 2u);
    EXPECT_EQ(Calls(), (Lines{"@0 free 1(wave:A)", "@0 create 2(wave:A)", "@0 play 2(wave:A)"}));
}

TEST_F(MusicModuleTest, MutedPlaySoundAndFreeSoundDoNothingButPlayByKeyPlays) {
    AddSound("Snd_A.wav", "wave:A");
    LoadMusic();
    Calls();
    music_->SetMute(1);
    // Mute is seen before the sound is loaded: not even a "create" is recorded.
    EXPECT_EQ(music_->PlaySound("Snd_A", 1, nullptr), 0u);
    EXPECT_EQ(Calls(), Lines{});
    // Playing by key does not look at mute, so this call creates the stream and plays it.
    EXPECT_EQ(music_->PlayByKey(SoundKeyOf("Snd_A"), 1, nullptr), 1u);
    // Still muted, so the sound stays loaded. That is why the play after unmuting adds a "play"
    // line but no second "create".
    music_->FreeSound("Snd_A");
    EXPECT_EQ(music_->SoundCount(), 1u);
    music_->SetMute(0);
    EXPECT_EQ(music_->PlaySound("Snd_A", 1, nullptr), 1u);
    EXPECT_EQ(Calls(), (Lines{"@0 create 1(wave:A)", "@0 play 1(wave:A)", "@0 play 1(wave:A)"}));
}

TEST_F(MusicModuleTest, VolumeIsTheLibrarysMasterVolume) {
    LoadMusic();
    Calls();
    music_->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(music_->GetVolume(), 0.5f);
    EXPECT_EQ(Calls(), (Lines{"@0 volume 0.50"}));
}

TEST_F(MusicModuleTest, ASoundTheLibraryCannotReadStaysWithTheResourceModule) {
    AddSound("Snd_Bad.wav", "bad bytes");
    LoadMusic();
    // The failed create must leave nothing behind: no sound record, no list node waiting with
    // finishA_, and no MIDI player tried in its place.
    EXPECT_EQ(music_->PlaySound("Snd_Bad", 1, &finishA_), 0u);
    EXPECT_EQ(music_->SoundCount(), 0u);
    EXPECT_EQ(music_->PlayListSize(), 0u);
    EXPECT_EQ(music_->MidiPlayer(), nullptr);
    // The bytes must still be in the resource entry, so a failed load does not cost the module's
    // data.
    ResourceEntry* entry = resources_->LoadData(SoundKeyOf("Snd_Bad"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->data, nullptr);
}

TEST_F(MusicModuleTest, AMidiFilePlaysOnChannelZeroAndFinishesAtTheNextUpdate) {
    const fixtures::Bytes smf =
        fixtures::MakeSmf(0, 96, {fixtures::Track().NoteOn(0, 0, 60).NoteOff(96, 0, 60).End()});
    AddSound("Music.mid", std::string(smf.begin(), smf.end()));
    LoadMusic();
    // MIDI plays on channel 0, so this 0 is no failure. Whether it plays is told by the player and
    // the list entry checked next.
    EXPECT_EQ(music_->PlaySound("Music", 2, &finishA_), 0u);
    ASSERT_NE(music_->MidiPlayer(), nullptr);
    EXPECT_EQ(music_->PlayListSize(), 1u);
    // The recording stream plays at once; two runs, then the event.
    for (int run = 0; run < 2; ++run) {
        // The player reaches its end in its own time, not in a frame, so the test waits for that
        // before the frame that has to notice it.
        ASSERT_TRUE(midi_->WaitUntil([&] { return !music_->MidiPlayer()->IsPlaying(); }));
        Frame();
    }
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));
    // One note on and one note off for each of the two runs.
    EXPECT_EQ(midi_->Take().size(), 4u);

    // A stop reopens the player; its node stays and finishes at the next update.
    music_->PlayMidi(0, &finishB_);
    music_->Stop(0);
    EXPECT_EQ(music_->PlayListSize(), 1u);
    EXPECT_FALSE(music_->MidiPlayer()->IsPlaying());
    Frame();
    Frame();
    EXPECT_EQ(music_->PlayListSize(), 1u);  // loops 0: tried again at every update
    // With loops 0 the node would never leave by itself. StopAll() takes it off and sends its
    // event.
    music_->StopAll();
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 8:19840401:2"}));
}

TEST_F(MusicModuleTest, OneMidiPlayerAtATime) {
    const fixtures::Bytes smf =
        fixtures::MakeSmf(0, 96, {fixtures::Track().NoteOn(0, 0, 60).End()});
    AddSound("One.mid", std::string(smf.begin(), smf.end()));
    AddSound("Two.mid", std::string(smf.begin(), smf.end()));
    LoadMusic();
    music_->PlaySound("One", 1, nullptr);
    const CMIDI* first = music_->MidiPlayer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HasFile());
    music_->PlaySound("Two", 1, nullptr);
    EXPECT_NE(music_->MidiPlayer(), nullptr);
    // The pointers are not compared, since a new player may be given the address of a deleted one.
    // The number of opens shows that the second file got its own player.
    EXPECT_EQ(midi_->opened, 2);
    // A name without a sound record deletes the player.
    music_->FreeSound("Two");
    EXPECT_EQ(music_->MidiPlayer(), nullptr);
    // Without a player the MIDI calls are harmless: nothing starts, and channel 0 reads as
    // inactive.
    EXPECT_EQ(music_->PlayMidi(1, nullptr), 0);
    EXPECT_EQ(music_->IsActive(0), 0u);
}

TEST_F(MusicModuleTest, ARefusedMidiFileStillFinishes) {
    AddSound("Broken.mid", "MThd not really");
    LoadMusic();
    EXPECT_EQ(music_->PlaySound("Broken", 1, &finishA_), 0u);
    ASSERT_NE(music_->MidiPlayer(), nullptr);
    // The player exists but holds no file, so it is never playing. The next update takes the run
    // as ended, the single loop is used up and the event goes out.
    EXPECT_FALSE(music_->MidiPlayer()->HasFile());
    Frame();
    Frame();
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));
}

TEST_F(MusicModuleTest, UnloadStopsAndFreesTheLibraryAndEverySound) {
    AddSound("Snd_A.wav", "wave:A");
    LoadMusic();
    music_->PlaySound("Snd_A", 1, nullptr);
    Calls();
    EXPECT_EQ(core_->UnloadModule(LUMAREX_MODULE_MUSIC), LUMAREX_RETURN_OK);
    // The sound is still playing, yet no "stop 1" or "free 1" is expected: the output as a whole
    // is stopped first and then freed.
    EXPECT_EQ(Calls(), (Lines{"@0 stop output", "@0 free output"}));
}

}  // namespace

namespace {

using namespace Lumarex;

// The audio module the build makes, in the program folder as the program has
// it, on SDL's dummy output: a wave from the resource module plays its loops
// by itself and its finish event arrives.
TEST_F(MusicModuleTest, OnTheAudioModuleAWavePlaysItsLoopsAndFinishes) {
    std::filesystem::copy_file(
        std::filesystem::path(DIGPIT_TEST_PROGRAM_DIR) / plat::kAudioModuleFile,
        std::filesystem::path(dir_.path()) / plat::kAudioModuleFile);
    // Must come before the module is loaded, because SDL picks its audio driver from the
    // environment when audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MusicBackends system = Backends();
    system.openAudio = [](std::string& why) {
        return plat::AudioLibrary::OpenInProgramFolder(why);
    };
    ASSERT_EQ(LoadMusic(std::move(system)), LUMAREX_RETURN_OK);
    AddSound("Snd_Pass.wav", testing_support::SquareWave(30));
    const uint32_t channel = music_->PlaySound("Snd_Pass", 2, &finishA_);
    // Only checked against 0, as the number comes from the library itself and not from the
    // recording.
    ASSERT_NE(channel, 0u);
    EXPECT_NE(music_->IsActive(channel), 0u);
    // The library plays in real time, so each turn sleeps 20 ms and then runs a frame. It ends
    // with the first event, or after 250 turns, about five seconds, so a missing event fails the
    // test and does not hang it.
    for (int i = 0; i < 250 && heard_.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Frame();
    }
    EXPECT_EQ(Heard(), (Lines{"1019 0 7:19840400:1"}));
    EXPECT_EQ(music_->IsActive(channel), 0u);
    EXPECT_EQ(core_->UnloadModule(LUMAREX_MODULE_MUSIC), LUMAREX_RETURN_OK);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

// Notes the events it is sent.
class EventTarget : public PObject {
public:
    explicit EventTarget(std::vector<std::string>& log) : log_(log) {}
    int OnEvent(GameEvent* e) override {
        log_.push_back(std::to_string(e->code) + ":" + std::to_string(e->data));
        return 1;
    }

private:
    std::vector<std::string>& log_;
};

// With the engine's own object module: the finish event reaches its target
// object once, and the posted copy is freed.
TEST(MusicModuleEngineTest, TheFinishEventReachesItsTargetOnce) {
    testing_support::TempDir dir;
    plat::SetProgramFolder(dir.path());
    testing_support::ResetRecordedAudio();
    // Declared outside the block below, so it outlives the engine and the target that writes to
    // it.
    std::vector<std::string> received;
    {
        testing_support::EngineHarness engine;
        auto resources = std::make_unique<ResourceModule>();
        ResourceModule* registry = resources.get();
        ASSERT_EQ(engine.Core().LoadModule(std::move(resources), true, true), LUMAREX_RETURN_OK);
        MusicBackends backends;
        backends.openAudio = [](std::string&) { return testing_support::OpenRecordingAudio(); };
        auto module = std::make_unique<MusicModule>(std::move(backends));
        MusicModule* music = module.get();
        ASSERT_EQ(engine.Core().LoadModule(std::move(module), true, false), LUMAREX_RETURN_OK);
        auto* target = new EventTarget(received);
        // Registered before the event is made, because events are addressed by object id.
        engine.Objects().AddObject(target, nullptr);

        // The 8 is the length of "wave:Win", without the extra byte that Block() adds.
        registry->AddMemory("Snd_Win.wav", Block("wave:Win"), 8);
        const GameEvent finish = MakeGameEvent(target->GetId(), 80000123, 5);
        const uint32_t channel = music->PlaySound("Snd_Win", 2, &finish);
        ASSERT_NE(channel, 0u);
        for (int run = 0; run < 2; ++run) {
            // Each end gets 250 ms of engine time to be noticed: the first starts the second loop,
            // the second posts the event. The 500 ms after the loop deliver it and would reveal a
            // repeat.
            RecordedAudio().EndChannel(channel);
            engine.RunFor(250);
        }
        engine.RunFor(500);
        EXPECT_EQ(received, (std::vector<std::string>{"80000123:5"}));
    }
    plat::SetProgramFolder("");
}

}  // namespace

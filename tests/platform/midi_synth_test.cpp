// The General MIDI synthesizer, rendering into a file instead of a sound
// card: notes sent to it come out as sound.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MidiSynth.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

TEST(MidiSynthTest, NotesSentToTheSynthesizerComeOutAsSound) {
    // A machine without a sound font skips the test instead of failing it.
    if (plat::DefaultSoundFont().empty()) {
        GTEST_SKIP() << "no General MIDI sound font installed (scripts/setup installs one)";
    }
    testing_support::TempDir dir;
    plat::MidiSynthOptions options;
    options.audioDriver = "file";
    options.outputFile = dir.File("out.wav");
    std::string why;
    std::unique_ptr<plat::MidiOutput> synth = plat::OpenMidiSynth(options, why);
    ASSERT_TRUE(synth) << why;
    // Messages are packed with the status in the low byte, then the data bytes: note 60 at
    // velocity 110 on the first channel is 0x6E3C90. The low four bits of the status hold the
    // channel counted from 0, so 0x91 is channel 2.
    synth->Send(0x0000C0 | 0 << 8, 0);           // piano
    synth->Send(0x90 | 60 << 8 | 110 << 16, 0);  // middle C
    synth->Send(0x91 | 67 << 8 | 110 << 16, 0);  // and a G on channel 2
    synth->Send(0xB1 | 7 << 8 | 127 << 16, 0);   // its channel volume
    // The file driver renders at the pace of a sound card.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    synth->Silence();
    // This must come before the read, so that the file is complete.
    synth.reset();  // closes the file
    const std::string wave = dir.Read("out.wav");
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The first 44 bytes are the usual WAVE header, not samples. Counting loud samples tells real
    // sound from a file of silence.
    EXPECT_GT(testing_support::LoudSamples(wave.substr(44)), 2000u);
}

TEST(MidiSynthTest, AMissingSoundFontOrOutputGivesAReason) {
    std::string why;
    plat::MidiSynthOptions noFont;
    noFont.soundFont = "/no/such/font.sf2";
    noFont.audioDriver = "file";
    noFont.outputFile = "/dev/null";
    EXPECT_EQ(plat::OpenMidiSynth(noFont, why), nullptr);
    EXPECT_NE(why.find("/no/such/font.sf2"), std::string::npos);

    // Without a font the call could fail for that reason, so the driver's message is only checked
    // where one is installed.
    if (!plat::DefaultSoundFont().empty()) {
        plat::MidiSynthOptions noDriver;
        noDriver.audioDriver = "no-such-driver";
        EXPECT_EQ(plat::OpenMidiSynth(noDriver, why), nullptr);
        EXPECT_EQ(why, "no audio output could be opened for the synthesizer");
    }
}

}  // namespace

namespace {

TEST(MidiSynthTest, TheSystemStreamPlaysWhereAnAudioOutputExists) {
    std::string why;
    std::mutex lock;
    std::condition_variable back;
    bool done = false;
    // The handler refers to the lock, condition and flag above; declared earlier, they outlive the
    // stream.
    auto stream = plat::OpenMidiStream(
        [&](plat::MidiNotice notice, plat::MidiBuffer*, uint32_t) {
            std::lock_guard<std::mutex> guard(lock);
            // Once set, done stays set, whatever notice follows.
            done = done || notice == plat::MidiNotice::kDone;
            back.notify_all();
        },
        why);
    if (!stream) {
        GTEST_SKIP() << "no audio output here: " << why;
    }
    uint8_t bytes[24];
    plat::PutMidiEvent(bytes, 0, 0x90 | 60 << 8 | 100 << 16);
    // The note ends 10 ticks after it starts, about 52 milliseconds at 96 ticks a beat and the
    // starting tempo.
    plat::PutMidiEvent(bytes + 12, 10, 0x80 | 60 << 8);
    plat::MidiBuffer buffer{bytes, sizeof bytes, sizeof bytes};
    ASSERT_TRUE(stream->SetTimeDivision(96));
    ASSERT_TRUE(stream->Out(&buffer));
    stream->Restart();
    std::unique_lock<std::mutex> guard(lock);
    // The condition is tested before sleeping, so a notice that came before the wait is not lost;
    // five seconds bound a stream that never answers.
    EXPECT_TRUE(back.wait_for(guard, std::chrono::seconds(5), [&] { return done; }));
}

}  // namespace

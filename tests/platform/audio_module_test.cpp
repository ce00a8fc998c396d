// The audio module built by the project, loaded the way the program loads
// it, on SDL's dummy output (no sound card needed) and on its disk writer,
// whose file shows that a played wave really comes out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/AudioLibrary.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

using plat::AudioLibrary;

const std::string kModulePath = std::string(DIGPIT_TEST_PROGRAM_DIR) + "/" + plat::kAudioModuleFile;

// Opens the module anew for each test. The driver is chosen through the environment, which SDL
// reads when audio is initialised, so a test that wants another driver must set it before init.
class AudioModuleTest : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override {
        // Still open here means the test has not released the module itself; it is freed before
        // the driver variables are removed.
        if (library_) {
            library_->Functions().free();
        }
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The returned table belongs to library_ and is valid only while that lives. On failure an
    // empty table comes back whose pointers are null, so each caller asserts library_ before
    // calling through it.
    const plat::AudioFunctions& Open() {
        std::string why;
        library_ = AudioLibrary::Open(kModulePath, why);
        EXPECT_TRUE(library_) << why;
        if (!library_) {
            static const plat::AudioFunctions none{};
            return none;
        }
        return library_->Functions();
    }
    // Polls 500 times with 10 ms between, so a sound that never ends fails the test after about
    // five seconds instead of hanging it.
    bool WaitUntilStopped(uint32_t channel) {
        for (int i = 0; i < 500; ++i) {
            if (library_->Functions().channelIsActive(channel) == plat::kAudioStopped) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::unique_ptr<AudioLibrary> library_;
};

// Follows one stream through its states. Calls answer 1 for success and 0 for refusal, and pausing
// a stream that does not play is refused.
TEST_F(AudioModuleTest, AStreamPlaysPausesResumesAndStops) {
    const plat::AudioFunctions& f = Open();
    ASSERT_TRUE(library_);
    ASSERT_EQ(f.init(-1, 44100, 0, 0), 1) << library_->ErrorText();
    EXPECT_EQ(f.start(), 1);
    const std::string wave = testing_support::SquareWave(5000);
    const uint32_t stream = f.streamCreate(wave.data(), 0, wave.size(), 0);
    ASSERT_NE(stream, 0u) << library_->ErrorText();
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioStopped);
    EXPECT_EQ(f.channelPause(stream), 0);  // not playing
    EXPECT_EQ(f.channelPlay(stream, 0), 1);
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioPlaying);
    EXPECT_EQ(f.channelPlay(stream, 0), 1);  // runs on
    EXPECT_EQ(f.channelPause(stream), 1);
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioPaused);
    EXPECT_EQ(f.channelPlay(stream, 0), 1);
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioPlaying);
    EXPECT_EQ(f.channelPlay(stream, 1), 1);
    EXPECT_EQ(f.channelStop(stream), 1);
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioStopped);

    // Each stream has a channel of its own: two play at once.
    const uint32_t second = f.streamCreate(wave.data(), 0, wave.size(), 0);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, stream);
    EXPECT_EQ(f.channelPlay(stream, 0), 1);
    EXPECT_EQ(f.channelPlay(second, 0), 1);
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioPlaying);
    EXPECT_EQ(f.channelIsActive(second), plat::kAudioPlaying);
    // Stops the output as a whole, so the channels end without a stop of their own.
    EXPECT_EQ(f.stop(), 1);
    EXPECT_EQ(f.channelIsActive(second), plat::kAudioStopped);

    EXPECT_EQ(f.streamFree(stream), 1);
    // A freed handle stays dead: freeing or playing it again answers 0, and its channel counts as
    // stopped.
    EXPECT_EQ(f.streamFree(stream), 0);
    EXPECT_EQ(f.channelPlay(stream, 0), 0);
    EXPECT_EQ(f.channelIsActive(stream), plat::kAudioStopped);
}

// Nothing stops this 50 ms wave, so the channel has to report its own end.
TEST_F(AudioModuleTest, AShortSoundEndsByItself) {
    const plat::AudioFunctions& f = Open();
    ASSERT_TRUE(library_);
    ASSERT_EQ(f.init(-1, 44100, 0, 0), 1) << library_->ErrorText();
    const std::string wave = testing_support::SquareWave(50);
    const uint32_t stream = f.streamCreate(wave.data(), 0, wave.size(), 0);
    ASSERT_EQ(f.channelPlay(stream, 0), 1);
    EXPECT_TRUE(WaitUntilStopped(stream));
}

TEST_F(AudioModuleTest, APlayedWaveComesOutOfTheDiskWriter) {
    testing_support::TempDir dir;
    const std::string output = dir.File("out.raw");
    // Replaces the dummy driver that SetUp chose, before the module is opened and initialised.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const plat::AudioFunctions& f = Open();
    ASSERT_TRUE(library_);
    ASSERT_EQ(f.init(-1, 44100, 0, 0), 1) << library_->ErrorText();
    EXPECT_EQ(f.setVolume(1.0f), 1);
    const std::string wave = testing_support::SquareWave(300);
    const uint32_t stream = f.streamCreate(wave.data(), 0, wave.size(), 0);
    ASSERT_NE(stream, 0u);
    ASSERT_EQ(f.channelPlay(stream, 0), 1);
    ASSERT_TRUE(WaitUntilStopped(stream));
    EXPECT_EQ(f.free(), 1);  // closes and flushes the writer's file
    // The module is already freed; dropping the library here keeps TearDown from freeing it a
    // second time.
    library_.reset();
    // Stereo 16-bit at 44100 Hz: 300 ms are 26460 samples, nearly all loud.
    const std::string raw = dir.Read("out.raw");
    // 44100 x 0.3 x 2 channels gives the 26460; the limit of 20000 leaves room for quiet samples
    // and for losses at the edges.
    EXPECT_GT(testing_support::LoudSamples(raw), 20000u);
}

TEST_F(AudioModuleTest, BytesThatAreNoSoundGiveNoStream) {
    const plat::AudioFunctions& f = Open();
    ASSERT_TRUE(library_);
    ASSERT_EQ(f.init(-1, 44100, 0, 0), 1) << library_->ErrorText();
    const std::string junk = "RIFF\x10\0\0\0WAVEjunkjunkjunk";
    EXPECT_EQ(f.streamCreate(junk.data(), 0, junk.size(), 0), 0u);
    EXPECT_FALSE(library_->ErrorText().empty());
    // No data at all is refused like bad data, with a zero handle.
    EXPECT_EQ(f.streamCreate(nullptr, 0, 0, 0), 0u);
    const std::string wave = testing_support::SquareWave(10);
    // The second argument skips the four filler bytes, and the length counts from there, not from
    // the start of the buffer.
    const std::string offset = "xxxx" + wave;
    EXPECT_NE(f.streamCreate(offset.data(), 4, wave.size(), 0), 0u);
}

TEST_F(AudioModuleTest, TheVolumeIsKeptBetweenZeroAndOne) {
    const plat::AudioFunctions& f = Open();
    ASSERT_TRUE(library_);
    ASSERT_EQ(f.init(-1, 44100, 0, 0), 1) << library_->ErrorText();
    EXPECT_EQ(f.setVolume(0.25f), 1);
    EXPECT_FLOAT_EQ(f.getVolume(), 0.25f);
    // A volume outside the range is refused and not clamped, so the 0.25 set before stays in
    // force.
    EXPECT_EQ(f.setVolume(1.5f), 0);
    EXPECT_EQ(f.setVolume(-0.1f), 0);
    EXPECT_FLOAT_EQ(f.getVolume(), 0.25f);
    EXPECT_EQ(f.setVolume(1.0f), 1);
}

// The module itself loads; it is init that fails. Later calls must then answer 0 and not act on an
// output that was never opened.
TEST_F(AudioModuleTest, WithoutAnAudioDeviceInitFailsWithAReason) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const plat::AudioFunctions& f = Open();
    ASSERT_TRUE(library_);
    EXPECT_EQ(f.init(-1, 44100, 0, 0), 0);
    EXPECT_NE(library_->ErrorText().find("no audio"), std::string::npos);
    EXPECT_EQ(f.start(), 0);
    const std::string wave = testing_support::SquareWave(10);
    EXPECT_EQ(f.streamCreate(wave.data(), 0, wave.size(), 0), 0u);
    // Released here so that TearDown does not call free after the failed init.
    library_.reset();
}

// Covers three separate refusals, each with its own reason: no file, a file the loader rejects,
// and a library that loads but lacks the entry function.
TEST(AudioLibraryTest, AMissingModuleOrOneWithoutTheFunctionsIsRefused) {
    std::string why;
    EXPECT_EQ(AudioLibrary::Open("/no/such/folder/" + std::string(plat::kAudioModuleFile), why),
              nullptr);
    EXPECT_NE(why.find("no audio module"), std::string::npos);

    testing_support::TempDir dir;
    dir.Write(plat::kAudioModuleFile, "not a shared object");
    EXPECT_EQ(AudioLibrary::Open(dir.File(plat::kAudioModuleFile), why), nullptr);
    EXPECT_NE(why.find("does not load"), std::string::npos);

    // A real shared object that is not an audio module.
    for (const char* other :
         {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6"}) {
        // The library's place differs between systems. The first path found is enough, and where
        // neither exists this part is passed over.
        if (std::filesystem::exists(other)) {
            EXPECT_EQ(AudioLibrary::Open(other, why), nullptr);
            EXPECT_EQ(why, "the audio module has no DigpitAudioInit");
            break;
        }
    }
}

}  // namespace

// The program's sound resources, played through the audio module of the
// program folder on SDL's disk writer, whose file shows the sound came out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "comm/SystemUtil.h"
#include "platform/AudioLibrary.h"
#include "platform/AudioOneShot.h"
#include "platform/Paths.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

class PlaySoundResourceTest : public testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        std::filesystem::create_directories(dir_.File("resources/sound"));
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", dir_.File("out.raw").c_str(), 1);
    }
    void TearDown() override {
        plat::SetProgramFolder("");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    void InstallModule() {
        std::filesystem::copy_file(
            std::filesystem::path(DIGPIT_TEST_PROGRAM_DIR) / plat::kAudioModuleFile,
            dir_.File(plat::kAudioModuleFile));
    }
    testing_support::TempDir dir_;
};

TEST_F(PlaySoundResourceTest, TheResourceOfTheIdIsPlayedAndHeard) {
    InstallModule();
    dir_.Write("resources/sound/7.wav", testing_support::SquareWave(300));
    PlaySoundResource(8, 0);  // no such resource: nothing
    PlaySoundResource(7, 0);  // waits for the end
    // The writer has 300 ms of loud stereo samples in its file (26460), less
    // what it may still hold in its own buffer.
    EXPECT_GT(testing_support::LoudSamples(dir_.Read("out.raw")), 15000u);
    // A bad resource and a stop play nothing, and fail quietly.
    dir_.Write("resources/sound/9.wav", "RIFF junk");
    PlaySoundResource(9, plat::kSoundAsync);
    EXPECT_TRUE(plat::PlayOneShotSound(nullptr, 0, 0));
}

TEST_F(PlaySoundResourceTest, WithoutTheAudioModuleNothingIsPlayed) {
    dir_.Write("resources/sound/7.wav", testing_support::SquareWave(300));
    PlaySoundResource(7, 0);
    EXPECT_FALSE(plat::PlayOneShotSound(nullptr, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("out.raw")));
}

}  // namespace

// A replay file on the command line: the client opens the table in replay
// mode without a lobby or a server, shows the replay board, and once play is
// pressed on it (through the virtual X server's pointer) the recorded hand
// is dealt and its throws reach the table. The screen is kept as
// replay_playback.png.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "support/PictureFiles.h"
#include "support/XvfbServer.h"
#include "tools/replay-maker/HandReplay.h"

namespace {

using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::TreeObject;

// Card faces on the screen between the top seats' row and the own hand:
// the thrown cards (the side hands lie face down).
size_t FacesOnTheTable(const ObjectTree& tree, const std::vector<uint32_t>& faces) {
    return size_t(std::count_if(tree.objects.begin(), tree.objects.end(), [&](const TreeObject& o) {
        return o.OnScreen() && std::find(faces.begin(), faces.end(), o.picture) != faces.end() &&
               o.y > tree.viewHeight / 5 && o.y < tree.viewHeight * 3 / 5;
    }));
}

class ReplayPlaybackTest : public runtest::RunFixture {
protected:
    void TearDown() override {
        if (client_ > 0) {
            kill(-client_, SIGTERM);
            if (WaitExit(client_, 10000) < 0) {
                kill(-client_, SIGKILL);
                WaitExit(client_, 5000);
            }
        }
        if (HasFailure()) {
            std::printf("client stderr:\n%s\n", dir.Read("client.err").c_str());
        }
        RunFixture::TearDown();
    }
    // The client alone, with the file as its one argument, in a process
    // group of its own.
    void StartClient(const std::string& file) {
        const std::string err = dir.File("client.err");
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            if (!freopen(err.c_str(), "w", stderr)) {
                _exit(126);
            }
            execl(DIGPIT_PROGRAM, DIGPIT_PROGRAM, file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid, pid);
        client_ = pid;
    }
    pid_t client_ = 0;
};

TEST_F(ReplayPlaybackTest, AReplayFileOnTheCommandLinePlaysItsHandOnTheTable) {
    ASSERT_TRUE(testsupport::StartXvfb());
    HandReplayOptions options;
    options.seed = 7;
    options.msPerStep = 300;
    const std::string replay = MakeHandReplay(options);
    ASSERT_FALSE(replay.empty());
    const std::string file = dir.File("hand.zorep");
    std::ofstream(file, std::ios::binary) << replay;
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    StartClient(file);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    const std::string title = reinterpret_cast<const char*>(u8"挖坑");
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 60000;) {
        window = user.FindWindow(title);
        plat::SleepMs(100);
    }
    ASSERT_NE(window, 0u);

    const std::vector<uint32_t> play = PictureKeys({"Rep_btnPlay"});
    const std::vector<uint32_t> pause = PictureKeys({"Rep_btnStop"});
    const std::vector<uint32_t> faces =
        PictureKeys({"牌正面71x96", "牌正面82x110", "牌正面98x132"});
    ObjectTree tree;
    int x = 0, y = 0;
    bool pressed = false;
    size_t thrown = 0;
    for (uint32_t start = plat::TickCount(); thrown < 2 && plat::TickCount() - start < 120000;) {
        plat::SleepMs(300);
        if (!user.WindowOrigin(window, x, y) || !runtest::QueryObjectTree(inspect, tree)) {
            continue;
        }
        if (!pressed) {
            const TreeObject* button = tree.Showing(play);
            if (button != nullptr && button->input && !button->disabled) {
                user.Click(x + button->x, y + button->y);
                plat::SleepMs(150);
                user.MoveTo(x + 5, y + 5);
            }
            pressed = tree.Showing(pause) != nullptr;
            continue;
        }
        thrown = FacesOnTheTable(tree, faces);
    }
    ASSERT_TRUE(pressed) << "the play button turned to pause";
    EXPECT_GE(thrown, 2u);

    const std::vector<uint32_t> pixels = user.Grab(x, y, tree.viewWidth, tree.viewHeight);
    ASSERT_EQ(pixels.size(), size_t(tree.viewWidth) * size_t(tree.viewHeight));
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i] = uint8_t(pixels[i]);
        rgba[4 * i + 1] = uint8_t(pixels[i] >> 8);
        rgba[4 * i + 2] = uint8_t(pixels[i] >> 16);
        rgba[4 * i + 3] = 0xFF;
    }
    const auto png =
        fixtures::RgbaPng(rgba.data(), uint32_t(tree.viewWidth), uint32_t(tree.viewHeight));
    FILE* out = std::fopen("replay_playback.png", "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
}

}  // namespace

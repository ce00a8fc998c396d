// A replay file on the command line: the client opens the table in replay
// mode without a lobby or a server, shows the replay board, and once play is
// pressed on it (through the virtual X server's pointer) the recorded hand
// is dealt and its throws reach the table. The screen is kept as
// replay_playback.png. A seek back with the slider shows the table as the
// same seek from the start does (replay_seek_forward.png and
// replay_seek_back.png).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "scripts/ScreenPicture.h"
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
    // The client on the replay of seed 7, its window found and the replay
    // board showing.
    void OpenReplay() {
        ASSERT_TRUE(testsupport::StartXvfb());
        HandReplayOptions options;
        options.seed = 7;
        options.msPerStep = 300;
        const std::string replay = MakeHandReplay(options);
        ASSERT_FALSE(replay.empty());
        const std::string file = dir.File("hand.zorep");
        std::ofstream(file, std::ios::binary) << replay;
        inspect_ = dir.File("inspect.sock");
        setenv("DIGPIT_TEST_INSPECT", inspect_.c_str(), 1);
        setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
        StartClient(file);
        user_ = std::make_unique<testsupport::XUser>();
        ASSERT_TRUE(user_->Ok());
        const std::string title = reinterpret_cast<const char*>(u8"挖坑");
        for (uint32_t start = plat::TickCount();
             window_ == 0 && plat::TickCount() - start < 60000;) {
            window_ = user_->FindWindow(title);
            plat::SleepMs(100);
        }
        ASSERT_NE(window_, 0u);
        const std::vector<uint32_t> play = PictureKeys({"Rep_btnPlay"});
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < 60000;) {
            if (Look() && tree_.Showing(play) != nullptr) {
                plat::SleepMs(1500);  // the file's first event delivered
                return;
            }
            plat::SleepMs(200);
        }
        FAIL() << "no replay board";
    }
    // The object tree and the window's place, fresh.
    bool Look() {
        return user_->WindowOrigin(window_, x_, y_) && runtest::QueryObjectTree(inspect_, tree_);
    }
    void ClickOn(const TreeObject& object) {
        user_->Click(x_ + object.x, y_ + object.y);
        plat::SleepMs(150);
        user_->MoveTo(x_ + 5, y_ + 5);
    }
    // Pixels of the window's rectangle (client coordinates), kept as a PNG.
    std::vector<uint32_t> Keep(const char* file, int left, int top, int width, int height) {
        EXPECT_TRUE(runtest::KeepScreenPicture(*user_, x_ + left, y_ + top, width, height, file));
        return user_->Grab(x_ + left, y_ + top, width, height);
    }

    pid_t client_ = 0;
    std::string inspect_;
    std::unique_ptr<testsupport::XUser> user_;
    Window window_ = 0;
    int x_ = 0, y_ = 0;
    ObjectTree tree_;
};

TEST_F(ReplayPlaybackTest, AReplayFileOnTheCommandLinePlaysItsHandOnTheTable) {
    OpenReplay();
    const std::vector<uint32_t> play = PictureKeys({"Rep_btnPlay"});
    const std::vector<uint32_t> pause = PictureKeys({"Rep_btnStop"});
    const std::vector<uint32_t> faces =
        PictureKeys({"牌正面71x96", "牌正面82x110", "牌正面98x132"});
    bool pressed = false;
    size_t thrown = 0;
    for (uint32_t start = plat::TickCount(); thrown < 2 && plat::TickCount() - start < 120000;) {
        plat::SleepMs(300);
        if (!Look()) {
            continue;
        }
        if (!pressed) {
            const TreeObject* button = tree_.Showing(play);
            if (button != nullptr && button->input && !button->disabled) {
                ClickOn(*button);
            }
            pressed = tree_.Showing(pause) != nullptr;
            continue;
        }
        thrown = FacesOnTheTable(tree_, faces);
    }
    ASSERT_TRUE(pressed) << "the play button turned to pause";
    EXPECT_GE(thrown, 2u);
    EXPECT_EQ(Keep("replay_playback.png", 0, 0, tree_.viewWidth, tree_.viewHeight).size(),
              size_t(tree_.viewWidth) * size_t(tree_.viewHeight));
}

// Seeking back with the slider, after the hand was played to its result,
// shows the table exactly as seeking there from the start does: nothing of
// the later events (start button, result, ribbon, thrown cards) stays.
TEST_F(ReplayPlaybackTest, ASeekBackShowsTheTableAsTheSameSeekFromTheStart) {
    OpenReplay();
    const std::vector<uint32_t> bar = PictureKeys({"Rep_Rrogressbar"});
    const std::vector<uint32_t> play = PictureKeys({"Rep_btnPlay"});
    const std::vector<uint32_t> pause = PictureKeys({"Rep_btnStop"});
    const std::vector<uint32_t> close = PictureKeys({"结算框关闭"});
    const std::vector<uint32_t> start = PictureKeys({"btn_StartGame", "放大版_开始按钮"});
    // The slider's knob: the picture on the progress bar.
    auto knob = [&]() -> const TreeObject* {
        const TreeObject* track = tree_.Showing(bar);
        if (track == nullptr) {
            return nullptr;
        }
        for (const TreeObject& object : tree_.objects) {
            if (object.parent == track->id && object.OnScreen() && object.picture != 0) {
                return &object;
            }
        }
        return nullptr;
    };
    // The knob dragged to a fraction of the bar, in steps as a hand drags.
    auto seek = [&](double fraction) {
        ASSERT_TRUE(Look());
        const TreeObject* track = tree_.Showing(bar);
        const TreeObject* grip = knob();
        ASSERT_NE(track, nullptr);
        ASSERT_NE(grip, nullptr);
        const int fromX = grip->x, y = grip->y;
        const int toX = track->x - track->w / 2 + int(fraction * track->w);
        user_->MoveTo(x_ + fromX, y_ + y);
        plat::SleepMs(200);
        user_->Press(1);
        plat::SleepMs(200);
        for (int step = 1; step <= 8; ++step) {
            user_->MoveTo(x_ + fromX + (toX - fromX) * step / 8, y_ + y);
            plat::SleepMs(60);
        }
        plat::SleepMs(200);
        user_->Release(1);
        user_->MoveTo(x_ + 5, y_ + 5);
        plat::SleepMs(3000);  // the seek's moves and deals settle
        ASSERT_TRUE(Look());
    };
    // The felt left of the system area.
    auto felt = [&](const char* file) {
        int right = tree_.viewWidth;
        for (const TreeObject& object : tree_.objects) {
            if (object.name == "SplitterBar") {
                right = object.x - object.w / 2;
            }
        }
        return Keep(file, 0, 30, right, tree_.viewHeight - 30);
    };

    // A press on the bare felt first: the window's very first press starts
    // no drag of the slider.
    user_->Click(x_ + 40, y_ + tree_.viewHeight - 120);
    plat::SleepMs(300);
    seek(0.3);
    const std::vector<uint32_t> forward = felt("replay_seek_forward.png");
    ASSERT_FALSE(forward.empty());

    // Played to its end; the result closed, so the start button stands.
    if (Look()) {
        if (const TreeObject* button = tree_.Showing(play)) {
            ClickOn(*button);
        }
    }
    bool ended = false;
    for (uint32_t t0 = plat::TickCount(); !ended && plat::TickCount() - t0 < 90000;) {
        plat::SleepMs(300);
        if (!Look()) {
            continue;
        }
        if (const TreeObject* button = tree_.Showing(close)) {
            ClickOn(*button);
        }
        ended = tree_.Showing(start) != nullptr;
    }
    ASSERT_TRUE(ended) << "the hand played to its start button";
    if (const TreeObject* button = tree_.Showing(pause)) {
        ClickOn(*button);
    }

    seek(0.3);
    EXPECT_EQ(tree_.Showing(start), nullptr) << "no start button of the later hand end";
    const std::vector<uint32_t> back = felt("replay_seek_back.png");
    ASSERT_EQ(back.size(), forward.size());
    // The turn clock may have ticked once between the two pictures: its
    // digits are the only difference allowed.
    size_t differing = 0;
    for (size_t i = 0; i < back.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(int((back[i] >> shift) & 0xFF) - int((forward[i] >> shift) & 0xFF)) > 40) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LT(differing, 2500u) << "pixels that differ between the two seeks";
}

}  // namespace

// The table screen as a player sees it once a hand is dealt: scripts/run
// seats the client with two bots on a virtual X server, the test presses
// the start button through the X server's pointer and waits until the own
// hand is dealt inside the frame's skin (three seat boards, the side hands,
// the bottom cards and the bid buttons with it). The screen is kept as
// frame_dealt.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace {

// The window is titled with the game's name that scripts/run gives, 挖坑 (UTF-8).
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";

using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::TreeObject;

size_t CountShowing(const ObjectTree& tree, const std::vector<uint32_t>& pictures) {
    return size_t(std::count_if(tree.objects.begin(), tree.objects.end(), [&](const TreeObject& o) {
        return o.OnScreen() &&
               std::find(pictures.begin(), pictures.end(), o.picture) != pictures.end();
    }));
}

class FrameScreenTest : public runtest::RunFixture {};

TEST_F(FrameScreenTest, ADealtHandShowsInTheFrameWithThreeSeatBoards) {
    ASSERT_TRUE(testsupport::StartXvfb());
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({}, true);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 120000;) {
        window = user.FindWindow(kWindowTitle);
        plat::SleepMs(100);
    }
    ASSERT_NE(window, 0u);

    const std::vector<uint32_t> startButton = PictureKeys({"放大版_开始按钮", "btn_StartGame"});
    const std::vector<uint32_t> faces =
        PictureKeys({"牌正面71x96", "牌正面82x110", "牌正面98x132"});
    ObjectTree tree;
    int x = 0, y = 0;
    bool dealt = false;
    for (uint32_t start = plat::TickCount(); !dealt && plat::TickCount() - start < 120000;) {
        plat::SleepMs(300);
        if (!user.WindowOrigin(window, x, y) || !runtest::QueryObjectTree(inspect, tree)) {
            continue;
        }
        const TreeObject* button = tree.Showing(startButton);
        if (button != nullptr && button->input && !button->disabled) {
            user.Click(x + button->x, y + button->y);
            plat::SleepMs(150);
            user.MoveTo(x + 5, y + 5);
        }
        dealt = CountShowing(tree, faces) >= 16;
    }
    ASSERT_TRUE(dealt);
    // The deal's last steps and the boards' marks settle.
    plat::SleepMs(1500);
    ASSERT_TRUE(runtest::QueryObjectTree(inspect, tree));

    // The frame, its two children and the divider.
    EXPECT_NE(tree.Named("GameFrame"), nullptr);
    EXPECT_NE(tree.Named("MainGame"), nullptr);
    EXPECT_NE(tree.Named("SubSystem"), nullptr);
    EXPECT_NE(tree.Named("SplitterBar"), nullptr);
    ASSERT_TRUE(
        runtest::KeepScreenPicture(user, x, y, tree.viewWidth, tree.viewHeight, "frame_dealt.png"));

    // Mid-hand the close box asks first; the fixture ends what it started.
}

}  // namespace

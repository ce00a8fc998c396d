// A match on this machine as a player sees it: scripts/run --match starts
// the local server's match with bots; the client is told it is not signed
// up, the test presses the sign-up button through the X server's pointer,
// the countdown runs, the match begins and the client plays two rounds by
// its automatic play at tables of three, a bot leaves after the first, and
// the match ends with the ranking and the result dialog. Each stage is kept
// as a picture (match_signup.png, match_countdown.png, match_round1.png,
// match_round2.png, match_result.png) in the test's folder of the build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace {

// The window's title, the game's name.
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";

using runtest::Matching;
using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::ReadLines;
using runtest::TreeObject;

class MatchRunTest : public runtest::RunFixture {
protected:
    bool Keep(testsupport::XUser& user, Window window, const char* file) {
        ObjectTree tree;
        int x = 0, y = 0;
        if (!user.WindowOrigin(window, x, y) || !runtest::QueryObjectTree(inspect, tree)) {
            return false;
        }
        return runtest::KeepScreenPicture(user, x, y, tree.viewWidth, tree.viewHeight, file);
    }
    static const TreeObject* Named(const ObjectTree& tree, const std::string& name) {
        for (const TreeObject& object : tree.objects) {
            if (object.name == name && object.OnScreen()) {
                return &object;
            }
        }
        return nullptr;
    }

    std::string inspect;
};

TEST_F(MatchRunTest, SignUpTwoRoundsAnEliminationTheRankingAndTheResult) {
    ASSERT_TRUE(testsupport::StartXvfb());
    inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR",
           MakeProgramDir("program", "[Test]\r\nIsMatch=1\r\nAutoPlayAtStart=1\r\n").c_str(), 1);
    // Beyond a minute, so the give-up button shows until 60 seconds are left.
    setenv("DIGPIT_RUN_MATCH_COUNTDOWN", "66", 1);
    // A seed whose deals let the player through the first round.
    setenv("DIGPIT_RUN_SEED",
           std::getenv("DIGPIT_MATCH_SEED") ? std::getenv("DIGPIT_MATCH_SEED") : "3", 1);
    Launch({"--match"}, true);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 120000;) {
        window = user.FindWindow(kWindowTitle);
        plat::SleepMs(100);
    }
    ASSERT_NE(window, 0u);

    // Not signed up: the banner with the sign-up button and its fee.
    const std::string serverLog = RunFile("server.log");
    const std::vector<uint32_t> signUp = PictureKeys({"btn_signup"});
    ObjectTree tree;
    const TreeObject* button = nullptr;
    for (uint32_t start = plat::TickCount();
         button == nullptr && plat::TickCount() - start < 60000;) {
        plat::SleepMs(300);
        if (runtest::QueryObjectTree(inspect, tree)) {
            button = tree.Showing(signUp);
        }
    }
    ASSERT_NE(button, nullptr);
    plat::SleepMs(500);
    ASSERT_TRUE(Keep(user, window, "match_signup.png"));
    EXPECT_NE(Named(tree, "MatchBanner"), nullptr);
    // As a player clicks: on the button where it is now, the pointer resting
    // there a moment first, so a loaded machine's slow frames still see it
    // there when it presses; once more when nothing came of it.
    bool signedUp = false;
    for (int attempt = 0; attempt < 5 && !signedUp; ++attempt) {
        ASSERT_TRUE(runtest::QueryObjectTree(inspect, tree));
        button = tree.Showing(signUp);
        if (button == nullptr) {
            break;  // gone: the sign-up went through
        }
        int x = 0, y = 0;
        ASSERT_TRUE(user.WindowOrigin(window, x, y));
        user.MoveTo(x + button->x, y + button->y);
        plat::SleepMs(300);
        user.Press(1);
        plat::SleepMs(100);
        user.Release(1);
        user.MoveTo(x + 5, y + 5);
        signedUp = WaitForLine(serverLog, "match sign-up user 10001", 5000);
    }
    ASSERT_TRUE(WaitForLine(serverLog, "match sign-up user 10001", 30000));

    // Signed up: the countdown and the give-up button.
    plat::SleepMs(3000);
    ASSERT_TRUE(runtest::QueryObjectTree(inspect, tree));
    EXPECT_NE(tree.Showing(PictureKeys({"btn_giveup"})), nullptr);
    EXPECT_EQ(tree.Showing(signUp), nullptr);
    ASSERT_TRUE(Keep(user, window, "match_countdown.png"));

    // Round 1: the caption over the new table.
    ASSERT_TRUE(WaitForLine(serverLog, "match round 1:", 150000));
    plat::SleepMs(900);
    ASSERT_TRUE(Keep(user, window, "match_round1.png"));
    ASSERT_TRUE(WaitForLine(serverLog, "match round 1 over", 600000));
    plat::SleepMs(500);
    const auto out = Matching(ReadLines(serverLog), "match result user");
    ASSERT_EQ(out.size(), 3u);
    for (const std::string& line : out) {
        // The player went on; bots left.
        EXPECT_EQ(line.find("user 10001"), std::string::npos) << line;
    }

    // Round 2, then the result.
    ASSERT_TRUE(WaitForLine(serverLog, "match round 2:", 60000));
    plat::SleepMs(900);
    ASSERT_TRUE(Keep(user, window, "match_round2.png"));
    ASSERT_TRUE(WaitForLine(serverLog, "match result user 10001", 600000));
    bool shown = false;
    for (uint32_t start = plat::TickCount(); !shown && plat::TickCount() - start < 30000;) {
        plat::SleepMs(300);
        shown = runtest::QueryObjectTree(inspect, tree) && Named(tree, "MatchResultDlg") != nullptr;
    }
    ASSERT_TRUE(shown);
    plat::SleepMs(1500);
    ASSERT_TRUE(Keep(user, window, "match_result.png"));
    EXPECT_FALSE(Matching(ReadLines(serverLog), "match over").empty());

    // The match is over: the close leaves at once.
    user.RequestClose(window);
    EXPECT_EQ(WaitLauncher(60000), 0);
}

}  // namespace

// One whole match of the local server as its one person plays it: the
// server's match with five bots and a client entered through its lobby
// stand-in, driven only through the X server's pointer. The pointer signs
// up, the countdown runs, the client's automatic play takes it through two
// rounds at tables of three while bots are eliminated, the pointer opens
// the ranking list's menu on a row and closes it, and the match ends with
// the result dialog, whose cross closes the client. A picture of the
// window at each step stays in the test's folder of the build tree
// (match_ranking_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "scripts/ClientsFixture.h"
#include "scripts/ObjectTreeClient.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace {

using runtest::Matching;
using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::ReadLines;
using runtest::TreeObject;

// The window's title, the game's name.
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";
// The whole match stays well inside the test's time.
constexpr uint32_t kMatchBudgetMs = 240000;

class MatchRankingTest : public runtest::ClientsFixture {
protected:
    uint32_t Left() const {
        const uint32_t spent = plat::TickCount() - start_;
        return spent >= kMatchBudgetMs ? 0 : kMatchBudgetMs - spent;
    }
    bool Line(const std::string& text) { return WaitForLine(serverLog_, text, Left()); }
    bool Tree(ObjectTree& tree) { return runtest::QueryObjectTree(inspect_, tree); }
    // Waits for an object on the screen that `found` picks.
    template <typename Pick>
    const TreeObject* WaitFor(ObjectTree& tree, Pick found) {
        for (uint32_t begin = plat::TickCount(); Left() > 0 && plat::TickCount() - begin < 60000;) {
            if (Tree(tree)) {
                if (const TreeObject* object = found(tree)) {
                    return object;
                }
            }
            plat::SleepMs(250);
        }
        return nullptr;
    }
    static const TreeObject* Named(const ObjectTree& tree, const std::string& name) {
        for (const TreeObject& object : tree.objects) {
            if (object.name == name && object.OnScreen()) {
                return &object;
            }
        }
        return nullptr;
    }
    bool Keep(const char* file) {
        ObjectTree tree;
        int x = 0, y = 0;
        return user_->WindowOrigin(window_, x, y) && Tree(tree) &&
               runtest::KeepScreenPicture(*user_, x, y, tree.viewWidth, tree.viewHeight, file);
    }
    void Click(const TreeObject& object) {
        ClickAt(object.x, object.y, 1);
        int x = 0, y = 0;
        ASSERT_TRUE(user_->WindowOrigin(window_, x, y));
        user_->MoveTo(x + 5, y + 5);
    }
    // As a player clicks: the pointer rests on the spot a moment first, so a
    // loaded machine's slow frames still see it there when it presses.
    void ClickAt(int wx, int wy, unsigned button) {
        int x = 0, y = 0;
        ASSERT_TRUE(user_->WindowOrigin(window_, x, y));
        user_->MoveTo(x + wx, y + wy);
        plat::SleepMs(300);
        user_->Press(button);
        plat::SleepMs(100);
        user_->Release(button);
    }

    uint32_t start_ = plat::TickCount();
    std::string serverLog_;
    std::string inspect_;
    std::unique_ptr<testsupport::XUser> user_;
    Window window_ = 0;
};

TEST_F(MatchRankingTest, SignUpTwoRoundsTheRankingListAndTheResult) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    user_ = std::make_unique<testsupport::XUser>();
    ASSERT_TRUE(user_->Ok());
    serverLog_ = dir.File("server.log");
    inspect_ = dir.File("inspect.sock");
    // Seed 3 deals the person through the first round.
    const std::string port =
        StartServer({"--match", "--match-players", "6", "--match-countdown", "6", "--match-rounds",
                     "2", "--match-hands", "1", "--turn-seconds", "1", "--seed", "3"});
    ASSERT_FALSE(port.empty());
    const std::string program =
        MakeProgramDir("program", "[Test]\r\nIsMatch=1\r\nAutoPlayAtStart=1\r\n");
    const std::string line = "\"31|127.0.0.1|1|{id}|0|10001|1|0|0|0|" + std::string(kWindowTitle) +
                             "|" + port + "|12|0|0\"";
    const pid_t lobby = Spawn({LOBBY_STANDIN, "--log", dir.File("lobby0.log"), "--seat-match",
                               "玩家", "--command-line", line, "--", DIGPIT_PROGRAM},
                              dir.File("lobby0.out"),
                              {{"DIGPIT_PROGRAM_DIR", program}, {"DIGPIT_TEST_INSPECT", inspect_}});
    while (window_ == 0 && Left() > 0) {
        window_ = user_->FindWindow(kWindowTitle);
        plat::SleepMs(100);
    }
    ASSERT_NE(window_, 0u);

    // Not signed up: the banner with its sign-up button.
    ObjectTree tree;
    const std::vector<uint32_t> signUp = PictureKeys({"btn_signup"});
    const TreeObject* button =
        WaitFor(tree, [&](const ObjectTree& t) { return t.Showing(signUp); });
    ASSERT_NE(button, nullptr);
    EXPECT_NE(Named(tree, "MatchBanner"), nullptr);
    plat::SleepMs(300);
    EXPECT_TRUE(Keep("match_ranking_1_signup.png"));
    // On the button where it is now; once more when nothing came of it, as
    // a player would.
    for (int attempt = 0; attempt < 5 && button != nullptr; ++attempt) {
        Click(*button);
        if (WaitForLine(serverLog_, "match sign-up user 10001", 5000) || !Tree(tree)) {
            break;
        }
        button = tree.Showing(signUp);
    }
    ASSERT_TRUE(Line("match sign-up user 10001"));

    // Signed up: the countdown, no sign-up button.
    const TreeObject* gone = WaitFor(tree, [&](const ObjectTree& t) -> const TreeObject* {
        return t.Showing(signUp) == nullptr && !t.objects.empty() ? &t.objects.front() : nullptr;
    });
    EXPECT_NE(gone, nullptr);
    EXPECT_TRUE(Keep("match_ranking_2_countdown.png"));

    // Round 1 at a table of three, with its caption.
    ASSERT_TRUE(Line("match round 1:"));
    plat::SleepMs(900);
    EXPECT_TRUE(Keep("match_ranking_3_round1.png"));
    ASSERT_TRUE(Line("match round 1 over"));
    const auto out = Matching(ReadLines(serverLog_), "match result user");
    ASSERT_EQ(out.size(), 3u) << "the lower half leaves after the first round";
    for (const std::string& result : out) {
        EXPECT_EQ(result.find("user 10001"), std::string::npos) << result;
    }

    // The ranking list of the match list bar: a right press on its second
    // row opens the menu, a press on the row closes it again.
    ASSERT_TRUE(Line("match round 2:"));
    const TreeObject* bar =
        WaitFor(tree, [&](const ObjectTree& t) { return Named(t, "MatchListBar"); });
    ASSERT_NE(bar, nullptr);
    const int rowX = bar->x;
    // The list stands 168 high with its centre 90 above the bar's bottom;
    // rows of the row picture's height from its top.
    const int rowY = bar->y + bar->h / 2 - 90 - 84 + 24 + 12;
    plat::SleepMs(600);
    ClickAt(rowX, rowY, 3);
    const TreeObject* call = WaitFor(
        tree, [&](const ObjectTree& t) { return Named(t, "BTN_MATCH_LIST_POPMENU_CALLPLAYER"); });
    ASSERT_NE(call, nullptr) << "the ranking row's menu";
    EXPECT_TRUE(Keep("match_ranking_4_menu.png"));
    ClickAt(rowX, rowY, 1);
    const TreeObject* closed = WaitFor(tree, [&](const ObjectTree& t) -> const TreeObject* {
        return Named(t, "BTN_MATCH_LIST_POPMENU_CALLPLAYER") == nullptr && !t.objects.empty()
                   ? &t.objects.front()
                   : nullptr;
    });
    EXPECT_NE(closed, nullptr);
    EXPECT_TRUE(Keep("match_ranking_5_round2.png"));

    // The end: the result dialog, whose cross closes the client.
    ASSERT_TRUE(Line("match result user 10001"));
    const TreeObject* dialog =
        WaitFor(tree, [&](const ObjectTree& t) { return Named(t, "MatchResultDlg"); });
    ASSERT_NE(dialog, nullptr);
    plat::SleepMs(1200);
    EXPECT_TRUE(Keep("match_ranking_6_result.png"));
    EXPECT_TRUE(Line("match over"));
    const std::vector<uint32_t> cross = PictureKeys({"btn_redcrossEx"});
    const TreeObject* closeButton =
        WaitFor(tree, [&](const ObjectTree& t) { return t.Showing(cross); });
    ASSERT_NE(closeButton, nullptr);
    Click(*closeButton);
    EXPECT_EQ(WaitExit(lobby, std::max<uint32_t>(Left(), 10000)), 0)
        << "the lobby stand-in ends with its client";
}

}  // namespace

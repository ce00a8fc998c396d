// One hand played through the display as a person plays it: the test sees
// the client only through screenshots of the virtual X server and the
// object tree the client's engine answers on its test channel, and acts
// only through the X server's pointer: start, give up the black dig, bid,
// double, pick a card, throw (hint or pass when the card cannot go), until
// the result box shows. Its screenshot is kept as played_hand_result.png.
#include <gtest/gtest.h>

#include <set>

#include "scripts/HandPlayer.h"
#include "scripts/RunFixture.h"
#include "scripts/ScreenClient.h"

namespace {

// The window is titled with the game's name that scripts/run gives, 挖坑 (UTF-8).
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";

class PlayedHandTest : public runtest::RunFixture {};

TEST_F(PlayedHandTest, BidDoubleCardAndThrowThroughTheScreenReachTheResultBox) {
    ASSERT_TRUE(testsupport::StartXvfb());
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({}, true);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    runtest::ScreenClient client(user, inspect);
    ASSERT_TRUE(client.FindWindow(kWindowTitle, {}, 120000));

    runtest::HandPlayer player([&](const runtest::TreeObject& object) { client.ClickOn(object); });
    const runtest::TreeObject* resultButton = nullptr;
    const uint32_t start = plat::TickCount();
    while (resultButton == nullptr && plat::TickCount() - start < 240000) {
        plat::SleepMs(300);
        if (client.Look()) {
            resultButton = player.Step(client.tree());
        }
    }
    ASSERT_NE(resultButton, nullptr) << "no result box; done: " << player.done().size();
    // The bid and double rows come only when the hand offers them to this
    // seat (a bot's black dig or three-point bid ends the auction first);
    // the loop presses each one offered. Every hand has a card and a throw.
    for (const char* step : {"start", "card", "throw"}) {
        EXPECT_EQ(player.done().count(step), 1u) << step;
    }

    // The result box on the screen: kept, and it is not the bare felt.
    ASSERT_TRUE(client.Keep("played_hand_result.png"));
    ASSERT_NE(client.Showing(player.skin().result), nullptr);
    const runtest::ObjectTree& tree = client.tree();
    const auto box = user.Grab(client.originX() + tree.viewWidth / 2 - 100,
                               client.originY() + tree.viewHeight / 2 - 60, 200, 120);
    EXPECT_GT(std::set<uint32_t>(box.begin(), box.end()).size(), 8u);

    // Closing the window ends the three processes.
    client.RequestClose();
    EXPECT_EQ(WaitLauncher(90000), 0);
}

}  // namespace

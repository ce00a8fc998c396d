/*
 * Sends framework events to a CMainGame and checks which hooks they reach, then checks the silver
 * reward and the idle timer against the fixture's server and app. HookedGame overrides the hooks
 * so that they write their number into heard, and Send passes an event straight to OnEvent. The
 * fixture hands the game to the frame first, since the events are addressed with its id.
 */
#include "gameframe/MainGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"

using namespace Lumarex;

namespace {

// The base with hooks that note what reaches them.
class HookedGame : public CMainGame {
public:
    int32_t ChairToView(int32_t chair) override { return chair; }
    int32_t NextChair(int32_t chair) override { return chair + 1; }
    // The number noted is the event code less 80000000, so the list shows both which hooks ran and
    // in what order.
    void OnText63(const uint8_t*) override { heard.push_back(63); }
    void OnEvent64(const uint8_t*) override { heard.push_back(64); }
    void OnEvent66(const uint8_t*) override { heard.push_back(66); }
    void OnEvent67(const uint8_t*) override { heard.push_back(67); }
    void OnEvent68(const uint8_t*) override { heard.push_back(68); }
    void OnEvent69(const uint8_t*) override { heard.push_back(69); }
    void OnEvent70(const uint8_t*) override { heard.push_back(70); }
    void OnEvent71(const uint8_t*) override { heard.push_back(71); }
    std::vector<int> heard;
};

class MainGameTest : public scene_fixture::SceneTest {
protected:
    MainGameTest() {
        game = new HookedGame();
        frame->AddObject(game);
    }
    int Send(uint32_t code, const void* data) {
        // The data travels as a bare address, so the buffer must outlive the call.
        GameEvent event = MakeGameEvent(game->GetId(), code, uintptr_t(data));
        return game->OnEvent(&event);
    }
    HookedGame* game = nullptr;
};

TEST_F(MainGameTest, FrameworkEventsReachTheirHooksAndNoneOther) {
    std::vector<uint8_t> notice(64, 0);
    EXPECT_EQ(Send(80000063, notice.data()), 1);  // empty text: no hook
    // The text starts at offset 32; one character there is enough to make the hook run.
    notice[32] = 'a';
    Send(80000063, notice.data());
    const uint32_t hooked[] = {80000064, 80000066, 80000067, 80000068,
                               80000069, 80000070, 80000071};
    for (uint32_t code : hooked) {
        EXPECT_EQ(Send(code, notice.data()), 1);
    }
    // Codes without a hook are still answered with 1, so the return value does not tell whether
    // one ran.
    EXPECT_EQ(Send(80000065, notice.data()), 1);
    EXPECT_EQ(Send(80000099, notice.data()), 1);
    EXPECT_EQ(game->heard, (std::vector<int>{63, 64, 66, 67, 68, 69, 70, 71}));
}

TEST_F(MainGameTest, OnlyAFailedSilverRewardShowsItsText) {
    game->ClaimSilverReward(5);
    EXPECT_TRUE(app.messages.empty());
    // From here on the server answers request 201303 with code 10100. The first claim went through
    // without a message, so the single message below belongs to the second.
    server.SetCode(201303, 10100);
    game->ClaimSilverReward(5);
    EXPECT_EQ(server.Ids(2), (std::vector<uint32_t>{201303, 201303}));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].rfind("confirm ", 0), 0u);
    EXPECT_NE(app.messages[0].find("qof抱歉"), std::string::npos);
}

TEST_F(MainGameTest, WithoutAnIdleKickRoomTheTimerNeverStarts) {
    // The reply offers a limit of 30, but the room is no idle-kick room, so the limit must stay at
    // -1 and starting the timer must schedule nothing.
    WriteU32Le(app.enterTableReply + 56, 30);
    game->LoadIdleLimit();
    EXPECT_EQ(game->GetIdleTimer().Limit(), -1);
    game->StartIdleTimer();
    EXPECT_EQ(game->GetIdleTimer().Pending(), 0u);
}

}  // namespace

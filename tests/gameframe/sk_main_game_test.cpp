/*
 * Runs the card game's scene against a test server and app, and checks what events and reports do
 * to boards, sprites, buttons, chat and outgoing requests. Input comes by direct calls such as
 * OnRoundStart, by GameEvent codes passed to OnEvent, by simulated clicks and by raw notification
 * bytes. In the default setup the own user sits at chair 2 of three, so chairs 0, 1 and 2 appear
 * as views 1, 2 and 0, and the board checks rest on that. Several tests call OnEnterTableIdle
 * first, because it binds the boards to their chairs.
 */
#include "gameframe/SKMainGame.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "comm/LittleEndian.h"
#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "qoFrameNT/GameNotify.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;
using scene_fixture::SceneTest;

namespace {

// Builds a notification body of little-endian 32-bit words. A larger size pads it with zeros and a
// smaller one is ignored, so a test for a short body passes a smaller length along with the
// pointer.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words, size_t size = 0) {
    std::vector<uint8_t> bytes(std::max(size, words.size() * 4), 0);
    size_t at = 0;
    for (int32_t w : words) {
        WriteU32Le(bytes.data() + at, uint32_t(w));
        at += 4;
    }
    return bytes;
}

class SceneCreation : public SceneTest {};

// Boards exist just for the chairs in play, so view 3 of a three-chair table is null like -1 and
// 8. The buttons checked here start out hidden and are shown by later events; the start button's
// code 80000004 is the one passed to OnEvent further down.
TEST_F(SceneCreation, EveryChairGetsTheBoardOfItsViewAndTheSceneIsFoundByName) {
    EXPECT_EQ(scene->GetChairCount(), 3);
    EXPECT_EQ(engine.Objects().FindObjectByName("MainGame"), scene);
    for (int32_t view = 0; view < 3; ++view) {
        ASSERT_NE(scene->GetBoard(view), nullptr) << view;
        EXPECT_EQ(scene->GetBoard(view)->GetSeatView(), view);
    }
    EXPECT_EQ(scene->GetBoard(3), nullptr);
    EXPECT_EQ(scene->GetBoard(-1), nullptr);
    EXPECT_EQ(scene->GetBoard(8), nullptr);
    // 52 sprites, reset and hidden.
    for (int32_t i = 0; i < 52; ++i) {
        ASSERT_NE(scene->GetCardSprite(i), nullptr) << i;
        EXPECT_EQ(scene->GetCardSprite(i)->GetState(), kCardIdle);
        EXPECT_EQ(scene->GetCardSprite(i)->GetHandIndex(), i);
    }
    EXPECT_EQ(scene->GetCardSprite(52), nullptr);
    for (CQoStandButton* button :
         {scene->GetStartButton(), scene->GetThrowButton(), scene->GetPassButton(),
          scene->GetHintButton(), scene->GetAutoPlayButton(), scene->GetCheckResultButton(),
          scene->GetAskCardViewButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsShown());
    }
    EXPECT_EQ(scene->GetStartButton()->GetClickEvent().code, 80000004u);
    EXPECT_EQ(scene->GetThrowButton()->GetClickEvent().code, 80000130u);
    EXPECT_EQ(scene->GetSortButton(3)->GetClickEvent().code, 80000142u);
    EXPECT_TRUE(scene->GetThrowButton()->UsesHandCursor());
    EXPECT_FALSE(scene->GetAskCardViewButton()->UsesHandCursor());
    ASSERT_NE(scene->GetBackground(), nullptr);
    EXPECT_TRUE(scene->GetBackground()->IsShown());
    EXPECT_NE(engine.Objects().FindObjectByName("DigitPen"), nullptr);
    EXPECT_NE(engine.Objects().FindObjectByName("DigitPen2"), nullptr);
    EXPECT_EQ(scene->GetSortMode(), 1);
}

// The view is the distance from the own chair, counted round the table: (chair - 2 + 3) % 3 gives
// 1 for chair 0, 2 for chair 1 and 0 for chair 2. ViewToChair is the inverse, and both give -1 for
// 3, which is past the last chair.
TEST_F(SceneCreation, SeatsCountUpFromTheOwnChair) {
    // The own user sits at chair 2 of three.
    const int32_t views[] = {1, 2, 0};
    for (int32_t chair = 0; chair < 3; ++chair) {
        EXPECT_EQ(scene->ChairToView(chair), views[chair]);
        EXPECT_EQ(scene->ViewToChair(views[chair]), chair);
    }
    EXPECT_EQ(scene->ChairToView(3), -1);
    EXPECT_EQ(scene->ViewToChair(3), -1);
    EXPECT_EQ(scene->NextChair(2), 0);
    EXPECT_EQ(scene->PrevChair(0), 2);
    EXPECT_EQ(scene->NextViewOf(0), 1);
    EXPECT_EQ(scene->PrevViewOf(0), 2);
    // Exactly the chair after the own one.
    EXPECT_EQ(scene->IsNextChair(0), 1);
    EXPECT_EQ(scene->IsNextChair(1), 0);
    EXPECT_EQ(scene->IsNextChair(2), 0);
    EXPECT_EQ(scene->IsNextChair(-1), 0);
}

// Expected places are computed from the area and from sizes the scene reports. For left 12, top
// 30, 1280 by 700, the middle is 12 + 640 = 652, so pass and hint stand at 572 and 732. Sort
// button 3 is at 1275, 713, and the others follow to its left in steps of 30, in the order 2, 1,
// 0, 5, 4.
TEST_F(SceneCreation, TheLayoutPlacesTheButtonsAlongTheGameArea) {
    struct Area {
        int32_t left, top, w, h;
    } areas[] = {{0, 0, 1000, 640}, {0, 0, 800, 560}, {12, 30, 1280, 700}, {0, 0, 1500, 900}};
    for (const Area& a : areas) {
        scene->SetClientRect({a.left, a.top, a.left + a.w, a.top + a.h});
        const int32_t l = a.left;
        const int32_t t = a.top;
        const int32_t w = a.w;
        const int32_t h = a.h;
        const int32_t cx = l + w / 2;
        // Card and board heights are read after SetClientRect, since the y of the middle row is
        // derived from them and has to use the values for this area.
        const int32_t cardHeight = scene->GetCardSprite(0)->GetCardHeight();
        EXPECT_GT(cardHeight, 0);
        EXPECT_EQ(scene->GetIntProperty(50019), cardHeight);
        const int32_t boardHeight = scene->GetIntProperty(50016);
        EXPECT_GT(boardHeight, 0);
        const int32_t y = int32_t(double(t + h - cardHeight - boardHeight - 30) -
                                  scene->GetPassButton()->GetHeight() / 2);
        struct Place {
            PObject* object;
            double x;
            double y;
        } places[] = {
            {scene->GetPassButton(), cx - 80.0, double(y)},
            {scene->GetThrowButton(), double(cx), double(y)},
            {scene->GetHintButton(), cx + 80.0, double(y)},
            {scene->GetSortButton(3), l + w - 17.0, t + h - 17.0},
            {scene->GetSortButton(2), l + w - 47.0, t + h - 17.0},
            {scene->GetSortButton(1), l + w - 77.0, t + h - 17.0},
            {scene->GetSortButton(0), l + w - 107.0, t + h - 17.0},
            {scene->GetSortButton(5), l + w - 137.0, t + h - 17.0},
            {scene->GetSortButton(4), l + w - 167.0, t + h - 17.0},
            {scene->GetAutoPlayButton(), l + 37.0, t + h - 18.0},
            {scene->GetCheckResultButton(), l + 107.0, t + h - 18.0},
            {scene->GetAskCardViewButton(), l + 35.0, t + h - 20.0},
            {scene->GetPassTip(), double(cx), y + 28.0},
            {scene->GetStartButton(), double(cx), double(t + h * 3 / 4)},
            {scene->GetBackground(), double(cx), double(t + h / 2)},
        };
        for (size_t i = 0; i < std::size(places); ++i) {
            ASSERT_NE(places[i].object, nullptr) << i;
            EXPECT_DOUBLE_EQ(places[i].object->GetX(), places[i].x) << w << " " << i;
            EXPECT_DOUBLE_EQ(places[i].object->GetY(), places[i].y) << w << " " << i;
        }
        // The clock stands at the current chair's board (a clear table).
        IntPoint anchor;
        // The clock is compared with the anchor its board returns, so the check holds the link
        // between clock and current chair and not a fixed spot.
        scene->GetBoard(scene->ChairToView(app.info.current))->GetAnchorPoint(anchor, 1);
        EXPECT_DOUBLE_EQ(scene->GetClock()->GetX(), anchor.x) << w;
        EXPECT_DOUBLE_EQ(scene->GetClock()->GetY(), anchor.y) << w;
    }
}

class SceneFlow : public SceneTest {};

TEST_F(SceneFlow, EnteringAnIdleTableBindsTheBoardsAndOffersTheStart) {
    // The field is a bit mask with one bit per chair. Bit 0 belongs to chair 0, seen at view 1;
    // the bits of chair 1 and of the own chair 2 are clear, so the start is still on offer.
    app.info.startedChairs = 0x1;  // chair 0 pressed start
    scene->OnEnterTableIdle();
    for (int32_t chair = 0; chair < 3; ++chair) {
        EXPECT_EQ(scene->GetBoard(scene->ChairToView(chair))->GetChair(), chair);
    }
    EXPECT_TRUE(Shown(scene->GetStartButton()));
    // Only chair 0's board shows its ready animation.
    EXPECT_TRUE(Shown(scene->GetBoard(1)->GetAnimationObject()));
    EXPECT_FALSE(Shown(scene->GetBoard(2)->GetAnimationObject()));
    EXPECT_EQ(scene->GetWaitPicture(), nullptr);
}

TEST_F(SceneFlow, ThePressedStartHidesTheButtonAndAsksTheServer) {
    scene->OnEnterTableIdle();
    // The unique_ptr is a temporary that lives to the end of the whole statement, so the event is
    // valid during the call and freed right after it.
    scene->OnEvent(&*std::make_unique<GameEvent>(MakeGameEvent(scene->GetId(), 80000004)));
    EXPECT_FALSE(Shown(scene->GetStartButton()));
    EXPECT_EQ(server.Ids(1), std::vector<uint32_t>{201160});
}

TEST_F(SceneFlow, AHandStartResetsTheSpritesWritesTheLinesAndShowsTheInfoBox) {
    // Values that a fresh scene does not have are planted first, so the checks below can tell a
    // reset from a field nobody touched.
    scene->GetCardSprite(5)->SetState(kCardInHand);
    scene->GetCardSprite(5)->SetCardId(17);
    scene->seats[1][3] = 99;
    scene->OnRoundStart();
    EXPECT_EQ(scene->GetCardSprite(5)->GetState(), kCardIdle);
    EXPECT_EQ(scene->GetCardSprite(5)->GetCardId(), -1);
    EXPECT_EQ(scene->seats[1][3], 0);
    ASSERT_EQ(app.chat.size(), 2u);
    EXPECT_EQ(app.chat[0], "\r\n<c=16711680><size=16><第5桌,第4局>\r\n");
    // The default room is a silver room.
    EXPECT_EQ(app.chat[1], "\r\n<size=12>【第4局】基础银：<c=255>50<>两\r\n");
    ASSERT_NE(scene->GetInfoBox(), nullptr);
    EXPECT_TRUE(scene->GetInfoBox()->IsShown());
    EXPECT_DOUBLE_EQ(scene->GetInfoBox()->GetLeft(), 10.0);
    EXPECT_DOUBLE_EQ(scene->GetInfoBox()->GetTop(), 10.0);
    EXPECT_EQ(scene->reports, std::vector<std::string>{"deal"});
}

TEST_F(SceneFlow, GameOverHidesTheCardsAndTheTableButtons) {
    scene->OnTurnChange(1);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(Shown(scene->GetSortButton(i))) << i;
    }
    EXPECT_TRUE(Shown(scene->GetAutoPlayButton()));
    EXPECT_TRUE(Shown(scene->GetCheckResultButton()));
    EXPECT_FALSE(Shown(scene->GetAskCardViewButton()));
    // The throw button and the sprite's state are set by hand, so that what OnGameOver does to
    // them is a visible change.
    scene->GetThrowButton()->Show();
    scene->GetCardSprite(0)->SetState(kCardInHand);
    scene->OnGameOver();
    EXPECT_EQ(scene->GetCardSprite(0)->GetState(), kCardGameOver);
    EXPECT_FALSE(Shown(scene->GetThrowButton()));
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(Shown(scene->GetSortButton(i))) << i;
    }
    EXPECT_FALSE(Shown(scene->GetCheckResultButton()));
}

// While started is 1 the call leaves the table alone: no reset, and view 1 keeps chair 0. Once it
// is 0 the table data is reset and the other players' boards go to -1, while view 0 keeps the own
// chair 2.
TEST_F(SceneFlow, TheGameEndWaitsForTheRunningHandAndClearsTheOtherBoards) {
    scene->OnEnterTableIdle();
    app.info.started = 1;
    scene->OnGameEnd();
    EXPECT_EQ(app.info.resets, 0);
    EXPECT_EQ(scene->GetBoard(1)->GetChair(), 0);
    app.info.started = 0;
    scene->OnGameEnd();
    EXPECT_EQ(app.info.resets, 1);
    EXPECT_EQ(scene->GetBoard(1)->GetChair(), -1);
    EXPECT_EQ(scene->GetBoard(2)->GetChair(), -1);
    EXPECT_EQ(scene->GetBoard(0)->GetChair(), 2);
}

// OK and Continue both close the board. OK then offers the start button, while Continue sends the
// start request itself and leaves the button hidden.
TEST_F(SceneFlow, TheResultBoardsButtonsLeadBackToTheStart) {
    PlaneObject* board = scene->CreatePlane(200, 100, 0x808080);
    scene->SetResultBoard(board);
    board->Show();
    // OK: the board goes and the start button comes.
    scene->OnEvent(&*std::make_unique<GameEvent>(MakeGameEvent(scene->GetId(), 80000136)));
    EXPECT_FALSE(board->IsShown());
    EXPECT_TRUE(Shown(scene->GetStartButton()));
    // The check-result button toggles it.
    scene->OnCheckResult();
    EXPECT_TRUE(board->IsShown());
    scene->OnCheckResult();
    EXPECT_FALSE(board->IsShown());
    // Dragging moves it by the event's offset.
    const double x = board->GetX();
    // The event carries the address of the offset as a number, so the point has to stay alive
    // until OnEvent returns.
    IntPoint offset{15, -4};
    GameEvent drag = MakeGameEvent(scene->GetId(), 80000113, uintptr_t(&offset));
    scene->OnEvent(&drag);
    EXPECT_DOUBLE_EQ(board->GetX(), x + 15);
    // Continue: the start goes out at once.
    board->Show();
    scene->OnEvent(&*std::make_unique<GameEvent>(MakeGameEvent(scene->GetId(), 80000137)));
    EXPECT_FALSE(board->IsShown());
    EXPECT_FALSE(Shown(scene->GetStartButton()));
    EXPECT_EQ(server.Ids(1), std::vector<uint32_t>{201160});
}

TEST_F(SceneFlow, ArrangingTheTableRebindsEveryBoard) {
    scene->OnEnterTableIdle();
    scene->GetBoard(1)->ClearBoard();
    GameEvent arrange = MakeGameEvent(scene->GetId(), 80000003);
    scene->OnEvent(&arrange);
    EXPECT_EQ(app.info.resets, 1);
    for (int32_t chair = 0; chair < 3; ++chair) {
        EXPECT_EQ(scene->GetBoard(scene->ChairToView(chair))->GetChair(), chair);
    }
    // A player who left clears his board; one who came binds it.
    _tagUSER_DATA& left = app.PlayerRecord(0);
    GameEvent leave = MakeGameEvent(scene->GetId(), 80000016, uintptr_t(&left));
    scene->OnEvent(&leave);
    EXPECT_EQ(scene->GetBoard(1)->GetChair(), -1);
    GameEvent enter = MakeGameEvent(scene->GetId(), 80000014, uintptr_t(&left));
    scene->OnEvent(&enter);
    EXPECT_EQ(scene->GetBoard(1)->GetChair(), 0);
    // A record naming a chair the table lacks binds nothing.
    _tagUSER_DATA stranger;
    // The chair is stored at offset 144 of the record. This table has chairs 0 to 2, so 6 has no
    // view and no board may take it.
    stranger.SetI32(144, 6);
    GameEvent strange = MakeGameEvent(scene->GetId(), 80000014, uintptr_t(&stranger));
    scene->OnEvent(&strange);
    for (int32_t view = 0; view < 3; ++view) {
        EXPECT_NE(scene->GetBoard(view)->GetChair(), 6);
    }
}

TEST_F(SceneFlow, AMatchClientsGameEndAsksForTheNextGame) {
    app.match = 1;
    scene->OnGameEnd();
    EXPECT_EQ(server.Ids(1), std::vector<uint32_t>{201221});
}

TEST_F(SceneFlow, ClicksOnTheEmptyTableReachTheSceneThroughTheMouseCatcher) {
    // Press and release are pumped and ticked separately, so the input code meets the button going
    // down and coming up as two steps.
    auto press = [this](plat::MouseButton button) {
        engine.Display().MovePointer(engine.Window(), 300, 200);
        engine.Display().PressButton(engine.Window(), button, 300, 200);
        engine.PumpMessages();
        engine.InputTicks(2);
        engine.Display().ReleaseButton(engine.Window(), button, 300, 200);
        engine.PumpMessages();
        engine.InputTicks(2);
    };
    press(plat::MouseButton::kRight);
    // Automatic play is off: the click on the table cancels nothing.
    EXPECT_EQ(scene->reports, std::vector<std::string>{"card command 80000124"});
    // The log is cleared so that the second click is judged alone. With automatic play on, it
    // reports the auto play button and no card command.
    scene->reports.clear();
    scene->SetAutoPlay(1);
    press(plat::MouseButton::kLeft);
    EXPECT_EQ(scene->reports, std::vector<std::string>{"auto play button"});
}

// A looker is offered none of the player's buttons.
class LookerScene : public SceneTest {
protected:
    // The fixture's constructor has already built the scene, so the looker's command line reaches
    // an app that the scene is using. ASSERT_TRUE needs a function returning void, which SetUp is
    // and a constructor is not; a failure here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(
            app.ParseHallCommandLine("\"31|127.0.0.1|77|4242|9|2001|5|1|1|0|dume|0|4|0|0\""));
    }
};

// The turn change that gives a player the sort, auto play and check-result buttons gives a looker
// the ask button instead.
TEST_F(LookerScene, GetsOnlyTheAskCardViewButton) {
    scene->OnEnterTableIdle();
    EXPECT_FALSE(Shown(scene->GetStartButton()));
    scene->OnTurnChange(1);
    EXPECT_TRUE(Shown(scene->GetAskCardViewButton()));
    EXPECT_FALSE(Shown(scene->GetCheckResultButton()));
    EXPECT_FALSE(Shown(scene->GetAutoPlayButton()));
    EXPECT_FALSE(Shown(scene->GetSortButton(0)));
}

// Rooms with option B bits 6 and 7 kick idle players and use the other start.
class IdleKickScene : public SceneTest {
protected:
    IdleKickScene() : SceneTest(kRoomConfigBit6 | kRoomConfigBit7) {}
};

TEST_F(IdleKickScene, EveryShownStartButtonRestartsTheKickAndAFailedStartShowsItAgain) {
    // The limit is a word at offset 56 of the enter-table reply and must be in place before
    // LoadIdleLimit reads it.
    WriteU32Le(app.enterTableReply + 56, 30);
    scene->LoadIdleLimit();
    EXPECT_EQ(scene->GetIdleTimer().Limit(), 30);
    scene->OnEnterTableIdle();
    // Pending is nonzero while a kick is waiting. Showing the button again must give a different
    // value, which means the old countdown was replaced and not left running.
    const uint64_t first = scene->GetIdleTimer().Pending();
    EXPECT_NE(first, 0u);
    scene->ShowStartButton();
    EXPECT_NE(scene->GetIdleTimer().Pending(), first);
    // These rooms send 201165 where the others send 201160. The server is told to answer it with a
    // failure code, and the button has to be back afterwards, or the player could not try again.
    server.SetCode(201165, 10100);
    scene->OnStartGame();
    EXPECT_EQ(server.Ids(1), std::vector<uint32_t>{201165});
    EXPECT_TRUE(Shown(scene->GetStartButton()));
}

TEST_F(IdleKickScene, TheKickShowsItsMessageOnce) {
    // The event stands for the kick falling due: it leaves one message and nothing pending that
    // could fire again.
    scene->OnEvent(&*std::make_unique<GameEvent>(MakeGameEvent(scene->GetId(), 80000103)));
    EXPECT_EQ(app.messages,
              std::vector<std::string>{"由于您长时间没有开始游戏，系统请您离开游戏 10"});
    EXPECT_EQ(scene->GetIdleTimer().Pending(), 0u);
}

// Rooms with option B bit 1 seat a player who came without the enter flag
// behind the wait picture.
class WaitingScene : public SceneTest {
protected:
    WaitingScene() : SceneTest(kRoomConfigNoForceQuit) {}
};

TEST_F(WaitingScene, ShowsTheWaitPictureInsteadOfTheStartButton) {
    ASSERT_EQ(app.GetEnterFlag(), 0);
    scene->OnEnterTableIdle();
    EXPECT_FALSE(Shown(scene->GetStartButton()));
    ASSERT_NE(scene->GetWaitPicture(), nullptr);
    EXPECT_TRUE(scene->GetWaitPicture()->IsShown());
    // 500 and 480 match the start button's place in a 1000 by 640 area: half the width, and 640 *
    // 3 / 4.
    EXPECT_DOUBLE_EQ(scene->GetWaitPicture()->GetX(), 500.0);
    EXPECT_DOUBLE_EQ(scene->GetWaitPicture()->GetY(), 480.0);
    scene->OnRoundStart();
    EXPECT_FALSE(scene->GetWaitPicture()->IsShown());
}

// Reports naming chairs the table lacks never reach the scene's handlers.
class SceneReports : public SceneTest {};

TEST_F(SceneReports, ChairsOutsideTheTableAreRefusedAtTheBoundary) {
    // The body has 64 bytes of head and room for two cards of 4 bytes. Word 3 is the chair that
    // threw, word 5 a second chair that must exist as well, and word 15 the card count. The first
    // call passes; chair 3 in word 3 and INT32_MIN in word 5 are then turned away.
    std::vector<uint8_t> thrown(64 + 8, 0);
    auto put = [](std::vector<uint8_t>& b, size_t word, int32_t v) {
        WriteU32Le(b.data() + word * 4, uint32_t(v));
    };
    put(thrown, 3, 1);
    put(thrown, 5, 2);
    put(thrown, 15, 2);
    CardSceneHooks& hooks = *scene;
    hooks.OnCardsThrown(thrown.data(), thrown.size());
    put(thrown, 3, 3);
    hooks.OnCardsThrown(thrown.data(), thrown.size());
    put(thrown, 3, 0);
    put(thrown, 5, INT32_MIN);
    hooks.OnCardsThrown(thrown.data(), thrown.size());

    // For a pass the chairs stand in words 2 and 4, and the second call is refused for its -1. The
    // vectors are temporaries, so data() is valid for the duration of the call and no longer.
    hooks.OnPlayerPass(Words({0, 0, 1, 0, 2, 0, 0, 0, 15}).data(), 36);
    hooks.OnPlayerPass(Words({0, 0, 1, 0, -1, 0, 0, 0, 15}).data(), 36);
    hooks.SetClockToChair(Words({0, 7}).data(), 8);
    hooks.SetClockToChair(Words({0, 2}).data(), 8);
    hooks.OnCardViewPermission(Words({1, 2, 3, 9, 5, 1}).data(), 24);
    // A count of 1000 in a body that holds one card is cut to what is there, which gives the
    // report "cards 1 1". The next body names chair 5 and is refused.
    hooks.ShowPlayerCards(Words({0, 1, 1000, 4}).data(), 16);
    hooks.ShowPlayerCards(Words({0, 5, 1, 4}).data(), 16);
    // Game messages: a chair payload of this table, or nothing.
    hooks.OnGameMessage(Words({77, 1001, 19840329, 0, 4, 1}).data(), 24);
    // Word 2 is the message id, word 4 the payload's length, and the payload starts at word 5.
    // Chair 3 is refused here; the next body claims 4 payload bytes but has 23 - 20 = 3, so it is
    // refused too.
    hooks.OnGameMessage(Words({77, 1001, 19840329, 0, 4, 3}).data(), 24);
    hooks.OnGameMessage(Words({77, 1001, 19840330, 0, 4, 1}).data(), 23);
    hooks.OnGameMessage(Words({77, 1001, 19840337, 0, 12, 0, 6, 1}).data(), 32);
    EXPECT_EQ(scene->reports, (std::vector<std::string>{"thrown 1 2", "pass 1", "bid 2",
                                                        "cards 1 1", "message 19840329"}));
}

TEST_F(SceneReports, TheFrameworkDispatchReachesTheSceneAndRefusesStrangers) {
    CSKGameNotify notify;
    std::vector<uint8_t> thrown(64, 0);
    WriteU32Le(thrown.data() + 12, 7);
    WriteU32Le(thrown.data() + 20, 0);
    WriteU32Le(thrown.data() + 60, 1000);
    // The return value is 1 for the refused chair 7 as well as for the accepted call, so it does
    // not tell whether the scene acted; the reports do.
    EXPECT_EQ(notify.OnNotifyReceived(221170, thrown.data(), thrown.size()), 1);
    WriteU32Le(thrown.data() + 12, 0);
    WriteU32Le(thrown.data() + 20, 1);
    EXPECT_EQ(notify.OnNotifyReceived(221170, thrown.data(), thrown.size()), 1);
    // The count word said 1000, but a 64-byte body ends where the cards would begin, so it arrives
    // as 0.
    EXPECT_EQ(scene->reports, std::vector<std::string>{"thrown 0 0"});
}

}  // namespace

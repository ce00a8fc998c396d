// The deal, the turn clock and play on the dig-pit scene with the engine's
// clock and the scripted connection: 45 ms deal steps with the dealt count
// clamped, the clock walk refusing chairs that are none, the throw button's
// bomb rule, the throw and pass requests, and what a throw or pass of the
// server changes on the table.
#include <gtest/gtest.h>

#include <mutex>

#include "game/GameResultBox.h"
#include "game/MyCard.h"
#include "game/MyGameFixture.h"
#include "game/MyPlayer.h"
#include "platform/MessageQueue.h"
#include "tools/testpeers/GameServerPeer.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using mygame_fixture::MyGameTest;

constexpr uint32_t kThrowRequest = 221080;
constexpr uint32_t kPassRequest = 223000;

class PlayTest : public MyGameTest {
protected:
    PlayTest() {
        app.SetPlaying();
        Start().nOperateTime = 20;
        Start().nAuctionTime = 12;
        Start().nBlackDigTime = 15;
        Start().nPhase = kBlackDigDeclined;
        Start().nCurrentChair = 0;
        DealOwnCards();
        SetStatus(kStatusPlaying | kStatusBidding);
    }
    int32_t Clock() { return scene->GetClock()->GetValue(); }
    void Deal() {
        scene->OnRoundStart();
        engine.Step(9 * 17);
    }
    // Own card of dealt step s (its id is 3 s).
    CMyCard* OwnCard(int32_t step) { return scene->GetMyCard(3 * step); }
    void Play(int32_t current, int32_t lastThrower, const _tagCARDS_UNIT& unit) {
        SetStatus(kStatusPlaying | kStatusThrowing);
        scene->SetPhase(kPhasePlay);
        app.gameInfo.SetCurrentChair(current);
        app.gameInfo.GetTableInfo()->nLastThrowChair = lastThrower;
        app.gameInfo.GetTableInfo()->unitOnTable = unit;
    }
    static _tagCARDS_UNIT Unit(int32_t type, std::initializer_list<int32_t> ids) {
        _tagCARDS_UNIT unit{};
        ClearUnit(unit);
        unit.nType = type;
        for (const int32_t id : ids) {
            unit.nCards[unit.nCardCount++] = id;
        }
        return unit;
    }
};

TEST_F(PlayTest, TheDealTakesAStepEveryFortyFiveMilliseconds) {
    scene->OnRoundStart();
    EXPECT_EQ(scene->GetDealStep(), 0);
    EXPECT_TRUE(Visible(scene->GetBottomFrame()));
    // The first step after one period and the frame that delivers it, then
    // one every 45 ms: 9 frames of 5 ms.
    int32_t frames = 0;
    while (scene->GetDealStep() == 0 && frames < 12) {
        engine.Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(scene->GetDealStep(), 1);
    for (int32_t step = 2; step <= 16; ++step) {
        engine.Step(8);
        EXPECT_EQ(scene->GetDealStep(), step - 1) << step;
        engine.Step(1);
        EXPECT_EQ(scene->GetDealStep(), step) << step;
    }
    engine.Step(9 * 4);
    EXPECT_EQ(scene->GetDealStep(), 16);
    // Step s gave sprite 3 s + chair to each chair, face up for the own one.
    for (int32_t step = 0; step < 16; ++step) {
        for (int32_t chair = 0; chair < 3; ++chair) {
            CMyCard* card = scene->GetMyCard(3 * step + chair);
            EXPECT_EQ(card->GetOwnerChair(), chair);
            EXPECT_EQ(card->GetState(), Lumarex::kCardInHand);
            EXPECT_EQ(card->IsFaceShown(), chair == 0);
            EXPECT_EQ(card->GetCardId(), chair == 0 ? 3 * step : -1);
        }
    }
    // After the deal the own chair bids, with the bid seconds.
    EXPECT_TRUE(Usable(scene->GetBidButton(3)));
    EXPECT_EQ(Clock(), 12);
}

TEST_F(PlayTest, TheDealtCountComesFromTheStartDataWithinSixteen) {
    struct Case {
        int32_t handSize;
        int32_t steps;
    };
    for (const Case c : {Case{40, 16}, Case{5, 5}, Case{-3, 0}}) {
        Start().nHandSize = c.handSize;
        scene->OnRoundStart();
        engine.Step(9 * 20);
        EXPECT_EQ(scene->GetDealStep(), c.steps) << c.handSize;
        EXPECT_EQ(scene->GetMyCard(48)->GetState() == Lumarex::kCardInHand, false);
    }
}

TEST_F(PlayTest, TheClockRefusesAChairThatIsNone) {
    Deal();
    Play(0, -1, Unit(0, {}));
    scene->MoveClockToChair(2, 17);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 2);
    EXPECT_EQ(scene->GetChairRecord(2)[0], 17);
    EXPECT_EQ(Clock(), 17);
    EXPECT_EQ(scene->GetMyBoard(scene->ChairToView(2))->GetTurnMark(), 1);
    EXPECT_EQ(scene->GetMyBoard(0)->GetTurnMark(), 0);
    for (const int32_t bad : {3, -1, 99}) {
        scene->MoveClockToChair(bad, 5);
        EXPECT_EQ(app.gameInfo.GetCurrentChair(), 2) << bad;
        EXPECT_EQ(Clock(), 17) << bad;
    }
    EXPECT_EQ(scene->GetChairRecord(3), nullptr);
}

TEST_F(PlayTest, AThrowOfTheRaisedCardsGoesOut) {
    Deal();
    Play(0, -1, Unit(0, {}));
    scene->OnMyTurn();
    EXPECT_TRUE(Visible(scene->GetThrowButton()));
    EXPECT_FALSE(Visible(scene->GetPassButton()));
    OwnCard(4)->SetRaised(true);  // card 12
    scene->UpdateThrowButton();
    EXPECT_TRUE(Usable(scene->GetThrowButton()));
    Command(SK_CMD_THROW);
    const auto sent = app.connection.Sent(kThrowRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Word(3), 0);  // the own chair
    EXPECT_EQ(sent[0].Word(5), 2);  // the chair after it
    EXPECT_EQ(sent[0].Word(12), kCardSingle);
    EXPECT_EQ(sent[0].Word(15), 1);  // one card
    EXPECT_EQ(sent[0].Word(16), 12);
    EXPECT_FALSE(Visible(scene->GetThrowButton()));
}

TEST_F(PlayTest, ABombOnAnotherKindNeedsTheRoomsBombRule) {
    // Cards 1, 14, 27, 40 are the four 3s of the pack; none is dealt to the
    // own chair (ids 0, 3, ... 45), so place them in the own hand here.
    Deal();
    for (int32_t i = 0; i < 4; ++i) {
        CMyCard* card = OwnCard(i);
        card->SetCardId(1 + 13 * i);
        card->SetRaised(true);
    }
    for (const bool bombRule : {false, true}) {
        app.SetRoomOptions(bombRule ? kBombRoomOption : 0);
        Play(0, 1, Unit(kCardPair, {4, 17}));
        scene->OnMyTurn();
        scene->UpdateThrowButton();
        EXPECT_EQ(Usable(scene->GetThrowButton()), bombRule) << bombRule;
    }
}

TEST_F(PlayTest, APassGoesOutWithTheTablesThrower) {
    Deal();
    Play(0, 1, Unit(kCardSingle, {38}));
    scene->OnMyTurn();
    EXPECT_TRUE(Usable(scene->GetPassButton()));
    Command(SK_CMD_PASS);
    const auto sent = app.connection.Sent(kPassRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.size(), 56u);
    EXPECT_EQ(sent[0].Word(2), 0);  // the own chair before the table
    EXPECT_EQ(sent[0].Word(4), 1);  // the table's thrower
    EXPECT_FALSE(Visible(scene->GetPassButton()));
}

TEST_F(PlayTest, NothingToBeatPassesByItselfAfterTwoSeconds) {
    Deal();
    // Keep two own cards: 0 and 3 (a 2 and a 5), against three 9s.
    for (int32_t step = 2; step < 16; ++step) {
        OwnCard(step)->SetState(Lumarex::kCardThrown);
    }
    Play(0, 1, Unit(kCardThree, {7, 20, 33}));
    scene->OnMyTurn();
    engine.Step(390);
    EXPECT_TRUE(app.connection.Sent(kPassRequest).empty());
    engine.Step(20);
    ASSERT_EQ(app.connection.Sent(kPassRequest).size(), 1u);
}

// A turn gets one answer. The scene has three ways to pass a turn it
// cannot beat (the timed pass, automatic play's tick, the button) and the
// server's report of the pass comes later; none may pass the turn again.
TEST_F(PlayTest, ATurnThatCannotBeatIsPassedOnce) {
    enum class First { kTimedPass, kButton };
    const struct {
        First first;
        bool automaticPlay;
    } cases[] = {{First::kTimedPass, true}, {First::kButton, false}, {First::kButton, true}};
    for (const auto& c : cases) {
        app.connection.sent.clear();
        Deal();
        for (int32_t step = 2; step < 16; ++step) {
            OwnCard(step)->SetState(Lumarex::kCardThrown);
        }
        scene->SetAutoPlayState(c.automaticPlay ? 1 : 0);
        Play(0, 1, Unit(kCardThree, {7, 20, 33}));
        scene->MoveClockToChair(0, 20);
        scene->OnMyTurn();
        if (c.first == First::kButton) {
            engine.Step(100);
            Command(SK_CMD_PASS);
        }
        // Past the timed pass and past the third tick of automatic play,
        // with the server's report still out.
        engine.Step(900);
        EXPECT_EQ(app.connection.Sent(kPassRequest).size(), 1u) << int(c.first) << c.automaticPlay;
        EXPECT_TRUE(scene->IsTurnAnswered());
        // The report moves the turn on; the next turn is a new one.
        PassNotice pass;
        pass.chair = 0;
        pass.nextChair = 2;
        pass.seconds = 20;
        scene->OnPlayerPass(pass);
        EXPECT_FALSE(scene->IsTurnAnswered());
        engine.Step(600);
        EXPECT_EQ(app.connection.Sent(kPassRequest).size(), 1u);
    }
}

// The game's connection with a one-second wait for the card-game requests,
// so a reply the server holds times out quickly.
class QuickConnection : public CGameRequest {
public:
    uint32_t GetRequestTimeout(uint32_t) override { return 1; }
};

// A stalled server: it reads the throw and holds its reply. The request
// times out; the turn is answered all the same (the server may have the
// throw and report it when it wakes), so neither automatic play nor the
// clock sends a second move for it, and the player is told the server is
// not answering. The reply the server sends late is dropped.
TEST_F(PlayTest, AThrowWhoseReplyIsHeldIsTheTurnsOnlyAnswer) {
    plat::EnsureMessageQueue();
    std::mutex lock;
    std::vector<int32_t> held;
    testpeers::ServerScript script;
    script.onRequest = [&](testpeers::ServerSession& session,
                           const testpeers::ServerRequest& request) {
        if (request.head.id == kThrowRequest) {
            std::lock_guard<std::mutex> guard(lock);
            held.push_back(request.serial);
        } else if (request.responseExpected) {
            session.Respond(request.serial, kReplySuccess, {});
        }
    };
    testpeers::GameServerPeer server(script);
    QuickConnection connection;
    connection.SelectPackKey();
    connection.SetNotifyThreadId(plat::CurrentThreadId());
    int32_t failure = 0;
    ASSERT_TRUE(connection.Connect("", "127.0.0.1", server.Port(), failure));
    app.liveConnection = &connection;

    Deal();
    Play(0, 1, Unit(kCardSingle, {2}));  // a 4: the own 5 beats it
    scene->SetAutoPlayState(1);
    scene->MoveClockToChair(0, 20);
    scene->OnMyTurn();
    // Automatic play throws at the third tick; ten more seconds pass.
    engine.Step(13 * 200);
    EXPECT_TRUE(scene->IsTurnAnswered());
    auto requests = [&](uint32_t id) {
        size_t count = 0;
        for (const testpeers::ServerRequest& request : server.Requests()) {
            count += request.head.id == id ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(requests(kThrowRequest), 1u);
    EXPECT_EQ(requests(kPassRequest), 0u);
    EXPECT_EQ(std::count(app.chat.begin(), app.chat.end(), kServerNotAnsweringLine), 1);

    // The server wakes: its late reply, then its report of the throw.
    ASSERT_TRUE(server.Run([&](testpeers::ServerSession& session) {
        std::lock_guard<std::mutex> guard(lock);
        for (int32_t serial : held) {
            session.Respond(serial, kReplySuccess, {});
        }
    }));
    plat::SleepMs(50);
    ThrowNotice thrown;
    thrown.chair = 0;
    thrown.nextChair = 1;
    thrown.nextSeconds = 20;
    thrown.unit = Unit(kCardSingle, {3});
    scene->OnCardsThrown(thrown);
    EXPECT_FALSE(scene->IsTurnAnswered());
    engine.Step(5 * 200);
    EXPECT_EQ(requests(kThrowRequest), 1u);
    EXPECT_EQ(requests(kPassRequest), 0u);
    app.liveConnection = nullptr;
    connection.Close();
}

// Once the connection is gone the clock stops, and automatic play sends
// nothing more for the rest of the countdown.
TEST_F(PlayTest, NothingIsSentOnceTheConnectionIsGone) {
    Deal();
    Play(0, 1, Unit(kCardSingle, {2}));
    scene->SetAutoPlayState(1);
    scene->MoveClockToChair(0, 20);
    scene->OnMyTurn();
    app.connection.connected = false;
    app.connection.sent.clear();
    engine.Step(30 * 200);
    EXPECT_TRUE(app.connection.sent.empty());
    EXPECT_FALSE(Visible(scene->GetClock()));
    EXPECT_FALSE(Usable(scene->GetThrowButton()));
    EXPECT_FALSE(Usable(scene->GetPassButton()));
}

TEST_F(PlayTest, AHandThatCanBeatDoesNotPassByItself) {
    Deal();
    Play(0, 1, Unit(kCardSingle, {2}));  // a 4: the own 5 beats it
    scene->OnMyTurn();
    engine.Step(500);
    EXPECT_TRUE(app.connection.Sent(kPassRequest).empty());
    EXPECT_TRUE(Usable(scene->GetPassButton()));
}

TEST_F(PlayTest, ThrowsAndPassesOfTheServerChangeTheTable) {
    Deal();
    app.SetRoomOptions(kBombRoomOption);
    Play(1, -1, Unit(0, {}));
    ThrowNotice bomb;
    bomb.chair = 1;
    bomb.nextChair = 0;
    bomb.nextSeconds = 18;
    bomb.unit = Unit(kCardBomb, {5, 18, 31, 44});
    scene->OnCardsThrown(bomb);
    const _tagGAME_TABLE_INFO* table = app.gameInfo.GetTableInfo();
    EXPECT_EQ(table->nLastThrowChair, 1);
    EXPECT_EQ(table->unitOnTable.nType, kCardBomb);
    EXPECT_EQ(table->chairs[1].nBombs, 1);
    EXPECT_EQ(table->nBombCount, 1);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 0);
    EXPECT_EQ(Clock(), 18);
    EXPECT_TRUE(Visible(scene->GetPassButton()));  // the own turn follows a unit
    PassNotice pass;
    pass.chair = 0;
    pass.nextChair = 2;
    pass.tableCleared = 1;
    pass.seconds = 20;
    scene->OnPlayerPass(pass);
    EXPECT_EQ(table->nLastThrowChair, -1);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 2);
    EXPECT_FALSE(Visible(scene->GetPassButton()));
    CMyPlayer* board = scene->GetMyBoard(0);
    EXPECT_TRUE(Visible(board->GetStatusSprite()));
}

TEST_F(PlayTest, APassLabelGoesWhenTheClockComesBackToTheChair) {
    Deal();
    Play(0, 1, Unit(kCardSingle, {2}));
    PassNotice pass;
    pass.chair = 0;
    pass.nextChair = 2;
    pass.seconds = 20;
    scene->OnPlayerPass(pass);
    CMyPlayer* own = scene->GetMyBoard(0);
    ASSERT_TRUE(Visible(own->GetStatusSprite()));
    // Chair 2 beats the table; the turn comes back round to the own chair,
    // whose pass of the last round no longer stands beside its next cards.
    ThrowNotice single;
    single.chair = 2;
    single.nextChair = 0;
    single.nextSeconds = 18;
    single.unit = Unit(kCardSingle, {10});
    scene->OnCardsThrown(single);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 0);
    EXPECT_FALSE(Visible(own->GetStatusSprite()));
}

// Continue on the result box: the table of the hand before goes (hands,
// thrown cards, bottom cards, pass labels, shovel, counters) and the start
// goes out, with no start button left standing over the felt.
TEST_F(PlayTest, ContinueAfterTheResultLeavesNothingOfTheHandBefore) {
    Deal();
    Play(1, -1, Unit(0, {}));
    ThrowNotice pair;
    pair.chair = 1;
    pair.nextChair = 2;
    pair.nextSeconds = 18;
    pair.unit = Unit(kCardPair, {1, 14});
    scene->OnCardsThrown(pair);
    PassNotice pass;
    pass.chair = 2;
    pass.nextChair = 0;
    pass.seconds = 20;
    scene->OnPlayerPass(pass);
    scene->GetMyBoard(scene->ChairToView(1))->ShowBidShovel(false, 0);
    auto onTable = [this] {
        int shown = 0;
        for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
            shown += Visible(scene->GetMyCard(i));
        }
        for (int32_t i = 0; i < 4; ++i) {
            shown += Visible(scene->GetBottomCard(i));
        }
        return shown;
    };
    ASSERT_GT(onTable(), 16);
    ASSERT_TRUE(Visible(scene->GetMyBoard(scene->ChairToView(2))->GetStatusSprite()));

    app.ClearPlaying();
    SetStatus(0);
    scene->OnHandOver(nullptr, 0);
    Command(SK_CMD_RESULT_CONTINUE);
    engine.Render();
    EXPECT_EQ(onTable(), 0);
    for (int32_t view = 0; view < 3; ++view) {
        SCOPED_TRACE(view);
        CMyPlayer* board = scene->GetMyBoard(view);
        EXPECT_FALSE(Visible(board->GetStatusSprite()));
        EXPECT_FALSE(Visible(board->GetBidShovel()));
        EXPECT_FALSE(Visible(board->GetRestCardCounter()));
    }
    EXPECT_FALSE(Visible(scene->GetBottomFrame()));
    EXPECT_FALSE(Visible(scene->GetStartButton()));
    EXPECT_EQ(app.connection.Sent(201160).size(), 1u);
    // The result box's own closing later finds nothing to do.
    engine.Step(int(kResultAutoCloseMs / 5) + 4);
    EXPECT_FALSE(Visible(scene->GetStartButton()));
}

TEST_F(PlayTest, ABombWithoutTheRuleCountsNothing) {
    Deal();
    app.SetRoomOptions(0);
    Play(1, -1, Unit(0, {}));
    ThrowNotice bomb;
    bomb.chair = 1;
    bomb.nextChair = 0;
    bomb.nextSeconds = 18;
    bomb.unit = Unit(kCardBomb, {5, 18, 31, 44});
    scene->OnCardsThrown(bomb);
    EXPECT_EQ(app.gameInfo.GetTableInfo()->chairs[1].nBombs, 0);
    EXPECT_EQ(app.gameInfo.GetTableInfo()->nBombCount, 0);
}

}  // namespace

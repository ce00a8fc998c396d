// The rebuild of a running hand from generated table states, by status
// word: every card from its entry (entries outside the hands hidden), the
// phase, the clock, the buttons, the bottom row, the banker and the offline
// marks.
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "game/ChatLines.h"
#include "game/MyCard.h"
#include "game/MyGameFixture.h"
#include "game/MyPlayer.h"
#include "support/PictureFiles.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using mygame_fixture::MyGameTest;

class RebuildTest : public MyGameTest {
protected:
    RebuildTest() { app.SetPlaying(); }

    // A table state: the own chair 0 holds cards 0..15 at positions 0..15,
    // the others hold their cards face down; chair 1 threw a pair.
    _tagGAME_TABLE_INFO State(uint32_t status, int32_t current, int32_t banker) {
        _tagGAME_TABLE_INFO table{};
        InitGameData(&table);
        GameTableState& s = table.state;
        s.nStatus = int32_t(status | kStatusPlaying);
        s.nCurrentChair = current;
        s.nBankerChair = banker;
        s.nOperateTime = 20;
        s.nBlackDigTime = 15;
        s.nAuctionTime = 12;
        s.nTurnSeconds = 2;
        s.nBid = 3;
        s.nHandSize = 16;
        for (int32_t i = 0; i < 4; ++i) {
            s.nBottomCards[i] = 48 + i;
        }
        for (int32_t i = 0; i < kDumeDeckCards; ++i) {
            CardEntry& entry = table.cards[i];
            entry.nCardId = i < 16 ? i : -1;
            entry.nState = ::kCardInHand;
            entry.nChair = i / 16;
            entry.nPosition = i % 16;
            entry.nThrowCount = 16;
        }
        table.chairs[1].nBombs = 2;
        return table;
    }
    void Rebuild(const _tagGAME_TABLE_INFO& table) {
        app.gameInfo.SetTableInfo(table);
        scene->RefreshGameView();
    }
    int32_t Clock() { return scene->GetClock()->GetValue(); }
    void DoubleConfigFor(int32_t mode, int32_t seconds) {
        std::vector<uint8_t> config(40, 0);
        WriteU32Le(config.data(), uint32_t(mode));
        WriteU32Le(config.data() + 4, uint32_t(seconds));
        app.gameInfo.SetDoubleConfig(config.data(), config.size());
    }
};

TEST_F(RebuildTest, CardsTakeTheirEntriesAndBadEntriesStayHidden) {
    _tagGAME_TABLE_INFO table = State(kStatusThrowing, 0, 1);
    table.cards[20].nChair = 5;      // no such chair
    table.cards[21].nPosition = 20;  // past a hand
    table.cards[22].nChair = -1;
    Rebuild(table);
    CMyCard* own = scene->GetMyCard(3);
    EXPECT_EQ(own->GetCardId(), 3);
    EXPECT_EQ(own->GetOwnerChair(), 0);
    // The rebuilt hand is sorted afterwards: the card keeps a place in it.
    EXPECT_GE(own->GetHandIndex(), 0);
    EXPECT_LT(own->GetHandIndex(), 16);
    EXPECT_TRUE(own->IsFaceShown());
    EXPECT_TRUE(Visible(own));
    CMyCard* side = scene->GetMyCard(17);
    EXPECT_EQ(side->GetOwnerChair(), 1);
    EXPECT_FALSE(side->IsFaceShown());
    EXPECT_TRUE(Visible(side));
    for (const int32_t bad : {20, 21, 22}) {
        EXPECT_FALSE(Visible(scene->GetMyCard(bad))) << bad;
        EXPECT_NE(scene->GetMyCard(bad)->GetState(), Lumarex::kCardInHand) << bad;
    }
}

TEST_F(RebuildTest, BiddingShowsTheBidButtonsAndBacksInTheBottomRow) {
    app.gameInfo.SetBidScore(1);
    Rebuild(State(kStatusBidding, 0, 0));
    EXPECT_EQ(scene->GetPhase(), kPhaseBid);
    EXPECT_EQ(Clock(), 12 - 2);
    EXPECT_TRUE(Visible(scene->GetBidButton(3)));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scene->GetBottomCard(i)->GetState(), kCardBottomRow);
        EXPECT_FALSE(scene->GetBottomCard(i)->IsFaceShown());
    }
    EXPECT_EQ(scene->IsBankerKnown(), 0);
}

TEST_F(RebuildTest, BlackDigShowsTheButtonsOrTheWaitPrompt) {
    Rebuild(State(kStatusBlackDig, 0, 0));
    EXPECT_EQ(scene->GetPhase(), kPhaseBlackDig);
    EXPECT_EQ(Clock(), 15 - 2);
    EXPECT_TRUE(Usable(scene->GetBlackDigButton()));
    EXPECT_FALSE(Visible(scene->GetBottomFrame()));
    scene->HideTurnButtons();
    Rebuild(State(kStatusBlackDig, 2, 0));
    EXPECT_FALSE(Visible(scene->GetBlackDigButton()));
    EXPECT_TRUE(Visible(scene->GetBlackDigWait()));
}

TEST_F(RebuildTest, DoublingPutsTheClockAtTheOwnBoard) {
    DoubleConfigFor(3, 9);
    Rebuild(State(kStatusDoubling, 2, 1));
    EXPECT_EQ(scene->GetPhase(), kPhaseDouble);
    EXPECT_EQ(Clock(), 9 - 2);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 0);
    EXPECT_TRUE(Usable(scene->GetDoubleButton()));
    EXPECT_EQ(scene->IsBankerKnown(), 1);
}

TEST_F(RebuildTest, PlayNamesTheBankerAndShowsTheBottomCards) {
    Seat(1, 1001, "<b>");
    _tagGAME_TABLE_INFO table = State(kStatusThrowing, 1, 1);
    table.nChairFlags[0] = 0x8;  // the own chair: never marked for a player
    table.nChairFlags[2] = 0x20;
    Rebuild(table);
    EXPECT_EQ(scene->GetPhase(), kPhasePlay);
    EXPECT_EQ(Clock(), 20 - 2);
    EXPECT_EQ(scene->IsBankerKnown(), 1);
    ASSERT_FALSE(app.chat.empty());
    EXPECT_EQ(app.chat.back(), RebuildBankerLine("<b>", 3));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scene->GetBottomCard(i)->GetCardId(), 48 + i);
        EXPECT_TRUE(scene->GetBottomCard(i)->IsFaceShown());
    }
    CMyPlayer* banker = scene->GetMyBoard(scene->ChairToView(1));
    EXPECT_TRUE(Visible(banker->GetBidShovel()));
    EXPECT_EQ(scene->GetMyBoard(0)->IsOffline(), 0);
    EXPECT_NE(scene->GetMyBoard(scene->ChairToView(2))->IsOffline(), 0);
}

// A client that comes back mid-hand knows only its own record: the boards
// of the chairs that hold cards show all the same, with the banker's shovel
// and each chair's double, and the doubles count in the multiple.
TEST_F(RebuildTest, TheSeatsTheBankerAndTheDoublesOfTheTableStateAreShown) {
    for (int32_t chair = 1; chair < 3; ++chair) {
        app.PlayerRecord(chair).Clear();
        scene->GetMyBoard(scene->ChairToView(chair))->ClearBoard();
        EXPECT_FALSE(Visible(scene->GetMyBoard(scene->ChairToView(chair)))) << chair;
    }
    DoubleConfigFor(1, 10);
    _tagGAME_TABLE_INFO table = State(kStatusThrowing, 0, 1);
    table.chairs[0].nDoubleFactor = 1;
    table.chairs[1].nDoubleFactor = 2;
    table.chairs[2].nDoubleFactor = 4;
    Rebuild(table);
    for (int32_t chair = 1; chair < 3; ++chair) {
        EXPECT_TRUE(Visible(scene->GetMyBoard(scene->ChairToView(chair)))) << chair;
    }
    CMyPlayer* banker = scene->GetMyBoard(scene->ChairToView(1));
    EXPECT_TRUE(Visible(banker->GetBidShovel()));
    EXPECT_FALSE(Visible(scene->GetMyBoard(0)->GetDoubleIcon()));
    EXPECT_TRUE(Visible(banker->GetDoubleIcon()));
    EXPECT_TRUE(Visible(scene->GetMyBoard(scene->ChairToView(2))->GetDoubleIcon()));
    const _tagDOUBLE_CONFIG& config = app.gameInfo.GetDoubleConfig();
    EXPECT_EQ(std::vector<int32_t>(config.nDoubleFactor, config.nDoubleFactor + 3),
              (std::vector<int32_t>{1, 2, 4}));
    // A chair that holds no card and owns no pit stays empty.
    for (CardEntry& entry : table.cards) {
        if (entry.nChair == 2) {
            entry.nChair = 1;
        }
    }
    scene->GetMyBoard(scene->ChairToView(2))->ClearBoard();
    Rebuild(table);
    EXPECT_FALSE(Visible(scene->GetMyBoard(scene->ChairToView(2))));
}

TEST_F(RebuildTest, ABankerThatIsNoChairIsNotShown) {
    Rebuild(State(kStatusThrowing, 0, 7));
    EXPECT_EQ(scene->GetPhase(), kPhasePlay);
    for (int32_t view = 0; view < 3; ++view) {
        EXPECT_FALSE(Visible(scene->GetMyBoard(view)->GetBidShovel())) << view;
    }
    for (const std::string& line : app.chat) {
        EXPECT_EQ(line.find("本局坑主"), std::string::npos);
    }
}

// The table of a rebuilt playing hand, as the window shows it, kept as
// rebuilt_hand.png beside the test for a look.
TEST_F(RebuildTest, ARebuiltHandIsDrawn) {
    _tagGAME_TABLE_INFO table = State(kStatusThrowing, 0, 2);
    for (int32_t i = 0; i < 2; ++i) {  // chair 1's pair on the table
        CardEntry& entry = table.cards[16 + i];
        entry.nCardId = 9 + 13 * i;
        entry.nState = ::kCardOnTable;
        entry.nPosition = i;
        entry.nThrowCount = 2;
    }
    table.nLastThrowChair = 1;
    Rebuild(table);
    engine.Render();
    const plat::FrameCopy frame = engine.Frame();
    ASSERT_EQ(frame.width, 1280);
    ASSERT_TRUE(fixtures::WriteOpaquePng("rebuilt_hand.png", frame.pixels.data(), 1280, 720));
    EXPECT_TRUE(Visible(scene->GetMyCard(16)));
    EXPECT_EQ(scene->GetMyCard(16)->GetState(), Lumarex::kCardThrown);
}

// Whatever the words hold, the rebuild places only cards that fit a hand
// and never reads a board, record or table outside the three chairs.
TEST_F(RebuildTest, GeneratedTableStatesRebuildSafely) {
    std::mt19937 rng(1226);
    std::uniform_int_distribution<int32_t> word(-30, 30);
    const uint32_t statuses[] = {kStatusBidding, kStatusBlackDig, kStatusDoubling, kStatusThrowing};
    for (int round = 0; round < 24; ++round) {
        _tagGAME_TABLE_INFO table = State(statuses[round % 4], word(rng) / 8, word(rng) / 8);
        for (CardEntry& entry : table.cards) {
            entry.nCardId = word(rng);
            entry.nChair = word(rng) / 8;
            entry.nPosition = word(rng);
        }
        Rebuild(table);
        EXPECT_EQ(scene->GetPhase(), PhaseOfStatus(uint32_t(table.state.nStatus)));
        for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
            const CMyCard* card = scene->GetMyCard(i);
            const CardEntry& entry = table.cards[i];
            const bool fits = IsChairIndex(entry.nChair) && entry.nPosition >= 0 &&
                              entry.nPosition < kDumeHandCards;
            if (!fits) {
                EXPECT_NE(card->GetState(), Lumarex::kCardInHand) << i;
            } else {
                EXPECT_EQ(card->GetOwnerChair(), entry.nChair) << i;
            }
        }
        engine.Step(2);
    }
}

}  // namespace

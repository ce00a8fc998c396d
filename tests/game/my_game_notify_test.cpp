// The dig-pit scene behind the game's notification layer: the server's
// records of one hand go through CGameNotifyEx, which keeps the status word
// and hands them to the scene, and the scene follows with its phase,
// buttons and chat lines.
#include <gtest/gtest.h>

#include "game/ChatLines.h"
#include "game/GameNotifyEx.h"
#include "game/MyCard.h"
#include "game/MyGameFixture.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using mygame_fixture::MyGameTest;

std::vector<uint8_t> Record(size_t size, std::initializer_list<std::pair<size_t, int32_t>> words) {
    std::vector<uint8_t> bytes(size, 0);
    for (auto [index, value] : words) {
        WriteU32Le(bytes.data() + 4 * index, uint32_t(value));
    }
    return bytes;
}

class NotifiedSceneTest : public MyGameTest {
protected:
    int Send(uint32_t id, const std::vector<uint8_t>& data) {
        return notify.OnNotifyReceived(id, data.data(), data.size());
    }
    // Start data of hand 4: the own chair 0 decides the black dig first.
    std::vector<uint8_t> StartData(int32_t blackDigState, int32_t banker) {
        GameTableState start{};
        start.nGameBoutIndex = 4;
        start.nBaseDeposit = 50;
        start.nBankerChair = banker;
        start.nCurrentChair = 0;
        start.nStatus = int32_t(kStatusPlaying | kStatusBlackDig);
        start.nOperateTime = 20;
        start.nHandSize = 16;
        for (int32_t i = 0; i < kDumeHandCards; ++i) {
            start.nCards[i] = i < 16 ? i * 3 : -1;
        }
        for (int32_t i = 0; i < 4; ++i) {
            start.nBottomCards[i] = 48 + i;
        }
        start.nPhase = blackDigState;
        start.nBlackDigTime = 15;
        start.nAuctionTime = 12;
        std::vector<uint8_t> bytes(kGameStartDataSize);
        WriteGameStartData(start, bytes.data());
        return bytes;
    }

    CGameNotifyEx notify;
};

TEST_F(NotifiedSceneTest, AHandFromTheBlackDigToPlay) {
    app.SetRoomOptions(0);
    ASSERT_EQ(Send(211040, StartData(kBlackDigUndecided, 0)), 1);
    EXPECT_EQ(app.gameInfo.GetStatus() & kStatusBlackDig, uint32_t(kStatusBlackDig));
    EXPECT_EQ(scene->GetPhase(), kPhaseBlackDig);
    EXPECT_TRUE(Usable(scene->GetBlackDigButton()));
    // Everybody declines: the start data comes again, and the deal begins.
    Send(221082, Record(36, {{3, 0}, {4, 0}}));
    EXPECT_FALSE(Visible(scene->GetBlackDigButton()));
    Send(211040, StartData(kBlackDigDeclined, 0));
    EXPECT_EQ(app.gameInfo.GetStatus() & kStatusBidding, uint32_t(kStatusBidding));
    EXPECT_EQ(scene->GetPhase(), kPhaseBid);
    engine.Step(9 * 18);
    EXPECT_EQ(scene->GetDealStep(), 16);
    EXPECT_TRUE(Usable(scene->GetBidButton(3)));
    // Chair 1 wins the auction with 3; no doubling in this room.
    Send(221168, Record(160, {{0, 1},
                              {1, 3},
                              {2, 48},
                              {3, 49},
                              {4, 50},
                              {5, 51},
                              {34, 1},
                              {35, 0},
                              {36, 3},
                              {37, 1},
                              {38, 1}}));
    EXPECT_EQ(app.gameInfo.GetStatus() & kStatusThrowing, uint32_t(kStatusThrowing));
    EXPECT_EQ(scene->GetPhase(), kPhasePlay);
    EXPECT_EQ(scene->IsBankerKnown(), 1);
    EXPECT_EQ(app.chat.back(), BankerLine("player1", 3));
    EXPECT_EQ(scene->GetBottomCard(2)->GetCardId(), 50);
    EXPECT_EQ(scene->GetMyCard(49)->GetOwnerChair(), 1);
    EXPECT_FALSE(scene->GetMyCard(49)->IsFaceShown());
}

TEST_F(NotifiedSceneTest, ATakenBlackDigGoesToDoubling) {
    const auto config = Record(40, {{0, 3}, {1, 10}});
    Send(406062, config);
    Send(211040, StartData(kBlackDigUndecided, 0));
    Send(211040, StartData(kBlackDigTaken, 0));
    EXPECT_EQ(app.gameInfo.GetStatus() & kStatusDoubling, uint32_t(kStatusDoubling));
    EXPECT_EQ(scene->GetPhase(), kPhaseDouble);
    EXPECT_EQ(app.gameInfo.GetBidScore(), 4);
    engine.Step(9 * 18);
    // The own banker took the bottom cards, marked and face up.
    for (int32_t i = 48; i < 52; ++i) {
        EXPECT_EQ(scene->GetMyCard(i)->GetOwnerChair(), 0) << i;
        EXPECT_TRUE(scene->GetMyCard(i)->HasBottomMark()) << i;
    }
    EXPECT_TRUE(Usable(scene->GetDoubleButton()));
    EXPECT_TRUE(Usable(scene->GetNoDoubleButton()));
    Send(406061, Record(16, {{0, 2}, {1, 1}, {2, 1}, {3, 0}}));
    EXPECT_EQ(scene->GetPhase(), kPhasePlay);
    EXPECT_FALSE(Visible(scene->GetDoubleButton()));
    EXPECT_TRUE(Visible(scene->GetThrowButton()));
}

}  // namespace

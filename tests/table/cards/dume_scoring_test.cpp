// Dig-pit scoring, the dig-pit result block and the win compensation.
#include <vector>

#include <gtest/gtest.h>

#include "table/cards/DumeServerHelpers.h"

namespace {

constexpr int32_t kWords = 195;

// A dig-pit table whose hand the test declares played out.
class ScoringTable : public CGameTable {
public:
    ScoringTable()
        : CGameTable(-1, -1, 1, 3, 0x100000, 0, 3, 52, 1, 20, 0, 16, 13, 0, nullptr, 30, 4, 2, 3, 0,
                     1, DefaultGetCardRank, DefaultGetCardSuit, DefaultGetCardNumber,
                     DefaultGetCardScore, GetCardValue, DumeGetRankValue) {}
    using CTable::m_resultMode;
};

struct ScoreCase {
    int32_t bid;
    int32_t bombs;
    bool bankerWins;
    int32_t factors[3];  // by offset from the banker: banker, A (next in chair order), B
    bool bombRule;
    int32_t blackDigFactor;
    int32_t banker, a, b;  // expected scores
    int32_t bankerBid, otherBid;
};

class DumeScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(DumeScores, FollowTheBidBombsAndFactors) {
    const ScoreCase& c = GetParam();
    auto owned = std::make_unique<ScoringTable>();
    ScoringTable* table = owned.get();
    DumeServerHand hand(std::move(owned), c.bombRule, 0);
    hand.Deal(DeckFor({}));
    hand.DeclineBlackDig();
    int32_t done = 0;
    ASSERT_EQ(hand.Bid(c.bid, &done), 1);
    while (done == 0) {
        ASSERT_EQ(hand.Bid(0, &done), 1);
    }
    const int32_t banker = table->BankerChair();
    std::vector<int32_t> others;
    for (int32_t chair = 0; chair < 3; ++chair) {
        if (chair != banker) {
            others.push_back(chair);
        }
    }
    table->SetDoubleFactor(banker, c.factors[0]);
    table->SetDoubleFactor(others[0], c.factors[1]);
    table->SetDoubleFactor(others[1], c.factors[2]);
    table->SetBlackDigFactor(c.blackDigFactor);
    table->GameData()->nBombCount = c.bombs;
    table->m_resultMode = 1;
    std::vector<int32_t> block(kWords, 0);
    int32_t scores[8] = {};
    const int32_t winner = c.bankerWins ? banker : others[0];
    ASSERT_EQ(table->CalcScores(block.data(), 0, winner, scores), 1);
    EXPECT_EQ(scores[banker], c.banker);
    EXPECT_EQ(scores[others[0]], c.a);
    EXPECT_EQ(scores[others[1]], c.b);
    EXPECT_EQ(block[185 + banker], c.bankerBid);
    EXPECT_EQ(block[185 + others[0]], c.otherBid);
    EXPECT_EQ(block[176], c.bombs);
    EXPECT_EQ(block[191 + banker], c.factors[0] == 3 ? 1 : c.factors[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DumeScores,
    ::testing::Values(
        // Bid 2, one bomb, banker won.
        ScoreCase{2, 1, true, {1, 1, 1}, false, 0, 8, -4, -4, 4, -2},
        // Bid 3, banker lost, banker factor 2, A factor 4.
        ScoreCase{3, 0, false, {2, 4, 1}, false, 0, -30, 24, 6, -6, 3},
        // A factor of 3 counts as 1.
        ScoreCase{3, 0, true, {3, 1, 1}, false, 0, 6, -3, -3, 6, -3},
        // Under the bomb rule a black-dig factor of 0 reads as 1, one of 2 doubles.
        ScoreCase{3, 0, true, {1, 1, 1}, true, 0, 6, -3, -3, 6, -3},
        ScoreCase{3, 0, true, {1, 1, 1}, true, 2, 12, -6, -6, 6, -3},
        // Forty bombs saturate rather than wrap; scores that no longer sum
        // to zero are dropped.
        ScoreCase{3, 40, false, {4, 4, 4}, false, 0, 0, 0, 0, -6, 3}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DumeScores, NothingUnlessPlayedOut) {
    ScoringTable table;
    std::vector<int32_t> block(kWords, 0);
    int32_t scores[8] = {1, 1, 1};
    EXPECT_EQ(table.CalcScores(block.data(), 0, 0, scores), 1);
    EXPECT_EQ(std::vector<int32_t>(scores, scores + 3), (std::vector<int32_t>{0, 0, 0}));
}

struct CompensationCase {
    int32_t oldDeposits[3];
    int32_t winPoints[3];
    int32_t fees[3];
    int32_t baseDeposit;
    int32_t expected[3];
    int32_t markers[3];
};

class DumeCompensation : public ::testing::TestWithParam<CompensationCase> {};

TEST_P(DumeCompensation, KeepsWinsWithinWhatLosersHold) {
    const CompensationCase& c = GetParam();
    ScoringTable table;
    int32_t diffs[3] = {};
    table.CompensateWinScores(c.oldDeposits, diffs, c.winPoints, c.fees, c.baseDeposit);
    for (int32_t chair = 0; chair < 3; ++chair) {
        EXPECT_EQ(diffs[chair], c.expected[chair]) << chair;
        EXPECT_EQ(table.LimitMarker(chair), c.markers[chair]) << chair;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DumeCompensation,
    ::testing::Values(
        CompensationCase{{1000, 1000, 1000}, {-4, -4, 8}, {}, 100, {-400, -400, 800}, {}},
        CompensationCase{{100, 1000, 1000}, {-4, -4, 8}, {}, 100, {-100, -100, 200}, {-1, 0, 0}},
        // A chair without points sets no limit and divides nothing by zero.
        CompensationCase{{1000, 0, 1000}, {-4, 0, 4}, {}, 100, {-400, 0, 400}, {}},
        CompensationCase{{0, 0, 0}, {0, 0, 0}, {}, 100, {0, 0, 0}, {}},
        // Fees come off every chair.
        CompensationCase{{1000, 1000, 1000}, {-4, -4, 8}, {1, 1, 1}, 100, {-401, -401, 799}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DumeServerIni, DefaultsWithoutTheFile) {
    ScoringTable table;
    EXPECT_EQ(table.OperateTime(), 20);
    EXPECT_EQ(table.HeiWaTime(), 5);
    EXPECT_EQ(table.AuctionBankerTime(), 20);
    EXPECT_EQ(table.FirstThrowTime(), 20);
}

}  // namespace

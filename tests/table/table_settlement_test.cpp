// Settlement on the table core: stake, levels, loss limits, cuts, totals and
// the records for the room.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "FakeTableClock.h"
#include "TestRoom.h"
#include "TestTable.h"

namespace {

// The smallest deposit sets the stake: 1000 / 100 = 10 is rounded down to the power of two 8, and
// 25 / 10 + 1 = 3 makes it 24. With 50 / 100 = 0 there is nothing to scale, and the stake stays at
// 1.
TEST(TableStake, StakeFromDepositsAndLevels) {
    TestTable table;
    const int32_t fifty[3] = {50, 500, 900};
    const int32_t thousand[3] = {1000, 5000, 9000};
    EXPECT_EQ(table.CalcStakeFromDeposits(fifty, 0), 1);
    EXPECT_EQ(table.CalcStakeFromDeposits(thousand, 25), 24);
    EXPECT_EQ(table.CalcLevelValue(100, 1), 4);
    EXPECT_EQ(table.CalcLevelValue(99, 1), 3);
    EXPECT_EQ(table.CalcLevelValue(0, 7), 0);
}

// A chair's change before the cut, and the fee that mode 6 is expected to take from it.
struct FeeCase {
    int32_t change;
    int32_t fee;
};

// A change of 150 pays 3, while 30000 and 200000 pay exactly five per hundred, 1500 and 10000. A
// gain of just 100 and a loss pay nothing.
TEST(TableCuts, ModeSixFeeIsCappedAtFivePerHundred) {
    TestTable table;
    table.m_stake.cutMode = 6;
    table.m_stake.feePerHundred = 3;
    for (const FeeCase c : {FeeCase{150, 3}, FeeCase{30000, 1500}, FeeCase{100, 0},
                            FeeCase{200000, 10000}, FeeCase{-500, 0}}) {
        // Both arrays are made anew for each case because CalcCutByMode writes to them: it stores
        // the fee per chair, lowers the change by it and returns the total.
        int32_t changes[3] = {c.change, 0, 0};
        int32_t cuts[3] = {};
        EXPECT_EQ(table.CalcCutByMode(changes, cuts), c.fee) << c.change;
        EXPECT_EQ(cuts[0], c.fee);
        EXPECT_EQ(changes[0], c.change - c.fee);
    }
}

TEST(TableCuts, ModeOneTakesWhatAChairCannotPayFromTheWinners) {
    TestRoom room;
    TestTable table;
    table.m_stake.cutMode = 1;
    table.m_stake.cutAmount = 100;
    const int32_t deposits[3] = {20, 1000, 1000};
    for (int32_t c = 0; c < 3; ++c) {
        room.Seat(table, 10 + c, c)->deposit = deposits[c];
    }
    // Three chairs at 100 each make a total of 300. Chair 0 loses the 20 it holds and can pay
    // nothing, so its 100 falls on the winner, which pays 200. Chair 2 also lost, but has enough
    // left and pays its own 100.
    int32_t changes[3] = {-20, 300, -280};
    int32_t cuts[3] = {};
    EXPECT_EQ(table.CalcCutByMode(changes, cuts), 300);
    EXPECT_EQ(std::vector<int32_t>(cuts, cuts + 3), (std::vector<int32_t>{0, 200, 100}));
    EXPECT_EQ(std::vector<int32_t>(changes, changes + 3), (std::vector<int32_t>{-20, 100, -380}));
}

TEST(TableLimits, ALossBeyondTheSmallestHoldingIsGivenBack) {
    TestTable table;
    const int32_t holdings[3] = {100, 500, 500};
    // The loss is cut from 300 to 100. The other 200 was never paid, so the winners give it back,
    // 100 each, and the changes still add up to zero.
    int32_t changes[3] = {-300, 150, 150};
    EXPECT_EQ(table.ClampLosses(holdings, changes), 0);
    EXPECT_EQ(std::vector<int32_t>(changes, changes + 3), (std::vector<int32_t>{-100, 50, 50}));
}

TEST(TableLimits, SumsSaturateInsteadOfWrapping) {
    TestTable table;
    const int32_t big[3] = {INT32_MAX, INT32_MAX, 5};
    EXPECT_EQ(table.SumPerChair(big), INT32_MAX);
    const int32_t holdings[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
    // INT32_MIN has no positive counterpart in 32 bits, so limiting this loss by plain negation
    // would overflow. The holding of INT32_MAX bounds it to -INT32_MAX.
    int32_t changes[3] = {INT32_MIN, INT32_MAX, INT32_MAX};
    table.ClampLosses(holdings, changes);
    EXPECT_EQ(changes[0], -INT32_MAX);
    int32_t cuts[3] = {};
    // Two gains without a loss cannot balance, and CheckResultTotal then sets the changes to zero
    // rather than paying them out.
    int32_t gains[3] = {INT32_MAX, INT32_MAX, 0};
    EXPECT_EQ(table.CheckResultTotal(gains, cuts, 0), 0);
    EXPECT_EQ(std::vector<int32_t>(gains, gains + 3), (std::vector<int32_t>{0, 0, 0}));
}

TEST(TableLimits, PairChecks) {
    TestTable table;
    // 100 - 300 would fall below zero, so the change is cut to the 100 that is there.
    int32_t change = -300;
    EXPECT_EQ(table.ClampNonNegative(100, &change), 0);
    EXPECT_EQ(change, -100);
    int32_t p = 5;
    int32_t q = -3;
    // 5 - 3 leaves 2 instead of 0, so both sides are voided.
    EXPECT_EQ(table.CheckPairTotal(&p, &q), 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(q, 0);
}

TEST(TableResults, BuildWritesBackAndFillsTheRecords) {
    FakeTableClock clock;
    TestRoom room;
    TestTable table;
    for (int32_t c = 0; c < 3; ++c) {
        TestRoom::User* user = room.Seat(table, 10 + c, c);
        user->score = 100;
        user->deposit = 1000;
        user->level = 4;
    }
    // The block starts as zeros, so no chair has a score change, which is why the record below is
    // marked as a draw.
    std::vector<int32_t> block(kResultWords, 0);
    const LevelNameMap names{{4, "four"}};
    ASSERT_EQ(table.BuildGameResults(block.data(), 0, 1, 0, names), 1);
    EXPECT_EQ(block[kResultChairCount], 3);
    EXPECT_EQ(block[kResultOldScores + 1], 100);
    EXPECT_EQ(block[kResultOldDeposits + 2], 1000);
    EXPECT_EQ(block[kResultNewLevels], 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[kResultLevelNames]), "four");
    EXPECT_EQ(block[kResultAbsentMask], 0);
    int32_t header[kResultsHeaderWords] = {};
    int32_t records[3 * kPlayerResultWords] = {};
    EXPECT_EQ(table.FillResultsHeader(block.data(), 0, 0, 7, header, records), 3);
    EXPECT_EQ(header[kRhPlayerCount], 3);
    EXPECT_EQ(header[kRhCode], 7);
    // Records follow each other in chair order, so chair 1 starts one record length in and holds
    // user 11.
    EXPECT_EQ(records[kPlayerResultWords + kPrUserId], 11);
    EXPECT_EQ(records[kPlayerResultWords + kPrDraw], 1);
    EXPECT_EQ(records[kPlayerResultWords + kPrCode], 7);
}

TEST(TableResults, ReplyIsCheckedBeforeItIsRead) {
    TestRoom room;
    TestTable table;
    for (int32_t c = 0; c < 3; ++c) {
        room.Seat(table, 10 + c, c);
    }
    std::vector<int32_t> reply(kResultsHeaderWords + 3 * kPlayerResultWords, 0);
    reply[0] = 3;
    EXPECT_EQ(table.ApplyResultReply(reply.data(), static_cast<int32_t>(reply.size()), {}), 0)
        << "nothing pending";
    std::vector<int32_t> block(kResultWords, 0);
    table.SetPendingResult(block.data(), kResultWords, 0);
    reply[kResultsHeaderWords + kPrScoreChange] = 50;
    // Twenty words cannot hold the three records that reply[0] announces. The call still returns 1
    // and keeps the pending result, so the complete reply that follows can be applied.
    EXPECT_EQ(table.ApplyResultReply(reply.data(), 20, {}), 1);
    EXPECT_EQ(table.ChairPlayer(0)->score, 0) << "a short reply changes nothing";
    EXPECT_EQ(table.ApplyResultReply(reply.data(), static_cast<int32_t>(reply.size()), {}), 1);
    EXPECT_EQ(table.ChairPlayer(0)->score, 50);
}

TEST(TableLossRelief, TenPercentOfTenGivesOne) {
    TestTable table;
    // Chair 8 does not exist, so the name comes without a seat mark.
    EXPECT_EQ(table.GetSeatName(8), "游戏玩家");
    EXPECT_EQ(table.GetSeatName(0), "游戏玩家【甲】");
    EXPECT_EQ(table.CalcLossRelief(5), 5);
    // Any relief of a loss of 10 is at least the one point that f < 2 gives.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        // Seeding before each call ties the outcome to the seed alone, so a failure can be
        // repeated; fifty seeds give the random choice room to vary.
        SeedTableRandom(seed);
        const int32_t relieved = table.CalcLossRelief(-10);
        EXPECT_TRUE(relieved == -10 || relieved == -9 || relieved == -5 || relieved == 0)
            << relieved;
    }
}

}  // namespace

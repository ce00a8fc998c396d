// The double factor and the multiple of a chair.
#include "game/HandMultiple.h"

#include <array>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Starts from zeroed result words and factors with chair 0 as banker, so a test sets just the
// inputs it varies. The banker is written after InitGameData so that the reset cannot replace it.
struct Stake {
    Stake() {
        InitGameData(&info);
        info.state.nBankerChair = 0;
    }
    int64_t Factor(int32_t chair) const {
        return ComputeDoubleFactor(chair, result, configured, info.state.nBankerChair);
    }
    int64_t Multiple(int32_t chair) const {
        return ComputeMultiple(chair, result, info, configured);
    }

    std::array<int32_t, kResultDataWords> result{};
    _tagGAME_TABLE_INFO info{};
    std::array<int32_t, 3> configured{0, 0, 0};
};

TEST(ComputeMultiple, BidBottomCardsAndBombs) {
    Stake stake;
    stake.info.state.nBid = 3;
    stake.result[194] = 2;
    stake.info.nBombCount = 2;
    // Bid 3 times bottom multiple 2 times 2^2 for the two bombs is 24. The banker's factor sums
    // two opponents at 1 each, which makes 48, and a number that is no chair gets 0.
    EXPECT_EQ(stake.Multiple(1), 24);
    EXPECT_EQ(stake.Multiple(2), 24);
    EXPECT_EQ(stake.Multiple(0), 48);
    EXPECT_EQ(stake.Multiple(3), 0);
    EXPECT_EQ(stake.Multiple(-1), 0);
}

TEST(ComputeDoubleFactor, TheBankerSumsTheOthers) {
    Stake stake;
    stake.configured = {1, 2, 2};
    EXPECT_EQ(stake.Factor(0), 4);
    EXPECT_EQ(stake.Factor(1), 2);
    EXPECT_EQ(stake.Factor(2), 2);
    // The result's final factors replace the configured ones when given.
    stake.result[191] = 4;
    // A word that is not positive leaves the configured factor in force, so chair 2 keeps 2. With
    // the banker at 4, chair 0 gets 4 * (2 + 2) = 16 and each opponent 4 * 2 = 8.
    stake.result[193] = -3;
    EXPECT_EQ(stake.Factor(0), 16);
    EXPECT_EQ(stake.Factor(1), 8);
    EXPECT_EQ(stake.Factor(2), 8);
    // Nothing configured counts 1.
    Stake none;
    EXPECT_EQ(none.Factor(0), 2);
    EXPECT_EQ(none.Factor(1), 1);
}

TEST(ComputeMultiple, BlackDigSpringsAndTheRebuiltBottomMultiple) {
    Stake stake;
    stake.info.state.nBid = 2;
    stake.info.state.nPhase = 2;  // black dig taken: the base is 4
    EXPECT_EQ(stake.Multiple(1), 4);
    stake.result[177] = 1;
    EXPECT_EQ(stake.Multiple(1), 8);
    stake.info.nBlackDigFactor = 3;
    EXPECT_EQ(stake.Multiple(1), 24);
    // A bottom multiple in the result takes the place of nBlackDigFactor instead of joining it: 4
    // * 5 * 2 = 40, not 120.
    stake.result[194] = 5;
    EXPECT_EQ(stake.Multiple(1), 40);
}

TEST(ComputeMultiple, SaturatesOnLargeServerFactors) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    Stake stake;
    stake.info.state.nBid = INT32_MAX;
    stake.result[194] = INT32_MAX;
    stake.configured = {INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_EQ(stake.Multiple(1), kMax);
    EXPECT_EQ(stake.Multiple(0), kMax);
    Stake powers;
    powers.info.state.nBid = 3;
    powers.info.nBombCount = INT32_MAX;
    // Bombs and springs both act as exponents of two, and these two counts added in 32 bits would
    // overflow.
    powers.result[177] = INT32_MAX;
    EXPECT_EQ(powers.Multiple(1), kMax);
    powers.info.nBombCount = 40;
    powers.result[177] = 0;
    EXPECT_EQ(powers.Multiple(1), int64_t{3} << 40);
    Stake negative;
    negative.info.state.nBid = INT32_MIN;
    negative.result[194] = INT32_MAX;
    negative.info.nBombCount = 100;
    EXPECT_EQ(negative.Multiple(1), std::numeric_limits<int64_t>::min());
    Stake nothing;
    EXPECT_EQ(nothing.Multiple(1), 0);
}

TEST(ComputeDoubleFactor, ShortRecordsAndUnknownSeatsCountOne) {
    _tagGAME_TABLE_INFO info;
    InitGameData(&info);
    info.state.nBankerChair = 7;
    info.state.nBid = 2;
    // Empty records and a banker outside the chairs fall back to a factor of 1, so the multiple
    // below is the bare bid of 2.
    EXPECT_EQ(ComputeDoubleFactor(1, {}, {}, 7), 1);
    EXPECT_EQ(ComputeDoubleFactor(9, {}, {}, 1), 1);
    EXPECT_EQ(ComputeMultiple(1, {}, info, {}), 2);
}

}  // namespace

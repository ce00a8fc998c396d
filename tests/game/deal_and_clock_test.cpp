/*
 * Checks the arithmetic behind dealing and the turn clock: how many cards are dealt, which sprite
 * each deal step uses, and which chairs the clock passes on its way to a target.
 */
#include "game/DealAndClock.h"

#include <gtest/gtest.h>

namespace {

TEST(DealAndClock, DealtCountIsClampedToTheHand) {
    struct Case {
        int32_t word;
        int32_t dealt;
    };
    for (const Case c : {Case{16, 16}, Case{0, 0}, Case{-3, 0}, Case{17, 16}, Case{1 << 30, 16},
                         Case{5, 5}}) {
        GameTableState start{};
        start.nHandSize = c.word;
        EXPECT_EQ(DealtCount(start), c.dealt) << c.word;
    }
}

TEST(DealAndClock, DealStepsGiveEachChairItsSpriteFaceUpOnlyForTheOwnPlayer) {
    GameTableState start{};
    for (int32_t i = 0; i < kDumeHandCards; ++i) {
        start.nCards[i] = 30 + i;
    }
    const DealtCard own = DealStepCard(start, 5, 1, 3, 1, false);
    // The sprite is step * chairs + chair: 5 * 3 + 1 = 16 here, and 17 for chair 2 in the same
    // step.
    EXPECT_EQ(own.sprite, 16);
    EXPECT_EQ(own.position, 5);
    EXPECT_EQ(own.count, 3);
    EXPECT_TRUE(own.faceUp);
    EXPECT_EQ(own.id, 35);
    const DealtCard other = DealStepCard(start, 5, 2, 3, 1, false);
    EXPECT_EQ(other.sprite, 17);
    EXPECT_FALSE(other.faceUp);
    EXPECT_EQ(other.id, -1);
    // The last argument keeps even the own player's card face down.
    EXPECT_FALSE(DealStepCard(start, 5, 1, 3, 1, true).faceUp);
    // The last step of a full deal stays below the bottom cards' sprites.
    EXPECT_EQ(DealStepCard(start, kMaxDealtCards - 1, 2, 3, 0, false).sprite, 47);
    EXPECT_TRUE(DealStepPlaysSound(0));
    EXPECT_FALSE(DealStepPlaysSound(3));
    EXPECT_TRUE(DealStepPlaysSound(8));
}

TEST(DealAndClock, ClockWalkClearsEachChairReachedAndNeverLoops) {
    struct Case {
        int32_t current;
        int32_t target;
        std::vector<int32_t> walk;
    };
    const Case cases[] = {
        {0, 2, {2}},       {0, 1, {2, 1}}, {1, 1, {}}, {2, 0, {1, 0}},
        {0, 3, {}},        {0, -1, {}},    {-1, 2, {2}}, {9, 1, {1}},
    };
    for (const Case& c : cases) {
        // The walk counts down and wraps from 0 to 2, leaving out the start and including the
        // target: 0 to 1 gives 2, 1. A target outside 0 to 2 gives an empty walk, and a start
        // outside it goes straight to the target.
        EXPECT_EQ(ClockWalk(c.current, c.target), c.walk) << c.current << " -> " << c.target;
        EXPECT_LE(ClockWalk(c.current, c.target).size(), 3u);
    }
}

}  // namespace

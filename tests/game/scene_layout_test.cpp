/*
 * Checks where the table's buttons stand and which are enabled, by calling layout functions with
 * plain numbers and comparing the results. No scene is built, so the tests share nothing and can
 * run in any order. Where a button is not offered, its position is expected to be absent, not
 * merely different.
 */
#include "game/SceneLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneLayout, TurnRowReadsPassHintThrowOrPassThrow) {
    const TurnRow withHint = LayoutTurnRow(500, true, true);
    EXPECT_EQ(withHint.passX, 420);
    EXPECT_EQ(withHint.hintX, 500);
    EXPECT_EQ(withHint.throwX, 580);
    const TurnRow plain = LayoutTurnRow(500, true, false);
    EXPECT_EQ(plain.passX, 459);
    EXPECT_FALSE(plain.hintX);
    EXPECT_EQ(plain.throwX, 541);
    // With the second argument false the throw button stands alone at the centre. The third
    // argument then changes nothing, so both values are tried.
    for (const bool likeRemaind : {false, true}) {
        const TurnRow lead = LayoutTurnRow(500, false, likeRemaind);
        EXPECT_EQ(lead.throwX, 500);
        EXPECT_FALSE(lead.passX);
        EXPECT_FALSE(lead.hintX);
    }
}

TEST(SceneLayout, TurnRowStandsAboveTheOwnHandAndPlate) {
    EXPECT_EQ(TurnRowY(10, 700, 110, 60, 40), 10 + 700 - 110 - 60 - 30 - 20);
}

TEST(SceneLayout, BidButtonsAreEightyOneApartAndOnlyHigherBidsEnabled) {
    // Four places 81 apart span 243, which cannot be halved evenly: the ends lie 121 left and 122
    // right of 500.
    EXPECT_EQ(BidButtonX(500, 0), 379);
    EXPECT_EQ(BidButtonX(500, 3), 622);
    struct Case {
        int32_t bid;
        bool one, two, three;
    };
    // An equal bid is not enough: after a bid of 2, button 2 is off and 3 stays on.
    for (const Case c : {Case{0, true, true, true}, Case{2, false, false, true},
                         Case{3, false, false, false}}) {
        EXPECT_EQ(BidButtonEnabled(1, c.bid), c.one);
        EXPECT_EQ(BidButtonEnabled(2, c.bid), c.two);
        EXPECT_EQ(BidButtonEnabled(3, c.bid), c.three);
    }
}

TEST(SceneLayout, DoubleButtonsByDoubleMode) {
    struct Case {
        int32_t mode;
        std::optional<int32_t> doubleX, superX, noX;
    };
    // Modes 1 and 2 put two buttons 85 either side of the centre, mode 3 puts three at steps of
    // 135, and 0 and 4 offer none.
    const Case cases[] = {
        {0, {}, {}, {}},
        {1, 415, {}, 585},
        {2, {}, 415, 585},
        {3, 365, 500, 635},
        {4, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const DoubleRow row = LayoutDoubleRow(500, c.mode);
        EXPECT_EQ(row.doubleX, c.doubleX);
        EXPECT_EQ(row.superX, c.superX);
        EXPECT_EQ(row.noDoubleX, c.noX);
    }
}

TEST(SceneLayout, SortToggleGoesBetweenOneAndSix) {
    EXPECT_EQ(ToggledSortMode(3), 1);
    EXPECT_EQ(ToggledSortMode(1), 6);
    EXPECT_EQ(ToggledSortMode(6), 1);
}

}  // namespace

/*
 * Exercises a fixed set of card slots, the card rows kept per view, and the marks derived from the
 * slots. Cards enter through AddCard and leave through RemoveCard; the tests then read Count and
 * Remaining and expect the cards packed at the front in the order they were added. AddPlayerCard
 * fills the rows, where backs hold a place until a known card takes it. RankMarks is compared with
 * a layout the test works out itself from the same cards.
 */
#include "game/CardMasterSlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<CardId> Held(const CardMasterSlots& slots) {
    std::vector<CardId> held;
    for (CardId card : slots.Remaining()) {
        held.push_back(card);
    }
    return held;
}

// The first Count() slots hold cards, the rest are free.
void ExpectCompact(const CardMasterSlots& slots) {
    // Both halves matter: a gap before Count() fails, and so does a card left behind it.
    for (int32_t i = 0; i < kCounterSlots; ++i) {
        if (i < slots.Count()) {
            EXPECT_NE(slots.Remaining()[size_t(i)], kNoCard) << "slot " << i;
        } else {
            EXPECT_EQ(slots.Remaining()[size_t(i)], kNoCard) << "slot " << i;
        }
    }
}

TEST(CardMasterSlots, TheCountRisesOnlyWhenASlotWasFree) {
    CardMasterSlots slots;
    for (CardId card = 0; card < kCounterSlots; ++card) {
        // AddCard returns the slot it used, and ids start at 0 here, so card 5 lands in slot 5. A
        // return of kCounterSlots, one past the last slot, means nothing was added.
        EXPECT_EQ(slots.AddCard(card), card);
    }
    EXPECT_EQ(slots.Count(), 52);
    EXPECT_EQ(slots.AddCard(7), kCounterSlots);  // full: nothing changes
    EXPECT_EQ(slots.Count(), 52);
    EXPECT_EQ(slots.AddCard(kNoCard), kCounterSlots);  // no card is not a card
    slots.RemoveCard(3);
    EXPECT_EQ(slots.AddCard(kNoCard), kCounterSlots);
    EXPECT_EQ(slots.Count(), 51);
    // Removing 3 moved cards 4 to 51 down one slot each, which freed slot 51.
    EXPECT_EQ(slots.AddCard(3), 51);  // the free slot is at the end
    EXPECT_EQ(slots.Count(), 52);
}

TEST(CardMasterSlots, RemovalsKeepTheSlotsCompact) {
    struct Case {
        const char* what;
        std::vector<CardId> added;
        std::vector<CardId> removed;
        std::vector<CardId> left;
    };
    const Case cases[] = {
        {"one card", {1, 2, 3, 4}, {2}, {1, 3, 4}},
        {"two in a row", {1, 2, 3, 4}, {2, 3}, {1, 4}},
        {"the first and the last", {1, 2, 3, 4}, {1, 4}, {2, 3}},
        {"a card held twice leaves no gap", {5, 9, 5, 6, 5, 7}, {5}, {9, 6, 7}},
        {"a card not held", {1, 2}, {40}, {1, 2}},
        {"no card frees nothing", {1, 2}, {kNoCard}, {1, 2}},
        {"everything", {8, 9}, {9, 8}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardMasterSlots slots;
        for (CardId card : c.added) {
            slots.AddCard(card);
        }
        for (CardId card : c.removed) {
            // One call takes out every copy: 5, 9, 5, 6, 5, 7 without 5 becomes 9, 6, 7 with a
            // count of 3.
            slots.RemoveCard(card);
        }
        ExpectCompact(slots);
        ASSERT_EQ(slots.Count(), int32_t(c.left.size()));
        const std::vector<CardId> held = Held(slots);
        // Held() copies the free slots too, so only the first Count() entries are compared.
        EXPECT_EQ(std::vector<CardId>(held.begin(), held.begin() + slots.Count()), c.left);
    }
}

TEST(CardMasterSlots, ThrownCardsReplaceBacksFromTheLeftThenFillFreeSlots) {
    CardMasterSlots slots;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(slots.AddPlayerCard(1, kHiddenCard));
    }
    // The backs occupy slots 0 to 2, so 10, 11 and 12 take those over and 13 goes to slot 3.
    EXPECT_TRUE(slots.AddPlayerCard(1, 10));
    EXPECT_TRUE(slots.AddPlayerCard(1, 11));
    EXPECT_TRUE(slots.AddPlayerCard(1, 12));
    EXPECT_TRUE(slots.AddPlayerCard(1, 13));  // beyond the backs
    const auto& row = slots.Row(1);
    EXPECT_EQ((std::vector<CardId>(row.begin(), row.begin() + 5)),
              (std::vector<CardId>{10, 11, 12, 13, kNoCard}));
    // A back never covers a card; rows of other views stay as they were.
    EXPECT_TRUE(slots.AddPlayerCard(1, kHiddenCard));
    EXPECT_EQ(slots.Row(1)[4], kHiddenCard);
    EXPECT_EQ(slots.Row(2)[0], kNoCard);
    // A view that is not one, or no card, changes nothing.
    EXPECT_FALSE(slots.AddPlayerCard(3, 5));
    EXPECT_FALSE(slots.AddPlayerCard(-1, 5));
    EXPECT_FALSE(slots.AddPlayerCard(2, kNoCard));
    for (int i = 0; i < kCounterRowSlots; ++i) {
        slots.AddPlayerCard(2, i);
    }
    EXPECT_FALSE(slots.AddPlayerCard(2, 30));  // full
    slots.Reset();
    EXPECT_EQ(slots.Row(1)[0], kNoCard);
    EXPECT_EQ(slots.Count(), 0);
}

TEST(CardMasterSlots, RankMarksStackEachRankInAColumnFromTheHighest) {
    // Two pairs and a single of different suits.
    const std::vector<CardId> cards = {1, 40, 38, 15, 2};
    CardMasterSlots slots;
    for (CardId card : cards) {
        slots.AddCard(card);
    }
    // Highest value first (suit breaks ties); a new rank opens the next
    // column, a repeated one stacks down its column.
    std::vector<CardId> order = cards;
    std::sort(order.begin(), order.end(), [](CardId a, CardId b) {
        // The factor 1000 lets the suit decide only between equal values, as long as suit numbers
        // stay below it.
        return GetCardValue(a, kNoLevelRank) * 1000 + GetCardSuit(a) >
               GetCardValue(b, kNoLevelRank) * 1000 + GetCardSuit(b);
    });
    const std::vector<CardMasterSlots::RankMark> marks = slots.RankMarks();
    ASSERT_EQ(marks.size(), cards.size());
    int32_t column = 0;
    int32_t row = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t rank = GetCardRank(order[i]);
        // The i == 0 test comes first because order[i - 1] has no element there. The column is
        // raised before use, so the first mark sits at x 26, y 30 and a second of its rank at y
        // 44.
        if (i == 0 || rank != GetCardRank(order[i - 1])) {
            ++column;
            row = 0;
        }
        EXPECT_EQ(marks[i].frame, rank - 1) << i;
        EXPECT_EQ(marks[i].x, 16 * column + 10) << i;
        EXPECT_EQ(marks[i].y, 14 * row + 30) << i;
        ++row;
    }
    EXPECT_EQ(column, 3);
}

}  // namespace

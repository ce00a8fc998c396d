// Completing the player's own selection: the one unit that holds the chosen
// cards, and the straight-like unit among dragged cards.
#include "game/SelectionCompletion.h"

#include "game/HandFixtures.h"

namespace {

// Sets the flag directly, without the selection code under test. Places are indexes into the hand
// and are not checked, so they must lie inside it.
void RaisePlaces(OwnHand& hand, std::initializer_list<int32_t> places) {
    for (const int32_t place : places) {
        hand.Cards()[place].raised = true;
    }
}

// Turns places into card ids so that they can be compared with the raised cards. It relies on Hand
// and HandOf giving the same ids in the same order for the same faces. The result is sorted
// because the raised ids it is compared with are sorted too.
std::vector<int32_t> Places(const char* faces, std::initializer_list<int32_t> places) {
    std::vector<int32_t> ids;
    for (const int32_t place : places) {
        ids.push_back(Hand(faces)[place]);
    }
    return Sorted(ids);
}

// Both 77 and 99 beat 66, but only 99 holds the raised second 9. The other 9 at place 2 is
// therefore raised with it, and the call returns 1.
TEST(AutoSelectCombination, RaisesTheOnlyUnitHoldingTheChosenCards) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("7799K");
    RaisePlaces(hand, {3});
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, TableCards("66")), *rules), 1);
    EXPECT_EQ(RaisedSorted(hand), Places("7799K", {2, 3}));
}

TEST(AutoSelectCombination, KeepsTheCardThePlayerChose) {
    auto rules = MakeDumeTable();
    // The search finds the first 9; the player chose the second.
    OwnHand hand = HandOf("99");
    RaisePlaces(hand, {1});
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, TableCards("8")), *rules), 1);
    EXPECT_EQ(RaisedSorted(hand), Places("99", {1}));
}

// The raised 9 fits 789, 89T and 9TJ, all of which beat 456. With no single answer the call
// returns 0 and changes nothing.
TEST(AutoSelectCombination, LeavesTheSelectionWhenSeveralUnitsFit) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("789TJ");
    RaisePlaces(hand, {2});
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, TableCards("456")), *rules), 0);
    EXPECT_EQ(RaisedSorted(hand), Places("789TJ", {2}));
}

TEST(AutoSelectCombination, CountsABombOnlyUnderTheBombOption) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("7777");
    RaisePlaces(hand, {2});
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, TableCards("66")), *rules), 1);
    // Any of the other sevens may complete the pair, so the test asks only for two raised cards
    // with the chosen one among them.
    const std::vector<int32_t> raised = hand.RaisedCardIds();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_NE(std::find(raised.begin(), raised.end(), Hand("7777")[2]), raised.end());
    // A fresh hand is needed because the first call left two sevens raised. With the bomb option
    // the pair and the four sevens both fit, so there is no longer one answer.
    OwnHand again = HandOf("7777");
    RaisePlaces(again, {2});
    const TurnView withBombs =
        TurnOf(*rules, TableCards("66"), kLeftChair, kLeftChair, kBombRoomOption);
    EXPECT_EQ(AutoSelectCombination(again, withBombs, *rules), 0);
}

TEST(AutoSelectCombination, OnlyWhileFollowingAnotherChair) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("7799");
    // Four refusals are hidden in three calls' worth of state: first no card is raised, then a
    // card is raised but the table is empty, then the cards on the table are the player's own. The
    // last check shows that the raised 9 was left alone.
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, TableCards("66")), *rules), 0);
    RaisePlaces(hand, {3});
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, {}), *rules), 0);
    EXPECT_EQ(AutoSelectCombination(hand, TurnOf(*rules, TableCards("66"), kOwnChair), *rules), 0);
    EXPECT_EQ(hand.CountRaisedCards(), 1);
}

// Only marks the cards; ApplyDragSelection has to follow to turn the marks into raised cards. Both
// ends are included, so from 1 to 1 is a click on one card.
void Drag(OwnHand& hand, int32_t from, int32_t to) {
    hand.MarkDragRange(from, to, false);
}

TEST(ApplyDragSelection, AClickRaisesOrLowersTheCard) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("4567");
    Drag(hand, 1, 1);
    ApplyDragSelection(hand, TurnOf(*rules, {}), *rules);
    EXPECT_EQ(RaisedSorted(hand), Places("4567", {1}));
    // The same click again lowers the card, since it is the only one marked and is already raised.
    // No mark may remain afterwards.
    Drag(hand, 1, 1);
    ApplyDragSelection(hand, TurnOf(*rules, {}), *rules);
    EXPECT_EQ(hand.CountRaisedCards(), 0);
    for (const HandCard& card : hand.Cards()) {
        EXPECT_FALSE(card.marked);
    }
}

TEST(ApplyDragSelection, ADragOverRaisedAndLoweredCardsRaisesThemAll) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("4567");
    RaisePlaces(hand, {1});
    // Place 1 is already up and stays up: a drag over several cards does not flip them one by one.
    Drag(hand, 0, 2);
    ApplyDragSelection(hand, TurnOf(*rules, {}), *rules);
    EXPECT_EQ(RaisedSorted(hand), Places("4567", {0, 1, 2}));
}

TEST(ApplyDragSelection, DraggedCardsOnALeadBecomeTheirBestStraight) {
    auto rules = MakeDumeTable();
    // 445566 and a 7 are no unit; of the pair straight (3 ranks) and the
    // straight 4-7 (4 ranks) the one with more ranks wins.
    OwnHand hand = HandOf("4455667K");
    Drag(hand, 0, 6);
    ApplyDragSelection(hand, TurnOf(*rules, {}), *rules);
    // The straight takes one card of each rank, the first in the hand: 4, 5, 6 and 7 at places 0,
    // 2, 4 and 6. The spare 4, 5 and 6 do not stay raised.
    EXPECT_EQ(RaisedSorted(hand), Places("4455667K", {0, 2, 4, 6}));
    // Dragged cards that are a unit already stay as they are.
    OwnHand pairs = HandOf("445566K");
    Drag(pairs, 0, 5);
    ApplyDragSelection(pairs, TurnOf(*rules, {}), *rules);
    EXPECT_EQ(RaisedSorted(pairs), Places("445566K", {0, 1, 2, 3, 4, 5}));
    // Fewer than five cards are left alone.
    OwnHand few = HandOf("4456K");
    Drag(few, 0, 3);
    ApplyDragSelection(few, TurnOf(*rules, {}), *rules);
    EXPECT_EQ(few.CountRaisedCards(), 4);
}

TEST(ApplyDragSelection, DraggedCardsBeatALongTableUnit) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("6789TJ");
    Drag(hand, 0, 5);
    ApplyDragSelection(hand, TurnOf(*rules, TableCards("45678")), *rules);
    // Six dragged cards cannot answer a straight of five. Both 6789T and 789TJ would beat 45678;
    // the lower one is kept, so the J is not raised.
    EXPECT_EQ(RaisedSorted(hand), Places("6789TJ", {0, 1, 2, 3, 4}));
}

TEST(ApplyDragSelection, AddsNothingToCardsRaisedBefore) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("4455667KA");
    RaisePlaces(hand, {8});
    Drag(hand, 0, 6);
    ApplyDragSelection(hand, TurnOf(*rules, {}), *rules);
    // The same seven cards without the ace would shrink to a straight of four. With the ace raised
    // beforehand all seven stay up, which makes eight.
    EXPECT_EQ(hand.CountRaisedCards(), 8);
}

}  // namespace

/*
 * Exercises the ways cards in a hand become raised: by press or drag, by completing a partial
 * choice, by the select buttons, by hints and by the automatic lead. Hands and tables are built
 * from face strings, a call changes the raised flags in the SkHand, and the test then compares
 * positions or faces. Drags need MarkDragRange first, since the selection works on the marks it
 * leaves. Hints carry an SkHintUnits and the buttons an active command from one call to the next,
 * so those tests depend on the order of presses.
 */
#include "gameframe/SkHandSelection.h"

#include <gtest/gtest.h>

#include "SkHandFixtures.h"

namespace {

using namespace skhand;

using skfix::HandOf;
using skfix::RaisedFaces;
using skfix::TableOf;

// Raises one lowered card per letter, the first in hand order whose id % 13 is that face. A
// repeated letter therefore takes a second copy, because the first is already up; a letter with no
// lowered card left is passed over silently.
void RaiseFaces(SkHand& hand, const char* faces) {
    for (char face : std::string(faces)) {
        for (SkHandCard& card : hand.Cards()) {
            if (!card.raised && card.id % 13 == FaceIndex(face)) {
                card.raised = true;
                break;
            }
        }
    }
}

// ---- press and drag ----

struct DragCase {
    const char* name;
    const char* hand;
    std::vector<int32_t> raisedBefore;  // hand positions
    int32_t anchor;
    int32_t hit;
    std::vector<int32_t> raisedAfter;
};

class SkDragSelectionTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(SkDragSelectionTest, RaisesOrLowersTheMarkedCards) {
    const DragCase& c = GetParam();
    SkHand hand = HandOf(c.hand);
    for (int32_t position : c.raisedBefore) {
        hand.Cards()[size_t(position)].raised = true;
    }
    hand.MarkDragRange(c.anchor, c.hit);
    SkTableSearch search;
    ApplyDragSelection(hand, TableOf("33"), search, 777);
    std::vector<int32_t> raised;
    for (const SkHandCard& card : hand.Cards()) {
        EXPECT_FALSE(card.marked);
        if (card.raised) {
            raised.push_back(card.position);
        }
    }
    EXPECT_EQ(raised, c.raisedAfter);
}

// A range holding at least one lowered card is raised whole, and it is lowered when its cards are
// all up already. With 1 raised, dragging 0 to 2 gives 0, 1, 2; with 1, 2 and 4 raised, dragging 1
// to 2 leaves 4, which lies outside the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkDragSelectionTest,
    ::testing::Values(DragCase{"press_raises_a_lowered_card", "4579K", {}, 2, 2, {2}},
                      DragCase{"press_lowers_a_raised_card", "4579K", {2}, 2, 2, {}},
                      DragCase{"drag_over_mixed_raises_all", "4579K", {1}, 0, 2, {0, 1, 2}},
                      DragCase{"drag_over_raised_lowers_them", "4579K", {1, 2, 4}, 1, 2, {4}},
                      DragCase{"drag_leftwards", "4579K", {}, 3, 1, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkDragSelection, TimedRaiseKeepsTheTime) {
    SkHand hand = HandOf("4579K");
    hand.MarkDragRange(1, 1);
    const SkDragMarks marks = ApplyDragMarks(hand, 4321);
    EXPECT_EQ(marks.marked, 1);
    EXPECT_EQ(hand.Cards()[1].raiseTime, 4321u);
}

struct StraightCase {
    const char* name;
    const char* hand;
    const char* table;
    int32_t anchor;
    int32_t hit;
    const char* raised;
};

class SkDraggedStraightTest : public ::testing::TestWithParam<StraightCase> {};

// The drag may mark cards beyond the straight, and the spare ones must come down again: positions
// 0 to 6 of 34567999K cover 3456799, and both nines are dropped.
TEST_P(SkDraggedStraightTest, KeepsTheBestStraightLikeUnit) {
    const StraightCase& c = GetParam();
    SkHand hand = HandOf(c.hand);
    hand.MarkDragRange(c.anchor, c.hit);
    SkTableSearch search;
    ApplyDragSelection(hand, TableOf(c.table), search, 1);
    EXPECT_EQ(RaisedFaces(hand), c.raised);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkDraggedStraightTest,
                         ::testing::Values(
                             // More distinct ranks first: the straight beats the pair straight.
                             StraightCase{"straight_among_seven", "34567999K", "", 0, 6, "34567"},
                             StraightCase{"pair_straight", "33445566K", "", 0, 7, "33445566"},
                             StraightCase{"four_cards_stay", "3456K", "", 0, 3, "3456"},
                             // Following a straight: the one of the table's kind that beats it.
                             StraightCase{"beats_the_table_straight", "4567899K", "34567", 0, 6,
                                          "45678"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A raised king outside the range switches that reduction off: the seven marked cards and the king
// stay up, where the same drag without it leaves 34567.
TEST(SkDraggedStraight, NotWhenAnotherCardWasRaisedBefore) {
    SkHand hand = HandOf("34567999K");
    hand.Cards()[8].raised = true;
    hand.MarkDragRange(0, 6);
    SkTableSearch search;
    ApplyDragSelection(hand, TableOf(""), search, 1);
    EXPECT_EQ(RaisedFaces(hand), "3456799K");
}

// ---- completion ----

TEST(SkAutoSelect, LeadRaisesTheWholeHandWhenItIsOneUnit) {
    SkHand hand = HandOf("33444");
    RaiseFaces(hand, "3");
    SkTableSearch search;
    // One raised 3 is enough to bring up the rest, because 33444 as a whole is one unit. The call
    // returns 1 here and 0 in the tests where the choice stays as it was.
    EXPECT_EQ(AutoSelectCombination(hand, TableOf(""), search), 1);
    EXPECT_EQ(RaisedFaces(hand), "33444");
}

TEST(SkAutoSelect, LeadLeavesAHandOfSeveralUnits) {
    SkHand hand = HandOf("33444K");
    RaiseFaces(hand, "3");
    SkTableSearch search;
    EXPECT_EQ(AutoSelectCombination(hand, TableOf(""), search), 0);
    EXPECT_EQ(RaisedFaces(hand), "3");
}

// Against 34567 the hand offers 45678, 56789, 6789T and 789TJ. The 4 occurs in the first alone, so
// the choice is settled.
TEST(SkAutoSelect, FollowingRaisesTheOneUnitHoldingTheChoice) {
    SkHand hand = HandOf("456789TJ");
    RaiseFaces(hand, "4");
    SkTableSearch search;
    EXPECT_EQ(AutoSelectCombination(hand, TableOf("34567"), search), 1);
    EXPECT_EQ(RaisedFaces(hand), "45678");
}

// The 9 fits three of the four straights, 56789, 6789T and 789TJ, so nothing may be added for the
// player.
TEST(SkAutoSelect, FollowingLeavesAnAmbiguousChoice) {
    SkHand hand = HandOf("456789TJ");
    RaiseFaces(hand, "9");
    SkTableSearch search;
    EXPECT_EQ(AutoSelectCombination(hand, TableOf("34567"), search), 0);
    EXPECT_EQ(RaisedFaces(hand), "9");
}

// The unit has to contain the raised card itself and not just a card of its rank: a search by face
// alone could return the 4 at position 0 instead.
TEST(SkAutoSelect, KeepsTheSuitThePlayerChose) {
    SkHand hand = HandOf("4456789");
    // The second 4 (clubs) is the player's choice.
    hand.Cards()[1].raised = true;
    SkTableSearch search;
    ASSERT_EQ(AutoSelectCombination(hand, TableOf("34567"), search), 1);
    const std::vector<int32_t> raised = hand.RaisedCardIds();
    EXPECT_NE(std::find(raised.begin(), raised.end(), hand.Cards()[1].id), raised.end());
    EXPECT_EQ(std::find(raised.begin(), raised.end(), hand.Cards()[0].id), raised.end());
    EXPECT_EQ(raised.size(), 5u);
}

// ---- select buttons ----

TEST(SkSelectButtons, SecondPressClearsTheSelection) {
    SkHand hand = HandOf("3445556K");
    SkTableSearch search;
    // SelectButton reads and writes active: the same command again clears the cards and sets it to
    // 0, while another command replaces the selection at once. Groups count at their exact size,
    // so in 3445556K the fives are a triple and give no pair.
    int32_t active = 0;
    SelectButton(hand, kSelectPairsCommand, active, search);
    EXPECT_EQ(RaisedFaces(hand), "44");
    EXPECT_EQ(active, kSelectPairsCommand);
    SelectButton(hand, kSelectPairsCommand, active, search);
    EXPECT_EQ(RaisedFaces(hand), "");
    EXPECT_EQ(active, 0);
    SelectButton(hand, kSelectSinglesCommand, active, search);
    EXPECT_EQ(RaisedFaces(hand), "36K");
    SelectButton(hand, kSelectTriplesCommand, active, search);
    EXPECT_EQ(RaisedFaces(hand), "555");
    EXPECT_EQ(active, kSelectTriplesCommand);
}

TEST(SkSelectButtons, BombsRaiseTheFourKingsAndEveryBomb) {
    std::vector<int32_t> ids = Hand("35555");
    ids.insert(ids.end(), {skfix::kSmallJoker, skfix::kBigJoker, skfix::kSmallJoker + 54,
                           skfix::kBigJoker + 54});
    SkHand hand = SkHand::FromIds(ids);
    SkTableSearch search;
    int32_t active = 0;
    SelectButton(hand, kSelectBombsCommand, active, search);
    EXPECT_EQ(RaisedFaces(hand), "5555WWWW");
    EXPECT_EQ(active, kSelectBombsCommand);
}

// ---- hints ----

TEST(SkHint, CyclesWholeGroupsThenSplittingUnitsThenAgain) {
    SkHand hand = HandOf("4566");
    const SkTableUnit table = TableOf("3");
    SkTableSearch search;
    // One object has to serve all the presses, as it remembers where the cycle stands. Seven
    // presses run through 4, 5 as whole groups, then 4, 5, 6 once the pair may be split, then 4, 5
    // again.
    SkHintUnits hints;
    std::vector<std::string> shown;
    for (int press = 0; press < 7; ++press) {
        EXPECT_EQ(OnHint(hand, table, search, hints), SkHintOutcome::kRaised);
        shown.push_back(RaisedFaces(hand));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "5", "4", "5", "6", "4", "5"}));
}

TEST(SkHint, NothingOnAFreeLeadAndAPassWhenNothingBeats) {
    SkHand hand = HandOf("4566");
    SkTableSearch search;
    SkHintUnits hints;
    EXPECT_EQ(OnHint(hand, TableOf(""), search, hints), SkHintOutcome::kNothing);
    EXPECT_EQ(OnHint(hand, TableOf("A"), search, hints), SkHintOutcome::kPass);
    EXPECT_EQ(RaisedFaces(hand), "");
}

// In 44556 the 6 is the one card standing alone, so it comes before the lower 4. The pairs of 4455
// leave no such card, and the lowest split, a 4, is taken.
TEST(SkNextHint, PrefersAUnitThatKeepsTheGroups) {
    SkHand hand = HandOf("44556");
    SkTableSearch search;
    SkHintUnits hints;
    EXPECT_TRUE(NextHint(hand, TableOf("3"), search, hints));
    EXPECT_EQ(RaisedFaces(hand), "6");
    SkHand pairs = HandOf("4455");
    EXPECT_TRUE(NextHint(pairs, TableOf("3"), search, hints));
    EXPECT_EQ(RaisedFaces(pairs), "4");
    EXPECT_FALSE(NextHint(pairs, TableOf("A"), search, hints));
    EXPECT_FALSE(NextHint(pairs, TableOf(""), search, hints));
}

// A search that answers the same unit for ever still ends.
class StuckSearch : public SkUnitSearch {
public:
    // Whatever it is asked to beat, it answers with card 0 as a single, so a caller that repeats
    // the search with the last answer makes no progress.
    int32_t AnalyseHand(const int32_t*, int32_t, int32_t* outIds, int32_t, _tagCARDS_UNIT toBeat,
                        _tagCARDS_UNIT& outUnit, int32_t, int32_t) override {
        ++calls;
        outUnit = toBeat;
        outUnit.nType = kCardSingle;
        outUnit.nCardCount = 1;
        outUnit.nCards[0] = 0;
        outIds[0] = 0;
        return 1;
    }
    int32_t AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t capacity,
                         _tagCARDS_UNIT toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                         int32_t flag) override {
        return AnalyseHand(ids, count, outIds, capacity, toBeat, outUnit, kinds, flag);
    }
    int calls = 0;
};

TEST(SkHint, ASearchThatNeverClimbsEnds) {
    SkHand hand = HandOf("4455");
    StuckSearch search;
    SkHintUnits hints;
    NextHint(hand, TableOf("3"), search, hints);
    SelectHintCards(hand, TableOf("3"), search, hints);
    AutoSelectCombination(hand, TableOf("3"), search);
    EXPECT_LT(search.calls, 100);
}

// ---- the automatic lead ----

struct BestRankCase {
    const char* hand;
    const char* raised;
};

class SkFindBestRankTest : public ::testing::TestWithParam<BestRankCase> {};

TEST_P(SkFindBestRankTest, RaisesTheLowestRankGroup) {
    SkHand hand = HandOf(GetParam().hand);
    FindBestRank(hand);
    EXPECT_EQ(RaisedFaces(hand), GetParam().raised);
}

// Four of a kind is kept back: 3333KK raises the kings, and with an ace beside them 3333KKA raises
// the ace. A triple is not held back, so 333KA gives 333.
INSTANTIATE_TEST_SUITE_P(Cases, SkFindBestRankTest,
                         ::testing::Values(BestRankCase{"3KK", "3"}, BestRankCase{"333KA", "333"},
                                           BestRankCase{"3333KKA", "A"},
                                           BestRankCase{"3333KK", "KK"}));

}  // namespace

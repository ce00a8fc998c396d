/*
 * Checks two sides of the card rules: the search of a hand for a unit that beats the table, and
 * the verdict on a raised selection. Cases are rows of face strings, which Hand, TableCards,
 * UnitOf and TableOf turn into ids, units and tables, with "" for an empty table. The search
 * writes its result through output arguments, so those tests compare ids and unit contents. The
 * installed callbacks are shared by the whole process, so the test that swaps them also restores
 * them.
 */
#include "gameframe/SkRulesTable.h"

#include <gtest/gtest.h>

#include "SkHandFixtures.h"

namespace {

using namespace skhand;

using skfix::TableCards;
using skfix::TableOf;
using skfix::UnitOf;

// The Dume callbacks are installed first so that the default ones seen inside the block can only
// come from the SkRulesTable constructor. Leaving the block runs its destructor, which must bring
// Dume back. The last call restores the set found at the start, or later tests would run under
// Dume rules.
TEST(SkRulesTable, PutsBackTheRuleSetInstalledBeforeIt) {
    const CARD_RULE_CALLBACKS before = CardRuleCallbacks();
    InstallCardRuleCallbacks(DumeCardRuleCallbacks());
    {
        SkRulesTable rules;
        EXPECT_EQ(CardRuleCallbacks().getRankValue, &DefaultGetRankValue);
        EXPECT_EQ(rules.Table().Rules().getRankValue, &DefaultGetRankValue);
    }
    EXPECT_EQ(CardRuleCallbacks().getRankValue, &DumeGetRankValue);
    InstallCardRuleCallbacks(before);
}

struct SearchCase {
    const char* name;
    const char* hand;
    const char* table;  // the unit to beat; "" for none
    int32_t kinds;
    bool longestFirst;
    bool found;
    const char* unit;  // faces of the unit found
};

class SkAnalyseHandTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SkAnalyseHandTest, FindsTheFirstUnitInTheSearchOrder) {
    const SearchCase& c = GetParam();
    const std::vector<int32_t> hand = Hand(c.hand);
    const _tagCARDS_UNIT toBeat = UnitOf(TableCards(c.table));
    _tagCARDS_UNIT found;
    int32_t ids[kUnitCardSlots];
    // The ids start as -1, so the entry just after the unit reads -1 whether the search ends the
    // list itself or leaves the rest untouched.
    FillMinusOne(ids, kUnitCardSlots);
    const auto search = c.longestFirst ? SkAnalyseHand2 : SkAnalyseHand;
    const int32_t result =
        search(hand.data(), int32_t(hand.size()), ids, kUnitCardSlots, toBeat, found, c.kinds, 1);
    ASSERT_EQ(result != 0, c.found);
    if (!c.found) {
        // A failed search still fills the output, with a byte-for-byte copy of the unit to beat.
        EXPECT_EQ(std::memcmp(&found, &toBeat, sizeof(found)), 0) << "the unit to beat stays";
        return;
    }
    std::vector<int32_t> expected = Hand(c.unit);
    std::vector<int32_t> got(ids, ids + found.nCardCount);
    // Both lists are sorted because the order of the ids is free. The ids themselves must match,
    // so Hand has to give a face the same ids in the short string as in the full hand.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(ids[found.nCardCount], -1);
}

// The searches prefer the lowest match: 666677777 against 5555 gives 6666, not the five sevens.
// For 33445566 SkAnalyseHand stops at 3344, while SkAnalyseHand2 takes all eight cards.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkAnalyseHandTest,
    ::testing::Values(
        SearchCase{"lowest_single", "KQ3A", "", kCardSingle, false, true, "3"},
        SearchCase{"pair_above_the_table", "335577", "44", kSkCardKinds, false, true, "55"},
        SearchCase{"shortest_pair_straight", "33445566", "", kCardPairStraight, false, true,
                   "3344"},
        SearchCase{"longest_pair_straight", "33445566", "", kCardPairStraight, true, true,
                   "33445566"},
        SearchCase{"straight_of_five", "3456789", "", kCardStraight, false, true, "34567"},
        SearchCase{"bomb_beats_a_pair", "55556", "AA", kSkCardKinds, false, true, "5555"},
        SearchCase{"larger_bomb_beats_a_bomb", "666677777", "5555", kSkCardKinds, false, true,
                   "6666"},
        SearchCase{"nothing_beats", "3345", "AA", kSkCardKinds, false, false, ""},
        SearchCase{"kind_not_asked", "3344", "", kCardSingle, false, true, "3"},
        SearchCase{"other_kind_never_beats", "345678", "33", kCardStraight, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkAnalyseHand, FourKingsBeatABomb) {
    // Ids 54 apart are the same joker in two packs. All four are needed for this unit, and the 3
    // must stay out of it.
    const std::vector<int32_t> hand = {skfix::kSmallJoker, skfix::kSmallJoker + 54,
                                       skfix::kBigJoker, skfix::kBigJoker + 54, 3};
    const _tagCARDS_UNIT bomb = UnitOf(TableCards("5555"));
    _tagCARDS_UNIT found;
    int32_t ids[kUnitCardSlots];
    ASSERT_EQ(SkAnalyseHand(hand.data(), int32_t(hand.size()), ids, kUnitCardSlots, bomb, found,
                            kSkCardKinds, 1),
              1);
    EXPECT_EQ(found.nType, kCardFourJokers);
    EXPECT_EQ(found.nCardCount, 4);
}

struct ThrowCase {
    const char* name;
    const char* selection;
    const char* table;
    bool throwable;
};

class SkThrowButtonTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(SkThrowButtonTest, EnablesOnlyAThrowableSelection) {
    const ThrowCase& c = GetParam();
    EXPECT_EQ(SkIsThrowable(0, Hand(c.selection), TableOf(c.table)), c.throwable);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkThrowButtonTest,
                         ::testing::Values(ThrowCase{"lead_pair", "33", "", true},
                                           ThrowCase{"lead_no_unit", "34", "", false},
                                           ThrowCase{"lead_straight", "34567", "", true},
                                           ThrowCase{"follow_higher_pair", "55", "44", true},
                                           ThrowCase{"follow_lower_pair", "33", "44", false},
                                           ThrowCase{"follow_other_kind", "345", "44", false},
                                           ThrowCase{"follow_with_bomb", "5555", "44", true},
                                           ThrowCase{"nothing_raised", "", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Recognition and comparison are separate results: 33 is a pair, so the call succeeds and fills
// the unit, while beats turns false against 44. It starts as true so that the write shows. 35
// forms no unit and fails even on an empty table.
TEST(SkReadThrow, SendsTheRecognisedUnitWhenNothingBeatsTheTable) {
    _tagCARDS_UNIT unit;
    bool beats = true;
    ASSERT_TRUE(SkReadThrow(0, Hand("33"), TableOf("44"), unit, beats));
    EXPECT_FALSE(beats);
    EXPECT_EQ(unit.nType, kCardPair);
    EXPECT_EQ(unit.nCardCount, 2);
    EXPECT_FALSE(SkReadThrow(0, Hand("35"), TableOf(""), unit, beats));
}

}  // namespace

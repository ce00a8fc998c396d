/*
 * Checks which cards may be thrown and when a turn passes by itself. Hands and table cards are
 * written as face strings, turned into a TurnView with a rules object, and given to the functions
 * under test. The bomb rule reaches them by two ways, the rules object and the view's option bits,
 * and the tests set both alike.
 */
#include "game/ThrowRules.h"

#include <gtest/gtest.h>

#include "tests/game/HandFixtures.h"

namespace {

struct ButtonCase {
    const char* name;
    const char* raised;
    const char* table;  // "" for a lead
    bool bombOption;
    bool enabled;
};

// A bomb over a lower bomb is allowed even without the rule, since both are the same kind of unit.
// The rule matters when a bomb answers another kind, such as 7777 on 55.
TEST(ThrowRules, ThrowButtonFollowsTheRoomsBombRule) {
    const ButtonCase cases[] = {
        {"lead single", "5", "", false, true},
        {"lead nothing", "59", "", false, false},
        {"higher single", "9", "5", false, true},
        {"lower single", "4", "5", false, false},
        {"bomb on a pair without the rule", "7777", "55", false, false},
        {"bomb on a pair with the rule", "7777", "55", true, true},
        {"bomb on a lower bomb", "7777", "6666", false, true},
        {"pair on a pair", "99", "55", false, true},
        {"nothing raised", "", "", false, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto rules = MakeDumeTable(c.bombOption);
        const TurnView view = TurnOf(*rules, TableCards(c.table), kLeftChair, kLeftChair,
                                     c.bombOption ? kBombRoomOption : 0);
        EXPECT_EQ(ThrowButtonEnabled(*rules, view, Hand(c.raised)), c.enabled);
    }
}

TEST(ThrowRules, ChosenUnitBeatsTheTableOrIsTheBestReadingOfALead) {
    auto rules = MakeDumeTable(false);
    _tagCARDS_UNIT unit{};
    const TurnView follow = TurnOf(*rules, TableCards("55"));
    // The unit is an output that later calls reuse, so its fields are read only after a call that
    // succeeded. Ids are compared sorted because their order is not part of the check.
    ASSERT_TRUE(ChooseThrowUnit(*rules, follow, Hand("88"), unit));
    EXPECT_EQ(unit.nType, kCardPair);
    EXPECT_EQ(Sorted(UnitCards(unit)), Sorted(Hand("88")));
    const TurnView lead = TurnOf(*rules, {});
    ASSERT_TRUE(ChooseThrowUnit(*rules, lead, Hand("456"), unit));
    EXPECT_EQ(unit.nCardCount, 3);
    EXPECT_FALSE(ChooseThrowUnit(*rules, follow, Hand("8"), unit));
}

struct PassCase {
    const char* name;
    const char* table;
    int32_t handCount;
    bool bombOption;
    bool autoPass;
};

// The threes stand highest here: a single 3 cannot be beaten without bombs, while a single king
// can. A hand of 2 passes under 456 for its size alone, but 3 cards might still answer.
TEST(ThrowRules, AutomaticPassWhenNothingCanBeatTheTable) {
    const PassCase cases[] = {
        {"short hand under a longer unit", "456", 2, false, true},
        {"hand as long as the unit", "456", 3, false, false},
        {"single three without bombs", "3", 10, false, true},
        {"single three with bombs", "3", 10, true, false},
        {"pair of threes", "33", 10, false, true},
        {"bomb of threes", "3333", 10, true, true},
        {"bomb of kings", "KKKK", 10, true, true},
        {"bomb of queens", "QQQQ", 10, true, false},
        {"straight to the king", "9TJQK", 10, false, true},
        {"straight to the queen", "89TJQ", 10, false, false},
        {"single king", "K", 10, false, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto rules = MakeDumeTable(c.bombOption);
        TurnView view = TurnOf(*rules, TableCards(c.table), kLeftChair, kLeftChair,
                               c.bombOption ? kBombRoomOption : 0);
        // Straights are shown highest card first.
        std::sort(view.tableUnit.nCards, view.tableUnit.nCards + view.tableUnit.nCardCount,
                  [](int32_t a, int32_t b) { return GetCardValue(a, 0) > GetCardValue(b, 0); });
        // The function gets the number of cards in the hand, not the cards, so it judges what any
        // hand of that size could do.
        EXPECT_EQ(AutoPassApplies(view, c.handCount), c.autoPass);
    }
}

TEST(ThrowRules, RocketOnTheTableAlwaysPasses) {
    // Ten cards rule out a pass for a short hand, so the unit's type decides.
    TurnView view;
    view.lastThrower = 1;
    view.tableUnit.nType = kCardTwoJokers;
    view.tableUnit.nCardCount = 2;
    EXPECT_TRUE(AutoPassApplies(view, 10));
}

}  // namespace

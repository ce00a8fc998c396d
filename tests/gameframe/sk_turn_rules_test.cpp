/*
 * Checks the decisions taken during a turn: clock ticks, automatic play, passing when nothing
 * beats the table, and how a throw is shown and cleared. Most of the functions are plain
 * calculations on their arguments. State that must last between calls stays with the caller, as in
 * the expired and own-turn counters passed by reference, or in an SkTimedPass object that is armed
 * and then taken or disarmed. The tests therefore run calls in sequence where a counter matters
 * and use tables of independent cases elsewhere.
 */
#include "gameframe/SkTurnRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkHandFixtures.h"

namespace {

using namespace skturn;

TEST(SkClockTick, CountsDownThenPlaysOnceAndReportsEveryTenth) {
    // A non-zero start shows that a tick with time left sets the counter back to 0, which also
    // gives the loop below a known start.
    int32_t expired = 5;
    SkClockTick tick = ClockTick(2, expired, true, false);
    EXPECT_TRUE(tick.countDown);
    EXPECT_TRUE(tick.ownTurnTick);
    EXPECT_EQ(expired, 0);
    EXPECT_FALSE(ClockTick(2, expired, true, true).ownTurnTick) << "a looker never counts";
    EXPECT_FALSE(ClockTick(2, expired, false, false).ownTurnTick);

    std::vector<int32_t> plays;
    std::vector<int32_t> reports;
    // Since the counter enters at 0, n is the number of ticks without time left. The automatic
    // play comes once, at 1, and the reports at 3, 13 and 23. Both come although the own-turn
    // argument is false.
    for (int32_t n = 1; n <= 25; ++n) {
        tick = ClockTick(0, expired, false, false);
        EXPECT_FALSE(tick.countDown);
        if (tick.autoPlay) {
            plays.push_back(n);
        }
        if (tick.reportExpired) {
            reports.push_back(n);
        }
    }
    EXPECT_EQ(plays, std::vector<int32_t>{1});
    EXPECT_EQ(reports, (std::vector<int32_t>{3, 13, 23}));

    // A negative time sets no flag at all, even in the own turn, unlike zero, which means that the
    // time has run out.
    tick = ClockTick(-1, expired, true, false);
    EXPECT_FALSE(tick.countDown || tick.autoPlay || tick.reportExpired || tick.ownTurnTick);
}

// The caller keeps the count between ticks, and a new round begins after each play: a limit of 2
// fires at 2, 4 and 6, a limit of 3 at 3 and 6.
TEST(SkOwnTurnTick, PlaysAtTheLimitsTick) {
    for (uint32_t limit : {2u, 3u}) {
        uint32_t count = 0;
        std::vector<int32_t> plays;
        for (int32_t tick = 1; tick <= 6; ++tick) {
            if (CountOwnTurnTick(count, limit)) {
                plays.push_back(tick);
            }
        }
        EXPECT_EQ(plays,
                  limit == 2 ? (std::vector<int32_t>{2, 4, 6}) : (std::vector<int32_t>{3, 6}));
    }
}

// The second argument is the earlier time and the third is now, in milliseconds. An earlier time
// of 0 means none, so 100 may start at once. At 11200 the wait has lasted 1200 ms and the
// remaining 3800 are rounded up to 4 seconds; at 14999 the last millisecond still counts as 1, and
// at exactly 5000 ms the start is allowed. Across the wrap the difference is 0x200, or 512 ms,
// which is too early.
TEST(SkAutoPlayButton, RefusesARestartWithinFiveSeconds) {
    uint32_t seconds = 0;
    EXPECT_EQ(AutoPlayButton(true, 0, 100, seconds), SkAutoPlayRequest::kCancel);
    EXPECT_EQ(AutoPlayButton(false, 0, 100, seconds), SkAutoPlayRequest::kStart);
    EXPECT_EQ(AutoPlayButton(false, 10000, 11200, seconds), SkAutoPlayRequest::kTooEarly);
    EXPECT_EQ(seconds, 4u);
    EXPECT_EQ(AutoPlayButton(false, 10000, 14999, seconds), SkAutoPlayRequest::kTooEarly);
    EXPECT_EQ(seconds, 1u);
    EXPECT_EQ(AutoPlayButton(false, 10000, 15000, seconds), SkAutoPlayRequest::kStart);
    // The engine clock wraps: the difference is unsigned.
    EXPECT_EQ(AutoPlayButton(false, 0xFFFFFF00u, 0x100u, seconds), SkAutoPlayRequest::kTooEarly);
}

// A timed pass needs at most three cards in hand and fewer than the unit has. Against the five
// cards of 34567, three cards qualify but four do not; two cards against 99 are not fewer, so the
// tip is shown.
struct NoBeatCase {
    const char* name;
    int32_t handCount;
    const char* table;
    SkNoBeat plan;
};

class SkNoBeatTest : public ::testing::TestWithParam<NoBeatCase> {};

TEST_P(SkNoBeatTest, PassesByItselfOnlyWithFewCards) {
    const NoBeatCase& c = GetParam();
    EXPECT_EQ(PlanNoBeat(c.handCount, skfix::UnitOf(skfix::TableCards(c.table))), c.plan);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkNoBeatTest,
    ::testing::Values(NoBeatCase{"many_cards_tip", 4, "34567", SkNoBeat::kPassTip},
                      NoBeatCase{"fewer_than_the_unit", 3, "34567", SkNoBeat::kTimedPass},
                      NoBeatCase{"as_many_as_the_unit", 2, "99", SkNoBeat::kPassTip},
                      NoBeatCase{"facing_the_top_single", 1, "A", SkNoBeat::kPassTip}),
    [](const auto& info) { return std::string(info.param.name); });

// Two cards are not fewer than one, so here the rank alone brings the timed pass. The limit on the
// hand still holds: with four cards the tip returns.
TEST(SkNoBeat, ASingleOfRankFifteenPassesByItself) {
    _tagCARDS_UNIT unit;
    ClearUnit(unit);
    unit.nType = kCardSingle;
    unit.nCardCount = 1;
    unit.nCards[0] = skfix::kBigJoker;
    EXPECT_EQ(PlanNoBeat(2, unit), SkNoBeat::kTimedPass);
    EXPECT_EQ(PlanNoBeat(4, unit), SkNoBeat::kPassTip);
}

// Take succeeds once, and only if the turn number matches, it is the own turn and a unit lies on
// the table. Each refusal gets a fresh Arm, so just one condition fails at a time. Disarm hands
// back the second value given to Arm.
TEST(SkTimedPass, PassesOnlyInTheTurnItWasArmedFor) {
    SkTimedPass pass;
    pass.Arm(7, 99);
    EXPECT_TRUE(pass.Take(7, true, true));
    EXPECT_FALSE(pass.Armed());
    EXPECT_FALSE(pass.Take(7, true, true)) << "taken once";

    pass.Arm(8, 100);
    EXPECT_EQ(pass.Disarm(), 100u);
    EXPECT_FALSE(pass.Take(8, true, true)) << "disarmed when the turn moved on";

    pass.Arm(9);
    EXPECT_FALSE(pass.Take(10, true, true)) << "another turn";
    pass.Arm(11);
    EXPECT_FALSE(pass.Take(11, false, true)) << "not the own turn";
    pass.Arm(12);
    EXPECT_FALSE(pass.Take(12, true, false)) << "the table is clear";
}

TEST(SkThrowDisplay, StraightsOfOthersShowHighestFirst) {
    _tagCARDS_UNIT unit = skfix::UnitOf(Hand("34567"));
    OrderThrowForDisplay(unit, 1);
    // Hand gives 34567 the ids 1 to 5, so the display order is the reverse. Only the used slots
    // turn round; the -1 after them keeps its place.
    EXPECT_EQ(std::vector<int32_t>(unit.nCards, unit.nCards + 5),
              (std::vector<int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(unit.nCards[5], -1);
    _tagCARDS_UNIT kept = skfix::UnitOf(Hand("34567"));
    const _tagCARDS_UNIT before = kept;
    OrderThrowForDisplay(kept, 4);
    OrderThrowForDisplay(kept, 6);
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof(kept)), 0);
    _tagCARDS_UNIT pair = skfix::UnitOf(Hand("55"));
    const _tagCARDS_UNIT pairBefore = pair;
    OrderThrowForDisplay(pair, 1);
    EXPECT_EQ(std::memcmp(&pair, &pairBefore, sizeof(pair)), 0);
}

TEST(SkThrowDisplay, SoundsAndSteps) {
    EXPECT_STREQ(ThrowSoundName(kCardBomb, 4), "Snd_Bomb4");
    EXPECT_STREQ(ThrowSoundName(kCardBomb, 5), "Snd_Bomb5");
    EXPECT_STREQ(ThrowSoundName(kCardBomb, 6), "Snd_Bomb6");
    EXPECT_STREQ(ThrowSoundName(kCardBomb, 8), "Snd_Bomb78");
    EXPECT_EQ(ThrowSoundName(kCardBomb, 3), nullptr);
    EXPECT_STREQ(ThrowSoundName(kCardFourJokers, 4), "Snd_4King");
    EXPECT_STREQ(ThrowSoundName(kCardPair, 2), "Snd_Throw");
    // 130 / 30 cut to a whole number is 4, and an argument of 0 gives 130 instead of a division by
    // zero. The speed is the distance shared among the steps: 30 across and 40 down make 50, and
    // 50 / 4 is 12.5.
    EXPECT_EQ(ThrowMoveSteps(30), 4);
    EXPECT_EQ(ThrowMoveSteps(0), 130);
    EXPECT_DOUBLE_EQ(ThrowMoveSpeed(0, 0, 30, 40, 4), 12.5);
}

// The walk starts one chair before the current one, wraps below 0 and ends with the target
// included: from 0 to 1 of three chairs it visits 2, then 1. Equal chairs give a whole round. A
// current chair of 7 acts like 2 and -5 like 0, while a bad target gives an empty list. A count of
// 12 does not make 9 a chair.
struct WalkCase {
    const char* name;
    int32_t current;
    int32_t target;
    int32_t chairs;
    std::vector<int32_t> cleared;
};

class SkChairWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(SkChairWalkTest, StepsBackAtMostOneRound) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(ChairsBackTo(c.current, c.target, c.chairs), c.cleared);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkChairWalkTest,
                         ::testing::Values(WalkCase{"next_player", 0, 2, 3, {2}},
                                           WalkCase{"two_steps", 0, 1, 3, {2, 1}},
                                           WalkCase{"same_chair_goes_round", 1, 1, 3, {0, 2, 1}},
                                           WalkCase{"current_out_of_range", 7, 1, 3, {1}},
                                           WalkCase{"current_negative", -5, 2, 3, {2}},
                                           WalkCase{"target_out_of_range", 0, 3, 3, {}},
                                           WalkCase{"target_negative", 0, -1, 3, {}},
                                           WalkCase{"no_chairs", 0, 0, 0, {}},
                                           WalkCase{"count_above_the_seats", 0, 9, 12, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

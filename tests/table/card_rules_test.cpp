/*
 * Pins down the card rules as tables of ids and expected results, then the array helpers and the
 * level and stake lookups. The rule functions go through one installed callback set shared by the
 * whole process, so a test that installs another set changes what GetCardValue and its siblings
 * answer from then on. The fixture therefore reinstalls the default set after each of its tests.
 * The level and stake tests at the end use no fixture, since they install nothing.
 */
#include "table/CardRules.h"

#include <gtest/gtest.h>

#include "table/LevelTables.h"

namespace {

// Puts the default set back whatever a test installed.
class CardRulesTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that stops halfway cannot leave its callbacks
    // to the next one.
    void TearDown() override { InstallCardRuleCallbacks(DefaultCardRuleCallbacks()); }
};

struct CardCase {
    int32_t card;
    int32_t rank, suit, number, score;
};

TEST_F(CardRulesTest, DefaultSetReadsIdsModulo54) {
    // Within a pack the suit is id / 13 and the rank is id % 13 + 1: 51 gives suit 3 and rank 13.
    // The last row is 161, and 161 % 54 = 53, the big joker again. Number equals rank except for
    // the jokers, which restart at 1 and 2.
    const CardCase cases[] = {
        {0, 1, 0, 1, 0},      // D2
        {1, 2, 0, 2, 0},      // D3
        {3, 4, 0, 4, 5},      // D5 scores 5
        {8, 9, 0, 9, 10},     // D10
        {11, 12, 0, 12, 10},  // DK
        {12, 13, 0, 13, 0},   // DA
        {13, 1, 1, 1, 0},     // C2
        {51, 13, 3, 13, 0},   // SA
        {52, 14, 5, 1, 0},    // small joker
        {53, 15, 5, 2, 0},    // big joker
        {54, 1, 0, 1, 0},     // second pack
        {108 + 53, 15, 5, 2, 0},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(GetCardRank(c.card), c.rank);
        EXPECT_EQ(GetCardSuit(c.card), c.suit);
        EXPECT_EQ(GetCardNumber(c.card), c.number);
        EXPECT_EQ(DefaultGetCardScore(c.card, 0), c.score);
    }
}

struct ValueCase {
    int32_t rank, level, defaultValue, dumeValue;
};

TEST_F(CardRulesTest, RankValuesUnderBothSets) {
    // The rows fix the order of the checks. Rank 2 under level 2 is 39 in the second set, not 40,
    // so the level test comes first; rank 14 under level 14 stays 21 and 41, so jokers come before
    // both.
    const ValueCase cases[] = {
        {14, -1, 21, 41}, {15, -1, 22, 42}, {14, 14, 21, 41},  // jokers before the level
        {1, 1, 20, 39},   {2, 1, 2, 40},    {2, 2, 20, 39},    // level before the rank 2
        {1, -1, 1, 1},    {13, 1, 13, 13},  {5, 5, 20, 39},
        {0, -1, 0, 0},  // -1 is no level rank, not a rank
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rank << " under " << c.level);
        EXPECT_EQ(DefaultGetRankValue(c.rank, c.level), c.defaultValue);
        EXPECT_EQ(DumeGetRankValue(c.rank, c.level), c.dumeValue);
    }
}

TEST_F(CardRulesTest, TheSetInstalledLastDecidesEveryCardValue) {
    EXPECT_EQ(GetCardValue(52, -1), 21);
    InstallCardRuleCallbacks(DumeCardRuleCallbacks());
    // The same call with the same arguments now gives 41, so values are looked up through the
    // installed set at each call.
    EXPECT_EQ(GetCardValue(52, -1), 41);
    EXPECT_EQ(GetRankValue(2, 1), 40);
    EXPECT_EQ(GetRankValue(1, 1), 39);
    // The dig-pit order under level rank 1: 4 < 5 < ... < A < 2 < 3.
    EXPECT_EQ(GetCardValue(2, 1), 3);    // D4
    EXPECT_EQ(GetCardValue(12, 1), 13);  // DA
    EXPECT_EQ(GetCardValue(0, 1), 39);   // D2
    EXPECT_EQ(GetCardValue(1, 1), 40);   // D3
    InstallCardRuleCallbacks(DefaultCardRuleCallbacks());
    EXPECT_EQ(GetCardValue(52, -1), 21);
}

TEST_F(CardRulesTest, MissingRuleFunctionsKeepTheDefaults) {
    CARD_RULE_CALLBACKS partial = DumeCardRuleCallbacks();
    // Rank 14 still comes back for card 52, from the default function, while the value 41 shows
    // that the rest of the partial set was installed.
    partial.getCardRank = nullptr;
    InstallCardRuleCallbacks(partial);
    EXPECT_EQ(GetCardRank(52), 14);
    EXPECT_EQ(GetCardValue(52, -1), 41);
}

TEST_F(CardRulesTest, CardsToTextWritesTwoLettersPerCard) {
    // The -1 in the middle is skipped and leaves no gap or mark in the text.
    const int32_t ids[] = {0, -1, 51};
    EXPECT_EQ(CardsToText(ids, 3), "D2SA");
    EXPECT_EQ(CardsToText(ids, 0), "");
    // Id 8 is the 10, written as X so that each card keeps to two characters.
    const int32_t more[] = {12, 13, 8, 9, 10, 11, 52, 53};
    EXPECT_EQ(CardsToText(more, 8), "DAC2DXDJDQDKJ2J3");
}

TEST_F(CardRulesTest, CardsToTextMarksLettersNoRuleNames) {
    CARD_RULE_CALLBACKS odd = DefaultCardRuleCallbacks();
    // The lambdas capture nothing, so they convert to the plain function pointers the set holds.
    // Suit 9 turns into "?" and number 15 into "B".
    odd.getCardSuit = [](int32_t, int32_t) { return 9; };
    odd.getCardNumber = [](int32_t, int32_t) { return 15; };
    InstallCardRuleCallbacks(odd);
    const int32_t ids[] = {0};
    EXPECT_EQ(CardsToText(ids, 1), "?B");
}

TEST_F(CardRulesTest, CountCardsByRankSimpleStopsAtTheFirstNegativeId) {
    int32_t row[kRankRowSize] = {};
    row[6] = 1;  // the row is not cleared
    // Ids 5 and 18 both have rank 6 and raise row[6] from 1 to 3. The count ends at the -1, so id
    // 7, which would go to row[8], is not reached.
    const int32_t ids[] = {5, 18, -1, 7};
    EXPECT_EQ(CountCardsByRankSimple(ids, 4, row, 0), 2);
    EXPECT_EQ(row[6], 3);  // 5 and 18 are both the card 7
    EXPECT_EQ(row[8], 0);
}

TEST_F(CardRulesTest, ArrayHelpers) {
    int32_t ids[] = {9, 3, 51, 0};
    SortCardIds(ids, 4);
    EXPECT_EQ((std::vector<int32_t>(ids, ids + 4)), (std::vector<int32_t>{0, 3, 9, 51}));
    EXPECT_EQ(FillMinusOne(ids, 2), -1);
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[2], 9);
    // The array is now -1, -1, 9, 51, so the -1 is really there and is still reported as absent.
    EXPECT_EQ(IsIdInArray(ids, 4, -1), 0);  // -1 is never found
    EXPECT_EQ(IsIdInArray(ids, 4, 51), 1);
    EXPECT_EQ(IsIdInArray(ids, 3, 51), 0);

    // Index 1 has exactly the 2 it needs, which is enough. Index 0 would fail with 0 against 5 if
    // it were compared.
    const int32_t available[] = {0, 2, 1, 0};
    const int32_t needed[] = {5, 2, 0, 0};
    EXPECT_EQ(CountsCoverNeeds(available, needed, 4), 1);  // index 0 ignored
    const int32_t tooMany[] = {0, 3, 0, 0};
    EXPECT_EQ(CountsCoverNeeds(available, tooMany, 4), 0);

    const int32_t words[] = {0x4006, 0x4002, 0x4006};
    // With a count of 0 the answer is 1, although no word here has the bit 0x8: an empty range
    // meets the condition.
    EXPECT_EQ(AllHaveBits(words, 0, 0x8), 1);
    EXPECT_EQ(AllHaveBit2(words, 3), 1);
    // The middle word 0x4002 lacks the bit 4, and one such word is enough for a 0.
    EXPECT_EQ(AllHaveBit4(words, 3), 0);
    EXPECT_EQ(AllHaveBit4000(words, 3), 1);
    EXPECT_EQ(AnyHasBits(words, 3, 0x6), 1);
    EXPECT_EQ(AnyHasBits(words, 3, 0x8), 0);
    EXPECT_EQ(SumInts(available, 4), 3);
}

TEST(LevelTables, LookupsByThreshold) {
    const int32_t values[] = {900, 640, 1000};
    // The result follows 640, the smallest of the three entries, not the first one.
    EXPECT_EQ(LookupLevelValue(values, 0, 3, 1), 14);
    EXPECT_EQ(LookupLevelValue(values, 0, 3, 2), 10);  // 640 >= 2 x 200
    const int32_t zero[] = {0, 500};
    EXPECT_EQ(LookupLevelValue(zero, 0, 2, 1), 1);
    const int32_t huge[] = {100000};
    EXPECT_EQ(LookupLevelValue(huge, 0, 1, 1), 190);

    struct Case {
        int32_t value, scale, index;
    };
    // The pairs sit on both sides of a threshold: 9 and 10, 99 and 100, 86639 and 86640. A value
    // equal to the threshold already counts, negative values fall to index 0, and scale 2 makes
    // 200 rank as 100 does at scale 1.
    const Case cases[] = {{0, 1, 0},  {-5, 1, 0},     {9, 1, 0},      {10, 1, 1}, {100, 1, 4},
                          {99, 1, 3}, {86640, 1, 19}, {86639, 1, 18}, {200, 2, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(LookupLevelIndex(c.value, c.scale), c.index) << c.value << " x " << c.scale;
    }
}

TEST(LevelTables, StakeFromTheSmallestDeposit) {
    // A deposit as low as 50 still gives a stake of 1, not 0.
    const int32_t fifty[] = {50};
    EXPECT_EQ(CalcStakeFromMinDeposit(fifty, 0, 1), 1);
    const int32_t four50[] = {450};
    EXPECT_EQ(CalcStakeFromMinDeposit(four50, 25, 1), 12);
    const int32_t several[] = {5000, 1000, 3000};
    EXPECT_EQ(CalcStakeFromMinDeposit(several, 25, 3), 24);  // 8 x 3
    const int32_t first[] = {800, 100};
    EXPECT_EQ(CalcStakeFromMinDeposit(first, 0, 1), 8);  // count 1 looks at the first only
    const int32_t rich[] = {2000000000};
    EXPECT_EQ(CalcStakeFromMinDeposit(rich, 2000000000, 1), INT32_MAX);  // saturates
}

}  // namespace

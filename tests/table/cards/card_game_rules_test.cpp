// The card-game table under the default rules: counting, recognition,
// comparison, best reading, the finders and card picking.
#include <algorithm>
#include <cstring>

#include "tests/table/cards/CardTestHelpers.h"

namespace {

constexpr int32_t kSmallJoker = 52;
constexpr int32_t kBigJoker = 53;

// One hand, the kinds to look for and the reading expected to win. When `type` is 0 the test only
// checks that nothing was found and does not look at `value` or `beatMask`.
struct RecognitionCase {
    const char* name;
    std::vector<int32_t> cards;
    int32_t mask;
    int32_t type;  // of the best reading; 0: none
    int32_t value;
    int32_t beatMask;
};

// Default ranks: the 2 is 1, the 3 is 2 ... the A 13; jokers 21 and 22.
std::vector<RecognitionCase> RecognitionCases() {
    // Values pack the size and the start rank into one number. A straight is 100 plus its start
    // rank: 3 to 7 gives 102. Pair and three straights add 1000 per group: 3344 gives 2002. Three
    // with a pair is main x 10000 plus the pair: 99944 gives 80003. A bomb adds 10000 for each
    // card above four: five 7s give 10006. In 3334445566 the two triples give 20000, their start
    // rank 2 gives 200 and the pairs' start rank adds 4.
    return {
        {"single", Hand("K"), kCardSingle, kCardSingle, 12, kCardSingle},
        {"single joker", {kBigJoker}, kCardSingle, kCardSingle, 22, kCardSingle},
        {"pair", Hand("22"), kCardPair, kCardPair, 1, kCardPair},
        {"three", Hand("999"), kCardThree, kCardThree, 8, kCardThree},
        {"three with a pair", Hand("99944"), kCardThreeWithPair, kCardThreeWithPair, 80003,
         kCardThreeWithPair},
        {"straight from the 3", Hand("34567"), kCardStraight, kCardStraight, 102, kCardStraight},
        {"straight up to the A", Hand("TJQKA"), kCardStraight, kCardStraight, 109, kCardStraight},
        {"no straight through the 2", Hand("A2345"), kCardStraight, 0, 0, 0},
        {"straight of four", Hand("3456"), kCardStraight, 0, 0, 0},
        {"pair straight", Hand("3344"), kCardPairStraight, kCardPairStraight, 2002,
         kCardPairStraight},
        {"three straight", Hand("333444"), kCardThreeStraight, kCardThreeStraight, 2002,
         kCardThreeStraight},
        {"three pair straight", Hand("3334445566"), kCardThreePairStraight, kCardThreePairStraight,
         20000 + 200 + 4, kCardThreePairStraight},
        {"bomb of four", Hand("7777"), kCardBomb, kCardBomb, 6, kBeatMaskBomb},
        {"bomb of five", {5, 18, 31, 44, 5 + 54}, kCardBomb, kCardBomb, 10006, kBeatMaskBomb},
        {"straight flush", {2, 3, 4, 5, 6}, kCardStraightFlush, kCardStraightFlush, 103, 0},
        {"ace-low straight flush",
         {12, 0, 1, 2, 3},
         kCardStraightFlush,
         kCardStraightFlush,
         100,
         0},
        {"mixed suits", {2, 3, 4, 5, 19}, kCardStraightFlush, 0, 0, 0},
        {"six of one rank", {5, 18, 31, 44, 59, 72}, kCardSixToEight, kCardSixToEight, 20006, 0},
        {"four jokers",
         {52, 53, 106, 107},
         kCardFourJokers,
         kCardFourJokers,
         1,
         kBeatMaskFourJokers},
        {"any set", Hand("39K"), kCardAnySet, kCardAnySet, 1, kBeatMaskFourJokers},
        {"empty mask", Hand("9"), 0, 0, 0, 0},
        {"a hole leaves four cards", {2, 3, -1, 5, 6}, kCardStraight | kCardThreeWithPair, 0, 0, 0},
        {"first entry a hole", {-1, 5}, kCardSingle, 0, 0, 0},
    };
}

TEST(CardGameRecognition, TableOfCases) {
    auto table = MakeCardGameTable();
    for (const RecognitionCase& c : RecognitionCases()) {
        SCOPED_TRACE(c.name);
        _tagCARDS_UNITS units = Recognise(*table, c.cards, c.mask);
        if (c.type == 0) {
            // Nothing was recognised, so there is no first unit to compare and the loop moves on.
            EXPECT_EQ(units.nCount, 0);
            continue;
        }
        // A fatal check, because the lines below read the first unit as a real reading.
        ASSERT_GE(units.nCount, 1);
        // Works in place: the winning reading ends up in units[0], whichever slot it was found in.
        table->SelectBestUnit(units);
        EXPECT_EQ(units.units[0].nType, c.type);
        EXPECT_EQ(units.units[0].nValue, c.value);
        EXPECT_EQ(units.units[0].nBeatMask, c.beatMask);
    }
}

TEST(CardGameRecognition, OneSetManyReadings) {
    auto table = MakeCardGameTable();
    // Five diamonds in a row: a straight and a straight flush.
    _tagCARDS_UNITS units = Recognise(*table, {2, 3, 4, 5, 6}, 0x7FFFFFFF);
    // The exact count matters because the order of the readings is checked by index below.
    ASSERT_EQ(units.nCount, 3);  // straight, straight flush, any set
    EXPECT_EQ(units.units[0].nType, kCardStraight);
    EXPECT_EQ(units.units[1].nType, kCardStraightFlush);
    EXPECT_EQ(units.units[2].nType, kCardAnySet);
    // The any-set reading (beat mask 0x81767) replaces the straight; the
    // straight flush beats nothing.
    table->SelectBestUnit(units);
    EXPECT_EQ(units.units[0].nType, kCardAnySet);
    EXPECT_EQ(units.nCount, 1);
    EXPECT_EQ(units.units[0].nCardCount, 5);
}

TEST(CardGameRecognition, NoSixthCandidate) {
    auto table = MakeCardGameTable();
    _tagCARDS_UNITS units;
    ClearUnits(units);
    // A count of 5 marks the list as full. The single 9 would otherwise be recognised, so the 0
    // comes from the missing room, and the count must not grow past the array.
    units.nCount = 5;
    const std::vector<int32_t> cards = Hand("9");
    EXPECT_EQ(table->IsSingle(cards.data(), 1, 1, units), 0);
    EXPECT_EQ(table->IsType10000000(cards.data(), 1, 1, units), 0);
    EXPECT_EQ(units.nCount, 5);
}

// Sets only the three fields that comparison uses and leaves the cards cleared, so these units
// need no real hand behind them.
_tagCARDS_UNIT Unit(int32_t type, int32_t beatMask, int32_t value) {
    _tagCARDS_UNIT unit = EmptyUnit();
    unit.nType = type;
    unit.nBeatMask = beatMask;
    unit.nValue = value;
    return unit;
}

// Asks whether the second unit beats the first. The second one's beat mask must cover the first
// one's type; within one type the value must also be strictly greater. A bomb of value 3 therefore
// beats a pair of value 5, while a pair of 5 does not beat another pair of 5.
TEST(CardGameComparison, IsBiggerUnit) {
    auto table = MakeCardGameTable();
    const _tagCARDS_UNIT pair = Unit(kCardPair, kCardPair, 5);
    const _tagCARDS_UNIT bomb = Unit(kCardBomb, kBeatMaskBomb, 3);
    const _tagCARDS_UNIT flush = Unit(kCardStraightFlush, 0, 105);
    const _tagCARDS_UNIT six = Unit(kCardSixToEight, 0, 20005);
    EXPECT_EQ(table->IsBiggerUnit(pair, bomb), 1);
    EXPECT_EQ(table->IsBiggerUnit(bomb, pair), 0);
    EXPECT_EQ(table->IsBiggerUnit(pair, Unit(kCardPair, kCardPair, 5)), 0);
    EXPECT_EQ(table->IsBiggerUnit(pair, Unit(kCardPair, kCardPair, 6)), 1);
    // Values compare unsigned.
    EXPECT_EQ(table->IsBiggerUnit(pair, Unit(kCardPair, kCardPair, -1)), 1);
    // Both have a beat mask of 0 and so beat nothing, not even a copy of themselves. The bomb's
    // mask does not cover their types either, so it cannot beat them.
    for (const _tagCARDS_UNIT& inert : {flush, six}) {
        EXPECT_EQ(table->IsBiggerUnit(pair, inert), 0);
        EXPECT_EQ(table->IsBiggerUnit(inert, inert), 0);
        EXPECT_EQ(table->IsBiggerUnit(inert, bomb), 0);
    }
}

TEST(CardGameComparison, SelectBestAndFindBeating) {
    auto table = MakeCardGameTable();
    _tagCARDS_UNITS units;
    ClearUnits(units);
    units.units[0] = Unit(kCardPair, kCardPair, 5);
    units.nCount = 1;
    // A copy from before the call; the byte comparison below would show a change in any field or
    // unused slot, not just in the first unit.
    const _tagCARDS_UNITS single = units;
    EXPECT_EQ(table->SelectBestUnit(units), 1);
    EXPECT_EQ(std::memcmp(&units, &single, sizeof(units)), 0);

    units.units[1] = Unit(kCardPair, kCardPair, 9);
    units.units[2] = Unit(kCardBomb, kBeatMaskBomb, 2);
    // Only the first slot gets this count. After the bomb wins from the third slot, the 4 shows
    // that the selection did not bring the bomb's own count along.
    units.units[0].nCardCount = 4;
    units.nCount = 3;
    // Copied before the selection, which cuts the list down to one unit; the search further down
    // needs all three.
    _tagCARDS_UNITS search = units;
    EXPECT_EQ(table->SelectBestUnit(units), 1);
    EXPECT_EQ(units.nCount, 1);
    EXPECT_EQ(units.units[0].nType, kCardBomb);
    EXPECT_EQ(units.units[0].nCardCount, 4);  // the count stays

    // The chain from a target: the pair 9 replaces the target 7, the bomb the 9.
    EXPECT_EQ(table->FindBeatingUnit(Unit(kCardPair, kCardPair, 7), search), 1);
    EXPECT_EQ(search.units[0].nType, kCardBomb);
    _tagCARDS_UNITS none;
    ClearUnits(none);
    // A pair does not beat a three whatever its value, so the search fails and must leave the list
    // as it was.
    none.units[0] = Unit(kCardPair, kCardPair, 5);
    none.nCount = 1;
    EXPECT_EQ(table->FindBeatingUnit(Unit(kCardThree, kCardThree, 1), none), 0);
    EXPECT_EQ(none.units[0].nValue, 5);
}

// ---------------------------------------------------------------------------
// Finders

template <class Finder>
_tagCARDS_UNIT Find(CSkTable& table, const std::vector<int32_t>& hand, _tagCARDS_UNIT given,
                    bool expectFound, Finder&& finder) {
    // `given` is a copy, so the caller's target stays intact and can be reused. The finder
    // overwrites the copy, which is returned; when nothing is expected to be found, callers ignore
    // it.
    EXPECT_EQ(FindIn(table, hand, given, finder), expectFound);
    return given;
}

TEST(CardGameFinders, SingleTakesTheFirstLowestCard) {
    auto table = MakeCardGameTable();
    const std::vector<int32_t> hand = {CardOf('K', 0), CardOf('3', 1), CardOf('K', 2)};
    auto single = [&](const int32_t* c, int32_t n, int32_t*, int32_t, _tagCARDS_UNIT& u) {
        return table->GetSingle(c, n, u);
    };
    // The target's value 2 sets the limit although its kind is a pair. The 3 has value 2 and is
    // not above it, so the K is the lowest that fits, and the first K in hand order is taken over
    // the later one.
    _tagCARDS_UNIT found = Find(*table, hand, Unit(kCardPair, kCardPair, 2), true, single);
    EXPECT_EQ(found.nType, kCardSingle);
    EXPECT_EQ(found.nValue, 12);
    EXPECT_EQ(found.nCards[0], CardOf('K', 0));
    // The unused card slots hold -1, which is how UnitCards tells where the cards are.
    EXPECT_EQ(found.nCards[1], -1);
    // The best card also has value 12, and an equal value does not beat the target.
    Find(*table, hand, Unit(kCardSingle, kCardSingle, 12), false, single);
}

TEST(CardGameFinders, CoupleMinimumFromAnyKind) {
    auto table = MakeCardGameTable();
    auto couple = [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
        return table->GetCouple(c, n, r, kRankRowSize, w, u);
    };
    const _tagCARDS_UNIT found =
        Find(*table, Hand("556677"), Unit(kCardSingle, kCardSingle, 5), true, couple);
    EXPECT_EQ(found.nValue, 6);  // the 7s: the 6s (value 5) are not above 5
}

TEST(CardGameFinders, BombSizes) {
    auto table = MakeCardGameTable();
    // Returns a finder for one size. The inner lambda copies `size`, since the parameter is gone
    // once this call returns, but may refer to the table, which lives for the whole test.
    auto bomb = [&](int32_t size) {
        return
            [&table, size](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
                return table->GetBomb(c, n, r, kRankRowSize, w, u, size);
            };
    };
    // Two packs: sizes 4 to 8 are tried, and the first that beats is kept.
    const std::vector<int32_t> sevens = {5, 18, 31, 44, 59, 72};
    _tagCARDS_UNIT found = Find(*table, sevens, EmptyUnit(), true, bomb(0));
    EXPECT_EQ(found.nCardCount, 4);
    EXPECT_EQ(found.nValue, 6);
    // The bomb just found becomes the target. Four 7s with value 6 cannot beat themselves, so the
    // search moves on to five cards, worth 10000 + 6.
    found = Find(*table, sevens, found, true, bomb(0));
    EXPECT_EQ(found.nCardCount, 5);
    EXPECT_EQ(found.nValue, 10006);
    // A given size is the only one tried; fewer than four is no bomb.
    EXPECT_EQ(Find(*table, sevens, EmptyUnit(), true, bomb(6)).nValue, 20006);
    Find(*table, sevens, EmptyUnit(), false, bomb(2));
}

TEST(CardGameFinders, StraightsAndTheirLengths) {
    auto table = MakeCardGameTable();
    auto straight = [&](int32_t length) {
        return [&table, length](const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                _tagCARDS_UNIT& u) {
            return table->GetSingleStraight(c, n, r, kRankRowSize, w, u, length);
        };
    };
    const std::vector<int32_t> run = Hand("3456789");
    // Four cards are too few for a straight, so the call fails although the hand holds a run of
    // seven.
    Find(*table, run, EmptyUnit(), false, straight(4));
    // The target has four cards and the call asks for five. The hand has a five-card run worth
    // 103, above 102, but the lengths must match.
    _tagCARDS_UNIT four = Unit(kCardStraight, kCardStraight, 102);
    four.nCardCount = 4;
    Find(*table, run, four, false, straight(5));
    _tagCARDS_UNIT five = Unit(kCardStraight, kCardStraight, 103);
    five.nCardCount = 5;
    // The target starts at the 4 with value 103; the next run starts at the 5, which has rank 4,
    // and gives 104.
    EXPECT_EQ(Find(*table, run, five, true, straight(5)).nValue, 104);

    auto pairs = [&](int32_t n) {
        return [&table, n](const int32_t* c, int32_t k, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
            return table->GetCoupleStraight(c, k, r, kRankRowSize, w, u, n);
        };
    };
    // Three pairs from the 3, rank 2, give 3 x 1000 + 2.
    EXPECT_EQ(Find(*table, Hand("334455"), EmptyUnit(), true, pairs(3)).nValue, 3002);
    _tagCARDS_UNIT fourPairs = Unit(kCardPairStraight, kCardPairStraight, 4002);
    // Eight cards are four pairs, so a search for three pairs cannot answer this target even
    // though the hand has enough cards.
    fourPairs.nCardCount = 8;
    Find(*table, Hand("33445566"), fourPairs, false, pairs(3));
}

TEST(CardGameFinders, PairStraightUnderTheDigPitRankValue) {
    // The plain value of the 3 is 40 under the dig-pit set.
    auto table = std::make_unique<CSkTable>(-1, -1, 1, 3, 0, 0, 3, 52, 1, 20, 0, 0, 0, 0, nullptr,
                                            0, 0, 0, 3, 0, 1, DefaultGetCardRank,
                                            DefaultGetCardSuit, DefaultGetCardNumber,
                                            DefaultGetCardScore, GetCardValue, DumeGetRankValue);
    _tagCARDS_UNIT unit = EmptyUnit();
    ASSERT_TRUE(FindIn(*table, Hand("334455"), unit,
                       [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
                           return table->GetCoupleStraight(c, n, r, kRankRowSize, w, u, 3);
                       }));
    // 3 x 1000 plus the plain value 40 of the 3. Under the default rules the same hand gives 3002,
    // because there the 3 is worth 2.
    EXPECT_EQ(unit.nValue, 3040);
}

TEST(CardGameFinders, StraightFlushAceLowOnlyAsALead) {
    auto table = MakeCardGameTable();
    auto flush = [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
        return table->GetStraightFlush(c, n, r, kRankRowSize, w, u, 5);
    };
    // Diamond A, 2, 3, 4, 5.
    const std::vector<int32_t> aceLow = {12, 0, 1, 2, 3};
    const _tagCARDS_UNIT lead = Find(*table, aceLow, EmptyUnit(), true, flush);
    // The ace counts as rank 0 here, one below the 2, so the value is 100 + 0 and this is the
    // lowest straight flush.
    EXPECT_EQ(lead.nValue, 100);
    EXPECT_EQ(UnitCards(lead), (std::vector<int32_t>{12, 0, 1, 2, 3}));
    Find(*table, aceLow, Unit(kCardStraightFlush, 0, 105), false, flush);
    // A run 2 to 6 of clubs (start rank 1) beats it.
    const std::vector<int32_t> clubs = {13, 14, 15, 16, 17};
    // 13 is the C2, so the run starts at rank 1 and its value 101 is just above the ace-low 100.
    EXPECT_EQ(Find(*table, clubs, lead, true, flush).nValue, 101);
}

TEST(CardGameFinders, ThreeWithPairAndFourJokers) {
    auto table = MakeCardGameTable();
    auto threeCouple = [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
        return table->GetThreeCouple(c, n, r, kRankRowSize, w, u);
    };
    // The lowest triple becomes the main part and the lowest other rank with two cards the pair.
    // That splits the 9s and leaves the KK alone: 3 x 10000 + 8.
    const _tagCARDS_UNIT found = Find(*table, Hand("999444KK"), EmptyUnit(), true, threeCouple);
    EXPECT_EQ(found.nValue, 30008);  // three 4s with the 9s
    auto jokers = [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
        return table->GetFourKings(c, n, r, kRankRowSize, w, u);
    };
    // Given out of order on purpose: the unit must come back with both small jokers, 52 and 106,
    // before the big ones.
    const std::vector<int32_t> four = {53, 52, 107, 106};
    const _tagCARDS_UNIT kings = Find(*table, four, EmptyUnit(), true, jokers);
    EXPECT_EQ(UnitCards(kings), (std::vector<int32_t>{52, 106, 53, 107}));
    // Four jokers do not beat four jokers, and three of them form no unit at all.
    Find(*table, four, kings, false, jokers);
    Find(*table, {52, 53, 107}, EmptyUnit(), false, jokers);
}

TEST(CardGameRankRows, SearchesOverARow) {
    auto table = MakeCardGameTable();
    // The index is the rank and the entry the number of cards held: two of rank 3, three of rank
    // 7, one of rank 12.
    int32_t row[kRankRowSize] = {};
    row[3] = 2;
    row[7] = 3;
    row[12] = 1;
    EXPECT_EQ(table->FindRankToBeatEx(row, kRankRowSize, 2, 0, 0), 3);
    // The last argument is the rank to beat and is itself left out, so the search passes rank 3
    // and stops at 7.
    EXPECT_EQ(table->FindRankToBeatEx(row, kRankRowSize, 2, 0, 3), 7);
    EXPECT_EQ(table->FindRankToBeatEx(row, kRankRowSize, 2, 1, 7), 12);  // a wild card helps
    // No rank has four cards and no wild card fills the gap, so the answer is -1.
    EXPECT_EQ(table->FindRankToBeatEx(row, kRankRowSize, 4, 0, 0), -1);
    int32_t main = 0;
    int32_t kicker = 0;
    // The main rank needs three cards, which only rank 7 has; the kicker needs two and is rank 3.
    EXPECT_EQ(table->FindMainAndKicker(row, kRankRowSize, 3, 2, 0, 0, &main, &kicker), 1);
    EXPECT_EQ(main, 7);
    EXPECT_EQ(kicker, 3);
    EXPECT_EQ(row[7], 3);  // restored
    // The target 70003 is 7 x 10000 + 3, exactly the pair of ranks found above. Equal does not
    // beat it, and the failed search sets the main rank to -1.
    EXPECT_EQ(table->FindMainAndKicker(row, kRankRowSize, 3, 2, 0, 70003, &main, &kicker), 0);
    EXPECT_EQ(main, -1);
    EXPECT_EQ(table->FindHighestRankOf(row, kRankRowSize, 1, 0), 12);
    EXPECT_EQ(table->FindHighestRankOf(row, kRankRowSize, 3, 0), 7);
    EXPECT_EQ(table->FindLowestRankAbove(row, kRankRowSize, 3), 7);
    int32_t wild = 1;
    // Rank 12 has only one card, so the wild card makes up the second. Both are used up: the row
    // entry and the wild count drop to 0.
    EXPECT_EQ(table->TakeHighestRankOf(row, kRankRowSize, 2, &wild), 12);
    EXPECT_EQ(row[12], 0);
    EXPECT_EQ(wild, 0);
    // A row size of 0 leaves nothing to search, so the result is -1.
    EXPECT_EQ(table->TakeHighestRankOf(row, 0, 2, &wild), -1);
    EXPECT_EQ(table->CountWildRanks(row, kRankRowSize, -1), 0);
}

TEST(CardGamePickCards, TakesInSourceOrderAndSortsTheBlock) {
    auto table = MakeCardGameTable();
    // Three cards of rank 6 (the 7): the first two in source order go.
    int32_t source[] = {44, 2, 5, 31, -1, 9};
    int32_t destination[8];
    FillMinusOne(destination, 8);
    destination[0] = 7;
    // Arguments after the source are its length, the rank, how many to take and the suit, with -1
    // for any suit. Cards 44 and 5 come first in the source and are taken, each leaving a -1
    // behind. They go after the 7 already there, and only the new block is sorted: 7, 5, 44.
    EXPECT_EQ(table->PickCards(destination, 8, source, 6, 6, 2, -1), 2);
    EXPECT_EQ(destination[1], 5);
    EXPECT_EQ(destination[2], 44);
    EXPECT_EQ(source[0], -1);
    EXPECT_EQ(source[2], -1);
    EXPECT_EQ(source[3], 31);
    // A suit filter, and a full destination stops the taking.
    EXPECT_EQ(table->PickCards(destination, 8, source, 6, 6, 1, 2), 1);
    EXPECT_EQ(destination[3], 31);
    int32_t full[2] = {1, 2};
    int32_t more[] = {18};
    // With no free slot the result is 0 and the card must stay in the source, or it would be lost
    // from both arrays.
    EXPECT_EQ(table->PickCards(full, 2, more, 1, 6, 1, -1), 0);
    EXPECT_EQ(more[0], 18);
}

TEST(CardGameCounting, ValidIdsByRank) {
    auto table = MakeCardGameTable();
    // Four of the seven ids count: 0, 13, 52 and 12. The negative ids and 200, which lies beyond
    // the 108 cards of two packs, are skipped instead of ending the count.
    const int32_t cards[] = {0, 13, -1, 200, 52, -7, 12};
    int32_t row[kRankRowSize] = {};
    // Starts at 5 to show that the count overwrites it with 0 instead of adding to it.
    int32_t wild = 5;
    EXPECT_EQ(table->CountCardsByRank(cards, 7, row, kRankRowSize, &wild), 4);
    EXPECT_EQ(wild, 0);
    // The D2 and the C2, ids 0 and 13, share rank 1.
    EXPECT_EQ(row[1], 2);
    EXPECT_EQ(row[13], 1);
    EXPECT_EQ(row[14], 1);
    EXPECT_EQ(table->GetCardCount(cards, 7), 4);
    EXPECT_EQ(table->IsCardIdUnique(cards, 7), 1);
    const int32_t twice[] = {4, 9, 4};
    EXPECT_EQ(table->IsCardIdUnique(twice, 3), 0);
}

TEST(CardGameTable, ResetAndDefaults) {
    auto table = MakeCardGameTable();
    EXPECT_EQ(table->GetLevelRank(), 0);
    EXPECT_EQ(table->Reset(1), 1);  // the pass value
    EXPECT_EQ(table->DealCardToChair(0), 0);
    EXPECT_EQ(table->GetCardEntry(5), nullptr);
    // Still 0 after the DealCardToChair call above, so on this table that call puts no card in the
    // hand.
    EXPECT_EQ(table->GetHandCount(0), 0);
    // The temporary vector lives until the end of the whole statement, so the pointer from data()
    // stays valid during the call.
    EXPECT_EQ(table->CardsToText(std::vector<int32_t>{0, -1, 51}.data(), 3), "D2SA");
}

}  // namespace

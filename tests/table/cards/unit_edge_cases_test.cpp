// Edge cases of comparison, best reading, the finders and the dig-pit beat
// search that the kind tables do not reach.
#include <cstring>

#include "tests/table/cards/CardTestHelpers.h"

namespace {

// No card ids are filled in. That is enough for comparisons, which these tests drive through type,
// beat mask, value and card count alone.
_tagCARDS_UNIT Unit(int32_t type, int32_t beatMask, int32_t value, int32_t cardCount = 0) {
    _tagCARDS_UNIT unit = EmptyUnit();
    unit.nType = type;
    unit.nBeatMask = beatMask;
    unit.nValue = value;
    unit.nCardCount = cardCount;
    return unit;
}

_tagCARDS_UNITS Candidates(std::initializer_list<_tagCARDS_UNIT> list) {
    _tagCARDS_UNITS units;
    // The struct starts uninitialised, and nCount is the write index in the loop below, so
    // clearing has to come first. The list must fit into the slots of units.
    ClearUnits(units);
    for (const _tagCARDS_UNIT& unit : list) {
        units.units[units.nCount++] = unit;
    }
    return units;
}

TEST(UnitComparison, AnEmptyUnitIsBeatenByAnyKind) {
    auto table = MakeCardGameTable();
    EXPECT_EQ(table->IsBiggerUnit(EmptyUnit(), Unit(kCardPair, kCardPair, 1)), 1);
    // The second candidate has a beat mask of 0 and still wins: against an empty unit the mask
    // plays no part.
    EXPECT_EQ(table->IsBiggerUnit(EmptyUnit(), Unit(kCardStraightFlush, 0, 105)), 1);
}

TEST(UnitComparison, BestReadingWithoutAReplacementKeepsTheRecord) {
    auto table = MakeCardGameTable();
    // The pair's mask does not hold the bomb: nothing replaces candidate 0,
    // so even the count stays.
    _tagCARDS_UNITS units =
        Candidates({Unit(kCardBomb, kBeatMaskBomb, 3, 4), Unit(kCardPair, kCardPair, 9, 4)});
    // The copy covers the whole list, so the byte comparison also catches a change to the count or
    // to a slot that isn't in use.
    const _tagCARDS_UNITS before = units;
    // The call reports success with 1 although it replaces nothing, so the return value does not
    // tell a caller that the list was reduced to one reading.
    EXPECT_EQ(table->SelectBestUnit(units), 1);
    EXPECT_EQ(std::memcmp(&units, &before, sizeof(units)), 0);
    EXPECT_EQ(units.nCount, 2);
}

TEST(CardGameRecognitionEdges, AnySetIgnoresTheArrayLength) {
    auto table = MakeCardGameTable();
    const std::vector<int32_t> cards = Hand("39");
    _tagCARDS_UNITS units;
    ClearUnits(units);
    // The array holds two ids, but both numbers passed are 0. The any-set kind still succeeds and
    // gives a unit of no cards, with -1 in its first slot.
    EXPECT_EQ(table->GetCardType(0, cards.data(), 0, units, kCardAnySet), 1);
    ASSERT_EQ(units.nCount, 1);
    EXPECT_EQ(units.units[0].nCardCount, 0);
    EXPECT_EQ(units.units[0].nCards[0], -1);
}

TEST(CardGameRecognitionEdges, AFailedRecogniserLeavesAnEmptySlot) {
    auto table = MakeCardGameTable();
    // A 4 and a 5 form no pair. The failed attempt must neither raise the count nor leave a type
    // behind, or a caller reading slot 0 would take it for a result.
    const _tagCARDS_UNITS units = Recognise(*table, Hand("45"), kCardPair);
    EXPECT_EQ(units.nCount, 0);
    EXPECT_EQ(units.units[0].nType, 0);
}

TEST(CardGameFinderEdges, BombOfSizeZeroInOnePack) {
    // The test builds its own table because it needs a single pack, while the shared card-game
    // table plays with two.
    auto table = std::make_unique<CSkTable>(-1, -1, 1, 3, 0, 0, 3, 52, 1, 20, 0, 0, 0, 0, nullptr,
                                            0, 0, 0, 3, 0, 1, DefaultGetCardRank,
                                            DefaultGetCardSuit, DefaultGetCardNumber,
                                            DefaultGetCardScore, GetCardValue, DefaultGetRankValue);
    auto bomb = [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
        // The last argument is the bomb size. Zero names none and leaves the finder to look
        // through the sizes that the pack allows.
        return table->GetBomb(c, n, r, kRankRowSize, w, u, 0);
    };
    _tagCARDS_UNIT unit = EmptyUnit();
    ASSERT_TRUE(FindIn(*table, Hand("77775"), unit, bomb));
    // Rank columns start with the 2 at 1, so the 7s stand at 6. The bomb takes the four 7s and
    // leaves the 5 in the hand.
    EXPECT_EQ(unit.nValue, 6);
    EXPECT_EQ(unit.nCardCount, 4);
    // One pack: four is the only size, and nothing beats the 7s here.
    EXPECT_FALSE(FindIn(*table, Hand("77775"), unit, bomb));
}

TEST(CardGameFinderEdges, ThreePairStraightWindowsMayOverlap) {
    auto table = MakeCardGameTable();
    // Five 3s and five 4s of two packs: each rank gives its three and its pair.
    const std::vector<int32_t> hand = {1, 14, 27, 40, 55, 2, 15, 28, 41, 56};
    _tagCARDS_UNIT unit = EmptyUnit();
    ASSERT_TRUE(FindIn(*table, hand, unit,
                       [&](const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
                           return table->GetThreeCoupleStraight(c, n, r, kRankRowSize, w, u, 2);
                       }));
    // The value packs three numbers: length times 10000, first rank of the threes times 100, and
    // first rank of the pairs. Two ranks long, with both parts starting at the 3s (column 2),
    // gives 20202; equal starts are the overlap.
    EXPECT_EQ(unit.nValue, 20000 + 2 * 100 + 2);
    // Each of the two ranks gives three cards and two cards, so all ten cards of the hand are
    // used.
    EXPECT_EQ(UnitCards(unit).size(), 10u);
}

TEST(CardGameFinderEdges, MainAndKickerShortOfCardsUseTheWildCount) {
    auto table = MakeCardGameTable();
    int32_t row[kRankRowSize] = {};
    // Column 5 holds two 6s and column 7 one 8. A three is one card short, and so is a pair of 8s,
    // but only one wild card is on offer.
    row[5] = 2;
    row[7] = 1;
    int32_t main = 0;
    int32_t kicker = 0;
    // The 6s take the one wild card for their third card; the 8 then has none.
    EXPECT_EQ(table->FindMainAndKicker(row, kRankRowSize, 3, 2, 1, 0, &main, &kicker), 0);
    // A kicker of one card needs no wild, so the single wild completes the 6s and the 8 serves as
    // it is. The results are columns, not card ids.
    EXPECT_EQ(table->FindMainAndKicker(row, kRankRowSize, 3, 1, 1, 0, &main, &kicker), 1);
    EXPECT_EQ(main, 5);
    EXPECT_EQ(kicker, 7);
    // The wild card was only counted in. The row keeps its two 6s, so a caller can go on searching
    // with the same counts.
    EXPECT_EQ(row[5], 2);
}

// Each pair of units has one answer for a table without the bomb rule and one for a table with it.
// Where the two differ, the rule alone decides.
struct DumeBeatCase {
    const char* name;
    _tagCARDS_UNIT target;
    _tagCARDS_UNIT candidate;
    bool beats;
    bool beatsUnderBombRule;
};

// Its mask holds every dig-pit kind, so with the bomb rule on it can fall on any of them.
const _tagCARDS_UNIT kDumeBomb = Unit(kCardBomb, kDumeCardKinds, 3, 4);

// For a three with a pair, the ten-thousands hold the rank of the three. 30012 and 30040 tie at 3
// and the pair can't break the tie, while 40003 wins despite its lower pair. In the straights the
// same digit is the length, so 30400 does not beat 20311.
std::vector<DumeBeatCase> DumeBeatCases() {
    return {
        // Three with a pair: only the three's rank counts.
        {"same three, higher pair", Unit(kCardThreeWithPair, 0x20, 30012, 5),
         Unit(kCardThreeWithPair, 0x20, 30040, 5), false, false},
        {"higher three", Unit(kCardThreeWithPair, 0x20, 30012, 5),
         Unit(kCardThreeWithPair, 0x20, 40003, 5), true, true},
        // Straights of threes with singles or pairs: the same length only.
        {"longer triple single straight", Unit(kCardThreeSingleStraight, 0x100000, 20311, 8),
         Unit(kCardThreeSingleStraight, 0x100000, 30400, 12), false, false},
        {"higher triple single straight", Unit(kCardThreeSingleStraight, 0x100000, 20311, 8),
         Unit(kCardThreeSingleStraight, 0x100000, 20411, 8), true, true},
        {"longer three pair straight", Unit(kCardThreePairStraight, 0x400, 20311, 10),
         Unit(kCardThreePairStraight, 0x400, 30400, 15), false, false},
        // A kind outside the candidate's mask falls only to a mask holding the bomb.
        {"bomb on a triple with single", Unit(kCardThreeWithSingle, 0x8, 30006, 4), kDumeBomb,
         false, true},
        {"two jokers on a bomb straight", Unit(kCardBombStraight, 0x1000000, 3003, 12),
         Unit(kCardTwoJokers, kBeatMaskTwoJokers, 1, 2), false, true},
        {"bomb straight on a triple with single", Unit(kCardThreeWithSingle, 0x8, 30006, 4),
         Unit(kCardBombStraight, 0x1000000, 3003, 12), false, false},
        // Nothing on the table: only a bomb under the rule.
        {"pair on nothing", EmptyUnit(), Unit(kCardPair, kCardPair, 3, 2), false, false},
        {"bomb on nothing", EmptyUnit(), kDumeBomb, false, true},
    };
}

TEST(DumeBeatingEdges, ValueRulesAndTheBombRule) {
    for (const bool bombRule : {false, true}) {
        // The rule is fixed when the table is made, so each pass needs a table of its own.
        auto table = MakeDumeTable(bombRule);
        for (const DumeBeatCase& c : DumeBeatCases()) {
            SCOPED_TRACE(testing::Message() << c.name << (bombRule ? " bomb rule" : ""));
            // The candidate list is rebuilt for every case, so nothing that the search does to it
            // can reach the next one.
            _tagCARDS_UNITS units = Candidates({c.candidate});
            EXPECT_EQ(table->FindBeatingUnit(c.target, units),
                      (bombRule ? c.beatsUnderBombRule : c.beats) ? 1 : 0);
        }
    }
}

TEST(DumeStraightGroups, EveryStraightKindWithAndWithoutThePassFlag) {
    // The pass flag moves a straight kind four groups up, for example from 4 to 8. Kinds without a
    // group, the three-pair straight among them, give -1 either way, so callers must test for it
    // before indexing.
    const struct {
        int32_t kind;
        int32_t group;
        int32_t groupWithPass;
    } cases[] = {
        {kCardStraight, 4, 8},
        {kCardPairStraight, 5, 9},
        {kCardThreeStraight, 6, 10},
        {kCardBombStraight, 7, 11},
        {kCardBomb, -1, -1},
        {0, -1, -1},
        {kCardThreePairStraight, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CGameTable::GetStraightGroupIndex(c.kind, 0), c.group);
        EXPECT_EQ(CGameTable::GetStraightGroupIndex(c.kind, 0xFF), c.groupWithPass);
    }
}

}  // namespace

// The dig-pit kinds: recognition, values, the bomb rule, which unit beats
// which, the finders' choices and the bomb count.
#include <algorithm>
#include <cstring>
#include <string>

#include "tests/table/cards/DumeFinderTable.h"

namespace {

// One set of faces and the reading expected of it, with and without the bomb rule.
struct RecognitionCase {
    const char* faces;
    int32_t type;  // 0: refused
    // A plain straight is worth 100 plus its lowest rank whatever its length, so 456 and 45678 are
    // both 103. Straights of pairs, threes and bombs are worth 1000 per rank covered plus the
    // lowest rank: 445566 is 3003 and 445566778899 is 6003.
    int32_t value;
    // The rule adds 10000 to a bomb of four and leaves other values alone, bomb straights
    // included: 5555 goes from 4 to 10004, while 444455556666 stays 3003.
    int32_t valueUnderBombRule;
};

// Ranks under the dig-pit order: 4 = 3 ... K = 12, A = 13, 2 = 39, 3 = 40.
const RecognitionCase kRecognitionCases[] = {
    {"4", kCardSingle, 3, 3},
    {"A", kCardSingle, 13, 13},
    {"2", kCardSingle, 39, 39},
    {"3", kCardSingle, 40, 40},
    {"44", kCardPair, 3, 3},
    {"22", kCardPair, 39, 39},
    {"33", kCardPair, 40, 40},
    {"45", 0, 0, 0},
    {"444", kCardThree, 3, 3},
    {"333", kCardThree, 40, 40},
    {"4445", 0, 0, 0},   // three with a single is not a throw
    {"44455", 0, 0, 0},  // nor three with a pair
    {"456", kCardStraight, 103, 103},
    {"JQK", kCardStraight, 110, 110},
    {"45678", kCardStraight, 103, 103},
    {"456789TJQK", kCardStraight, 103, 103},
    {"QKA", 0, 0, 0},  // the A, the 2 and the 3 never join a straight
    {"KA2", 0, 0, 0},
    {"A23", 0, 0, 0},
    {"234", 0, 0, 0},
    {"45", 0, 0, 0},
    {"4568", 0, 0, 0},
    {"4566", 0, 0, 0},
    {"4455", 0, 0, 0},  // fewer than three pairs
    {"445566", kCardPairStraight, 3003, 3003},
    {"JJQQKK", kCardPairStraight, 3010, 3010},
    {"445566778899", kCardPairStraight, 6003, 6003},
    {"QQKKAA", 0, 0, 0},
    {"445567", 0, 0, 0},
    {"444555", 0, 0, 0},  // fewer than three threes
    {"444555666", kCardThreeStraight, 3003, 3003},
    {"JJJQQQKKK", kCardThreeStraight, 3010, 3010},
    {"QQQKKKAAA", 0, 0, 0},
    {"4444", kCardBomb, 3, 10003},
    {"5555", kCardBomb, 4, 10004},
    {"AAAA", kCardBomb, 13, 10013},
    {"2222", kCardBomb, 39, 10039},
    {"3333", kCardBomb, 40, 10040},
    {"44445", 0, 0, 0},  // a bomb is exactly four
    {"44445555", 0, 0, 0},
    {"444455556666", kCardBombStraight, 3003, 3003},
    {"JJJJQQQQKKKK", kCardBombStraight, 3010, 3010},
    {"QQQQKKKKAAAA", 0, 0, 0},
};

// Runs each case on a table without the bomb rule and on one with it. A refused set must give an
// empty list, an accepted one exactly one unit.
TEST(DumeRecognition, EveryKindRecognisedAndRefusedWithAndWithoutTheBombRule) {
    for (const bool bombRule : {false, true}) {
        auto table = MakeDumeTable(bombRule);
        for (const RecognitionCase& c : kRecognitionCases) {
            SCOPED_TRACE(testing::Message() << c.faces << (bombRule ? " bomb rule" : ""));
            const std::vector<int32_t> cards = Hand(c.faces);
            const _tagCARDS_UNITS units = Recognise(*table, cards, kDumeCardKinds);
            if (c.type == 0) {
                EXPECT_EQ(units.nCount, 0);
                continue;
            }
            ASSERT_EQ(units.nCount, 1);
            const _tagCARDS_UNIT& unit = units.units[0];
            EXPECT_EQ(unit.nType, c.type);
            EXPECT_EQ(unit.nValue, bombRule ? c.valueUnderBombRule : c.value);
            // A bomb's mask names every dig-pit kind even when the rule is off; other units name
            // only their own kind. The rule changes a bomb's value, not its mask.
            EXPECT_EQ(unit.nBeatMask, c.type == kCardBomb ? kDumeCardKinds : c.type);
            EXPECT_EQ(unit.nCardCount, static_cast<int32_t>(cards.size()));
            // Both lists are sorted because the unit may hold the cards in another order. What
            // matters is that it uses exactly the cards given.
            std::vector<int32_t> sorted = cards;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int32_t> taken = UnitCards(unit);
            std::sort(taken.begin(), taken.end());
            EXPECT_EQ(taken, sorted);
        }
    }
}

TEST(DumeRecognition, OnlyTheDigPitKindsAreTried) {
    auto table = MakeDumeTable();
    // 44455 is a three with a pair for a card-game table; the dig-pit table
    // never tries that kind, whatever the mask asks.
    EXPECT_EQ(Recognise(*table, Hand("44455"), 0x7FFFFFFF).nCount, 0);
    // The mask can only narrow the search: 0 allows no kind, and a straight is not found when
    // pairs alone are asked for.
    EXPECT_EQ(Recognise(*table, Hand("4"), 0).nCount, 0);
    EXPECT_EQ(Recognise(*table, Hand("456"), kCardPair).nCount, 0);
}

TEST(DumeRecognition, HolesAndForeignIdsCountAsNoCard) {
    auto table = MakeDumeTable();
    // Five entries, one of them -1: four cards, no five-card straight.
    std::vector<int32_t> cards = Hand("45678");
    cards[2] = -1;
    EXPECT_EQ(Recognise(*table, cards, kDumeCardKinds).nCount, 0);
    // The jokers and ids past the deck are not dig-pit cards.
    EXPECT_EQ(Recognise(*table, {52}, kDumeCardKinds).nCount, 0);
    // With 60 dropped, card 3, a 5, is left and is read as a single.
    EXPECT_EQ(Recognise(*table, {3, 60}, kDumeCardKinds).nCount, 1);
}

// The faces must form a dig-pit kind. The check is an EXPECT because googletest's ASSERT macros
// need a function returning void; a bad set is reported and the first slot is returned regardless.
_tagCARDS_UNIT UnitOf(CGameTable& table, const char* faces) {
    const _tagCARDS_UNITS units = Recognise(table, Hand(faces), kDumeCardKinds);
    EXPECT_EQ(units.nCount, 1) << faces;
    return units.units[0];
}

// Two sets of faces, each a valid unit by itself, and whether the second may go on the first.
struct BeatCase {
    const char* onTable;
    const char* thrown;
    bool beats;
    bool beatsUnderBombRule;
};

const BeatCase kBeatCases[] = {
    {"4", "5", true, true},
    {"A", "2", true, true},
    {"2", "3", true, true},
    {"3", "2", false, false},
    {"5", "5", false, false},
    {"44", "55", true, true},
    {"44", "5", false, false},
    {"456", "567", true, true},
    {"4567", "567", false, false},  // lengths must agree
    {"456", "5678", false, false},
    {"445566", "556677", true, true},
    {"445566", "55667788", false, false},
    {"444555666", "555666777", true, true},
    {"44", "5555", false, true},  // a bomb beats another kind only under the rule
    {"456", "4444", false, true},
    {"4444", "5555", true, true},
    {"5555", "4444", false, false},
    {"AAAA", "2222", true, true},
    {"444455556666", "555566667777", true, true},
    {"444455556666", "4444555566667777", true, true},  // a longer bomb straight
    {"5555", "444455556666", false, false},            // a bomb straight never beats a bomb
    {"444455556666", "5555", false, true},
    {"44", "444455556666", false, false},
};

// A higher value is not enough. 55667788 is worth 4004 against 3003 for 445566 and still loses on
// length, whereas a longer bomb straight, 4003 against 3003, does win.
TEST(DumeBeating, WhichUnitBeatsWhich) {
    for (const bool bombRule : {false, true}) {
        auto table = MakeDumeTable(bombRule);
        for (const BeatCase& c : kBeatCases) {
            SCOPED_TRACE(testing::Message()
                         << c.thrown << " on " << c.onTable << (bombRule ? " bomb rule" : ""));
            const _tagCARDS_UNIT target = UnitOf(*table, c.onTable);
            _tagCARDS_UNITS units = Recognise(*table, Hand(c.thrown), kDumeCardKinds);
            ASSERT_EQ(units.nCount, 1);
            // FindBeatingUnit works on the caller's list, so a copy is kept to show that a lone
            // candidate is unchanged whether or not it wins.
            const _tagCARDS_UNITS before = units;
            const bool expected = bombRule ? c.beatsUnderBombRule : c.beats;
            EXPECT_EQ(table->FindBeatingUnit(target, units), expected ? 1 : 0);
            EXPECT_EQ(units.nCount, 1);
            EXPECT_EQ(units.units[0].nValue, before.units[0].nValue);
        }
    }
}

// Candidates are taken in list order, not by strength. Against 55, worth 4, the 44 (3) is skipped
// and the 66 (5) is chosen before the 77 (6) is considered. The caller's order therefore decides
// which winner is returned.
TEST(DumeBeating, FirstQualifyingCandidateMovesToTheFront) {
    auto table = MakeDumeTable(true);
    const _tagCARDS_UNIT target = UnitOf(*table, "55");
    _tagCARDS_UNITS units;
    ClearUnits(units);
    units.units[0] = UnitOf(*table, "44");
    units.units[1] = UnitOf(*table, "66");
    units.units[2] = UnitOf(*table, "77");
    units.nCount = 3;
    ASSERT_EQ(table->FindBeatingUnit(target, units), 1);
    // On success the list is cut down to the winner, so the other candidates are lost to the
    // caller.
    EXPECT_EQ(units.nCount, 1);
    EXPECT_EQ(units.units[0].nValue, 5);  // the 6s, not the higher 7s

    // The list is set up again because the previous call changed it. With no winner the 44 stays
    // in its slot, so the return value, not the list, tells whether something was found.
    units.nCount = 1;
    units.units[0] = UnitOf(*table, "44");
    EXPECT_EQ(table->FindBeatingUnit(target, units), 0);
    EXPECT_EQ(units.units[0].nValue, 3);
}

// The first argument is the unit on the table, the second the one thrown. With the rule off, this
// comparison accepts 5555 on 44, a pairing that FindBeatingUnit turns down.
TEST(DumeBeating, ThrowCheckComparisonIgnoresTheBombRule) {
    auto table = MakeDumeTable(false);
    // Validation compares with IsBiggerUnit: the bomb's mask holds every kind.
    EXPECT_EQ(table->IsBiggerUnit(UnitOf(*table, "44"), UnitOf(*table, "5555")), 1);
    // A bomb straight's mask lacks the bomb kind, so its higher value, 3003 against 4, does not
    // help.
    EXPECT_EQ(table->IsBiggerUnit(UnitOf(*table, "5555"), UnitOf(*table, "444455556666")), 0);
    // The bomb wins although 4 is below 3003: across kinds the mask decides and the values are not
    // compared.
    EXPECT_EQ(table->IsBiggerUnit(UnitOf(*table, "444455556666"), UnitOf(*table, "5555")), 1);
}

// ---------------------------------------------------------------------------
// Finders: the weakest unit of a kind that beats the given one.

struct FinderCase {
    // Shown in the trace when a case fails; the finder itself is looked up by the next field.
    const char* name;
    const char* finder;  // its name in kDumeFinders
    const char* hand;
    // These cards set both the value to beat and the length to match: 6789T in front of 789TJQ
    // leads to the five cards 789TJ, not to all six.
    const char* given;  // recognised with the finder's kind; "" = empty unit
    int32_t type;       // 0: nothing found
    // Kinds with attached cards count those as well. 4447 is 3 x 10000 + 6 = 30006 and 4449 is
    // 30008, so the single alone can win. In 44455567 the 20000 is for two threes, the 300 for the
    // lowest rank, 3, and 5 + 6 for the 6 and the 7.
    int32_t value;
    const char* taken;  // faces of the unit found
};

const FinderCase kFinderCases[] = {
    {"single lowest", "single", "K3KA", "", kCardSingle, 12, "K"},
    {"single above", "single", "K3KA", "A", kCardSingle, 40, "3"},
    {"single none", "single", "K3KA", "3", 0, 0, ""},
    {"pair above", "pair", "4455KK22", "55", kCardPair, 12, "KK"},
    {"pair of 2s above A", "pair", "4455KK22", "AA", kCardPair, 39, "22"},
    {"three", "three", "444999", "555", kCardThree, 8, "999"},
    {"straight lead", "straight", "4567", "", kCardStraight, 103, "4567"},
    {"straight of the given length", "straight", "789TJQ", "6789T", kCardStraight, 106, "789TJ"},
    {"straight none", "straight", "789TJQ", "89TJQ", 0, 0, ""},
    {"straight stops at K", "straight", "TJQKA", "9TJ", kCardStraight, 109, "TJQ"},
    {"pair straight", "pair straight of 3", "55667788", "445566", kCardPairStraight, 3004,
     "556677"},
    {"pair straight longer given", "pair straight of 3", "55667788", "44556677", 0, 0, ""},
    {"three straight", "three straight", "555666777888", "444555666", kCardThreeStraight, 3004,
     "555666777"},
    {"bomb straight", "bomb straight", "5555666677778888", "444455556666", kCardBombStraight, 3004,
     "555566667777"},
    {"bomb above", "bomb", "44445555", "4444", kCardBomb, 4, "5555"},
    // Row order, not the lowest value: the 2s (rank 1) come before the 5s.
    {"bomb in row order", "bomb", "55552222", "", kCardBomb, 39, "2222"},
    {"bomb none", "bomb", "5552222", "2222", 0, 0, ""},
    {"triple with single", "triple with single", "4447779", "", kCardThreeWithSingle, 30006,
     "4447"},
    {"triple with single above", "triple with single", "4447779", "4447", kCardThreeWithSingle,
     30008, "4449"},
    {"triple single straight", "triple single straight", "44455567", "", kCardThreeSingleStraight,
     20000 + 300 + 5 + 6, "44455567"},
    {"three pair straight", "three pair straight", "444555667788", "", kCardThreePairStraight,
     20000 + 300 + 5 + 6, "4445556677"},
    {"four with two", "four with two", "7777459", "", kCardFourWithTwo, (6 + 1000) * 100 + 3 + 4,
     "777745"},
    {"four with four", "four with four", "77774455KK", "", kCardFourWithPairs,
     (6 + 1000) * 100 + 3 + 4, "77774455"},
    {"no jokers in a dig-pit deck", "rocket", "4567", "", 0, 0, ""},
};

// Recognition is tried first, as it gives the reading a real throw would carry. It finds nothing
// in 4447, so the finder is run on just those four cards with nothing to beat, which yields 30006.
_tagCARDS_UNIT GivenUnit(CGameTable& table, const FinderCase& c) {
    if (*c.given == '\0') {
        return EmptyUnit();
    }
    // The table's reading of those cards, or the finder's for kinds the
    // dig-pit recognition does not read.
    const std::vector<int32_t> cards = Hand(c.given);
    const _tagCARDS_UNITS units = Recognise(table, cards, kDumeCardKinds);
    if (units.nCount == 1) {
        return units.units[0];
    }
    _tagCARDS_UNIT unit = EmptyUnit();
    EXPECT_TRUE(RunFinder(table, DumeFinderNamed(c.finder), cards, unit)) << c.given;
    return unit;
}

// The unit is both input and output: it goes in as the one to beat and comes back as the one
// found, so a copy of the input is kept for comparison.
TEST(DumeFinders, WeakestBeatingChoiceForAGivenUnitAndLength) {
    auto table = MakeDumeTable();
    for (const FinderCase& c : kFinderCases) {
        SCOPED_TRACE(c.name);
        _tagCARDS_UNIT unit = GivenUnit(*table, c);
        const _tagCARDS_UNIT given = unit;
        const std::vector<int32_t> hand = Hand(c.hand);
        const std::vector<int32_t> handCopy = hand;
        const bool found = RunFinder(*table, DumeFinderNamed(c.finder), hand, unit);
        EXPECT_EQ(hand, handCopy);  // the caller's cards stay
        if (c.type == 0) {
            EXPECT_FALSE(found);
            // A failed search must leave the unit byte for byte as it was, so a caller can go on
            // using it as the target, for instance with another finder.
            EXPECT_EQ(std::memcmp(&unit, &given, sizeof(unit)), 0);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(unit.nType, c.type);
        EXPECT_EQ(unit.nValue, c.value);
        std::vector<int32_t> taken = UnitCards(unit);
        EXPECT_EQ(unit.nCardCount, static_cast<int32_t>(taken.size()));
        std::string faces;
        for (const int32_t card : taken) {
            // The suit is dropped and the face is read from the remainder, counted from the 2: ids
            // 1 and 14 are both a 3. The test thus does not depend on which suits were picked.
            faces += "23456789TJQKA"[card % 13];
        }
        std::string expected = c.taken;
        // The order is by character, not by rank, so TJQ becomes JQT. That is enough, since both
        // strings are sorted the same way.
        std::sort(faces.begin(), faces.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(faces, expected);
    }
}

// The finder has to give the same value as recognition does under the rule: 9 has rank 8, so 9999
// is 8 + 10000.
TEST(DumeFinders, BombValueFollowsTheBombRule) {
    auto table = MakeDumeTable(true);
    _tagCARDS_UNIT unit = EmptyUnit();
    ASSERT_TRUE(RunFinder(*table, DumeFinderNamed("bomb"), Hand("9999"), unit));
    EXPECT_EQ(unit.nValue, 10008);
    EXPECT_EQ(unit.nBeatMask, kDumeCardKinds);
}

// The last argument asks for a size. Sizes other than four are refused even with four equal cards
// in hand, and 0 leaves the choice to the finder, which takes four.
TEST(DumeFinders, ABombIsAlwaysFourCards) {
    auto table = MakeDumeTable();
    const std::vector<int32_t> hand = Hand("9999");
    int32_t row[kRankRowSize] = {};
    // GetBomb searches the counts by rank as well as the cards, so the row must be filled from the
    // same hand before the calls.
    table->CountCardsByRank(hand.data(), 4, row, kRankRowSize, nullptr);
    for (const int32_t size : {1, 2, 3, 5}) {
        _tagCARDS_UNIT unit = EmptyUnit();
        EXPECT_EQ(table->GetBomb(hand.data(), 4, row, kRankRowSize, 0, unit, size), 0) << size;
    }
    _tagCARDS_UNIT unit = EmptyUnit();
    ASSERT_EQ(table->GetBomb(hand.data(), 4, row, kRankRowSize, 0, unit, 0), 1);
    EXPECT_EQ(unit.nCardCount, 4);
}

// The kind is the number of cards per rank, 1 to 4, and 0 for what is not a straight. The group
// index is that number plus 3 when the second argument is 0 and plus 7 for the other arguments
// tried: a bomb straight gives 7, then 11. A bomb has no group and gets -1.
TEST(DumeStraightKind, CardsPerRankAndGroups) {
    EXPECT_EQ(CGameTable::GetStraightKind(kCardStraight), 1);
    EXPECT_EQ(CGameTable::GetStraightKind(kCardPairStraight), 2);
    EXPECT_EQ(CGameTable::GetStraightKind(kCardThreeStraight), 3);
    EXPECT_EQ(CGameTable::GetStraightKind(kCardBombStraight), 4);
    EXPECT_EQ(CGameTable::GetStraightKind(kCardBomb), 0);
    EXPECT_EQ(CGameTable::GetStraightKind(kCardPair), 0);
    EXPECT_EQ(CGameTable::GetStraightGroupIndex(kCardStraight, 0), 4);
    EXPECT_EQ(CGameTable::GetStraightGroupIndex(kCardBombStraight, 0), 7);
    EXPECT_EQ(CGameTable::GetStraightGroupIndex(kCardStraight, 1), 8);
    EXPECT_EQ(CGameTable::GetStraightGroupIndex(kCardBombStraight, 5), 11);
    EXPECT_EQ(CGameTable::GetStraightGroupIndex(kCardBomb, 0), -1);
}

// A bomb straight is not counted as a bomb even under the rule, while two jokers are, although the
// dig-pit deck has none.
TEST(DumeCountBomb, BombsAndTwoJokersCountOnlyUnderTheBombRule) {
    struct Case {
        bool bombRule;
        int32_t type;
        int32_t chair;
        // The total for the hand and the count for the chair are separate: a bomb from chair 7
        // raises the first to 1 and leaves chair 1 at 0.
        int32_t handBombs;
        int32_t chairBombs;
    };
    const Case cases[] = {
        {false, kCardBomb, 1, 0, 0},     {true, kCardBomb, 1, 1, 1},
        {true, kCardTwoJokers, 1, 1, 1}, {true, kCardBombStraight, 1, 0, 0},
        {true, kCardPair, 1, 0, 0},      {true, kCardBomb, 7, 1, 0},  // no block for chair 7
    };
    for (const Case& c : cases) {
        // The counters add up over a hand, so each case gets a fresh table.
        auto table = MakeDumeTable(c.bombRule);
        // The rest of the throw stays zero, which shows that the count depends on the kind and the
        // chair, not on the cards.
        _tagCARDS_THROW cardsThrow{};
        cardsThrow.nChairNo = c.chair;
        cardsThrow.unit.nType = c.type;
        table->CountBomb(cardsThrow);
        const _tagGAME_TABLE_INFO* data = table->GameData();
        EXPECT_EQ(data->nBombCount, c.handBombs);
        EXPECT_EQ(data->chairs[1].nBombs, c.chair == 1 ? c.chairBombs : 0);
    }
}

TEST(DumeRuleSet, ATemporaryDefaultTableLeavesTheDigPitAnswersAlone) {
    auto table = MakeDumeTable();
    // The first argument is a rank counted from the 2, so 1 is the 3: worth 40 in dig-pit and 2 on
    // the default table.
    EXPECT_EQ(GetRankValue(2, 1), 40);
    {
        // Building this table switches the free functions to the default ranking, and it is
        // destroyed at the end of the block. The checks after it go through the dig-pit table's
        // own methods, which must not rely on that shared ranking.
        auto temporary = MakeCardGameTable();
        // The process-wide free functions follow the table built last.
        EXPECT_EQ(GetRankValue(2, 1), 2);
        EXPECT_EQ(GetCardValue(CardOf('3', 0), -1), 2);
    }
    // The dig-pit table still answers with its own ranking.
    EXPECT_EQ(UnitOf(*table, "3").nValue, 40);
    EXPECT_EQ(UnitOf(*table, "2222").nValue, 39);
    EXPECT_EQ(UnitOf(*table, "22").nValue, 39);
    _tagCARDS_UNIT unit = EmptyUnit();
    // The lowest single of 3 and A is the A, as 13 is below 40. A finder using the default
    // ranking, where a 3 is worth 2, would not give this answer.
    ASSERT_TRUE(RunFinder(*table, DumeFinderNamed("single"), Hand("3A"), unit));
    EXPECT_EQ(unit.nValue, 13);
}

}  // namespace

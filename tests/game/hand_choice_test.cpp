// The automatic lead and beat over the grouped hand, the single raises and
// the lead fallback, beside the table's own lead and follow choices.
#include "game/HandChoice.h"

#include <random>

#include "game/HandFixtures.h"

namespace {

std::vector<int32_t> LeadOf(const char* faces, int32_t* raised = nullptr) {
    OwnHand hand = HandOf(faces);
    int32_t k = 0;
    EXPECT_TRUE(FindHintUnits(hand, kOwnChair, &k)) << faces;
    EXPECT_EQ(k, hand.CountRaisedCards());
    if (raised != nullptr) {
        *raised = k;
    }
    return hand.RaisedCardIds();
}

// Cards of the hand written as faces, picked by their places in it.
std::vector<int32_t> Pick(const char* faces, std::initializer_list<int32_t> places) {
    const std::vector<int32_t> ids = Hand(faces);
    std::vector<int32_t> picked;
    for (const int32_t place : places) {
        picked.push_back(ids[place]);
    }
    return picked;
}

TEST(FindHintUnits, LeadsTheWeakestRanksPreferredGroup) {
    // The 4 belongs to the straight 4-8; the T stands alone.
    EXPECT_EQ(LeadOf("45678T"), Pick("45678T", {0, 1, 2, 3, 4}));
    // A second 4 besides the straight is a single, led before the straight.
    EXPECT_EQ(LeadOf("44567"), Pick("44567", {1}));
    EXPECT_EQ(LeadOf("4455669"), Pick("4455669", {0, 1, 2, 3, 4, 5}));
    // The weakest rank is the 4, whatever the hand's order.
    EXPECT_EQ(LeadOf("3A2KK"), Pick("3A2KK", {3, 4}));
    EXPECT_EQ(LeadOf("32"), Pick("32", {1}));
    OwnHand empty;
    int32_t k = -1;
    EXPECT_FALSE(FindHintUnits(empty, kOwnChair, &k));
    EXPECT_EQ(k, -1);
}

// The table leads its automatic play from the same grouping: both pick the
// same cards while the bomb rule is off (the table groups bomb straights
// then too).
TEST(FindHintUnits, AgreesWithTheTablesLeadOverRandomHands) {
    std::mt19937 rng(7112);
    for (int32_t round = 0; round < 400; ++round) {
        const int32_t size = 1 + round % 20;
        const std::vector<int32_t> ids =
            round % 2 == 0 ? RandomHand(rng, size) : RandomGroupedHand(rng, size);
        OwnHand hand = OwnHand::FromIds(ids);
        ASSERT_TRUE(FindHintUnits(hand, kOwnChair, nullptr));
        ServerHand server(ids, false);
        _tagCARDS_THROW cardsThrow{};
        ClearUnit(cardsThrow.unit);
        ASSERT_EQ(server.table->ChooseLeadGroup(cardsThrow), 1) << Faces(ids);
        EXPECT_EQ(RaisedSorted(hand), Sorted(UnitCards(cardsThrow.unit))) << Faces(ids);
    }
}

TEST(FindHintUnits, LeadsABombStraightTheTableSplitsUnderTheBombRule) {
    const std::vector<int32_t> ids = Hand("4444555566667");
    OwnHand hand = OwnHand::FromIds(ids);
    int32_t k = 0;
    ASSERT_TRUE(FindHintUnits(hand, kOwnChair, &k));
    EXPECT_EQ(k, 12);
    ServerHand server(ids, true);
    _tagCARDS_THROW cardsThrow{};
    ClearUnit(cardsThrow.unit);
    ASSERT_EQ(server.table->ChooseLeadGroup(cardsThrow), 1);
    EXPECT_EQ(cardsThrow.unit.nType, kCardStraight);
    EXPECT_EQ(cardsThrow.unit.nCardCount, 4);
}

struct BeatCase {
    const char* hand;
    const char* table;
    std::vector<int32_t> raised;  // places in the hand; empty: nothing beats
};

class FindAutoBeatCases : public ::testing::TestWithParam<BeatCase> {};

TEST_P(FindAutoBeatCases, RaisesTheBeat) {
    const BeatCase& c = GetParam();
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf(c.hand);
    const _tagCARDS_UNIT unit = UnitOf(*rules, TableCards(c.table));
    EXPECT_EQ(FindAutoBeat(hand, kOwnChair, unit), !c.raised.empty()) << c.hand;
    std::vector<int32_t> expected;
    for (const int32_t place : c.raised) {
        expected.push_back(Hand(c.hand)[place]);
    }
    EXPECT_EQ(hand.RaisedCardIds(), expected) << c.hand << " / " << c.table;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindAutoBeatCases,
    ::testing::Values(
        // A single K: the weakest lone single above it, never a card of a pair.
        BeatCase{"KKA23", "K", {2}}, BeatCase{"KK32", "K", {3}}, BeatCase{"KK3", "K", {2}},
        BeatCase{"KKAA", "K", {}},
        // A single inside a straight stays there.
        BeatCase{"89T", "7", {}},
        // Pairs from exact pairs first, then from threes and fours.
        BeatCase{"55999", "88", {2, 3}}, BeatCase{"999JJ", "88", {3, 4}},
        BeatCase{"QQQQ", "JJ", {0, 1}}, BeatCase{"7777", "666", {0, 1, 2}},
        // A bomb only from a higher bomb.
        BeatCase{"5555JJJ", "4444", {0, 1, 2, 3}}, BeatCase{"JJJ", "4444", {}},
        BeatCase{"2222", "AAAA", {0, 1, 2, 3}},
        // Straights are left to the hint search.
        BeatCase{"6789T", "45678", {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The table's follow counts cards, not groups: it breaks a pair or a
// straight for a single where the hand logic does not.
TEST(FindAutoBeat, KeepsGroupsTheTablesFollowBreaks) {
    auto rules = MakeDumeTable();
    for (const char* faces : {"JJ", "89T"}) {
        const std::vector<int32_t> ids = Hand(faces);
        OwnHand hand = OwnHand::FromIds(ids);
        const _tagCARDS_UNIT unit = UnitOf(*rules, TableCards("7"));
        EXPECT_FALSE(FindAutoBeat(hand, kOwnChair, unit)) << faces;
        ServerHand server(ids, false);
        _tagCARDS_THROW cardsThrow{};
        ClearUnit(cardsThrow.unit);
        EXPECT_EQ(server.table->FollowSameRank(cardsThrow, unit), 1) << faces;
        EXPECT_EQ(cardsThrow.unit.nCards[0], ids[0]) << faces;
    }
}

TEST(SingleRaises, TakeTheWeakestOrStrongestRank) {
    OwnHand hand = HandOf("3A44K");
    EXPECT_TRUE(RaiseLowestCard(hand));
    EXPECT_EQ(hand.RaisedCardIds(), Pick("3A44K", {2}));
    hand.LowerRaisedCards();
    EXPECT_TRUE(RaiseHighestCard(hand));
    EXPECT_EQ(hand.RaisedCardIds(), Pick("3A44K", {0}));
    hand.LowerRaisedCards();
    EXPECT_TRUE(RaiseLowestGroup(hand));
    EXPECT_EQ(hand.RaisedCardIds(), Pick("3A44K", {2, 3}));
    OwnHand singles = HandOf("3A4K");
    EXPECT_FALSE(RaiseLowestGroup(singles));
    EXPECT_EQ(singles.CountRaisedCards(), 0);
    OwnHand empty;
    EXPECT_FALSE(RaiseLowestCard(empty));
    EXPECT_FALSE(RaiseHighestCard(empty));
}

TEST(FindBestRank, RaisesTheWholeLowestRank) {
    struct Case {
        const char* hand;
        std::initializer_list<int32_t> raised;
    };
    for (const Case& c : {Case{"32A55", {3, 4}}, Case{"32A", {2}}, Case{"332", {2}},
                          Case{"33", {0, 1}}, Case{"K7777", {1, 2, 3, 4}}}) {
        OwnHand hand = HandOf(c.hand);
        FindBestRank(hand);
        EXPECT_EQ(hand.RaisedCardIds(), Pick(c.hand, c.raised)) << c.hand;
    }
    OwnHand empty;
    FindBestRank(empty);
    EXPECT_EQ(empty.CountRaisedCards(), 0);
}

TEST(CountThrees, CountsTheDealtThreesUpToThree) {
    GameTableState start{};
    std::fill(std::begin(start.nCards), std::end(start.nCards), -1);
    start.nHandSize = 16;
    EXPECT_EQ(CountThrees(start), 0);
    const int32_t threes[] = {1, 14, 27, 40};
    for (int32_t i = 0; i < 4; ++i) {
        start.nCards[i * 3] = threes[i];
        EXPECT_EQ(CountThrees(start), std::min(i + 1, 3));
    }
    // Only the dealt cards count.
    start.nHandSize = 3;
    EXPECT_EQ(CountThrees(start), 1);
    start.nHandSize = 1000;
    EXPECT_EQ(CountThrees(start), 3);
    start.nHandSize = -5;
    EXPECT_EQ(CountThrees(start), 0);
}

// Read by the id within the deck, so only the diamond 2, 3 and A are kept.
TEST(IsKeepCard, KeepsTheDiamondTwoThreeAndAce) {
    for (int32_t id = 0; id < 52; ++id) {
        EXPECT_EQ(IsKeepCard(id), id == 0 || id == 1 || id == 12) << id;
    }
    EXPECT_FALSE(IsKeepCard(kNoCard));
}

}  // namespace

// The hand logic's unit searches beside the table's own hint search and its
// brute-force answer.
#include "game/HandSearch.h"

#include <random>

#include "game/HandFixtures.h"
#include "tools/tableroom/HintOracle.h"

namespace {

constexpr int32_t kAll = kDumeCardKinds;

// The outcome of one search. The ids are meant to be read only when found is set.
struct Found {
    bool found = false;
    _tagCARDS_UNIT unit{};
    std::vector<int32_t> ids;
};

// Runs the search under test with option flag 0. The longestFirst switch picks AnalyseIds2, which
// differs in the length it prefers and in the kinds it knows. The call also writes option words
// into the rules table, so what an earlier search left there does not carry over.
Found Search(CGameTable& rules, const std::vector<int32_t>& hand, const _tagCARDS_UNIT& target,
             int32_t kinds, int32_t roomOptionA, bool longestFirst = false) {
    Found f;
    f.found = longestFirst ? AnalyseIds2(rules, roomOptionA, hand, target, kinds, 0, f.unit, &f.ids)
                           : AnalyseIds(rules, roomOptionA, hand, target, kinds, 0, f.unit, &f.ids);
    return f;
}

Found TableSearch(CGameTable& table, const std::vector<int32_t>& hand, const _tagCARDS_UNIT& target,
                  int32_t kinds) {
    Found f;
    int32_t out[64];
    // The table fills a plain buffer, and only the first nCardCount entries are taken from it. The
    // -1 filling keeps unwritten slots from passing for card ids.
    std::fill(std::begin(out), std::end(out), -1);
    f.found = table.FindUnitOfTypes(hand.data(), static_cast<int32_t>(hand.size()), out, 64, target,
                                    f.unit, kinds, 0) != 0;
    if (f.found) {
        f.ids.assign(out, out + f.unit.nCardCount);
    }
    return f;
}

// The hand logic finds what the table's search finds, except a bomb against
// a unit of another kind without the room's bomb option: the hand logic
// then answers as the search without bombs does.
void ExpectAgreement(const std::vector<int32_t>& hand, const _tagCARDS_UNIT& target, int32_t kinds,
                     bool bombOption, const std::string& name) {
    // The rules table is made without the bomb option because the hand logic gets it through the
    // room option word. The other table has it built in.
    auto rules = MakeDumeTable();
    auto table = MakeDumeTable(bombOption);
    const Found ours = Search(*rules, hand, target, kinds, bombOption ? kBombRoomOption : 0);
    Found theirs = TableSearch(*table, hand, target, kinds);
    // True only when the table answers with a bomb, the option is off, and the target is a real
    // unit other than a bomb. On a lead, where the target's type is 0, or against another bomb,
    // both searches must agree as they stand.
    const bool bombDiffers = theirs.found && theirs.unit.nType == kCardBomb && !bombOption &&
                             target.nType != 0 && target.nType != kCardBomb;
    if (bombDiffers) {
        // Clearing the bomb bit repeats the search for ordinary kinds. For 4444K against 99 that
        // leaves no pair high enough, so the hand logic is expected to find nothing.
        theirs = TableSearch(*table, hand, target, kinds & ~kCardBomb);
    }
    ASSERT_EQ(ours.found, theirs.found) << name;
    // The brute force over every subset agrees with both.
    const HintOracleAnswer oracle =
        BruteForceUnitOfTypes(*table, hand, target, bombDiffers ? kinds & ~kCardBomb : kinds);
    // The oracle gets the same reduced kinds as the repeated search; with the full set it could
    // answer with the very bomb that was excluded. Its answer is compared by type and value, while
    // the exact card ids are compared with the table's.
    ASSERT_EQ(oracle.found, ours.found) << name;
    if (!ours.found) {
        return;
    }
    EXPECT_EQ(ours.unit.nType, theirs.unit.nType) << name;
    EXPECT_EQ(ours.unit.nValue, theirs.unit.nValue) << name;
    EXPECT_EQ(ours.ids, theirs.ids) << name;
    EXPECT_EQ(ours.unit.nType, oracle.type) << name;
    EXPECT_EQ(ours.unit.nValue, oracle.value) << name;
}

struct SearchCase {
    const char* hand;
    const char* target;  // "" for a lead
    // A bit mask of the kinds the search may answer with.
    int32_t kinds;
    bool bombOption;
};

class HandSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(HandSearchCases, AgreeWithTheTable) {
    const SearchCase& c = GetParam();
    auto rules = MakeDumeTable();
    // The unit to beat is evaluated on a separate table, so reading it leaves no state in the two
    // tables that ExpectAgreement makes for itself.
    ExpectAgreement(Hand(c.hand), UnitOf(*rules, TableCards(c.target)), c.kinds, c.bombOption,
                    std::string(c.hand) + " / " + c.target);
}

// Several hands appear with the option both off and on, such as 5555 against 789, to cover both
// sides of the bomb exception. The last row has neither hand nor target and checks the empty
// search.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandSearchCases,
    ::testing::Values(SearchCase{"557", "", kAll, false}, SearchCase{"77799", "66", kAll, false},
                      SearchCase{"JJQ", "T", kAll, false},
                      SearchCase{"789TJQ", "6789T", kAll, false},
                      SearchCase{"556677889", "445566", kAll, false},
                      SearchCase{"5556667778", "444555666", kAll, false},
                      SearchCase{"5555666677778", "444455556666", kAll, false},
                      SearchCase{"4444K", "99", kAll, false}, SearchCase{"4444K", "99", kAll, true},
                      SearchCase{"22226666", "4444", kAll, false},
                      SearchCase{"22226666", "4444", kAll, true},
                      SearchCase{"5555", "789", kAll, true}, SearchCase{"5555", "789", kAll, false},
                      SearchCase{"4556677", "", kAll & ~kCardSingle, false},
                      SearchCase{"4567899", "", kAll & ~kCardSingle, false},
                      SearchCase{"5555", "", kCardBomb, false},
                      SearchCase{"2233", "AA", kAll, false}, SearchCase{"JQK", "3333", kAll, true},
                      SearchCase{"QKA23", "JQK", kAll, false}, SearchCase{"", "", kAll, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(HandSearch, AgreesWithTheTableOverRandomHands) {
    std::mt19937 rng(20261226);
    // The round picks the mask by its remainder of 4 and the kind of deck by its remainder of 2.
    // Masks 0 and 2 therefore always meet plain random cards, and masks 1 and 3 the grouped ones.
    const int32_t masks[] = {kAll, kAll & ~kCardSingle, kCardPair | kCardBomb,
                             kCardStraight | kCardPairStraight};
    for (const bool bombOption : {false, true}) {
        auto other = MakeDumeTable(bombOption);
        for (int32_t round = 0; round < 120; ++round) {
            std::vector<int32_t> deck = RandomHand(rng, 52);
            if (round % 2 == 1) {
                deck = RandomGroupedHand(rng, 30);
            }
            // The first 11 cards are the hand and the rest supply the unit to beat, 41 cards in
            // even rounds and 19 in odd ones. Cutting both from one deck keeps a card from being
            // in two places.
            const std::vector<int32_t> hand(deck.begin(), deck.begin() + 11);
            // A unit to beat from the other cards: what the table leads with there.
            const std::vector<int32_t> rest(deck.begin() + 11, deck.end());
            const Found lead = TableSearch(*other, rest, _tagCARDS_UNIT{}, masks[round % 4]);
            const std::string name = Faces(hand) + " / " + Faces(lead.ids);
            ExpectAgreement(hand, _tagCARDS_UNIT{}, masks[round % 4], bombOption, "lead " + name);
            // The follow search allows all kinds whatever mask produced the lead, so an answer of
            // another kind, above all a bomb, can come up.
            ExpectAgreement(hand, lead.unit, kAll, bombOption, "follow " + name);
        }
    }
}

TEST(HandSearch, SetsTheTablesOptionWords) {
    auto rules = MakeDumeTable();
    // Both the low bit and a higher one are set, to show that the search clears only the low one.
    rules->SetGameFlags(0x100001);
    _tagCARDS_UNIT unit;
    // The extra bit 0x40 shows that the whole option word reaches every chair, not just the bomb
    // bit.
    Search(*rules, Hand("5"), _tagCARDS_UNIT{}, kAll, kBombRoomOption | 0x40);
    EXPECT_TRUE(rules->BombRuleHolds());
    for (int32_t chair = 0; chair < kMaxChairs; ++chair) {
        EXPECT_EQ(rules->GetChairUserFlags(chair), kBombRoomOption | 0x40);
    }
    // Option flag 0 switches counting wild cards apart off; 1 leaves it.
    EXPECT_EQ(rules->GameFlags(), 0x100000);
    rules->SetGameFlags(0x100001);
    std::vector<int32_t> ids;
    // Option word 0 replaces the one from the earlier search, so the bomb rule is off again
    // afterwards. The rules table can thus be used for searches with different options.
    EXPECT_TRUE(AnalyseIds(*rules, 0, Hand("5"), _tagCARDS_UNIT{}, kAll, 1, unit, &ids));
    EXPECT_EQ(rules->GameFlags(), 0x100001);
    EXPECT_FALSE(rules->BombRuleHolds());
}

TEST(HandSearch, TriesTheKindsTheTableNeverThrows) {
    auto rules = MakeDumeTable();
    Found f = Search(*rules, Hand("555K"), _tagCARDS_UNIT{}, kCardThreeWithSingle, 0);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.unit.nType, kCardThreeWithSingle);
    // Three of a kind and the single make 4 cards. Further down, four of a kind with two singles
    // makes 6 and with two pairs 8.
    EXPECT_EQ(f.ids.size(), 4u);
    f = Search(*rules, Hand("55566"), _tagCARDS_UNIT{}, kCardThreeWithPair, 0);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.unit.nType, kCardThreeWithPair);
    f = Search(*rules, Hand("5555KQ"), _tagCARDS_UNIT{}, kCardFourWithTwo, 0, true);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.unit.nType, kCardFourWithTwo);
    EXPECT_EQ(f.ids.size(), 6u);
    f = Search(*rules, Hand("5555KKQQ"), _tagCARDS_UNIT{}, kCardFourWithPairs, 0, true);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.ids.size(), 8u);
    // The shortest-first search knows no four with attachments.
    EXPECT_FALSE(Search(*rules, Hand("5555KQ"), _tagCARDS_UNIT{}, kCardFourWithTwo, 0).found);
}

TEST(HandSearch, LongestFirstTakesTheLongestStraight) {
    auto rules = MakeDumeTable();
    const std::vector<int32_t> pairs = Hand("4455667788");
    // The plain search stops at the shortest run, three pairs or 6 cards, while the longest-first
    // one takes all five pairs. The threes below go from 9 cards to 12 in the same way.
    EXPECT_EQ(Search(*rules, pairs, _tagCARDS_UNIT{}, kCardPairStraight, 0).ids.size(), 6u);
    EXPECT_EQ(Search(*rules, pairs, _tagCARDS_UNIT{}, kCardPairStraight, 0, true).ids.size(), 10u);
    const std::vector<int32_t> threes = Hand("444555666777");
    EXPECT_EQ(Search(*rules, threes, _tagCARDS_UNIT{}, kCardThreeStraight, 0).ids.size(), 9u);
    EXPECT_EQ(Search(*rules, threes, _tagCARDS_UNIT{}, kCardThreeStraight, 0, true).ids.size(),
              12u);
}

TEST(HandSearch, BombsOfTheLongestFirstSearchNeedTheBombOption) {
    auto rules = MakeDumeTable();
    const std::vector<int32_t> hand = Hand("5555");
    EXPECT_FALSE(Search(*rules, hand, _tagCARDS_UNIT{}, kCardBomb, 0, true).found);
    EXPECT_TRUE(Search(*rules, hand, _tagCARDS_UNIT{}, kCardBomb, kBombRoomOption, true).found);
    // The plain search leads with a bomb even without the option, so the two searches are not
    // interchangeable here.
    EXPECT_TRUE(Search(*rules, hand, _tagCARDS_UNIT{}, kCardBomb, 0).found);
}

TEST(HandSearch, CopiesNoMoreIdsThanAskedAndLeavesTheUnitWhenNothingIsFound) {
    auto rules = MakeDumeTable();
    const std::vector<int32_t> hand = Hand("5555");
    int32_t out[4] = {-1, -1, -1, -1};
    _tagCARDS_UNIT unit;
    // The hand has four cards but the output limit is 2. The unit still reports all 4, so
    // nCardCount must not be used as the number of ids written when the limit is smaller.
    ASSERT_EQ(AnalyseHand(*rules, 0, hand.data(), 4, out, 2, _tagCARDS_UNIT{}, unit, kCardBomb, 0),
              1);
    EXPECT_EQ(unit.nCardCount, 4);
    EXPECT_EQ(out[1], hand[1]);
    EXPECT_EQ(out[2], -1);
    const _tagCARDS_UNIT target = UnitOf(*rules, TableCards("2"));
    // No card here beats the 2, so the call returns 0. The unit held the bomb from the call above
    // and now carries the target's type and value, so only the return value tells whether
    // something was found.
    EXPECT_EQ(AnalyseHand(*rules, 0, hand.data(), 4, out, 4, target, unit, kAll, 0), 0);
    EXPECT_EQ(unit.nType, target.nType);
    EXPECT_EQ(unit.nValue, target.nValue);
}

}  // namespace

// The hint search and automatic play of the dig-pit table, checked against a
// brute-force search over every subset of the hand.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "table/cards/DumeServerHelpers.h"
#include "tools/tableroom/HintOracle.h"

namespace {

// No cards give an all-zero unit, whose nType of 0 stands for a lead. Otherwise the first reading
// among all the table's kinds becomes the target. The check is an EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
_tagCARDS_UNIT TargetOf(CGameTable& table, const std::vector<int32_t>& cards) {
    _tagCARDS_UNIT target;
    std::memset(&target, 0, sizeof(target));
    if (!cards.empty()) {
        _tagCARDS_UNITS units = Recognise(table, cards, kDumeCardKinds);
        EXPECT_GT(units.nCount, 0);
        target = units.units[0];
    }
    return target;
}

// Runs the table's search and the brute-force search on the same input and compares the kind,
// value and, where it is fixed, the length. The chosen cards may differ between the two, so they
// are not compared; they are checked for being in the hand and for forming the reported unit.
void ExpectAgreement(CGameTable& table, const std::vector<int32_t>& hand,
                     const _tagCARDS_UNIT& target, int32_t mask, const std::string& name) {
    const HintOracleAnswer expected = BruteForceUnitOfTypes(table, hand, target, mask);
    int32_t out[64];
    // -1 is no card id, so a slot that is counted in the result but never written fails the hand
    // check below. Zero would not do, as it is a real card.
    std::fill(std::begin(out), std::end(out), -1);
    _tagCARDS_UNIT result;
    const int32_t found = table.FindUnitOfTypes(hand.data(), static_cast<int32_t>(hand.size()), out,
                                                64, target, result, mask, 0);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next comparison.
    ASSERT_EQ(found != 0, expected.found) << name;
    if (!expected.found) {
        return;
    }
    EXPECT_EQ(result.nType, expected.type) << name;
    EXPECT_EQ(result.nValue, expected.value) << name;
    // Without a target the straight finder takes the longest run from the
    // lowest start, which the value alone does not fix.
    if (!(HintKindFixesLength(result.nType) && target.nType == 0)) {
        EXPECT_EQ(result.nCardCount, expected.count) << name;
    }
    std::vector<int32_t> cards(out, out + result.nCardCount);
    for (const int32_t card : cards) {
        EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end()) << name;
    }
    // Reading the cards back with only the reported kind allowed must give exactly one unit, which
    // shows that the cards really form what the search claims.
    const _tagCARDS_UNITS reading = Recognise(table, cards, result.nType);
    ASSERT_EQ(reading.nCount, 1) << name;
    EXPECT_EQ(reading.units[0].nValue, result.nValue) << name;
}

// One search to compare: the faces held, the faces to beat, the kinds the search may use and the
// rule setting the table is made with.
struct SearchCase {
    const char* hand;
    const char* target;  // "" for a lead
    int32_t mask;
    bool bombRule;
};

// Targets are written with the suits after the hand's, so the ids never clash.
std::vector<int32_t> TargetCards(const char* faces) {
    std::vector<int32_t> cards = Hand(faces);
    for (int32_t& card : cards) {
        // Adding 39 modulo 52 steps back by 13, one suit, and keeps the rank: 39 becomes 26 and 0
        // wraps round to 39.
        card = (card + 39) % 52;  // the suits run backwards from spades
    }
    return cards;
}

class DumeHintSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DumeHintSearch, AgreesWithBruteForce) {
    const SearchCase& c = GetParam();
    auto table = MakeDumeTable(c.bombRule);
    const std::vector<int32_t> hand = Hand(c.hand);
    ExpectAgreement(*table, hand, TargetOf(*table, TargetCards(c.target)), c.mask,
                    std::string(c.hand) + " / " + c.target);
}

constexpr int32_t kAll = kDumeCardKinds;
// Clearing the single bit forces a lead to find a larger unit or nothing.
constexpr int32_t kNoSingles = kDumeCardKinds & ~kCardSingle;

// Tests are named by index because gtest needs unique alphanumeric names, while the faces can be
// empty or repeat: 22226666 against 4444 appears twice, once for each setting of bombRule.
INSTANTIATE_TEST_SUITE_P(
    Cases, DumeHintSearch,
    ::testing::Values(
        SearchCase{"557", "", kAll, false}, SearchCase{"77799", "66", kAll, false},
        SearchCase{"JJQ", "T", kAll, false}, SearchCase{"789TJQ", "6789T", kAll, false},
        SearchCase{"556677889", "445566", kAll, false},
        SearchCase{"5556667778", "444555666", kAll, false},
        SearchCase{"5555666677778", "444455556666", kAll, false},
        SearchCase{"4444K", "99", kAll, false}, SearchCase{"22226666", "4444", kAll, false},
        SearchCase{"22226666", "4444", kAll, true}, SearchCase{"5556667", "444", kAll, false},
        SearchCase{"4556677", "", kNoSingles, false}, SearchCase{"4567899", "", kNoSingles, false},
        SearchCase{"789", "456", kAll, false}, SearchCase{"2233", "AA", kAll, false},
        SearchCase{"JQK", "3333", kAll, false}, SearchCase{"56666", "44", kAll, true},
        SearchCase{"QKA23", "JQK", kAll, false}, SearchCase{"", "", kAll, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DumeHintSearch, RandomHandsAgreeWithBruteForce) {
    // The fixed seed repeats the same number sequence on each run, so a failing round can be found
    // again by its name. The generator is not reset between the two rule settings, so each gets
    // its own deals.
    std::mt19937 rng(20261226);
    for (const bool bombRule : {false, true}) {
        auto table = MakeDumeTable(bombRule);
        for (int32_t round = 0; round < 60; ++round) {
            std::vector<int32_t> deck(52);
            for (int32_t i = 0; i < 52; ++i) {
                deck[i] = i;
            }
            std::shuffle(deck.begin(), deck.end(), rng);
            // Eleven cards keep the brute force affordable, at 2048 subsets a hand.
            const std::vector<int32_t> hand(deck.begin(), deck.begin() + 11);
            // A target taken from other cards: the unit a search of them leads with.
            const std::vector<int32_t> other(deck.begin() + 11, deck.begin() + 30);
            _tagCARDS_UNIT none;
            std::memset(&none, 0, sizeof(none));
            const int32_t masks[] = {kAll, kNoSingles, kCardPair | kCardBomb,
                                     kCardStraight | kCardPairStraight};
            const int32_t mask = masks[round % 4];
            int32_t out[64];
            _tagCARDS_UNIT target = none;
            // The 19 must match the size of other, deck places 11 to 29. The return value is
            // ignored, and target starts as the no-target unit.
            table->FindUnitOfTypes(other.data(), 19, out, 64, none, target, mask, 0);
            ExpectAgreement(*table, hand, none, mask, "lead " + std::to_string(round));
            // The follow allows all kinds even if the target was found under a narrower mask, so
            // an answer of another kind can come up as well.
            ExpectAgreement(*table, hand, target, kAll, "follow " + std::to_string(round));
        }
    }
}

// A dealt hand whose current chair holds exactly the given cards.
struct AutoPlayHand : DumeServerHand {
    // Works in two passes after the deal. The first brings each wanted card to the current chair,
    // and the second marks whatever else that chair holds as played. Cards of the other chairs
    // stay put unless they were wanted.
    explicit AutoPlayHand(const std::vector<int32_t>& cards) {
        Deal(DeckFor({}));
        chair = table->GetCurrentChair();
        for (const int32_t card : cards) {
            const CardEntry* entry = table->GetCardEntry(card);
            if (entry->nChair != chair || entry->nState != kCardInHand) {
                // MoveCard needs a chair to take the card from. A card that is in no hand has
                // none, so its state is set directly instead.
                const int32_t holder = entry->nState == kCardInHand ? entry->nChair : -1;
                if (holder >= 0) {
                    table->MoveCard(holder, chair, card);
                } else {
                    table->SetCardState(card, chair, kCardInHand);
                }
            }
        }
        for (CardEntry& entry : table->GameData()->cards) {
            if (entry.nChair == chair && entry.nState == kCardInHand &&
                std::find(cards.begin(), cards.end(), entry.nCardId) == cards.end()) {
                entry.nState = kCardPlayed;
            }
        }
    }
    // Sets the thrower and the unit together, as the follow rules depend on both. A test that
    // skips this call asks for a lead.
    void PutOnTable(int32_t thrower, const std::vector<int32_t>& cards) {
        _tagGAME_TABLE_INFO* data = table->GameData();
        data->nLastThrowChair = thrower;
        data->unitOnTable = TargetOf(*table, cards);
    }
    std::vector<int32_t> AutoThrow() {
        _tagCARDS_THROW cardsThrow{};
        ClearUnit(cardsThrow.unit);
        cardsThrow.unit.nCardCount = 0;
        table->ChooseAutoThrow(cardsThrow);
        std::vector<int32_t> cards = UnitCards(cardsThrow.unit);
        // The cards read from the slots must agree with the count the throw reports. They are
        // sorted afterwards so that tests can ignore slot order.
        EXPECT_EQ(static_cast<int32_t>(cards.size()), cardsThrow.unit.nCardCount);
        std::sort(cards.begin(), cards.end());
        return cards;
    }
    // The return value is 1 even when there is nothing to play; callers have to look at
    // nCardCount, which is then 0.
    _tagCARDS_UNIT Follow() {
        _tagCARDS_THROW cardsThrow{};
        EXPECT_EQ(table->FindFollowUnit(cardsThrow), 1);
        return cardsThrow.unit;
    }
    int32_t chair = -1;
};

std::vector<int32_t> Sorted(std::vector<int32_t> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

TEST(DumeAutoThrow, KeepsGroupsWhole) {
    AutoPlayHand hand(Hand("77799"));
    hand.PutOnTable((hand.chair + 1) % 3, TargetCards("66"));
    // Places 3 and 4 are the nines. Two of the sevens would also beat the sixes, but that would
    // break up the three.
    EXPECT_EQ(hand.AutoThrow(), Sorted({Hand("77799")[3], Hand("77799")[4]}));
}

TEST(DumeAutoThrow, BombFoundYieldsFourCards) {
    AutoPlayHand hand(Hand("4444K"));
    hand.PutOnTable((hand.chair + 1) % 3, TargetCards("99"));
    EXPECT_EQ(hand.AutoThrow().size(), 4u);
}

// One queen would beat the jack, yet automatic play does not split the pair. FindFollowUnit is
// less strict: it splits a pair of jacks over a ten in a test below.
TEST(DumeAutoThrow, NothingWholeToThrowThrowsNothing) {
    AutoPlayHand hand(Hand("QQ"));
    hand.PutOnTable((hand.chair + 1) % 3, TargetCards("J"));
    EXPECT_TRUE(hand.AutoThrow().empty());
}

TEST(DumeFollow, NonBankersDoNotBeatEachOther) {
    AutoPlayHand hand(Hand("KKA"));
    const int32_t banker = hand.table->BankerChair();
    // The current chair is the banker while the black dig is decided; make
    // the thrower and the follower both other chairs.
    const int32_t other = (banker + 1) % 3;
    hand.table->SetCurrentChair(other);
    // With the banker at chair 2, the follower is chair 0 and the thrower chair 1, so neither is
    // the banker and the answer stays empty.
    hand.PutOnTable((banker + 2) % 3, TargetCards("4"));
    EXPECT_EQ(hand.Follow().nCardCount, 0);
}

TEST(DumeFollow, StraightNeverEndsWithTheKing) {
    AutoPlayHand hand(Hand("9TJQK"));
    hand.PutOnTable((hand.chair + 1) % 3, TargetCards("45678"));
    const _tagCARDS_UNIT unit = hand.Follow();
    EXPECT_EQ(unit.nCardCount, 0) << "9-K is the only answer and it ends with the K";
}

TEST(DumeFollow, SameRankPrefersAnExactGroup) {
    AutoPlayHand withQueen(Hand("JJQ"));
    withQueen.PutOnTable((withQueen.chair + 1) % 3, TargetCards("T"));
    _tagCARDS_UNIT unit = withQueen.Follow();
    ASSERT_EQ(unit.nCardCount, 1);
    // Order numbers run one below the face here: the jack is 10 and the queen 11. The lone queen
    // is preferred to the lower jack because a jack would come out of a pair.
    EXPECT_EQ(CGameTable::OrderNumber(unit.nCards[0]), 11);
    AutoPlayHand jacks(Hand("JJ"));
    jacks.PutOnTable((jacks.chair + 1) % 3, TargetCards("T"));
    unit = jacks.Follow();
    ASSERT_EQ(unit.nCardCount, 1);
    // With no lone card to use, the pair is split after all.
    EXPECT_EQ(CGameTable::OrderNumber(unit.nCards[0]), 10);
    EXPECT_EQ(unit.nValue, 10);
}

TEST(DumeFollow, GroupingLeadsTheLoneFourBeforeTheStraight) {
    AutoPlayHand hand(Hand("4456"));
    std::vector<CGameTable::GroupRecord> records;
    for (const int32_t card : Hand("4456")) {
        records.push_back({card, 0, hand.chair, -1, 0});
    }
    hand.table->GroupHandCards(records.data(), static_cast<int32_t>(records.size()));
    // The first 4 joins the 5 and 6 in a run of length 3, and the spare 4 keeps group 0. The lead
    // then plays a single 4, order number 3, ahead of the run.
    EXPECT_EQ(records[0].group, 4);
    EXPECT_EQ(records[0].length, 3);
    EXPECT_EQ(records[1].group, 0);
    EXPECT_EQ(records[2].group, 4);
    EXPECT_EQ(records[3].group, 4);
    const _tagCARDS_UNIT unit = hand.Follow();
    ASSERT_EQ(unit.nCardCount, 1);
    EXPECT_EQ(unit.nType, kCardSingle);
    EXPECT_EQ(CGameTable::OrderNumber(unit.nCards[0]), 3);
}

}  // namespace

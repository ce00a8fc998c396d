// Over many seeded random deals: every unit a dig-pit finder returns is read
// by the table as its kind, is made of cards the hand holds, and beats the
// unit it was asked to beat.
#include <algorithm>
#include <random>
#include <set>

#include "tests/table/cards/DumeFinderTable.h"

namespace {

// A deal of three hands and four bottom cards; the first hand takes the
// bottom cards when it is to have 20.
std::vector<std::vector<int32_t>> Deal(std::mt19937& random, int32_t firstHandSize) {
    std::vector<int32_t> deck(kDumeDeckCards);
    for (int32_t i = 0; i < kDumeDeckCards; ++i) {
        deck[i] = i;
    }
    std::shuffle(deck.begin(), deck.end(), random);
    return {std::vector<int32_t>(deck.begin(), deck.begin() + firstHandSize),
            std::vector<int32_t>(deck.begin() + 20, deck.begin() + 36),
            std::vector<int32_t>(deck.begin() + 36, deck.begin() + 52)};
}

void CheckFound(CGameTable& table, const NamedFinder& finder, const std::vector<int32_t>& hand,
                const _tagCARDS_UNIT& target, const _tagCARDS_UNIT& found) {
    // Made of cards the hand holds, each once.
    const std::vector<int32_t> cards = UnitCards(found);
    ASSERT_EQ(static_cast<int32_t>(cards.size()), found.nCardCount);
    EXPECT_EQ(std::set<int32_t>(cards.begin(), cards.end()).size(), cards.size());
    for (const int32_t card : cards) {
        EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end()) << card;
    }
    // Read by the table as its kind (with the same value for the dig-pit kinds).
    _tagCARDS_UNITS units;
    ClearUnits(units);
    if (finder.recogniser == nullptr) {
        table.GetCardType(0, cards.data(), static_cast<int32_t>(cards.size()), units, found.nType);
        ASSERT_EQ(units.nCount, 1);
        EXPECT_EQ(units.units[0].nValue, found.nValue);
    } else {
        (table.*finder.recogniser)(cards.data(), static_cast<int32_t>(cards.size()),
                                   static_cast<int32_t>(cards.size()), units);
        ASSERT_EQ(units.nCount, 1);
        EXPECT_LE(units.units[0].nValue, found.nValue);  // the lowest reading of those cards
    }
    EXPECT_EQ(units.units[0].nType, found.nType);
    EXPECT_EQ(units.units[0].nBeatMask, found.nBeatMask);
    // Beats the unit it was asked to beat.
    if (target.nType != 0) {
        EXPECT_EQ(found.nType, target.nType);
        EXPECT_GT(found.nValue, target.nValue);
        _tagCARDS_UNITS candidates;
        ClearUnits(candidates);
        candidates.units[0] = found;
        candidates.nCount = 1;
        EXPECT_EQ(table.FindBeatingUnit(target, candidates), 1);
    }
}

TEST(DumeFinderProperty, FoundUnitsAreRecognisedHeldAndBeating) {
    std::mt19937 random(20261221);
    int32_t found = 0;
    for (int32_t deal = 0; deal < 400; ++deal) {
        auto table = MakeDumeTable(deal % 2 == 1);
        const auto hands = Deal(random, deal % 4 < 2 ? 16 : 20);
        for (const NamedFinder& finder : kDumeFinders) {
            // Targets: none, then successive units of the same finder from
            // another hand.
            std::vector<_tagCARDS_UNIT> targets = {EmptyUnit()};
            _tagCARDS_UNIT target = EmptyUnit();
            for (int32_t k = 0; k < 3 && RunFinder(*table, finder, hands[1 + deal % 2], target);
                 ++k) {
                targets.push_back(target);
            }
            for (const _tagCARDS_UNIT& given : targets) {
                SCOPED_TRACE(testing::Message() << finder.name << " deal " << deal);
                _tagCARDS_UNIT unit = given;
                if (RunFinder(*table, finder, hands[0], unit)) {
                    ++found;
                    CheckFound(*table, finder, hands[0], given, unit);
                    if (HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 4000);  // the deals exercise the finders
}

}  // namespace

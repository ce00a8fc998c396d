// Hands for the hand-logic tests: the own hand written as faces ("445566",
// T for the 10), units on the table from cards no hand of the tests holds,
// and a dig-pit table whose current chair holds a given hand, to compare the
// hand logic with the table's own hint search and automatic play.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/OwnHand.h"
#include "game/TurnView.h"
#include "table/cards/CardTestHelpers.h"

inline constexpr int32_t kOwnChair = 0;
inline constexpr int32_t kRightChair = 2;  // plays after the own chair
inline constexpr int32_t kLeftChair = 1;

// The own hand at positions 0, 1, 2 ... in the order written.
inline OwnHand HandOf(const char* faces) {
    return OwnHand::FromIds(Hand(faces));
}

// Cards of a unit on the table: suits counted from spades down, so that they
// never clash with a hand written with Hand() of up to two of each face.
inline std::vector<int32_t> TableCards(const char* faces) {
    std::vector<int32_t> cards = Hand(faces);
    for (int32_t& card : cards) {
        card = (card + 39) % 52;
    }
    return cards;
}

inline _tagCARDS_UNIT UnitOf(CGameTable& rules, const std::vector<int32_t>& cards) {
    _tagCARDS_UNIT unit;
    std::memset(&unit, 0, sizeof(unit));
    if (!cards.empty()) {
        const _tagCARDS_UNITS units = Recognise(rules, cards, kDumeCardKinds);
        EXPECT_GT(units.nCount, 0) << CardsToText(cards.data(), static_cast<int32_t>(cards.size()));
        unit = units.units[0];
    }
    return unit;
}

// A turn of the own chair (0, not the banker unless said) against the unit
// thrown by `thrower` (-1: a lead).
inline TurnView TurnOf(CGameTable& rules, const std::vector<int32_t>& tableCards,
                       int32_t thrower = kLeftChair, int32_t banker = kLeftChair,
                       int32_t roomOptionA = 0) {
    TurnView view;
    view.ownChair = kOwnChair;
    view.bankerChair = banker;
    view.lastThrower = tableCards.empty() ? -1 : thrower;
    view.tableUnit = UnitOf(rules, tableCards);
    view.roomOptionA = roomOptionA;
    for (int32_t& count : view.handCounts) {
        count = 10;
    }
    return view;
}

inline std::vector<int32_t> Sorted(std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline std::vector<int32_t> RaisedSorted(const OwnHand& hand) {
    return Sorted(hand.RaisedCardIds());
}

inline std::string Faces(const std::vector<int32_t>& ids) {
    return CardsToText(ids.data(), static_cast<int32_t>(ids.size()));
}

// A dig-pit table as the server holds it: chair 0 is the current chair and
// holds exactly the given cards, in that order, in the hand record.
struct ServerHand {
    ServerHand(const std::vector<int32_t>& hand, bool bombRule) : table(MakeDumeTable(bombRule)) {
        _tagGAME_TABLE_INFO* data = table->GameData();
        std::vector<int32_t> order = hand;
        for (int32_t id = 0; id < 52; ++id) {
            if (std::find(hand.begin(), hand.end(), id) == hand.end()) {
                order.push_back(id);
            }
        }
        for (size_t i = 0; i < order.size(); ++i) {
            CardEntry& entry = data->cards[i];
            entry = {};
            entry.nCardId = order[i];
            entry.nState = i < hand.size() ? kCardInHand : kCardPlayed;
            entry.nChair = i < hand.size() ? kOwnChair : -1;
        }
        table->SetCurrentChair(kOwnChair);
    }

    void PutOnTable(int32_t thrower, const _tagCARDS_UNIT& unit) {
        table->GameData()->nLastThrowChair = thrower;
        table->GameData()->unitOnTable = unit;
    }

    std::vector<int32_t> AutoThrow() {
        _tagCARDS_THROW cardsThrow{};
        ClearUnit(cardsThrow.unit);
        cardsThrow.unit.nCardCount = 0;
        table->ChooseAutoThrow(cardsThrow);
        return Sorted(UnitCards(cardsThrow.unit));
    }

    std::unique_ptr<CGameTable> table;
};

// Random hands: `size` distinct ids of one deck.
inline std::vector<int32_t> RandomHand(std::mt19937& rng, int32_t size) {
    std::vector<int32_t> deck(52);
    for (int32_t i = 0; i < 52; ++i) {
        deck[i] = i;
    }
    std::shuffle(deck.begin(), deck.end(), rng);
    return std::vector<int32_t>(deck.begin(), deck.begin() + size);
}

// Random hands rich in pairs, threes, fours and runs: faces drawn from a
// stretch of the deck, each taken whole or in part.
inline std::vector<int32_t> RandomGroupedHand(std::mt19937& rng, int32_t size) {
    size = std::clamp(size, 0, 52);
    std::vector<int32_t> hand;
    std::vector<bool> used(52, false);
    std::uniform_int_distribution<int32_t> face(0, 12);
    std::uniform_int_distribution<int32_t> copies(1, 4);
    const int32_t low = face(rng);
    // Wide enough for the hand: four cards of each face at most.
    std::uniform_int_distribution<int32_t> near(0, std::clamp((size + 3) / 4 + 2, 7, 13) - 1);
    while (static_cast<int32_t>(hand.size()) < size) {
        const int32_t f = (low + near(rng)) % 13;
        for (int32_t n = copies(rng), suit = 0; n > 0 && suit < 4; ++suit) {
            const int32_t id = suit * 13 + f;
            if (!used[id] && static_cast<int32_t>(hand.size()) < size) {
                used[id] = true;
                hand.push_back(id);
                --n;
            }
        }
    }
    return hand;
}

// One round of the random-hand comparisons with the table: `size` cards of a
// random deck (every other round one rich in groups) for the own hand, and a
// unit on the table led from the cards no hand holds, of a kind that varies
// with the round. False when those cards lead no unit of the kind.
struct RandomRound {
    std::vector<int32_t> ids;
    _tagCARDS_UNIT target{};
};
inline bool MakeRandomRound(std::mt19937& rng, CGameTable& table, int32_t round, int32_t size,
                            RandomRound& out) {
    const std::vector<int32_t> deck =
        round % 2 == 0 ? RandomHand(rng, 52) : RandomGroupedHand(rng, 40);
    out.ids.assign(deck.begin(), deck.begin() + size);
    const std::vector<int32_t> rest(deck.begin() + size, deck.end());
    const int32_t masks[] = {kDumeCardKinds, kDumeCardKinds & ~kCardSingle,
                             kCardPairStraight | kCardThreeStraight | kCardStraight,
                             kCardThree | kCardBomb};
    out.target = _tagCARDS_UNIT{};
    int32_t found[64];
    return table.FindUnitOfTypes(rest.data(), static_cast<int32_t>(rest.size()), found, 64,
                                 _tagCARDS_UNIT{}, out.target, masks[round % 4], 0) != 0;
}

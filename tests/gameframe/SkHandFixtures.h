// Hands for the card-game layer's hand tests, written as faces ("445566", T
// for the 10) with the default card rules (the 2 lowest, the A highest), and
// units on the table from cards no hand of the tests holds.
#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "gameframe/SkHand.h"
#include "gameframe/SkRulesTable.h"
#include "table/cards/CardTestHelpers.h"

namespace skfix {

using namespace skhand;

inline constexpr int32_t kSmallJoker = 52;
inline constexpr int32_t kBigJoker = 53;

// Cards of a unit on the table: from the third pack on, so they never clash
// with a hand written with Hand().
inline std::vector<int32_t> TableCards(const char* faces) {
    std::vector<int32_t> cards = Hand(faces);
    for (int32_t& card : cards) {
        card += 108;
    }
    return cards;
}

inline _tagCARDS_UNIT UnitOf(const std::vector<int32_t>& cards) {
    _tagCARDS_UNIT unit;
    ClearUnit(unit);
    if (!cards.empty()) {
        SkRulesTable rules;
        const _tagCARDS_UNITS units = Recognise(rules.Table(), cards, kSkCardKinds);
        EXPECT_GT(units.nCount, 0);
        unit = units.units[0];
    }
    return unit;
}

// The table after `thrower` threw the faces; a free lead for none.
inline SkTableUnit TableOf(const char* faces, int32_t thrower = 1) {
    SkTableUnit table;
    const std::vector<int32_t> cards = TableCards(faces);
    table.chair = cards.empty() ? -1 : thrower;
    table.unit = UnitOf(cards);
    return table;
}

inline SkHand HandOf(const char* faces) {
    return SkHand::FromIds(Hand(faces));
}

// The raised cards' faces in hand order ("2".."A", T for the 10).
inline std::string RaisedFaces(const SkHand& hand) {
    static constexpr char kFaces[] = "23456789TJQKA";
    std::string faces;
    for (int32_t id : hand.RaisedCardIds()) {
        faces += id % 54 >= 52 ? 'W' : kFaces[(id % 54) % 13];
    }
    return faces;
}

}  // namespace skfix

// Hands written as faces ("445566", T for the 10) and the two tables the
// card tests use.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "table/SkTable.h"
#include "table/common/dume/GameTable.h"

inline int32_t FaceIndex(char face) {
    static constexpr std::string_view kFaces = "23456789TJQKA";
    const size_t index = kFaces.find(face);
    EXPECT_NE(index, std::string_view::npos) << "face " << face;
    return static_cast<int32_t>(index);
}

inline int32_t CardOf(char face, int32_t suit) {
    return suit * 13 + FaceIndex(face);
}

// Distinct ids: the suits of each face run D, C, H, S in order of appearance.
inline std::vector<int32_t> Hand(std::string_view faces) {
    std::vector<int32_t> cards;
    int32_t used[13] = {};
    for (const char face : faces) {
        if (face == ' ') {
            continue;
        }
        const int32_t index = FaceIndex(face);
        cards.push_back(used[index]++ * 13 + index);
    }
    return cards;
}

inline std::unique_ptr<CGameTable> MakeDumeTable(bool bombRule = false) {
    auto table = std::make_unique<CGameTable>(-1, -1, 1, 3, 0x100000, 0, 3, 52, 1, 20, 0, 16, 13, 0,
                                              nullptr, 30, 4, 2, 3, 0, 1, DefaultGetCardRank,
                                              DefaultGetCardSuit, DefaultGetCardNumber,
                                              DefaultGetCardScore, GetCardValue, DumeGetRankValue);
    for (int32_t chair = 0; chair < 3; ++chair) {
        table->SetChairUserFlags(chair, bombRule ? 0x8 : 0);
    }
    return table;
}

// A card-game table with the default rules and two packs (jokers included).
inline std::unique_ptr<CSkTable> MakeCardGameTable() {
    return std::make_unique<CSkTable>(-1, -1, 1, 3, 0, 0, 3, 108, 2, 33, 0, 0, 0, 0, nullptr, 0, 0,
                                      0, 3, 0, 1, DefaultGetCardRank, DefaultGetCardSuit,
                                      DefaultGetCardNumber, DefaultGetCardScore, GetCardValue,
                                      DefaultGetRankValue);
}

inline _tagCARDS_UNIT EmptyUnit() {
    _tagCARDS_UNIT unit;
    ClearUnit(unit);
    return unit;
}

inline _tagCARDS_UNITS Recognise(CSkTable& table, const std::vector<int32_t>& cards, int32_t mask) {
    _tagCARDS_UNITS units;
    ClearUnits(units);
    table.GetCardType(0, cards.data(), static_cast<int32_t>(cards.size()), units, mask);
    return units;
}

// A finder call with the hand counted by rank, as the game's hint search makes it.
template <class Finder>
bool FindIn(CSkTable& table, const std::vector<int32_t>& hand, _tagCARDS_UNIT& unit,
            Finder&& finder) {
    int32_t row[kRankRowSize] = {};
    int32_t wild = 0;
    table.CountCardsByRank(hand.data(), static_cast<int32_t>(hand.size()), row, kRankRowSize,
                           &wild);
    return finder(hand.data(), static_cast<int32_t>(hand.size()), row, wild, unit) != 0;
}

inline std::vector<int32_t> UnitCards(const _tagCARDS_UNIT& unit) {
    std::vector<int32_t> cards;
    for (const int32_t card : unit.nCards) {
        if (card != -1) {
            cards.push_back(card);
        }
    }
    return cards;
}

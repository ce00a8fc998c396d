// The dig-pit finders under one name each, called as the game's hint search
// calls them (the hand counted by rank, the sizes it asks for), for every
// test that walks or picks finders.
#pragma once

#include <string_view>

#include "tests/table/cards/CardTestHelpers.h"

using DumeFinder = int32_t (*)(CGameTable& table, const int32_t* cards, int32_t count, int32_t* row,
                               int32_t wild, _tagCARDS_UNIT& unit);
using DumeRecogniser = int32_t (CGameTable::*)(const int32_t*, int32_t, int32_t, _tagCARDS_UNITS&);

// The finders are captureless lambdas stored as plain function pointers, which lets the whole list
// be a compile-time constant. A null recogniser means that the unit found can be read back by the
// table's ordinary recognition; otherwise the member function named here has to do it.
struct NamedFinder {
    const char* name;
    DumeFinder find;
    // For kinds the dig-pit recognition does not read: their own recogniser.
    DumeRecogniser recogniser = nullptr;
};

// Each lambda turns one finder's own parameter list into the common DumeFinder shape and fixes the
// size it asks for. The names are lookup keys for DumeFinderNamed, so they must stay unique: a
// second entry with the same name would never be returned. The first entry also serves as the
// fallback there.
inline constexpr NamedFinder kDumeFinders[] = {
    {"single", [](CGameTable& t, const int32_t* c, int32_t n, int32_t*, int32_t,
                  _tagCARDS_UNIT& u) { return t.GetSingle(c, n, u); }},
    {"pair", [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                _tagCARDS_UNIT& u) { return t.GetCouple(c, n, r, kRankRowSize, w, u); }},
    {"three", [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                 _tagCARDS_UNIT& u) { return t.GetThree(c, n, r, kRankRowSize, w, u); }},
    {"straight",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         // The last argument is the length of the run to look for, counted in cards.
         return t.GetSingleStraight(c, n, r, kRankRowSize, w, u, 12);
     }},
    {"pair straight of 3",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         // The length of a pair straight is counted in pairs, not cards: 3 asks for six cards such
         // as 445566. The next entry asks for 4, because one call looks for one length only.
         return t.GetCoupleStraight(c, n, r, kRankRowSize, w, u, 3);
     }},
    {"pair straight of 4",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetCoupleStraight(c, n, r, kRankRowSize, w, u, 4);
     }},
    {"three straight",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetThreeStraight(c, n, r, kRankRowSize, w, u, 3);
     }},
    {"bomb straight",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetBombStraight(c, n, r, kRankRowSize, w, u, 3);
     }},
    {"bomb", [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                _tagCARDS_UNIT& u) { return t.GetBomb(c, n, r, kRankRowSize, w, u, 4); }},
    {"triple with single",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         // This finder takes no size argument. The entry names its own recogniser because the
         // dig-pit recognition does not read the kind.
         return t.GetTripleWithSingle(c, n, r, kRankRowSize, w, u);
     },
     &CGameTable::IsTripleWithSingle},
    {"triple single straight",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetTripleSingleStraight(c, n, r, kRankRowSize, w, u, 2);
     },
     &CGameTable::IsTripleSingleStraight},
    {"three pair straight",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetThreeCoupleStraight(c, n, r, kRankRowSize, w, u, 2);
     },
     &CGameTable::IsThreeCoupleStraight},
    {"four with two",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetFourWithTwo(c, n, r, kRankRowSize, w, u);
     },
     &CGameTable::IsFourWithTwo},
    {"four with four",
     [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w, _tagCARDS_UNIT& u) {
         return t.GetFourWithFour(c, n, r, kRankRowSize, w, u);
     },
     &CGameTable::IsFourWithFour},
    // A dig-pit deck has no jokers: never found.
    {"rocket", [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                  _tagCARDS_UNIT& u) { return t.GetRocket(c, n, r, kRankRowSize, w, u); }},
};

// Returns a reference into the constant list, so the result stays valid for the whole run.
inline const NamedFinder& DumeFinderNamed(std::string_view name) {
    for (const NamedFinder& finder : kDumeFinders) {
        // The string_view on the left makes this a comparison of characters, not of pointers.
        if (name == finder.name) {
            return finder;
        }
    }
    // Records a failure without leaving the function, which a function returning a value needs;
    // FAIL() would try to return nothing. The test goes on with the "single" finder but is already
    // marked as failed.
    ADD_FAILURE() << "no finder named " << name;
    return kDumeFinders[0];
}

// Runs the finder on the hand; `unit` holds the unit to beat and receives
// the one found.
inline bool RunFinder(CGameTable& table, const NamedFinder& finder,
                      const std::vector<int32_t>& hand, _tagCARDS_UNIT& unit) {
    // FindIn counts the hand into a fresh row and wild count and hands them to the lambda. It
    // calls the lambda before it returns, so capturing the table and the finder by reference is
    // enough. Read the unit as a found one only when the result is true.
    return FindIn(
        table, hand, unit,
        [&](const int32_t* cards, int32_t count, int32_t* row, int32_t wild, _tagCARDS_UNIT& out) {
            return finder.find(table, cards, count, row, wild, out);
        });
}

// A player the room plays itself. Its decisions come from its hand (no
// chance of its own, so a seeded deal decides a whole hand), and its throws
// from the table's automatic play, read with the table's own recognition.
#pragma once

#include <cstdint>

#include "table/common/dume/GameTable.h"

class DumeBot {
public:
    // 2s and 3s in the chair's hand, and two for each four of a kind.
    static int32_t Strength(CGameTable& table, int32_t chair);
    // 1 to take the hand blind.
    static int32_t BlackDig(CGameTable& table, int32_t chair);
    // A bid above the bid so far, or 0 to pass.
    static int32_t Bid(CGameTable& table, int32_t chair);
    // The factor (1, 2 or 4) the chair chooses under the doubling mode.
    static int32_t Double(CGameTable& table, int32_t chair, int32_t mode);
    // The current chair's throw: the cards the table's automatic play picks
    // (its lead groups when that finds nothing to lead), with the type, beat
    // mask and value of the table's reading. False: the chair passes.
    static bool Throw(CGameTable& table, _tagCARDS_THROW& cardsThrow);
};

// The brute-force answer to the dig-pit hint search, for tests and
// benchmarks: every subset of the hand recognised whole, then the first kind
// of the search order with a unit that beats the target and, of that kind,
// the lowest value (bombs: the first rank in row order, as the bomb finder
// scans its row).
#pragma once

#include <cstdint>
#include <vector>

#include "table/common/dume/GameTable.h"

struct HintOracleAnswer {
    bool found = false;
    int32_t type = 0;
    int32_t value = 0;
    int32_t count = 0;
};

// Hands of at most 24 cards.
HintOracleAnswer BruteForceUnitOfTypes(CGameTable& table, const std::vector<int32_t>& hand,
                                       const _tagCARDS_UNIT& target, int32_t kindMask);

// The kinds whose finders fix the unit's length from the target.
bool HintKindFixesLength(int32_t type);

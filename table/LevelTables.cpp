/*
 * Reads player levels and stakes from fixed tables and the smallest figure at a table. Both
 * lookups share one search from the top level down, which differs only in whether the index or its
 * level value is returned.
 */
#include "table/LevelTables.h"

#include "comm/NumberHelpers.h"

#include <algorithm>
#include <limits>

// Must stay ascending, since the search stops at the first match from the top, and must stay in
// step with kLevelValues, which the same index reads.
const int32_t kLevelThresholds[kLevelCount] = {0,     10,    30,    60,    100,   200,  400,
                                               640,   920,   1240,  2140,  4640,  7390, 10390,
                                               13640, 20640, 35640, 51640, 68640, 86640};

const int32_t kLevelValues[kLevelCount] = {1,  2,  3,  4,  5,  10,  12,  14,  16,  18,
                                           50, 55, 60, 65, 70, 150, 160, 170, 180, 190};

namespace {

int32_t SmallestOf(const int32_t* values, int32_t count) {
    if (values == nullptr) {
        return 0;
    }
    // The first element is read even for a count of 0, so a non-null array needs at least one
    // entry.
    return count <= 1 ? values[0] : *std::min_element(values, values + count);
}

// Index of the highest level whose threshold x scale `value` reaches, or -1.
int32_t HighestLevelReached(int32_t value, int32_t scale) {
    for (int32_t i = kLevelCount - 1; i >= 0; --i) {
        // The product is taken in 64 bits so that a large scale cannot overflow. Value 500 at
        // scale 2 misses 800 and reaches 400, giving index 5 and level value 10.
        if (value >= static_cast<int64_t>(scale) * kLevelThresholds[i]) {
            return i;
        }
    }
    return -1;
}

}  // namespace

int32_t CalcStakeFromMinDeposit(const int32_t* deposits, int32_t n, int32_t count) {
    // The floor of 100 keeps the logarithm's argument at 1 or more. A smallest deposit of 950
    // gives 9, rounded down to 8; with n = 25 the stake is 8 * 3 = 24.
    const int32_t hundreds = std::max(SmallestOf(deposits, count), 100) / 100;
    const int64_t stake = static_cast<int64_t>(PowerOfTwo(FloorLog2(hundreds))) * (n / 10 + 1);
    // Saturate instead of overflowing on absurd inputs.
    return static_cast<int32_t>(std::clamp<int64_t>(stake, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t LookupLevelValue(const int32_t* values, int32_t, int32_t count, int32_t scale) {
    const int32_t smallest = SmallestOf(values, count);
    if (smallest <= 0) {
        return kLevelValues[0];
    }
    const int32_t level = HighestLevelReached(smallest, scale);
    return kLevelValues[level < 0 ? 0 : level];
}

int32_t LookupLevelIndex(int32_t value, int32_t scale) {
    if (value <= 0) {
        return 0;
    }
    return std::max(HighestLevelReached(value, scale), 0);
}

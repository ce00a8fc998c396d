// The 20 player levels (score thresholds and their level values) and the
// stake reckoned from the smallest deposit at a table.
#pragma once

#include <cstdint>

inline constexpr int32_t kLevelCount = 20;
extern const int32_t kLevelThresholds[kLevelCount];
extern const int32_t kLevelValues[kLevelCount];

// 2^floor(log2(max(m, 100) / 100)) * (n / 10 + 1), m the smallest of the
// first `count` deposits (the first one when count <= 1).
int32_t CalcStakeFromMinDeposit(const int32_t* deposits, int32_t n, int32_t count);

// The level value of the smallest of the first `count` values: of the
// highest level whose threshold x scale it reaches; the first entry when
// the smallest is <= 0 or reaches none.
int32_t LookupLevelValue(const int32_t* values, int32_t unused, int32_t count, int32_t scale);

// The highest level index whose threshold x scale `value` reaches; 0 for a
// value <= 0 or when it reaches none.
int32_t LookupLevelIndex(int32_t value, int32_t scale);

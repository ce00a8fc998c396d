// The playing order of the dig-pit ranks (rank 1 = the 2, 2 = the 3, 3 = the
// 4 ... 12 = the K, 13 = the A): 4 < 5 < ... < K < A < 2 < 3.
#pragma once

#include <cstdint>

// The ranks a straight may use: the 4 to the K.
inline constexpr int32_t kStraightRanks[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
inline constexpr int32_t kStraightRankCount = 10;
// Every rank, weakest first.
inline constexpr int32_t kRankOrder[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2};
inline constexpr int32_t kRankOrderCount = 13;

// The place of a rank in the playing order, 1 (the 4) to 13 (the 3); 0 for
// a rank that is no dig-pit rank, so that any card beats it.
constexpr int32_t RankWeight(int32_t rank) {
    constexpr int32_t kWeights[] = {0, 12, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    return rank >= 0 && rank < 14 ? kWeights[rank] : 0;
}

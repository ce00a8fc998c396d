// The stake multiple of a chair: the bid (4 for a black dig), the bottom-card
// multiple, the double factors, and a doubling per bomb and per spring. Every
// factor comes from the server, so the products are 64-bit and saturate.
#pragma once

#include <cstdint>
#include <span>

#include "table/common/dume/GameTableInfo.h"

// The hand result the server sends when a hand ends: 780 bytes, 195 words.
inline constexpr int32_t kResultDataWords = 195;

// The double factor: the chair's own times the banker's for a player, the
// banker's times the sum of the two others' for the banker. `result` holds
// the result words (the final factors at 191-193 when given), `configured`
// the factors of the double configuration for chairs 0-2.
int64_t ComputeDoubleFactor(int32_t chair, std::span<const int32_t> result,
                            std::span<const int32_t> configured, int32_t banker);
// The multiple of a chair 0-2 (0 for any other chair) from the result words,
// the table information and the configured double factors.
int64_t ComputeMultiple(int32_t chair, std::span<const int32_t> result,
                        const _tagGAME_TABLE_INFO& info, std::span<const int32_t> configured);

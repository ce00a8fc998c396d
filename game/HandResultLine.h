// The one line a client writes to its line log for every hand result, so a
// run can be followed and several clients' readings compared:
//   hand k: banker c, bid b, multiple m, scores s0 s1 s2
// k counts the results this process received, the banker and the score
// changes come from the result, the bid and the multiple from the hand's
// state as the client kept it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/GameRecords.h"
#include "table/common/dume/GameTableInfo.h"

// `result` holds the result words (a short span reads 0 past its end).
std::string FormatHandResultLine(int32_t handNumber, std::span<const int32_t> result,
                                 const _tagGAME_TABLE_INFO& info, const _tagDOUBLE_CONFIG& doubles);

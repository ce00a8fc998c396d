/*
 * Formats the log line of one hand result. The banker and the scores are read from the result
 * words, and the multiple is computed for that banker from the table information and double
 * configuration.
 */
#include "game/HandResultLine.h"

#include <cinttypes>
#include <cstdio>

#include "game/HandMultiple.h"
#include "table/ResultBlock.h"

namespace {

int32_t WordAt(std::span<const int32_t> words, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < words.size() ? words[index] : 0;
}

}  // namespace

std::string FormatHandResultLine(int32_t handNumber, std::span<const int32_t> result,
                                 const _tagGAME_TABLE_INFO& info,
                                 const _tagDOUBLE_CONFIG& doubles) {
    const int32_t banker = WordAt(result, kResultBanker);
    // A taken black dig has a fixed score that stands in for the bid.
    const int32_t bid = info.state.nPhase == kBlackDigTaken ? kBlackDigBidScore : info.state.nBid;
    // The multiple is the banker's: the one figure every chair agrees on.
    const int64_t multiple = ComputeMultiple(banker, result, info, doubles.nDoubleFactor);
    // The longest possible numbers need under 130 bytes, so the line is not cut.
    char line[160];
    std::snprintf(line, sizeof line,
                  "hand %d: banker %d, bid %d, multiple %" PRId64 ", scores %d %d %d", handNumber,
                  banker, bid, multiple, WordAt(result, kResultScoreChanges),
                  WordAt(result, kResultScoreChanges + 1), WordAt(result, kResultScoreChanges + 2));
    return line;
}

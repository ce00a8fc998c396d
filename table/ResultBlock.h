// Word layout of the result block a table fills when a hand ends, of the
// records the room sends on to its clients and its database, and of the
// per-player result of a leaving player. Blocks are arrays of 32-bit words in
// host order; the room writes them little-endian when it sends them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Level -> level name, supplied by the room.
using LevelNameMap = std::map<int32_t, std::string>;

// The result block of CTable (108 words, 432 bytes).
enum ResultWord : int32_t {
    kResultMode = 0,
    kResultFlagsWord = 1,
    kResultChairCount = 2,
    kResultBoutIndex = 3,
    kResultBanker = 4,
    kResultGroups = 5,  // 8 words
    kResultBankerSide = 13,
    kResultScores = 14,  // 8 words
    kResultBaseScore = 22,
    kResultBaseDeposit = 23,
    kResultOldScores = 24,
    kResultOldDeposits = 32,
    kResultScoreChanges = 40,
    kResultDepositChanges = 48,
    kResultCuts = 56,
    kResultNewLevels = 64,
    kResultLevelNames = 72,  // 16 bytes per chair
    kResultNextStake = 104,
    kResultAbsentMask = 105,
    kResultWords = 108,
};

// A player result record (29 words) and the header before the records (9).
enum PlayerResultWord : int32_t {
    kPrUserId = 0,
    kPrRoomId = 1,
    kPrTableNo = 2,
    kPrChair = 3,
    kPrCode = 4,
    kPrBaseScore = 5,
    kPrBaseDeposit = 6,
    kPrOldScore = 7,
    kPrOldDeposit = 8,
    kPrMinutes = 9,
    kPrSeconds = 10,
    kPrOne = 11,
    kPrZero = 12,
    kPrWin = 13,
    kPrLoss = 14,
    kPrDraw = 15,
    kPrScoreChange = 16,
    kPrDepositChange = 17,
    kPrNewLevel = 18,
    kPrLevelName = 19,  // 4 words
    kPrCut = 23,
    kPrResultWord1 = 26,
    kPrResultWord2 = 27,
    kPlayerResultWords = 29,
};

enum ResultsHeaderWord : int32_t {
    kRhPlayerCount = 0,
    kRhRoomId = 1,
    kRhCode = 2,
    kRhFlags = 4,
    kRhStartTick = 6,
    kResultsHeaderWords = 9,
};

// The per-player result of a leaving player (16 words).
enum LeaverResultWord : int32_t {
    kLrUserId = 0,
    kLrChair = 1,
    kLrBoutIndex = 2,
    kLrPenalty = 3,
    kLrBaseScore = 4,
    kLrBaseDeposit = 5,
    kLrOldScore = 6,
    kLrOldDeposit = 7,
    kLrScoreChange = 8,
    kLrDepositChange = 9,
    kLrCut = 10,
    kLrNewLevel = 11,
    kLrLevelName = 12,  // 4 words
    kLeaverResultWords = 16,
};

// What FillPlayerResult is given.
struct LeaverResultRequest {
    int32_t* out;  // kLeaverResultWords words
    int32_t unused;
    int32_t chair;
    int32_t keepFlag;  // the changes are 0 and the player keeps its figures
    const LevelNameMap* levelMap;
};

// Saturating 32-bit arithmetic of the settlement: sums are taken in 64 bits
// and a figure written back never wraps.
inline int32_t SaturateToInt32(int64_t value) {
    return value > INT32_MAX   ? INT32_MAX
           : value < INT32_MIN ? INT32_MIN
                               : static_cast<int32_t>(value);
}

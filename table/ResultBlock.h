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
inline constexpr int32_t kResultMode = 0;
inline constexpr int32_t kResultFlagsWord = 1;
inline constexpr int32_t kResultChairCount = 2;
inline constexpr int32_t kResultBoutIndex = 3;
inline constexpr int32_t kResultBanker = 4;
inline constexpr int32_t kResultGroups = 5;  // 8 words
inline constexpr int32_t kResultBankerSide = 13;
inline constexpr int32_t kResultScores = 14;  // 8 words
inline constexpr int32_t kResultBaseScore = 22;
inline constexpr int32_t kResultBaseDeposit = 23;
inline constexpr int32_t kResultOldScores = 24;
inline constexpr int32_t kResultOldDeposits = 32;
inline constexpr int32_t kResultScoreChanges = 40;
inline constexpr int32_t kResultDepositChanges = 48;
inline constexpr int32_t kResultCuts = 56;
inline constexpr int32_t kResultNewLevels = 64;
inline constexpr int32_t kResultLevelNames = 72;  // 16 bytes per chair
inline constexpr int32_t kResultNextStake = 104;
inline constexpr int32_t kResultAbsentMask = 105;
inline constexpr int32_t kResultWords = 108;

// A player result record (29 words) and the header before the records (9).
inline constexpr int32_t kPrUserId = 0;
inline constexpr int32_t kPrRoomId = 1;
inline constexpr int32_t kPrTableNo = 2;
inline constexpr int32_t kPrChair = 3;
inline constexpr int32_t kPrCode = 4;
inline constexpr int32_t kPrBaseScore = 5;
inline constexpr int32_t kPrBaseDeposit = 6;
inline constexpr int32_t kPrOldScore = 7;
inline constexpr int32_t kPrOldDeposit = 8;
inline constexpr int32_t kPrMinutes = 9;
inline constexpr int32_t kPrSeconds = 10;
inline constexpr int32_t kPrOne = 11;
inline constexpr int32_t kPrZero = 12;
inline constexpr int32_t kPrWin = 13;
inline constexpr int32_t kPrLoss = 14;
inline constexpr int32_t kPrDraw = 15;
inline constexpr int32_t kPrScoreChange = 16;
inline constexpr int32_t kPrDepositChange = 17;
inline constexpr int32_t kPrNewLevel = 18;
inline constexpr int32_t kPrLevelName = 19;  // 4 words
inline constexpr int32_t kPrCut = 23;
inline constexpr int32_t kPrResultWord1 = 26;
inline constexpr int32_t kPrResultWord2 = 27;
inline constexpr int32_t kPlayerResultWords = 29;

inline constexpr int32_t kRhPlayerCount = 0;
inline constexpr int32_t kRhRoomId = 1;
inline constexpr int32_t kRhCode = 2;
inline constexpr int32_t kRhFlags = 4;
inline constexpr int32_t kRhStartTick = 6;
inline constexpr int32_t kResultsHeaderWords = 9;

// The per-player result of a leaving player (16 words).
inline constexpr int32_t kLrUserId = 0;
inline constexpr int32_t kLrChair = 1;
inline constexpr int32_t kLrBoutIndex = 2;
inline constexpr int32_t kLrPenalty = 3;
inline constexpr int32_t kLrBaseScore = 4;
inline constexpr int32_t kLrBaseDeposit = 5;
inline constexpr int32_t kLrOldScore = 6;
inline constexpr int32_t kLrOldDeposit = 7;
inline constexpr int32_t kLrScoreChange = 8;
inline constexpr int32_t kLrDepositChange = 9;
inline constexpr int32_t kLrCut = 10;
inline constexpr int32_t kLrNewLevel = 11;
inline constexpr int32_t kLrLevelName = 12;  // 4 words
inline constexpr int32_t kLeaverResultWords = 16;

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

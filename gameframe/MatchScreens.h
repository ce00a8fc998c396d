// What the match screens of the frame show, apart from the objects: the
// texts of the countdown, the fee, the round caption and the progress line,
// the welcome line, the result dialog's lines, and the two match records the
// frame reads, each read no further than the record holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Lumarex {

// The match progress notification (211220).
struct MatchProgressRecord {
    int32_t showPicture = 0;  // nonzero: the text names a picture for the banner
    int32_t tablesPlaying = 0;
    int32_t advancing = 0;  // players who advance; 0 = not told
    std::string text;       // a picture name or a message, at most kMatchProgressTextMax bytes
};
inline constexpr size_t kMatchProgressTextOffset = 28;
inline constexpr size_t kMatchProgressTextMax = 256;
// False for a record too short for its words.
bool ReadMatchProgress(const uint8_t* data, size_t length, MatchProgressRecord& out);

// The match result notification (211191): 224 bytes, of which the frame
// keeps the first 172.
inline constexpr size_t kMatchResultSize = 224;
inline constexpr size_t kMatchResultKept = 172;
inline constexpr size_t kMatchEndSize = 40;
struct MatchResultRecord {
    int32_t userId = 0;
    int32_t matchValue = 0;
    int32_t finalRank = 0;
    int32_t rankPoints = 0;  // gained
    int32_t tickets = 0;
    int32_t silver = 0;
    int32_t awardId = 0;    // 0 or less: no award
    std::string awardText;  // the field from byte 44 up to byte 180
    int32_t newGrade = 0;
    int32_t newRankPoints = 0;
    int32_t thirdValue = 0;  // the rank points of the next grade
};
// Reads a record of any length: what it does not hold reads 0 or empty.
MatchResultRecord ReadMatchResult(const uint8_t* data, size_t length);

// "比赛倒计时:" then days, hours, minutes only as far as they count, and the
// seconds.
std::string MatchCountdownText(int32_t seconds);
// The fee line of a fee kind (1 silver, 2 tickets); empty for another kind.
std::string MatchFeeText(int32_t kind, int32_t amount);
std::string RoundCaptionText(int32_t round);
// " 还有%d桌游戏中，前%d名晋级" or, without the advancing count, "还有%d桌游戏中".
std::string MatchProgressText(int32_t tables, int32_t advancing);
// The welcome chat line: the rank points still to gain and the next grade.
std::string MatchWelcomeLine(int32_t pointsNeeded, int32_t nextGrade);
// The result dialog's text: the award, silver, tickets and rank points lines.
std::string MatchResultText(const MatchResultRecord& result);

}  // namespace Lumarex

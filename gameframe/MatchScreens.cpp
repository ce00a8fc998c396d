/*
 * Reads two match notifications into plain records and composes the texts shown around a match.
 * The readers take fields at fixed byte offsets through NotifyData, and MatchResultText turns a
 * result record into lines. The remaining functions build their text from numbers alone, and none
 * of the code keeps state between calls.
 */
#include "gameframe/MatchScreens.h"

#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/NotifyData.h"

namespace Lumarex {
namespace {

constexpr size_t kAwardTextOffset = 44;
constexpr size_t kAwardTextEnd = 180;
constexpr uint32_t kWelcomeColour = 527845;
constexpr uint32_t kWelcomePointsColour = 0xFF0000;
constexpr uint32_t kAwardColour = 0xFFFF;
constexpr uint32_t kRankPointsColour = 0xFFFF00;

}  // namespace

bool ReadMatchProgress(const uint8_t* data, size_t length, MatchProgressRecord& out) {
    const NotifyData record(211220, data, length);
    // The whole fixed part before the text must be present. On false the caller's record has not
    // been touched.
    if (!record.Holds(0, kMatchProgressTextOffset)) {
        return false;
    }
    out.showPicture = record.I32(16);
    out.tablesPlaying = record.I32(20);
    out.advancing = record.I32(24);
    out.text = record.Text(kMatchProgressTextOffset, kMatchProgressTextMax);
    return true;
}

MatchResultRecord ReadMatchResult(const uint8_t* data, size_t length) {
    const NotifyData record(211191, data, length);
    MatchResultRecord out;
    out.userId = record.I32(12);
    out.matchValue = record.I32(16);
    out.finalRank = record.I32(20);
    out.rankPoints = record.I32(24);
    out.tickets = record.I32(28);
    out.silver = record.I32(32);
    out.awardId = record.I32(36);
    // The field is 136 bytes long, from 44 up to 180, where the next number begins.
    out.awardText = record.Text(kAwardTextOffset, kAwardTextEnd - kAwardTextOffset);
    out.newGrade = record.I32(180);
    out.newRankPoints = record.I32(184);
    out.thirdValue = record.I32(188);
    return out;
}

// Once a larger unit appears, the smaller ones follow even at zero: 86405 gives 1, 0, 0 and 5,
// while 65 gives only 1 minute and 5 seconds. Seconds are always written.
std::string MatchCountdownText(int32_t s) {
    const int32_t d = s / 86400;
    const int32_t hr = s % 86400 / 3600;
    const int32_t m = s % 3600 / 60;
    const int32_t sec = s % 60;
    std::string text = "比赛倒计时:";
    if (d > 0) {
        text += FormatString("%d天", d);
    }
    if (hr > 0 || d > 0) {
        text += FormatString("%d小时", hr);
    }
    if (m > 0 || hr > 0 || d > 0) {
        text += FormatString("%d分", m);
    }
    return text + FormatString("%d秒", sec);
}

std::string MatchFeeText(int32_t kind, int32_t amount) {
    if (kind == 1) {
        return FormatString("报名费%d两\r\n", amount);
    }
    if (kind == 2) {
        return FormatString("报名费%d通宝\r\n", amount);
    }
    // Any other kind gives an empty text, without even the line break.
    return std::string();
}

std::string RoundCaptionText(int32_t round) {
    return FormatString("定局淘汰第%d轮", round);
}

std::string MatchProgressText(int32_t tables, int32_t advancing) {
    // With fewer than 1 advancing, the part about promotion is left out.
    if (advancing >= 1) {
        return FormatString(" 还有%d桌游戏中，前%d名晋级", tables, advancing);
    }
    return FormatString("还有%d桌游戏中", tables);
}

std::string MatchWelcomeLine(int32_t pointsNeeded, int32_t nextGrade) {
    // The arguments must keep the order of the marks: the first colour is set again after the
    // points, so only the number and its unit stand out.
    return FormatString(
        " <z=zo系统通知><c=%d> 欢迎加入比赛,您还需要获得:\r\n<c=%d>%d段位分<c=%d>升入<z=bit_"
        "Duan,%d><m=qof加油>\r\n",
        kWelcomeColour, kWelcomePointsColour, pointsNeeded, kWelcomeColour, nextGrade);
}

std::string MatchResultText(const MatchResultRecord& result) {
    std::string text = "\r\n";
    // The award's id decides, not its text: without a positive id the text is ignored.
    if (result.awardId > 0) {
        text += FormatString("  <c=%d>%s\r\n", kAwardColour, result.awardText.c_str());
    }
    if (result.silver != 0) {
        text += FormatString("  银两   +%d\r\n", result.silver);
    }
    if (result.tickets != 0) {
        text += FormatString("  奖券   +%d\r\n", result.tickets);
    }
    text += "\r\n";
    // Only a gain is written, and this last line has no line break after it.
    if (result.rankPoints > 0) {
        text += FormatString("  <c=%d>段位分   +%d", kRankPointsColour, result.rankPoints);
    }
    return text;
}

}  // namespace Lumarex

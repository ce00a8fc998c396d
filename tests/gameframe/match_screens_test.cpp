// The match screens' texts and the two match records the frame reads, with
// records cut short, texts without their zero and fields past the end.
#include "gameframe/MatchScreens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Lumarex;

// Copies the four bytes in the host's order and, through memcpy, at any alignment. It checks no
// bounds: at + 4 must not pass the end of bytes.
void Put(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(MatchScreensTest, TheCountdownShowsOnlyTheUnitsThatCount) {
    // Units ahead of the first one that counts are left out, but those after it stay even at zero.
    // 90060 = 86400 + 3600 + 60 gives one day, one hour, one minute and 0 seconds, while 59 shows
    // seconds alone.
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {90060, "比赛倒计时:1天1小时1分0秒"},
        {3599, "比赛倒计时:59分59秒"},
        {3600, "比赛倒计时:1小时0分0秒"},
        {86400, "比赛倒计时:1天0小时0分0秒"},
        {61, "比赛倒计时:1分1秒"},
        {59, "比赛倒计时:59秒"},
        {0, "比赛倒计时:0秒"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchCountdownText(c.seconds), c.text) << c.seconds;
    }
}

TEST(MatchScreensTest, FeeCaptionAndProgressTexts) {
    EXPECT_EQ(MatchFeeText(1, 500), "报名费500两\r\n");
    EXPECT_EQ(MatchFeeText(2, 3), "报名费3通宝\r\n");
    // A fee kind other than the two above gives no line at all, not a number without a unit.
    EXPECT_EQ(MatchFeeText(7, 3), "");
    EXPECT_EQ(RoundCaptionText(2), "定局淘汰第2轮");
    EXPECT_EQ(MatchProgressText(2, 3), " 还有2桌游戏中，前3名晋级");
    // With nobody advancing, the second half goes, and the leading blank with it.
    EXPECT_EQ(MatchProgressText(1, 0), "还有1桌游戏中");
}

TEST(MatchScreensTest, TheWelcomeLineNamesThePointsStillNeededAndTheNextGrade) {
    EXPECT_EQ(MatchWelcomeLine(80, 4),
              " <z=zo系统通知><c=527845> 欢迎加入比赛,您还需要获得:\r\n<c=16711680>80段位分"
              "<c=527845>升入<z=bit_Duan,4><m=qof加油>\r\n");
}

TEST(MatchScreensTest, AProgressRecordIsReadUpToItsEnd) {
    MatchProgressRecord record;
    // The fixed part is 28 bytes long, so 27 is the longest record that must be refused.
    std::vector<uint8_t> bytes(27, 0);
    EXPECT_FALSE(ReadMatchProgress(bytes.data(), bytes.size(), record));
    EXPECT_FALSE(ReadMatchProgress(nullptr, 200, record));
    // A text that runs to the record's end without its zero.
    bytes.assign(28 + 5, 'x');
    // These fields overwrite the filler; the five bytes from offset 28 on remain as the text.
    Put(bytes, 16, 1);
    Put(bytes, 20, 2);
    Put(bytes, 24, 3);
    ASSERT_TRUE(ReadMatchProgress(bytes.data(), bytes.size(), record));
    EXPECT_EQ(record.showPicture, 1);
    EXPECT_EQ(record.tablesPlaying, 2);
    EXPECT_EQ(record.advancing, 3);
    EXPECT_EQ(record.text, "xxxxx");
    // A long one is cut at the limit.
    bytes.assign(28 + 1000, 'y');
    ASSERT_TRUE(ReadMatchProgress(bytes.data(), bytes.size(), record));
    EXPECT_EQ(record.text.size(), kMatchProgressTextMax);
}

TEST(MatchScreensTest, AResultRecordReadsItsAwardTextWithinItsField) {
    std::vector<uint8_t> bytes(kMatchResultSize, 0);
    Put(bytes, 12, 10001);
    Put(bytes, 16, 77);
    Put(bytes, 20, 2);
    Put(bytes, 24, 40);
    Put(bytes, 28, 5);
    Put(bytes, 32, 2000);
    Put(bytes, 36, 9);
    std::memset(bytes.data() + 44, 'a', 180 - 44);  // no zero inside the field
    // The award field runs from 44 up to 180, which is 136 bytes. This number follows it directly,
    // so a read that went on looking for a zero would run into it.
    Put(bytes, 180, 4);
    Put(bytes, 184, 160);
    Put(bytes, 188, 200);
    const MatchResultRecord result = ReadMatchResult(bytes.data(), bytes.size());
    EXPECT_EQ(result.userId, 10001);
    EXPECT_EQ(result.matchValue, 77);
    EXPECT_EQ(result.finalRank, 2);
    EXPECT_EQ(result.awardText, std::string(136, 'a'));
    EXPECT_EQ(result.newGrade, 4);
    EXPECT_EQ(result.newRankPoints, 160);
    EXPECT_EQ(result.thirdValue, 200);
    // The gains come from the record's fields: 2000 from offset 32, 5 from 28 and 40 from 24.
    EXPECT_EQ(MatchResultText(result), "\r\n  <c=65535>" + std::string(136, 'a') +
                                           "\r\n  银两   +2000\r\n  奖券   +5\r\n\r\n"
                                           "  <c=16776960>段位分   +40");
    // Cut short: what is missing reads zero or empty.
    const MatchResultRecord cut = ReadMatchResult(bytes.data(), 50);
    EXPECT_EQ(cut.finalRank, 2);
    EXPECT_EQ(cut.awardText, "aaaaaa");
    EXPECT_EQ(cut.newGrade, 0);
    EXPECT_EQ(ReadMatchResult(nullptr, 224).userId, 0);
}

TEST(MatchScreensTest, AResultWithoutAwardOrGainsHasOnlyItsBlankLines) {
    MatchResultRecord result;
    // An award id of 0 suppresses the text although one is set, and gains of zero add no lines.
    result.awardId = 0;
    result.awardText = "不显示";
    EXPECT_EQ(MatchResultText(result), "\r\n\r\n");
}

}  // namespace

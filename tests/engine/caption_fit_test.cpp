// Fitting captions into boxes: size, spacing, start point and shortening.
#include <gtest/gtest.h>

#include <string>

#include "engine/CaptionFit.h"

namespace {

using Lumarex::CaptionOrigin;
using Lumarex::FitCaptionFont;
using Lumarex::TextStyle;

struct FitCase {
    const char* name;
    int width, height;
    std::string text;
    int marginX, marginY, fixedSize;
    // Expected:
    std::string fitted;
    int x, y, size, pitch, rowspace;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, ChoosesSizeSpacingAndPlace) {
    const FitCase& c = GetParam();
    std::string text = c.text;
    TextStyle style{};
    style.size = 99;
    style.pitch = 99;
    style.rowspace = 99;
    CaptionOrigin at =
        FitCaptionFont(c.width, c.height, text, style, c.marginX, c.marginY, c.fixedSize);
    EXPECT_EQ(text, c.fitted);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
    EXPECT_EQ(style.size, c.size);
    if (!c.fitted.empty()) {
        EXPECT_EQ(style.pitch, c.pitch);
        EXPECT_EQ(style.rowspace, c.rowspace);
        EXPECT_EQ(style.leftMargin, c.x);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CaptionFit, Fit,
    ::testing::Values(
        // Size min(2W / (len + 2), H / 1.5) = 20, margin 10: the two characters
        // spread to 15 pixels from either edge.
        FitCase{"two_chars_spread", 100, 30, "确定", 0, 0, 0, "确定", 15, 5, 20, 15, 0},
        // Four characters make two lines of two when that gives a larger size.
        FitCase{"four_chars_two_lines", 40, 60, "一二三四", 0, 0, 0, "一二三四", 6, 12, 12, 2, 12},
        // Given margins bound the size.
        FitCase{"with_margins", 100, 40, "开始游戏", 10, 5, 0, "开始游戏", 10, 10, 20, 0, 0},
        // Too small for 12 pixels: shortened a character at a time.
        FitCase{"shortened_to_fit", 60, 20, "这是一个很长的标题文字", 0, 0, 0, "这是一..", 6, 4, 12,
                0, 0},
        // A fixed size shortens ASCII four bytes at a time.
        FitCase{"fixed_size_shortens", 50, 20, "abcdefghij", 0, 0, 12, "abcd..", 4, 4, 12, 1, 0},
        // Three or four bytes that do not fit keep their first character...
        FitCase{"fixed_keeps_first_char", 20, 20, "中文", 0, 0, 12, "中", 4, 4, 12, 0, 0},
        // ... and two that do not fit leave nothing.
        FitCase{"fixed_too_wide_empties", 10, 20, "中", 0, 0, 12, "", 0, 0, 12, 0, 0},
        FitCase{"empty_text", 100, 30, "", 0, 0, 0, "", 0, 0, 99, 0, 0},
        // Two single-byte characters are spread too.
        FitCase{"two_ascii", 60, 30, "OK", 0, 0, 0, "OK", 13, 5, 20, 14, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionFit, ShorteningNeverSplitsADoubleByteCharacter) {
    // "ab" + four Chinese characters: the last four bytes are two whole
    // characters; with a lone trail byte in them only three are replaced.
    std::string text = "ab中文字符";
    TextStyle style{};
    FitCaptionFont(30, 14, text, style, 0, 0, 12);
    EXPECT_EQ(text, "ab..");
    // The last four bytes of "中文字a" hold three of 0x80 or more: the trail
    // byte of 文 stays with its lead.
    std::string odd = "中文字a";
    FitCaptionFont(40, 14, odd, style, 0, 0, 12);
    EXPECT_EQ(odd, "中..");
    // "這" is DF 40: its trail byte is below 0x80, so counting high bytes
    // alone would cut it and leave its lead before the dots.
    std::string lowTrail = "中這a";
    FitCaptionFont(34, 14, lowTrail, style, 0, 0, 12);
    EXPECT_EQ(lowTrail, "中..");
    std::string lowTrailEnd = "ab中這";
    FitCaptionFont(40, 14, lowTrailEnd, style, 0, 0, 12);
    EXPECT_EQ(lowTrailEnd, "ab..");
}

TEST(CaptionFit, DegenerateBoxesEndWithoutOverlap) {
    for (auto [w, h] : {std::pair{0, 0}, {-10, 20}, {20, -10}, {1, 1}, {2000000000, 2000000000}}) {
        std::string text = "很长很长很长的按钮文字 with ASCII";
        TextStyle style{};
        FitCaptionFont(w, h, text, style, 0, 0, 0);
        EXPECT_GE(style.pitch, 0) << w << "x" << h;
        std::string fixed = text;
        FitCaptionFont(w, h, fixed, style, 3, 3, 14);
        EXPECT_GE(style.pitch, 0) << w << "x" << h;
    }
}

}  // namespace

/*
 * Tests a number display made of picture glyphs, and the general glyph board, by their width,
 * their edges and the colour at chosen points. Every digit has its own colour, so one pixel tells
 * which digit stands there. Setting a value lays the glyphs out again around the position or at
 * the edge that the flags name, while an animation does so step by step until it lands on its
 * target.
 */
#include "widgets/QoDigit.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kDone = 80000601;

// Digit n is drawn in colour 0x000010 * (n + 1).
uint32_t DigitColour(int n) {
    // Digit 3, for example, is 0x400040. No digit gets 0, the colour read where nothing is drawn.
    return 0x000010u * uint32_t(n + 1) + 0x400000;
}

class DigitTest : public WidgetTest {
protected:
    DigitTest() {
        std::vector<uint32_t> colours;
        for (int n = 0; n < 10; ++n) {
            colours.push_back(DigitColour(n));
        }
        // The frames are in digit order, so frame n shows digit n.
        AddPicture("digits", 12, 16, colours);
        AddPicture("percent", 12, 16, {0x00FFFF});
    }
    CQoDigit* MakeDigits(uint32_t flags) {
        auto* digits = Add<CQoDigit>();
        digits->CreateDigits("digits", flags);
        digits->MoveTo(200, 100);
        digits->Show();
        digits->Update();
        return digits;
    }
};

TEST_F(DigitTest, ThreeDigitsOfTwelvePixelFramesAreThirtySixWide) {
    CQoDigit* digits = MakeDigits(0);
    // A cell is two frames wide. A one-byte character takes half of it, 12 pixels, and three of
    // them make 36.
    EXPECT_EQ(digits->GetCellWidth(), 24);
    EXPECT_EQ(digits->GetCellHeight(), 16);
    digits->SetValue(305);
    EXPECT_EQ(digits->GetWidth(), 36);
    // Centred on 200: from 182 to 218.
    EXPECT_EQ(ShownAt(183, 100), DigitColour(3));
    EXPECT_EQ(ShownAt(199, 100), DigitColour(0));
    EXPECT_EQ(ShownAt(217, 100), DigitColour(5));
    EXPECT_EQ(ShownAt(219, 100), 0u);
    digits->SetSpacing(4);  // two pixels after each one-byte glyph
    digits->AddValue(-5);
    EXPECT_EQ(digits->GetValue(), 300);
    // 36 and two gaps of 2 make 40: the last digit has no gap after it.
    EXPECT_EQ(digits->GetWidth(), 40);
}

TEST_F(DigitTest, TheFlagsPlaceAnEdgeAtThePositionAndMovesKeepIt) {
    CQoDigit* left = MakeDigits(QOBOARD_FLAG_LEFT);
    left->SetValue(12);
    EXPECT_EQ(left->GetLeft(), 200);
    CQoDigit* right = MakeDigits(QOBOARD_FLAG_RIGHT);
    right->SetValue(12345);
    // Five digits are 60 wide and reach from 140 to 200. After the move the single digit 7 covers
    // 198 to 210, so the right edge holds while the width shrinks.
    EXPECT_EQ(right->GetRight(), 200);
    right->MoveBy(10, 5);
    EXPECT_EQ(right->GetRight(), 210);
    right->SetValue(7);
    EXPECT_EQ(right->GetRight(), 210);
    EXPECT_EQ(right->GetY(), 105);
}

TEST_F(DigitTest, ASuffixShowsAfterTheNextRefreshOnly) {
    CQoDigit* digits = MakeDigits(QOBOARD_FLAG_LEFT);
    digits->AddGlyph('%', Picture("percent"));
    digits->SetValue(42);
    // Setting a suffix alone does not lay the text out again; clearing it does so at once.
    digits->SetSuffix("%");
    EXPECT_EQ(digits->GetWidth(), 24);
    EXPECT_EQ(ShownAt(230, 100), 0u);
    digits->Refresh();
    EXPECT_EQ(digits->GetWidth(), 36);
    // The two digits end at 224, so the suffix covers 224 to 236 and x 230 is inside it.
    EXPECT_EQ(ShownAt(230, 100), 0x00FFFFu);
    digits->ClearSuffix();
    EXPECT_EQ(digits->GetWidth(), 24);
}

TEST_F(DigitTest, CountingMovesByTheStepLandsOnTheTargetAndSendsItsDoneEvent) {
    CQoDigit* digits = MakeDigits(0);
    digits->SetValue(0);
    const GameEvent done = MakeGameEvent(owner->GetId(), kDone);
    EXPECT_NE(digits->AnimateTo(5, 0, 0, &done), 0u);  // step 0 counts by 1
    std::vector<int32_t> seen;
    // Single steps let each value be seen, and a repeated value is recorded once. The bound of 40
    // ends the loop even if the done event never comes.
    for (int i = 0; i < 40 && owner->Count(kDone) == 0; ++i) {
        engine.Step();
        if (seen.empty() || seen.back() != digits->GetValue()) {
            seen.push_back(digits->GetValue());
        }
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Runs on past the end to show that the done event is not sent a second time.
    RunFor(200);
    EXPECT_EQ(owner->Count(kDone), 1u);
    EXPECT_EQ(ShownAt(200, 100), DigitColour(5));

    // The step is given as positive, yet the count goes down towards the target. A full last step
    // from -85 would reach -115, so it is shortened to land on -100.
    digits->AnimateTo(-100, 30, 30, nullptr);  // 5, -25, -55, -85, then -100
    RunFor(60);
    digits->StopAnimation();
    const int32_t stopped = digits->GetValue();
    EXPECT_LT(stopped, 5);
    RunFor(300);
    EXPECT_EQ(digits->GetValue(), stopped);
}

TEST_F(DigitTest, ABoardWithPictureWidthsLeavesRoomForMissingGlyphs) {
    auto* board = Add<CQoBlackboard>();
    board->Create(20, 16, QOBOARD_FLAG_LEFT | QOBOARD_FLAG_GLYPH_WIDTH);
    AddPicture("wide", 30, 16, {0x0000FF});
    // The key of a two-byte character is its first byte times 256 plus its second. The casts keep
    // bytes from 0x80 up from counting as negative.
    board->AddGlyph(uint32_t(uint8_t("中"[0])) * 256 + uint8_t("中"[1]), Picture("wide"));
    board->AddGlyph('a', Picture("percent"));
    // With picture widths the spacing of 2 is used whole after each glyph, whereas the digits
    // above get half of theirs.
    board->SetSpacing(2);
    board->MoveTo(100, 200);
    board->Show();
    board->SetText("中?a");
    // 30, gap 2, 10 (half a cell for the missing one), gap 2, 12.
    EXPECT_EQ(board->GetWidth(), 56);
    EXPECT_EQ(ShownAt(110, 200), 0x0000FFu);
    // The glyphs cover 100 to 130 and 144 to 156, and the room for the missing one is 132 to 142,
    // so x 137 shows nothing.
    EXPECT_EQ(ShownAt(137, 200), 0u);
    EXPECT_EQ(ShownAt(150, 200), 0x00FFFFu);
}

}  // namespace

// The framed amount box of the quick-set dialog and its digits-only edit
// box: the byte limit on appended text, typing only while allowed, the
// nine-slice frame at any size and the fill of its inside kept to the
// canvas.
#include "widgets/GameInputBox.h"

#include <gtest/gtest.h>

#include "platform/WindowMessages.h"
#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kFrameColour = 0x205020;

class GameInputBoxTest : public WidgetTest {
protected:
    GameInputBoxTest() {
        // A dark one-pixel border around a light inside, so the slices show.
        AddPainted("InputBoxBkg", 30, 12, 1, [](int32_t, int32_t x, int32_t y) -> uint32_t {
            const bool edge = x == 0 || y == 0 || x == 29 || y == 11;
            return edge ? 0xFF000000u | kFrameColour : 0xFFF0F0F0u;
        });
        box = Add<CGameInputBox>();
        box->MoveTo(200, 150);
        box->SetSize(120, 24);
        Deliver();
    }
    // The bytes as the input module gets them, one character message each.
    void Type(const std::string& gbk) {
        for (char byte : gbk) {
            engine.Input().OnChar(static_cast<unsigned char>(byte), 1, 0);
        }
        Deliver();
    }

    CGameInputBox* box = nullptr;
};

TEST_F(GameInputBoxTest, AppendedTextStopsAtTheLimit) {
    box->SetMaxLength(8);
    box->SetInputFlags(kSafeBoxInputTyping);  // plain, not bold
    box->SetText("123456789");
    EXPECT_EQ(box->GetText(), "12345678");
    box->SetText("5");
    EXPECT_EQ(box->GetText(), "12345678") << "a full box takes nothing";
    // Replacing, as the dialogs do, is a clear and an append.
    box->SetAmountText("42");
    EXPECT_EQ(box->GetAmountText(), "42");
}

TEST_F(GameInputBoxTest, BoldTextCountsOnlyItsCharacters) {
    ASSERT_EQ(box->GetInputFlags(), kSafeBoxInputDefault);
    box->SetMaxLength(4);
    box->SetText("98765");
    EXPECT_EQ(box->GetText(), "9876");
    ASSERT_NE(box->GetInput()->FirstItem(), nullptr);
    EXPECT_TRUE(box->GetInput()->FirstItem()->flags & CHATITEM_BOLD);
}

TEST_F(GameInputBoxTest, TypingTakesDigitsOnlyAndOnlyWhileAllowed) {
    box->Focus();
    Deliver();
    Type("1a2-3牌");
    EXPECT_EQ(box->GetText(), "123");
    Key(plat::kKeyBack);
    EXPECT_EQ(box->GetText(), "12");
    box->SetInputFlags(0);
    Type("45");
    Key(plat::kKeyBack);
    EXPECT_EQ(box->GetText(), "12") << "no key at all, editing keys included";
    box->SetText("9");
    EXPECT_EQ(box->GetText(), "129") << "the program still appends";
}

TEST_F(GameInputBoxTest, TheFrameStretchesAroundTheEditBox) {
    PlaneObject* back = box->GetBackPlane();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCanvasWidth(), 120);
    EXPECT_EQ(back->GetCanvasHeight(), 24);
    EXPECT_EQ(box->GetWidth(), 120);
    // The border stays one pixel wide along the stretched edges.
    EXPECT_EQ(back->GetPixel(60, 0) & 0xFFFFFF, kFrameColour);
    EXPECT_EQ(back->GetPixel(0, 12) & 0xFFFFFF, kFrameColour);
    EXPECT_EQ(back->GetPixel(119, 23) & 0xFFFFFF, kFrameColour);
    // Inside, the edit box's own back colour.
    EXPECT_EQ(back->GetPixel(60, 12) & 0xFFFFFF, 0xDCF0E6u);
    // The safe-box boxes keep a 14-pixel edit row, centred.
    CSafeBoxInput* input = box->GetInput();
    EXPECT_EQ(input->GetViewWidth(), 116u);
    EXPECT_EQ(input->GetViewHeight(), 14u);
    EXPECT_EQ(input->GetX(), box->GetX());
    EXPECT_EQ(input->GetY(), box->GetY());
    // A negative size changes nothing; 0 is the picture's.
    box->SetWidth(-5);
    EXPECT_EQ(box->GetBoxWidth(), 120);
    box->SetSize(0, 0);
    EXPECT_EQ(back->GetCanvasWidth(), 30);
    EXPECT_EQ(back->GetCanvasHeight(), 12);
}

TEST_F(GameInputBoxTest, FillBackStaysOnTheCanvas) {
    PlaneObject* back = box->GetBackPlane();
    box->FillBack(-50, -50, 10, 10, 0x0000FF);
    EXPECT_EQ(back->GetPixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(back->GetPixel(9, 9) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(back->GetPixel(10, 10) & 0xFFFFFF, 0x0000FFu);
    // Corners far past the right and bottom edges stop there.
    box->FillBack(100, 20, 100000, 100000, 0x00FF00);
    EXPECT_EQ(back->GetPixel(119, 23) & 0xFFFFFF, 0x00FF00u);
    // The transparent key is no colour to fill with.
    box->FillBack(0, 0, 120, 24, kTransparent);
    EXPECT_EQ(back->GetPixel(0, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(GameInputBoxTest, ItsPartsFollowTheBox) {
    box->MoveTo(300, 200);
    PlaceZ(*box, 500);
    box->Update();
    Deliver();
    EXPECT_EQ(box->GetInput()->GetX(), 300);
    EXPECT_EQ(box->GetInput()->GetY(), 200);
    EXPECT_EQ(box->GetBackPlane()->GetX(), 300);
    EXPECT_GT(box->GetBackPlane()->GetZ(), box->GetZ());
    EXPECT_GT(box->GetInput()->GetZ(), box->GetBackPlane()->GetZ());
}

}  // namespace

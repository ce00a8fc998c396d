// The safe-box dialogs' amount boxes: the digits-only edit box, its limit
// and trim, the combobox's list of the newest six amounts and picking one.
#include "widgets/GameCombobox.h"

#include <gtest/gtest.h>

#include <string>

#include "widgets/ComboboxMenu.h"
#include "widgets/QoStandButton.h"
#include "widgets/SafeBoxInput.h"
#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

// Drives the amount combobox through typed characters, clicks and direct calls, and checks its
// text, its held amounts and its list. MakeBox prepares a shown and laid-out box with a limit of
// 8, and Type and ClickOn feed it input as a player would. Typed characters need the box to have
// focus and its edit box to allow typing, while SetText works without either. Amounts added with
// AddItem appear both in the box's own list and in the menu, and a pick comes back to the box as
// an event that points at the held text.
constexpr uint32_t kBackspace = 0x08;

class ComboboxTest : public WidgetTest {
protected:
    ComboboxTest() {
        // The tests' numbers come from these sizes: the background's height of 24 is the box's,
        // and the button's width of 24 is what the edit box gives up.
        AddPicture("InputBoxBkg", 160, 24, {0xF0F0F0});
        AddPicture("btnQuickChat", 24, 24, {0x30A030, 0x30B030, 0x30C030, 0x808080});
        for (const char* sound : {"SndTouchButton", "SndHitButton"}) {
            AddSound(sound);
        }
    }
    // A 100-wide box around (200, 100), its limit 8 as the dialogs set it.
    CGameCombobox* MakeBox() {
        auto* box = Add<CGameCombobox>();
        box->SetWidth(100);
        box->MoveTo(200, 100);
        box->SetMaxLength(8);
        box->Show();
        box->Update();
        Deliver();
        return box;
    }
    void Type(const std::string& text) {
        for (char byte : text) {
            // The cast keeps bytes above 127 positive; a signed char would be extended to a huge
            // character code.
            engine.Input().OnChar(static_cast<unsigned char>(byte), 1, 0);
        }
        Deliver();
    }
    void ClickOn(PObject* object) {
        // A failed ASSERT leaves only this helper, so the test that called it goes on without the
        // click.
        ASSERT_NE(object, nullptr);
        ClickAt(int32_t(object->GetX()), int32_t(object->GetY()));
    }
};

TEST_F(ComboboxTest, TheBoxLiesOnItsBackgroundWithTheDropButtonAtTheRightEnd) {
    CGameCombobox* box = MakeBox();
    EXPECT_EQ(box->GetWidth(), 100);
    EXPECT_EQ(box->GetHeight(), 24);
    ASSERT_NE(box->GetDropButton(), nullptr);
    EXPECT_EQ(box->GetDropButton()->GetRight(), box->GetRight());
    ASSERT_NE(box->GetInput(), nullptr);
    // The edit box takes what the drop button leaves, 100 - 24 = 76.
    EXPECT_EQ(box->GetInput()->GetWidth(), 100 - 24);
    EXPECT_EQ(box->GetInput()->GetLeft(), box->GetLeft() + 3);
    EXPECT_EQ(box->GetInput()->GetY(), box->GetY());
    EXPECT_EQ(box->GetInput()->GetInputFlags(), kSafeBoxInputDefault);
    EXPECT_EQ(box->GetBackPlane()->GetCanvasWidth(), 100);
}

TEST_F(ComboboxTest, OnlyDigitsAreTypedAndTheLimitHolds) {
    CGameCombobox* box = MakeBox();
    box->Focus();
    Type("1a2-3 4");
    EXPECT_EQ(box->GetText(), "1234");
    // Four digits are in already, so 5678 fills the box to 8 and the 9 and 0 are refused.
    // Backspace still works on the full box.
    Type("567890");
    EXPECT_EQ(box->GetText(), "12345678");
    Key(kBackspace);
    EXPECT_EQ(box->GetText(), "1234567");
}

TEST_F(ComboboxTest, AnAppendedTextKeepsWhatFitsAndAFullBoxTakesNothing) {
    CGameCombobox* box = MakeBox();
    box->SetText("123456789");
    EXPECT_EQ(box->GetText(), "12345678");
    // SetText adds to what is there; if it replaced the text, the box would now hold "9".
    // SetAmountText does replace it, which is why 42 fits below.
    box->SetText("9");
    EXPECT_EQ(box->GetText(), "12345678");
    box->SetAmountText("42");
    EXPECT_EQ(box->GetText(), "42");
}

TEST_F(ComboboxTest, ATrimEndsOnEveryText) {
    CGameCombobox* box = MakeBox();
    CSafeBoxInput* input = box->GetInput();
    ASSERT_NE(input, nullptr);
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"1234567", "1234"},  // plain digits, cut from the end
        {"<e=b>12<>", "12"},  // already within the limit
        {"<>", ""},           // markup alone makes no item
        {"一二三", "一二"},   // two-byte characters stay whole
        {"", ""},             // nothing at all
    };
    for (const auto& c : cases) {
        // The limit is lifted while the text goes in, since otherwise the append would cut it and
        // leave the trim nothing to do.
        input->SetMaxLength(-1);
        box->Clear();
        input->AppendText(c.text);
        input->SetMaxLength(4);
        // The limit counts bytes of shown text: three two-byte characters are 6, so one whole
        // character goes and 4 remain. Tags count for nothing, so the bold "12" stays as it is.
        input->TrimToMaxLength();
        EXPECT_EQ(box->GetText(), c.kept) << c.text;
    }
}

TEST_F(ComboboxTest, ABoxWithoutTypingShowsItsTextAndIgnoresEveryKey) {
    CGameCombobox* box = MakeBox();
    box->SetText("55");
    // Turns typing off after the text is in. Both the digit and Backspace must then be ignored, so
    // editing keys are covered by the same flag.
    box->GetInput()->SetInputFlags(0);
    box->Focus();
    Type("7");
    Key(kBackspace);
    EXPECT_EQ(box->GetText(), "55");
}

TEST_F(ComboboxTest, TheSeventhItemDropsTheFirst) {
    CGameCombobox* box = MakeBox();
    for (int i = 1; i <= 7; ++i) {
        box->AddItem(std::to_string(i * 100));
    }
    ASSERT_EQ(box->GetItems().size(), 6u);
    EXPECT_EQ(box->GetItems().front(), "200");
    EXPECT_EQ(box->GetItems().back(), "700");
    CComboboxMenu* menu = box->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The dropped amount has to leave the menu as well as the list, or a player could pick a text
    // the box no longer holds.
    EXPECT_EQ(menu->FindItem("100"), nullptr);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(menu->GetItem(i), nullptr);
        // The menu keeps the order of adding, oldest first: index 0 is 200 and index 5 is 700.
        EXPECT_EQ(menu->GetItem(i)->GetCaption(), std::to_string((i + 2) * 100));
    }
    EXPECT_EQ(menu->GetItem(6), nullptr);
}

TEST_F(ComboboxTest, TheDropButtonOpensTheListUnderItAndAPickReplacesTheText) {
    CGameCombobox* box = MakeBox();
    for (const char* amount : {"300", "5000", "80000"}) {
        box->AddItem(amount);
    }
    box->SetText("12");
    CComboboxMenu* menu = box->GetMenu();
    // Adding amounts creates the menu but leaves it hidden until the button is clicked.
    EXPECT_FALSE(menu->IsShown());
    ClickOn(box->GetDropButton());
    ASSERT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->GetTop(), box->GetDropButton()->GetBottom());
    EXPECT_EQ(menu->GetRight(), box->GetDropButton()->GetRight());
    // Index 1 is the second amount added. It must replace the 12; a plain append would give
    // 125000.
    ClickOn(menu->GetItem(1));
    EXPECT_EQ(box->GetText(), "5000");
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(ComboboxTest, APickReadsTheHeldTextAndAnyOtherPickDoesNothing) {
    CGameCombobox* box = MakeBox();
    // Twelve amounts push out the first six, which leaves 7 to 12.
    for (int i = 1; i <= 12; ++i) {
        box->AddItem(std::to_string(i));
    }
    // The held texts stay where they were put while others come and go.
    const uintptr_t newest = reinterpret_cast<uintptr_t>(&box->GetItems().back());
    GameEvent pick = MakeGameEvent(box->GetId(), kComboboxPick, newest, box->GetMenu()->GetId());
    box->OnEvent(&pick);
    EXPECT_EQ(box->GetText(), "12");
    const std::string foreign = "99";
    // This event points at a string outside the list and names no menu as its source, so the box
    // must keep its text.
    GameEvent other =
        MakeGameEvent(box->GetId(), kComboboxPick, reinterpret_cast<uintptr_t>(&foreign), 0);
    box->OnEvent(&other);
    EXPECT_EQ(box->GetText(), "12");
}

TEST_F(ComboboxTest, AToggleWithoutAListDoesNothing) {
    CGameCombobox* box = MakeBox();
    // No menu exists before the first AddItem, and toggling must not create one.
    box->ToggleMenu();
    EXPECT_EQ(box->GetMenu(), nullptr);
}

}  // namespace

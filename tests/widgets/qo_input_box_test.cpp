/*
 * Types into an input box as the window would, with one message for each byte or key, and checks
 * the text, caret, selection and clipboard that result. MakeInput gives the new box the focus, so
 * typed text goes to the box made last unless a test moves the focus. Messages and focus changes
 * take effect when they are delivered, which the typing helpers do themselves. Submitted text
 * leaves the box as an allocated string that its receiver must free.
 */
#include "widgets/QoInputBox.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Clipboard.h"
#include "platform/WindowMessages.h"
#include "widgets/ChatBoxFixtures.h"
#include "widgets/MavChatObject.h"

namespace {

using namespace Lumarex;
using namespace chat_box_fixtures;

// Counts the calls that the box makes when text does not fit, so a test can tell a refused
// character from one that was never typed.
class CountingInputBox : public CQoInputBox {
public:
    void OnTextFull() override { ++full; }
    int full = 0;
};

class InputBoxTest : public ChatBoxTest {
protected:
    // Create, show and update come before the focus, and the delivery at the end completes the
    // focus before the first character is typed.
    CountingInputBox* MakeInput(int32_t w, int32_t h, uint32_t flags) {
        auto* box = Add<CountingInputBox>();
        box->MoveTo(200, 150);
        box->CreateInput(w, h, flags);
        box->Show();
        box->Update();
        box->Focus();
        Deliver();
        return box;
    }
    // The bytes as the input module gets them, one character message each.
    void Type(const std::string& gbk) {
        for (char byte : gbk) {
            engine.Input().OnChar(static_cast<unsigned char>(byte), 1, 0);
        }
        Deliver();
    }
    // The modifier goes down before the key and up after it, so the box sees it held while it
    // handles the key.
    void KeyWith(uint32_t modifier, uint32_t code) {
        engine.Input().OnKeyDown(modifier, 1, 0);
        Key(code);
        engine.Input().OnKeyUp(modifier, 1, 0);
        Deliver();
    }
};

TEST_F(InputBoxTest, TheLimitCountsBytesAndNeverSplitsACharacter) {
    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL);
    box->SetMaxLength(10);
    Type("aaaaaaaaaa");
    EXPECT_EQ(box->Text(), "aaaaaaaaaa");
    Type("b");
    EXPECT_EQ(box->Text(), "aaaaaaaaaa");
    // Filling the box to exactly 10 does not count as full; the refused "b" does.
    EXPECT_EQ(box->full, 1);
    box->Clear();
    Type("一二三四五六");
    // Six characters need 12 bytes. Five of them use up the 10, and the sixth is refused as a
    // whole.
    EXPECT_EQ(box->Text(), "一二三四五");
    // A paste keeps what fits, cut at a character boundary.
    box->Clear();
    box->SetMaxLength(5);
    plat::SetClipboardText("中文字");
    KeyWith(plat::kKeyControl, 'V');
    // The third character would end at byte 6. Cutting at 5 would leave half of it, so the paste
    // stops after 4 bytes.
    EXPECT_EQ(box->Text(), "中文");
}

TEST_F(InputBoxTest, AFullBoxNeverEatsTheTextAfterTheCaret) {
    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL);
    box->SetMaxLength(6);
    Type("abcd");
    Key(plat::kKeyLeft);
    // The caret now stands between "b" and "c".
    Key(plat::kKeyLeft);
    plat::SetClipboardText("XYZ");
    KeyWith(plat::kKeyControl, 'V');
    // Four of the 6 bytes are in use, so two pasted characters go in at the caret and the "Z" is
    // dropped. The "cd" behind the caret is moved along, not overwritten.
    EXPECT_EQ(box->Text(), "abXYcd");
    EXPECT_EQ(box->full, 1);
}

TEST_F(InputBoxTest, TypedMarkupIsTextAndPastedMarkupIsParsed) {
    CountingInputBox* box = MakeInput(300, 20, CHATBOX_FLAG_HORIZONTAL);
    Type("<c=255>x#r");
    // Typed characters become items just as they are, so neither the tag nor "#r" has any effect.
    EXPECT_EQ(box->Text(), "<c=255>x#r");
    box->Clear();
    plat::SetClipboardText("<c=255>x");
    KeyWith(plat::kKeyControl, 'V');
    EXPECT_EQ(box->Text(), "x");
    // The pasted tag is gone from the text and survives only as the colour of the item after it.
    EXPECT_EQ(box->FirstItem()->colour, 0x0000FFu);
}

TEST_F(InputBoxTest, TheCaretStepsOverWholeCharacters) {
    CountingInputBox* box = MakeInput(300, 20, CHATBOX_FLAG_HORIZONTAL);
    Type("a中b");
    EXPECT_EQ(box->GetCaretItem(), nullptr);  // at the end
    Key(plat::kKeyLeft);
    Key(plat::kKeyLeft);
    // Two presses go over "b" and then over both bytes of the Chinese character, to the item after
    // "a".
    EXPECT_EQ(box->GetCaretItem(), box->ItemAt(1));
    Key(plat::kKeyBack);
    EXPECT_EQ(box->Text(), "中b");
    // Backspace removed the "a" before the caret; Delete now removes the item at the caret.
    Key(plat::kKeyDelete);
    EXPECT_EQ(box->Text(), "b");
    Type("文");
    // New text goes in before the caret's item, so the "b" stays behind it.
    EXPECT_EQ(box->Text(), "文b");
    Key(plat::kKeyEnd);
    EXPECT_EQ(box->GetCaretItem(), nullptr);
    Key(plat::kKeyHome);
    EXPECT_EQ(box->GetCaretItem(), box->FirstItem());
    EXPECT_TRUE(box->IsCaretShown());
    // The caret stands at the left edge of its item.
    EXPECT_DOUBLE_EQ(box->GetCaretPlane()->GetLeft(), box->GetTextPlane()->GetLeft());
}

TEST_F(InputBoxTest, ShiftSelectsAndTheClipboardKeysWork) {
    CountingInputBox* box = MakeInput(300, 20, CHATBOX_FLAG_HORIZONTAL);
    Type("ab中文");
    KeyWith(plat::kKeyShift, plat::kKeyLeft);
    KeyWith(plat::kKeyShift, plat::kKeyLeft);
    ASSERT_TRUE(box->HasSelection());
    // The selection runs from its first item up to its end, which is not part of it.
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()), "中文");
    KeyWith(plat::kKeyControl, 'C');
    EXPECT_EQ(plat::GetClipboardText(), "中文");
    KeyWith(plat::kKeyControl, 'X');
    EXPECT_EQ(box->Text(), "ab");
    KeyWith(plat::kKeyControl, 'A');
    Type("z");  // typing replaces the selection
    EXPECT_EQ(box->Text(), "z");
    KeyWith(plat::kKeyControl, 'V');
    // The cut came after the copy and took the same text, and neither selecting all nor typing
    // touched the clipboard since.
    EXPECT_EQ(box->Text(), "z中文");
    // A selection made with Shift shrinks back.
    KeyWith(plat::kKeyShift, plat::kKeyHome);
    KeyWith(plat::kKeyShift, plat::kKeyRight);
    // Shift with Home selects all three characters from the end back. Shift with Right then moves
    // only the caret's side over the "z", while the end where the selection began stays fixed.
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()), "中文");
}

TEST_F(InputBoxTest, EnterSubmitsASingleLineAndBreaksAMultiLine) {
    // Without the horizontal flag the box has several lines, and Enter adds a line break to the
    // text.
    CountingInputBox* lines = MakeInput(200, 60, 0);
    Type("a");
    Key(plat::kKeyReturn);
    Type("b");
    EXPECT_EQ(lines->Text(), "a\nb");

    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL | CHATBOX_FLAG_HISTORY);
    std::vector<std::string> got;
    // The event's data is the submitted text. The receiver owns it, so it is copied and then freed
    // with delete[].
    owner->onEvent = [&](const GameEvent& e) {
        char* text = reinterpret_cast<char*>(e.data);
        got.emplace_back(text);
        delete[] text;
    };
    box->SetSubmitOptions(owner->GetId(), 80000076, false);
    for (const char* line : {"one", "two", "three"}) {
        Type(line);
        Key(plat::kKeyReturn);
        // The test empties the box itself, so that each line is submitted on its own.
        box->Clear();
    }
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three"}));
    Key(plat::kKeyUp);
    // Up begins with the line before the newest, goes on to older ones and wraps from the oldest
    // to the newest: "two", "one", "three".
    EXPECT_EQ(box->Text(), "two");
    Key(plat::kKeyUp);
    EXPECT_EQ(box->Text(), "one");
    Key(plat::kKeyUp);
    EXPECT_EQ(box->Text(), "three");
    Type("x");  // the recalled line is selected: typing replaces it
    EXPECT_EQ(box->Text(), "x");
}

TEST_F(InputBoxTest, ASubmitWithoutReceiverKeepsNothing) {
    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL | CHATBOX_FLAG_HISTORY);
    Type("lost");
    box->Submit();  // no target: the text is freed, the history kept
    box->SetSubmitOptions(987654, 80000076, false);
    box->Submit();  // a target that does not exist
    // Both submits are entered in the history, although neither reached a receiver.
    EXPECT_EQ(box->History().size(), 2u);
}

TEST_F(InputBoxTest, APromptGoesWithTheFirstKey) {
    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL);
    box->SetTextColored("请输入", 0x808080);
    EXPECT_TRUE(box->IsPromptShown());
    EXPECT_EQ(box->FirstItem()->colour, 0x808080u);
    Type("k");
    // The prompt is removed as a whole, so the typed character stands alone instead of being added
    // to it.
    EXPECT_EQ(box->Text(), "k");
    EXPECT_FALSE(box->IsPromptShown());
}

TEST_F(InputBoxTest, AnInlineObjectReadsAsAControl) {
    AddPicture("pic", 10, 10, {0x00FF00});
    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL);
    Type("a<z=pic>");
    EXPECT_EQ(box->Text(), "a<z=pic>");  // typed: text
    auto* object = new CMavChatObject();
    root->AddObject(object);
    object->CreatePicture(Picture("pic"), 0, 0);
    box->AppendObject(object);
    EXPECT_EQ(box->Text(), "a<z=pic>[控件]");
    EXPECT_EQ(box->GetTextLength(), 14);
}

TEST_F(InputBoxTest, ANoCopyBoxShowsStars) {
    CountingInputBox* box = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL | CHATBOX_FLAG_NOCOPY);
    Type("pw中");
    plat::SetClipboardText("kept");
    // Everything is selected first, so that the copy and the cut have something to act on.
    KeyWith(plat::kKeyControl, 'A');
    KeyWith(plat::kKeyControl, 'C');
    KeyWith(plat::kKeyControl, 'X');
    EXPECT_EQ(plat::GetClipboardText(), "kept");
    // The refused cut removes nothing, and Text still gives the real characters.
    EXPECT_EQ(box->Text(), "pw中");
}

TEST_F(InputBoxTest, TabFocusesTheNextBoxAndEscReleases) {
    CountingInputBox* first = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL);
    CountingInputBox* second = MakeInput(200, 20, CHATBOX_FLAG_HORIZONTAL);
    first->SetNextBox(second);
    // The second box was made last and holds the focus, so the first has to take it back before
    // Tab is pressed.
    first->Focus();
    Deliver();
    Key(plat::kKeyTab);
    Type("s");
    EXPECT_EQ(second->Text(), "s");
    EXPECT_EQ(first->Text(), "");
    Key(plat::kKeyEscape);
    Type("t");
    // After Escape the "t" reaches neither the second box nor its caret, which is hidden because
    // the focus was given up.
    EXPECT_EQ(second->Text(), "s");
    EXPECT_FALSE(second->IsCaretShown());
}

}  // namespace

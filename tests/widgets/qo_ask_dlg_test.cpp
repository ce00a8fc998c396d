// The question box with an input field.
#include "widgets/QoAskDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "widgets/NoticeBoxFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

// Records the texts that the box hands over with its OK event. The event's data is a pointer to a
// new[] character array and the receiver becomes its owner, so the handler copies the text and
// then frees it. A null pointer is recorded as "(none)", which keeps it apart from an empty text.
class AskDlgTest : public NoticeBoxTest {
protected:
    AskDlgTest() {
        owner->onEvent = [this](const GameEvent& e) {
            if (e.code == kOwnerOk) {
                char* text = reinterpret_cast<char*>(e.data);
                answers.emplace_back(text != nullptr ? text : "(none)");
                delete[] text;
            }
        };
    }
    CQoAskDlg* Ask(int32_t lines = 3) {
        auto* box = Add<CQoAskDlg>();
        box->Ask("写下理由", OkEvent(), CancelEvent(), lines);
        // The limit counts bytes, so 60 leaves room for 30 two-byte characters.
        box->SetInputLimit(60);
        box->MoveTo(200, 150);
        box->Show();
        box->Update();
        box->GetInputBox()->Focus();
        // Focus has to be delivered before a test types, or the characters would not reach the
        // input.
        Deliver();
        return box;
    }
    void Type(const std::string& gbk) {
        for (char byte : gbk) {
            // Two-byte characters arrive as two separate calls. The cast keeps bytes from 0x80 up
            // positive where char is signed.
            engine.Input().OnChar(static_cast<unsigned char>(byte), 1, 0);
        }
        Deliver();
    }
    std::vector<std::string> answers;
};

TEST_F(AskDlgTest, TheInputSitsAtTheBottomOfTheTextArea) {
    CQoAskDlg* box = Ask();
    CQoInputBox* input = box->GetInputBox();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(box->GetTextWidth(), 14 * 17);
    // 42 for the three input lines, 6 extra and 56 for the rest: 104 in all. The same 6 separates
    // the input's width of 244 from its view width of 238.
    EXPECT_EQ(box->GetTextHeight(), 14 * 3 + 6 + 14 * 4);
    EXPECT_EQ(input->GetWidth(), 14 * 17 + 6);
    EXPECT_EQ(input->GetViewWidth(), 14u * 17);
    EXPECT_EQ(input->GetViewHeight(), 14u * 3);
    EXPECT_EQ(input->GetMaxLength(), 60);
    EXPECT_DOUBLE_EQ(input->GetBottom(), box->GetExtraPlane()->GetBottom());
    EXPECT_DOUBLE_EQ(input->GetX(), box->GetExtraPlane()->GetX());
    EXPECT_GT(input->GetZ(), box->GetExtraPlane()->GetZ());
    EXPECT_NE(box->GetCancelButton(), nullptr);
    // The input follows the box when it is dragged.
    box->MoveBy(10, 5);
    EXPECT_DOUBLE_EQ(input->GetX(), box->GetExtraPlane()->GetX());
}

TEST_F(AskDlgTest, OkHandsTheTypedTextOverCutToTheLimit) {
    CQoAskDlg* box = Ask();
    // The id is saved now because the box is gone at the end, when its pointer can no longer be
    // used.
    const uint32_t id = box->GetId();
    Type("I must go 家里有事");
    for (int i = 0; i < 30; ++i) {
        Type("字");
    }
    EXPECT_EQ(box->GetInputBox()->GetTextLength(), 60);
    ClickOn(box->GetOkButton());
    RunFor(50);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].size(), 60u);
    EXPECT_EQ(answers[0].substr(0, 18), "I must go 家里有事");
    EXPECT_TRUE(Gone(id));
}

TEST_F(AskDlgTest, AnEmptyInputSendsAnEmptyTextAndCancelSendsNone) {
    ClickOn(Ask()->GetOkButton());
    RunFor(50);
    // An empty input still sends a real, empty string, not a null pointer.
    EXPECT_EQ(answers, std::vector<std::string>{""});
    CQoAskDlg* box = Ask();
    Type("x");
    ClickOn(box->GetCancelButton());
    RunFor(50);
    // Cancel adds no answer, although "x" was typed; it sends only its own event.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(owner->Count(kOwnerCancel), 1u);
}

TEST_F(AskDlgTest, WithoutAReceiverTheBoxFreesTheText) {
    auto* box = Add<CQoAskDlg>();
    // No object has the id 987654, so the event carrying the text finds no receiver.
    box->Ask("问题", MakeGameEvent(987654, kOwnerOk), GameEvent(), 2);
    box->GetInputBox()->AppendText("lost");
    box->OnOk();  // nobody takes it: freed, not leaked
    RunFor(50);
    EXPECT_TRUE(answers.empty());
}

}  // namespace

/*
 * Checks the notice box with a countdown: its size from text and head picture, its buttons, its
 * timeout and the answer it sends. MakeBox builds and shows a box whose answers go to the
 * recording owner. A button sends the box one of its own codes, the box then sends the owner the
 * matching event and goes away, so the tests run the engine for a while before they look. Since
 * the box may be gone by then, they ask after it by the id kept in id_. The host callbacks are
 * shared state outside the box and outlive it.
 */
#include "widgets/QoTimerDlg.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "widgets/NoticeBoxFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

class TimerDlgTest : public NoticeBoxTest {
protected:
    // The host callbacks are global, and one test installs a lambda holding a reference to its own
    // local vector. Without this reset a later box could call into a test that has ended.
    ~TimerDlgTest() override { SetNoticeBoxHost({}); }
    CQoTimerDlg* MakeBox(const std::string& text, int32_t seconds, uint32_t style,
                         const std::string& head = "") {
        auto* box = Add<CQoTimerDlg>();
        const GameEvent ok = OkEvent(), cancel = CancelEvent();
        // This overload fills the box with its text, events, time and style; the Show() without
        // arguments then makes it visible.
        box->Show(text, &ok, &cancel, seconds, style, head, nullptr, nullptr);
        box->Show();
        box->MoveTo(200, 150);
        box->Update();
        id_ = box->GetId();
        return box;
    }
    // Id of the newest box made by MakeBox, usable after the box itself is destroyed.
    uint32_t id_ = 0;
};

TEST_F(TimerDlgTest, TheTextAreaIsSeventeenColumnsAndAtLeastFourLinesAndTheHeadWidensTheBox) {
    // s = 14: margin 21; the head of 48 adds its width and leaves half a
    // margin on the right.
    const struct {
        uint32_t style;
        const char* head;
        int32_t clientWidth;
    } cases[] = {{0, "", 280},
                 {kTimerDlgHeadPicture, "head48", 317},
                 {kTimerDlgHeadPicture, "", 21 + 238 + 10},
                 {0, "head48", 280}};
    for (const auto& c : cases) {
        CQoTimerDlg* box = MakeBox("短", 0, c.style, c.head);
        // 17 columns of 14 are 238, and the minimum of four lines of 14 is 56; the one-character
        // text needs far less of both.
        EXPECT_EQ(box->GetTextWidth(), 238);
        EXPECT_EQ(box->GetTextHeight(), 56);
        EXPECT_EQ(box->GetContentRect().Width(), c.clientWidth) << c.style << c.head;
        // Button, two spacings, the text and one more line.
        EXPECT_EQ(box->GetContentRect().Height(), 30 + 28 + 56 + 14);
        EXPECT_EQ(box->GetHeadWidth(), c.clientWidth == 317 ? 48 : 0);
        box->Hide();
    }
}

TEST_F(TimerDlgTest, ALongTextMakesTheBoxTallerAndTheTextSitsRightOfTheHead) {
    std::string text;
    // Four lines of 17 columns hold 68 characters, so 120 go past the minimum height.
    for (int i = 0; i < 120; ++i) {
        text += "字";
    }
    CQoTimerDlg* box = MakeBox(text, 0, kTimerDlgHeadPicture, "head48");
    EXPECT_GT(box->GetTextHeight(), 56);
    PlaneObject* plane = box->GetExtraPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetWidth(), 238);
    EXPECT_EQ(plane->GetHeight(), box->GetTextHeight());
    // The text starts after the full left margin and the head's width, while the head itself
    // starts at half a margin, 10.
    EXPECT_EQ(plane->GetLeft(), box->GetLeft() + box->GetContentRect().left + 21 + 48);
    BITObject* head = box->GetHeadObject();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetLeft(), box->GetLeft() + box->GetContentRect().left + 10);
    EXPECT_EQ(head->GetTop(), box->GetTop() + box->GetContentRect().top + 14);
    EXPECT_GT(head->GetZ(), box->GetZ());
}

// However long the text, the box fits the screen with its buttons: the text
// is cut at the box's foot.
TEST_F(TimerDlgTest, ATextTallerThanTheScreenIsCutSoTheBoxStaysInside) {
    std::string text;
    // Thousands of lines, so that the height exceeds the screen whatever its size.
    for (int i = 0; i < 4000; ++i) {
        text += "很长的一行字\r\n";
    }
    CQoTimerDlg* box = MakeBox(text, 0, kTimerDlgTwoButtons);
    const int32_t screen = box->GetScreenHeight();
    ASSERT_GT(screen, 0);
    EXPECT_LE(box->GetHeight(), screen - 8);
    // At most the screen's height less 8, a centred box keeps at least 4 pixels free above and
    // below.
    box->MoveTo(box->GetScreenWidth() / 2.0, screen / 2.0);
    box->Update();
    EXPECT_GE(box->GetTop(), 0);
    EXPECT_LE(box->GetBottom(), screen);
    for (CQoStandButton* button : {box->GetOkButton(), box->GetCancelButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_LE(button->GetBottom(), screen);
    }
    // The plane takes the cut height, so its foot does not run into the buttons.
    EXPECT_EQ(box->GetExtraPlane()->GetHeight(), box->GetTextHeight());
    // A text that fits is not cut.
    CQoTimerDlg* small = MakeBox("短", 0, 0);
    EXPECT_EQ(small->GetTextHeight(), 56);
}

TEST_F(TimerDlgTest, TheTitleIsTheGameNameOfTheHost) {
    // The host's first callback supplies the game name, the second opens pages. An unset one is
    // allowed.
    SetNoticeBoxHost({[] { return std::string("挖坑"); }, nullptr});
    EXPECT_EQ(MakeBox("x", 0, 0)->GetTitle(), "挖坑");
    SetNoticeBoxHost({});
    // The reset comes before this box is made; with no callback the title is empty.
    EXPECT_EQ(MakeBox("x", 0, 0)->GetTitle(), "");
}

TEST_F(TimerDlgTest, OneButtonBoxesCentreOkAndTheirCloseButtonAnswersOk) {
    CQoTimerDlg* box = MakeBox("一个按钮", 0, 0);
    ASSERT_NE(box->GetOkButton(), nullptr);
    EXPECT_EQ(box->GetCancelButton(), nullptr);
    EXPECT_EQ(box->GetOkButton()->GetX(), box->GetX());
    CQoStandButton* close = box->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetRight(), box->GetRight() - 7);
    EXPECT_EQ(close->GetTop(), box->GetTop() + 1);
    // Without a Cancel button, closing the box counts as OK. This is the box's own code; the owner
    // hears kOwnerOk instead.
    EXPECT_EQ(close->GetClickEvent().code, kTimerDlgOk);
    ClickOn(close);
    // Gives the engine time to pass the click through the box to the owner and to destroy the box.
    RunFor(50);
    EXPECT_EQ(owner->Codes(), (Codes{kOwnerOk}));
    EXPECT_TRUE(Gone(id_));
}

TEST_F(TimerDlgTest, TwoButtonsStandTenPixelsEachSideOfTheMiddleAndAnswerOnce) {
    CQoTimerDlg* box = MakeBox("两个按钮", 0, kTimerDlgTwoButtons);
    CQoStandButton* ok = box->GetOkButton();
    CQoStandButton* cancel = box->GetCancelButton();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetRight(), box->GetX() - 10);
    EXPECT_EQ(cancel->GetLeft(), box->GetX() + 10);
    EXPECT_EQ(ok->GetY(), cancel->GetY());
    EXPECT_EQ(box->GetCloseButton()->GetClickEvent().code, kTimerDlgCancel);
    EXPECT_EQ(ok->GetSound(kSoundEnter), "SndTouchButton");
    EXPECT_EQ(ok->GetSound(kSoundPress), "SndHitButton");
    // Taken before the click, because the buttons may be gone with the box afterwards.
    const double okX = ok->GetX(), okY = ok->GetY();
    ClickOn(cancel);
    // The box is going: a press where OK was answers nothing more.
    ClickAt(int32_t(okX), int32_t(okY));
    RunFor(50);
    ASSERT_EQ(owner->Codes(), (Codes{kOwnerCancel}));
    EXPECT_EQ(owner->Heard_()[0].data, 7u);
    EXPECT_TRUE(Gone(id_));
}

TEST_F(TimerDlgTest, ACountdownOfTenShowsEachSecondAndAnswersOneSecondAfterZero) {
    const struct {
        uint32_t style;
        uint32_t answer;
    } cases[] = {{kTimerDlgTwoButtons, kOwnerOk},
                 {kTimerDlgTwoButtons | kTimerDlgTimeoutCancels, kOwnerCancel}};
    for (const auto& c : cases) {
        owner->Clear();
        CQoTimerDlg* box = MakeBox("倒计时", 10, c.style);
        PlaneObject* digits = box->GetCountdownPlane();
        ASSERT_NE(digits, nullptr);
        // Two digits of s = 14, on the buttons' row at the text's right.
        EXPECT_EQ(digits->GetWidth(), 14);
        EXPECT_EQ(digits->GetHeight(), 14);
        EXPECT_EQ(digits->GetY(), box->GetOkButton()->GetY());
        // GetX is the centre: with a width of 14 the digits end 7 pixels short of the text's right
        // edge.
        EXPECT_EQ(digits->GetX(), box->GetExtraPlane()->GetRight() - 14);
        std::vector<int32_t> shown;
        // Half a second of offset puts the samples midway between two ticks, so small timing
        // differences cannot change what is read.
        RunFor(500);
        for (int i = 0; i <= 10; ++i) {
            // The last read, at 10.5 seconds, shows 0 with the box still there. The answer falls
            // in the second that follows, after which the box pointer is not touched again.
            shown.push_back(box->GetSecondsLeft());
            RunFor(1000);
            if (i < 10) {
                EXPECT_TRUE(owner->Codes().empty()) << i;
            }
        }
        EXPECT_EQ(shown, (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        EXPECT_EQ(owner->Codes(), (Codes{c.answer}));
        // The spare repeats find no box and answer nothing more.
        RunFor(4000);
        EXPECT_EQ(owner->Codes(), (Codes{c.answer}));
        EXPECT_TRUE(Gone(id_));
    }
}

TEST_F(TimerDlgTest, StyleFortyEightLoopsTheHeadAndEndsWithOkStyleFiftyThreeWithCancel) {
    const struct {
        uint32_t style;
        bool cancelButton;
        uint32_t closeCode;
        uint32_t answer;
    } cases[] = {{48, false, kTimerDlgOk, kOwnerOk}, {53, true, kTimerDlgCancel, kOwnerCancel}};
    for (const auto& c : cases) {
        // The owner serves both cases, so the first case's answer must not be counted in the
        // second.
        owner->Clear();
        CQoTimerDlg* box = MakeBox("样式", 2, c.style, "head48");
        EXPECT_EQ(box->GetCancelButton() != nullptr, c.cancelButton);
        EXPECT_EQ(box->GetCloseButton()->GetClickEvent().code, c.closeCode);
        BITObject* head = box->GetHeadObject();
        ASSERT_NE(head, nullptr);
        std::vector<int32_t> frames;
        for (int i = 0; i < 6; ++i) {
            frames.push_back(head->GetPicture()->GetFrame());
            RunFor(130);
        }
        // More than one distinct frame in six samples 130 ms apart shows that the head is
        // animated.
        EXPECT_GT(std::set<int32_t>(frames.begin(), frames.end()).size(), 1u) << c.style;
        // The samples took 780 ms, so this reaches 3280 ms, past the 2 seconds of countdown and
        // the one after zero.
        RunFor(2500);
        EXPECT_EQ(owner->Codes(), (Codes{c.answer}));
    }
}

TEST_F(TimerDlgTest, ALinkBoxOpensItsPageBeforeItAnswersOk) {
    std::vector<std::string> order;
    SetNoticeBoxHost({nullptr, [&](const std::string& url, int32_t sign) {
                          order.push_back(url + (sign != 0 ? " signed" : ""));
                      }});
    // The opener and the owner write to the same list, which makes their order visible.
    owner->onEvent = [&](const GameEvent&) { order.push_back("ok"); };
    CQoTimerDlg* box = MakeBox("链接", 0, 0);
    box->SetUrl("http://example.org/page", 1);
    ClickOn(box->GetOkButton());
    RunFor(50);
    EXPECT_EQ(order, (std::vector<std::string>{"http://example.org/page signed", "ok"}));
}

TEST_F(TimerDlgTest, MissingEventsSendNothingAndTheBoxStillGoes) {
    auto* box = Add<CQoTimerDlg>();
    // Built by hand because MakeBox passes both events. One second of countdown and one after zero
    // end within the 2500 ms below.
    box->Show("没有事件", nullptr, nullptr, 1, kTimerDlgTwoButtons, "", nullptr, nullptr);
    box->Show();
    box->Update();
    const uint32_t id = box->GetId();
    RunFor(2500);
    EXPECT_TRUE(owner->Codes().empty());
    EXPECT_TRUE(Gone(id));
}

}  // namespace

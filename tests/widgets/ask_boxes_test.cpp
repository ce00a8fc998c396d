// The two request boxes: another player's exit request and a looker's
// request to see the cards.
#include <gtest/gtest.h>

#include <string>

#include "widgets/NoticeBoxFixtures.h"
#include "widgets/QoAskExitDlg.h"
#include "widgets/QoAskKanPaiDlg.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

// Opens a see-cards or an exit request box, shows it at (200, 150) and checks what it displays and
// which answer reaches the owner when it is clicked or left alone. AskCards and AskExit take the
// same steps in the same order: the box is added, given its texts and events by Ask, shown, moved
// and updated. Both leave the box's id in id_, because an answered box is gone and its pointer
// must not be used again; Gone(id_) asks about the id instead. Time passes only where a test calls
// RunFor.
class AskBoxesTest : public NoticeBoxTest {
protected:
    // One test installs a host of its own; the empty one set here keeps it from reaching the tests
    // that run afterwards.
    ~AskBoxesTest() override { SetNoticeBoxHost({}); }
    CQoAskKanPaiDlg* AskCards(const std::string& name, const std::string& head = "head48") {
        auto* box = Add<CQoAskKanPaiDlg>();
        box->Ask(name, head, OkEvent(), CancelEvent());
        box->Show();
        box->MoveTo(200, 150);
        box->Update();
        id_ = box->GetId();
        return box;
    }
    CQoAskExitDlg* AskExit(const std::string& name, const std::string& reason, int32_t seconds) {
        auto* box = Add<CQoAskExitDlg>();
        box->Ask(name, reason, "head48", OkEvent(), CancelEvent(), seconds);
        box->Show();
        box->MoveTo(200, 150);
        box->Update();
        id_ = box->GetId();
        return box;
    }
    uint32_t id_ = 0;
};

TEST_F(AskBoxesTest, TheTextAreaWidensWithTheNameFromTwelveColumns) {
    // The rows fit max(12, bytes / 2 + 5) with whole-number division: 15 bytes give 7 + 5 = 12
    // columns, 16 give 13, and 31 give 15 + 5 = 20, which is 280 pixels wide.
    const struct {
        size_t nameBytes;
        int32_t columns;
    } cases[] = {{0, 12}, {10, 12}, {14, 12}, {15, 12}, {16, 13}, {20, 15}, {31, 20}};
    for (const auto& c : cases) {
        const std::string name(c.nameBytes, 'a');
        CQoAskKanPaiDlg* cards = AskCards(name);
        EXPECT_EQ(cards->GetTextWidth(), 14 * c.columns) << c.nameBytes;
        EXPECT_EQ(cards->GetTextHeight(), 28);
        cards->Hide();
        CQoAskExitDlg* exit = AskExit(name, "", 0);
        EXPECT_EQ(exit->GetTextWidth(), 14 * c.columns) << c.nameBytes;
        exit->Hide();
    }
}

TEST_F(AskBoxesTest, ANameOrReasonOpensNoTag) {
    // Each "<" from the player turns into its full-width form, so the name and reason cannot start
    // a tag, while the box's own colour tags around the name still work. The ">" stays as typed,
    // since it means nothing without an opening "<".
    CQoAskExitDlg* exit = AskExit("<c=0>名", "<c=255>走了<size=90>", 0);
    EXPECT_EQ(exit->GetText(), "<c=255>＜c=0>名<c=0> 请求退出!");
    EXPECT_EQ(exit->GetReason(), "＜c=255>走了＜size=90>");
    CQoAskKanPaiDlg* cards = AskCards("a<b>");
    EXPECT_EQ(cards->GetText(), "<c=255>a＜b><c=0> 请求看牌!");
    EXPECT_EQ(PainterPlainText("中<\xB0<"), "中＜\xB0<");  // a lead byte takes the "<" along
}

TEST_F(AskBoxesTest, TheSeeCardsBoxAsksWithTheNameAndWaitsWithoutCountdownCloseOrTitle) {
    // With a host that does supply a text, the empty title below is the box's own doing and not
    // just the lack of a text.
    SetNoticeBoxHost({[] { return std::string("挖坑"); }, nullptr});
    CQoAskKanPaiDlg* box = AskCards("张三");
    EXPECT_EQ(box->GetText(), "<c=255>张三<c=0> 请求看牌!");
    EXPECT_EQ(box->GetStyle(), 0x15u);
    EXPECT_EQ(box->GetTitle(), "");
    EXPECT_EQ(box->GetTemplateName(), "系统通知框模板");
    EXPECT_EQ(box->GetCloseButton(), nullptr);
    EXPECT_EQ(box->GetCountdownPlane(), nullptr);
    ASSERT_NE(box->GetOkButton(), nullptr);
    ASSERT_NE(box->GetCancelButton(), nullptr);
    // The agree and refuse skins.
    EXPECT_EQ(box->GetOkButton()->GetWidth(), 70);
    EXPECT_TRUE(
        Near(ShownAt(int32_t(box->GetOkButton()->GetX()), int32_t(box->GetOkButton()->GetY())),
             0x10A010u));
    // The plate behind the head, just below it.
    BITObject* head = box->GetHeadObject();
    ASSERT_NE(head, nullptr);
    // 168 is the narrowest text area, 14 * 12, as the name takes fewer than 16 bytes; 48 is the
    // head's width. The sum is 247.
    EXPECT_EQ(box->GetContentRect().Width(), 21 + 168 + 48 + 10);
    // A whole minute without a click must neither answer nor close the box, as this request has no
    // time limit.
    RunFor(60000);
    EXPECT_TRUE(owner->Codes().empty());
    EXPECT_FALSE(Gone(id_));
    ClickOn(box->GetOkButton());
    RunFor(50);
    ASSERT_EQ(owner->Codes(), (Codes{kOwnerOk}));
    EXPECT_EQ(owner->Heard_()[0].data, 7u);
    EXPECT_TRUE(Gone(id_));
}

TEST_F(AskBoxesTest, TheSeeCardsBoxShowsItsHeadingRulesAndHeadPlate) {
    CQoAskKanPaiDlg* box = AskCards("李四");
    PlaneObject* text = box->GetExtraPlane();
    ASSERT_NE(text, nullptr);
    // The two rules under the heading, s + 5 and s + 6 from the top.
    EXPECT_EQ(text->GetPixel(3, 19), 0xBDD0B4u);
    // With s = 14, half of the 28-pixel heading, the two rows are 14 + 5 = 19 and 14 + 6 = 20.
    EXPECT_EQ(text->GetPixel(3, 20), 0xDEEED7u);
    BITObject* head = box->GetHeadObject();
    ASSERT_NE(head, nullptr);
    // Round the 48-pixel head the 56-pixel plate shows by 4 pixels.
    EXPECT_TRUE(Near(ShownAt(int32_t(head->GetLeft()) - 2, int32_t(head->GetY())), 0x404040u));
    // The plate's border is (56 - 48) / 2 = 4 pixels, so the point 2 pixels left of the head hits
    // the plate, while this one at the head's centre hits the picture.
    EXPECT_TRUE(Near(ShownAt(int32_t(head->GetX()), int32_t(head->GetY())), 0x00FFFFu));
}

TEST_F(AskBoxesTest, TheRefuseButtonSendsTheRefuseEvent) {
    CQoAskKanPaiDlg* box = AskCards("王五");
    // Starts at a value other than the expected 0, so that the check at the end fails if no event
    // arrives.
    uintptr_t param = 99;
    owner->onEvent = [&](const GameEvent& e) { param = e.param; };
    ClickOn(box->GetCancelButton());
    RunFor(50);
    EXPECT_EQ(owner->Codes(), (Codes{kOwnerCancel}));
    EXPECT_EQ(param, 0u);
}

TEST_F(AskBoxesTest, TheExitRequestRefusesByItselfWithoutDigits) {
    CQoAskExitDlg* box = AskExit("赵六", "有急事,先走一步", 3);
    EXPECT_EQ(box->GetText(), "<c=255>赵六<c=0> 请求退出!");
    EXPECT_EQ(box->GetReason(), "有急事,先走一步");
    EXPECT_EQ(box->GetCountdownPlane(), nullptr);
    EXPECT_EQ(box->GetCloseButton(), nullptr);
    EXPECT_EQ(box->GetTitle(), "");
    // The heading, then the reason's lines.
    EXPECT_EQ(box->GetTextHeight(), 28 + 14);
    // After 3.5 seconds the count stands at 0 but no answer has gone out; the refusal follows
    // within the next second. A limit of 3 therefore answers between 3.5 and 4.5 seconds.
    RunFor(3500);
    EXPECT_TRUE(owner->Codes().empty());
    EXPECT_EQ(box->GetSecondsLeft(), 0);
    RunFor(1000);
    EXPECT_EQ(owner->Codes(), (Codes{kOwnerCancel}));
    EXPECT_TRUE(Gone(id_));
}

TEST_F(AskBoxesTest, AnExitRequestAgreedBeforeItsTimeAnswersOnce) {
    CQoAskExitDlg* box = AskExit("钱七", "", 2);
    ClickOn(box->GetOkButton());
    // Runs well past the 2-second limit, so a refusal still pending after the click would show up
    // as a second code.
    RunFor(5000);
    EXPECT_EQ(owner->Codes(), (Codes{kOwnerOk}));
}

}  // namespace

/*
 * Follows a dialog box from its creation to its answer and removal. MakeBox chooses the buttons
 * and the countdown, and the tests then click, drag or let time run. An answer arrives as one
 * event at the owner, after which the box fades and removes itself, so its end is checked by id
 * and not through its pointer.
 */
#include "widgets/QoDialogBox.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kOk = 80000701, kCancel = 80000702;

class DialogBoxTest : public WidgetTest {
protected:
    // Property 11 holds the button colour. It is set before any box exists, so the buttons are
    // created with it.
    DialogBoxTest() { engine.Core().SetIntProperty(11, 0x00A000); }
    // A 300 x 120 box centred on (200, 150) with its OK button at (150, 180)
    // (or left where the box put it).
    CQoDialogBox* MakeBox(bool ok, bool cancel, int32_t seconds, bool placeButtons = true) {
        auto* box = Add<CQoDialogBox>();
        const GameEvent okEvent = MakeGameEvent(owner->GetId(), kOk);
        const GameEvent cancelEvent = MakeGameEvent(owner->GetId(), kCancel);
        // A null event means that the box gets no such button, and 0 seconds means no countdown.
        box->Create(300, 120, ok ? &okEvent : nullptr, cancel ? &cancelEvent : nullptr, seconds);
        box->MoveTo(200, 150);
        if (box->GetOkButton() != nullptr && placeButtons) {
            box->GetOkButton()->MoveTo(150, 180);
        }
        if (box->GetCancelButton() != nullptr && placeButtons) {
            box->GetCancelButton()->MoveTo(250, 180);
        }
        box->Show();
        box->Update();
        // Only the box made last is remembered, and Gone answers for that one.
        id_ = box->GetId();
        return box;
    }
    bool Gone() { return engine.Objects().GetObject(id_) == nullptr; }
    uint32_t id_ = 0;
};

TEST_F(DialogBoxTest, ButtonsInThePropertyColourAndAnOkAnswerOnceThenTheBoxGoes) {
    CQoDialogBox* box = MakeBox(true, true, 0);
    ASSERT_NE(box->GetOkButton(), nullptr);
    ASSERT_NE(box->GetCancelButton(), nullptr);
    EXPECT_EQ(box->GetCountdownPlane(), nullptr);
    EXPECT_EQ(box->GetExtraObject(), nullptr);
    EXPECT_EQ(box->GetOkButton()->GetCaption(), "确定");
    EXPECT_EQ(box->GetOkButton()->GetWidth(), 80);
    EXPECT_GT(box->GetOkButton()->GetZ(), box->GetZ());
    // The button is 80 wide around x 150 and so begins at 110; x 112 is just inside its left edge.
    EXPECT_EQ(ShownAt(112, 168), 0x00A000u);  // inside the OK button, off its caption
    ClickAt(150, 180);
    ClickAt(150, 180);  // a second press while it fades answers nothing
    // Long enough for the fade to finish, after which the box no longer exists.
    RunFor(600);
    EXPECT_EQ(owner->Codes(), (Codes{kOk}));
    EXPECT_TRUE(Gone());
}

TEST_F(DialogBoxTest, ACountdownShowsEachSecondAndAnswersCancelOneSecondAfterZero) {
    // The buttons stay where the box put them, because the next checks measure its own layout.
    CQoDialogBox* box = MakeBox(true, true, 3, false);
    PlaneObject* countdown = box->GetCountdownPlane();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetLeft(), box->GetOkButton()->GetRight() + 5);
    EXPECT_EQ(countdown->GetY(), box->GetOkButton()->GetY());
    // Sampled half way through each second.
    std::vector<int32_t> shown;
    // Samples fall at 0.5, 1.5, 2.5 and 3.5 seconds and read 3, 2, 1 and 0.
    RunFor(500);
    for (int i = 0; i < 3; ++i) {
        shown.push_back(box->GetSecondsLeft());
        RunFor(1000);
    }
    shown.push_back(box->GetSecondsLeft());
    EXPECT_EQ(shown, (std::vector<int32_t>{3, 2, 1, 0}));
    // Zero was reached at 3 seconds, but at 3.5 nothing has been answered yet. The cancel event
    // comes at 4 seconds and is seen at 4.5.
    EXPECT_TRUE(owner->Codes().empty());
    // Counts white pixels within the countdown plane, so the number must really be drawn, also
    // when it is 0.
    EXPECT_GT(CountShown(int32_t(countdown->GetLeft()), int32_t(countdown->GetTop()),
                         int32_t(countdown->GetRight()), int32_t(countdown->GetBottom()), 0xFFFFFF),
              20);
    RunFor(1000);
    EXPECT_EQ(owner->Codes(), (Codes{kCancel}));
    RunFor(600);
    EXPECT_TRUE(Gone());
}

TEST_F(DialogBoxTest, ACountdownOverNinetyNineSecondsShowsNinetyNine) {
    CQoDialogBox* box = MakeBox(false, true, 120);
    // The 120 seconds are cut to 99 at the start, so the count goes on from there and reads 98
    // after 1.5 seconds.
    EXPECT_EQ(box->GetSecondsLeft(), 99);
    EXPECT_EQ(box->GetOkButton(), nullptr);
    RunFor(1500);
    EXPECT_EQ(box->GetSecondsLeft(), 98);
    // Cancel while counting: one answer, and no second from the countdown.
    ClickAt(250, 180);
    RunFor(3000);
    EXPECT_EQ(owner->Codes(), (Codes{kCancel}));
    EXPECT_TRUE(Gone());
}

TEST_F(DialogBoxTest, TheBoxIsDraggedByItsPlane) {
    CQoDialogBox* box = MakeBox(true, false, 0);
    // The box covers x 50 to 350 and y 90 to 210. This point lies inside it but away from the OK
    // button, so the press takes hold of the box itself.
    MoveMouse(300, 120);
    Press(300, 120);
    MoveMouse(320, 130, 1);
    Release(320, 130);
    EXPECT_EQ(box->GetX(), 220);
    EXPECT_EQ(box->GetY(), 160);
    // The drag of 20 by 10 moves the button as well, from 150 to 170.
    EXPECT_EQ(box->GetOkButton()->GetX(), 170);
}

}  // namespace

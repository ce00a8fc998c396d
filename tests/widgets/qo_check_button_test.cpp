/*
 * Checks a two-state button by the frame it shows, the state it reports and the events it posts to
 * its owner. Presses, Toggle and SetChecked all lead to the same pair of events, which reach the
 * owner once they are delivered.
 */
#include "widgets/QoCheckButton.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kOff = 0x202020, kOn = 0x00E000;
constexpr uint32_t kChecked = 80000301, kUnchecked = 80000302;

class CheckButtonTest : public WidgetTest {
protected:
    CQoCheckButton* MakeCheck(int32_t checked) {
        // The first frame is the unchecked look and the second the checked one.
        AddPicture("check", 16, 16, {kOff, kOn});
        auto* check = Add<CQoCheckButton>();
        check->Create(Picture("check"), checked);
        // The events are set after Create, so the starting state posts nothing and the owner's
        // list begins empty.
        check->SetCheckedEvent(MakeGameEvent(owner->GetId(), kChecked));
        check->SetUncheckedEvent(MakeGameEvent(owner->GetId(), kUnchecked));
        check->MoveTo(50, 50);
        check->Show();
        check->Update();
        return check;
    }
};

TEST_F(CheckButtonTest, EachPressTogglesAndPostsOneEvent) {
    CQoCheckButton* check = MakeCheck(0);
    EXPECT_EQ(check->GetType(), 6);
    EXPECT_EQ(ShownAt(50, 50), kOff);
    ClickAt(50, 50);
    EXPECT_EQ(check->IsChecked(), 1);
    EXPECT_EQ(ShownAt(50, 50), kOn);
    ClickAt(50, 50);
    EXPECT_EQ(check->IsChecked(), 0);
    EXPECT_EQ(ShownAt(50, 50), kOff);
    check->Toggle();
    Deliver();
    EXPECT_EQ(owner->Codes(), (Codes{kChecked, kUnchecked, kChecked}));
}

TEST_F(CheckButtonTest, SetCheckedPostsItsEventAndOtherValuesDoNotToggle) {
    CQoCheckButton* check = MakeCheck(1);
    EXPECT_EQ(ShownAt(50, 50), kOn);
    check->SetChecked(0);
    Deliver();
    EXPECT_EQ(owner->Codes(), (Codes{kUnchecked}));
    check->SetChecked(2);  // shown checked, but no toggle state
    Deliver();
    EXPECT_EQ(ShownAt(50, 50), kOn);
    check->Toggle();
    Deliver();
    // Toggle leaves a value other than 0 and 1 alone. SetChecked(2) and Toggle together therefore
    // add a single kChecked.
    EXPECT_EQ(check->IsChecked(), 2);
    EXPECT_EQ(owner->Codes(), (Codes{kUnchecked, kChecked}));
    // Without events nothing is posted.
    check->SetCheckedEvent(GameEvent{});
    check->SetChecked(1);
    Deliver();
    // The state still changes from 2 to 1, but an empty event is not posted, so the count stays at
    // 2.
    EXPECT_EQ(owner->Codes().size(), 2u);
}

}  // namespace

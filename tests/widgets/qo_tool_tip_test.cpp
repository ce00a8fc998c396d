#include "widgets/QoToolTip.h"

#include <gtest/gtest.h>

#include "engine/PlaneObject.h"
#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

class ToolTipTest : public WidgetTest {
protected:
    // A shown 20 x 20 plane that hears the pointer.
    PlaneObject* Target(double x, double y) {
        PlaneObject* target = root->CreatePlane(20, 20, 0x404040);
        target->MoveTo(x, y);
        target->Show();
        target->EnableInput(true);
        target->Update();
        return target;
    }
};

TEST_F(ToolTipTest, TheTextSizesTheBoxInsideItsBorder) {
    auto* tip = Add<CQoToolTip>();
    tip->SetText("hello", 200);
    // 5 bytes at size 12: 30 wide; one line.
    EXPECT_EQ(tip->GetWidth(), 36);
    const double height = tip->GetHeight();
    EXPECT_GE(height, 12 + 6);
    tip->SetText("a much longer text than fits", 60);
    EXPECT_EQ(tip->GetWidth(), 66);
    EXPECT_GT(tip->GetHeight(), height);
    EXPECT_EQ(tip->GetPlane()->GetPixel(0, 0), 0xE7BFC8u);
    EXPECT_EQ(tip->GetPlane()->GetPixel(1, 1), 0xFFFFFFu);
}

TEST_F(ToolTipTest, ShownAboveItsObjectOnEnterKeptOnScreenAndHiddenOnLeave) {
    auto* tip = Add<CQoToolTip>();
    PlaneObject* target = Target(390, 150);
    tip->Attach("hello", target, 200);
    MoveMouse(390, 150);
    ASSERT_TRUE(tip->IsShown());
    // Its right edge stays on the 400-pixel screen; its bottom at the top.
    EXPECT_EQ(tip->GetRight(), 400);
    EXPECT_EQ(tip->GetBottom(), target->GetTop());
    EXPECT_LT(tip->GetAlpha(), 1.0);
    RunFor(300);
    EXPECT_DOUBLE_EQ(tip->GetAlpha(), 1.0);
    EXPECT_EQ(ShownAt(int32_t(tip->GetLeft()), int32_t(tip->GetTop())), 0xE7BFC8u);
    MoveMouse(200, 250);
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(ToolTipTest, NearTheTopLeftCornerItStaysAtZeroOrMore) {
    auto* tip = Add<CQoToolTip>();
    PlaneObject* target = Target(5, 5);
    tip->SetText("hello", 200);
    tip->PlaceNear(target);
    EXPECT_EQ(tip->GetLeft(), 5);
    EXPECT_EQ(tip->GetTop(), 0);
    tip->Attach("x", nullptr, 100);  // nothing happens
    tip->ShowAt(0.5, true);
    RunFor(200);
    EXPECT_FALSE(tip->IsShown());  // hidden once the fade ended
}

}  // namespace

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

// A tip of its own look: its ground and border, and its text in its colour.
TEST_F(ToolTipTest, ALookOfItsOwnGivesGroundBorderTypeAndTextColour) {
    auto* tip = Add<CQoToolTip>();
    tip->SetLook({0x1F3614, 0x59A6C9, 14, 0xFFFFFF});
    tip->SetText("WWWW", 200);
    // 4 bytes at size 14: 28 wide.
    EXPECT_EQ(tip->GetWidth(), 34);
    PlaneObject* plane = tip->GetPlane();
    EXPECT_EQ(plane->GetPixel(0, 0), 0x59A6C9u);
    EXPECT_EQ(plane->GetPixel(1, 1), 0x1F3614u);
    int white = 0;
    for (int32_t y = 3; y < int32_t(tip->GetHeight()) - 3; ++y) {
        for (int32_t x = 3; x < 31; ++x) {
            white += Near(plane->GetPixel(x, y), 0xFFFFFF, 40);
        }
    }
    EXPECT_GT(white, 20) << "the text shows white on the dark ground";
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

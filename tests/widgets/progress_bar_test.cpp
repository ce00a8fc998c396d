/*
 * Drives a progress bar through the test engine and judges it by the pixels shown, the value it
 * reports and the events its owner receives. MakeBar builds a plain bar, and MakeSlider adds a
 * thumb and mouse input to it. Time passes only through RunFor, so animation steps are sampled
 * between their due times. Mouse tests press, move and release at screen points, then read the
 * owner's event list, which grows until it is cleared.
 */
#include "widgets/ProgressBar.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kBack = 0x404040, kFill = 0x00D000, kThumbColour = 0xD00000;
constexpr uint32_t kDone = 80000501;

class ProgressBarTest : public WidgetTest {
protected:
    // 100 x 10 centred on (200, 100): the fill from x 150 to 250.
    CProgressBar* MakeBar(double value, int32_t fillWidth = 100) {
        // The back and fill pictures have the same size, so the colour at a point tells which of
        // the two is showing there.
        AddPicture("back", 100, 10, {kBack});
        AddPicture("fill", 100, 10, {kFill});
        PictureInfo fill = Picture("fill");
        // Overrides the width of the picture itself, which lets a test pass 0 and get a fill
        // without any width.
        fill.srcWidth = fillWidth;
        auto* bar = Add<CProgressBar>();
        bar->Create(Picture("back"), fill, value);
        bar->MoveTo(200, 100);
        bar->Show();
        bar->Update();
        return bar;
    }
    CProgressBar* MakeSlider(double value) {
        CProgressBar* bar = MakeBar(value);
        AddPicture("thumb", 8, 14, {kThumbColour, kThumbColour});
        // The thumb has to exist before input is enabled; in the other order the enabling is
        // ignored. The owner's id names the receiver of the slider events.
        bar->CreateSlider(Picture("thumb"), owner->GetId());
        bar->EnableSliderInput(true);
        return bar;
    }
};

TEST_F(ProgressBarTest, TheFillIsShownUpToTheValueClampedToTheBar) {
    CProgressBar* bar = MakeBar(0.3);
    // 0.3 of 100 pixels puts the edge at x 180, so 179 is the fill and 181 the back.
    EXPECT_TRUE(Near(ShownAt(179, 100), kFill));
    EXPECT_EQ(ShownAt(181, 100), kBack);
    bar->SetValue(1.7);
    EXPECT_EQ(bar->GetValue(), 1.0);
    EXPECT_TRUE(Near(ShownAt(249, 100), kFill));
    bar->SetValue(-0.5);
    EXPECT_EQ(bar->GetValue(), 0.0);
    EXPECT_EQ(ShownAt(150, 100), kBack);
}

TEST_F(ProgressBarTest, AnAnimationLandsExactlyAndSendsItsDoneEventOnce) {
    CProgressBar* bar = MakeBar(0.0);
    const GameEvent done = MakeGameEvent(owner->GetId(), kDone);
    // The step is negative although the target lies above the value. The direction comes from the
    // target, so the bar still rises by 0.1 every 100 ms.
    bar->AnimateTo(0.5, -0.1, 100, &done);
    std::vector<double> seen;
    // With this offset the samples fall at 150, 250, 350 ms and so on, away from the steps at 100,
    // 200 and 300 ms.
    RunFor(50);  // samples half way between the steps
    for (int i = 0; i < 8; ++i) {
        RunFor(100);
        seen.push_back(bar->GetValue());
    }
    ASSERT_EQ(seen.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(seen[size_t(i)], 0.1 * (i + 1), 1e-9) << i;
    }
    // Compared exactly, unlike the steps before it: the animation has to end on the target itself,
    // and stay there for the remaining samples.
    EXPECT_EQ(seen.back(), 0.5);
    EXPECT_EQ(owner->Count(kDone), 1u);
    EXPECT_TRUE(Near(ShownAt(199, 100), kFill));
    EXPECT_EQ(ShownAt(201, 100), kBack);
}

TEST_F(ProgressBarTest, ASecondAnimationTakesOverAndTheFirstOnesStepsAreDropped) {
    CProgressBar* bar = MakeBar(0.0);
    // Both events share one code, so the data value 1 or 2 tells which animation sent it.
    const GameEvent first = MakeGameEvent(owner->GetId(), kDone, 1);
    const GameEvent second = MakeGameEvent(owner->GetId(), kDone, 2);
    bar->AnimateTo(1.0, 0.1, 100, &first);
    // Two steps are due by 250 ms, so the first animation is under way but far from its end.
    RunFor(250);
    const double reached = bar->GetValue();
    EXPECT_GT(reached, 0.1);
    bar->AnimateTo(0.0, 0.1, 100, &second);
    RunFor(2000);
    EXPECT_EQ(bar->GetValue(), 0.0);
    ASSERT_EQ(owner->Count(kDone), 1u);
    // The one event heard carries 2: an animation that is replaced does not send its done event.
    EXPECT_EQ(owner->Heard_()[0].data, 2u);
    // SetValue clears a done event that has not been sent.
    bar->AnimateTo(0.5, 0.1, 100, &first);
    // Interrupts the animation before its first step. Running 1000 ms leaves ample time for the
    // five steps from 0 to 0.5, so a leftover event would be heard.
    bar->SetValue(0.2);
    RunFor(1000);
    EXPECT_EQ(owner->Count(kDone), 1u);
}

TEST_F(ProgressBarTest, TheSliderReportsDragsAndReleasesAndIgnoresValuesWhileDragged) {
    CProgressBar* bar = MakeSlider(0.5);
    EXPECT_EQ(bar->GetThumb()->GetX(), 200);
    // The thumb is 14 high and the bar 10, so the thumb covers y 93 to 107 and the bar only 95 to
    // 105.
    EXPECT_EQ(ShownAt(200, 94), kThumbColour);  // above the bar's rows
    MoveMouse(200, 100);
    Press(200, 100);
    MoveMouse(220, 100, 1);
    ASSERT_EQ(owner->Count(LUMAREX_EVENT_SCROLL_POS), 1u);
    // A drag of 20 pixels on a 100 pixel bar adds 0.2 to 0.5. The scroll event gives the position
    // as 70 on a scale of 0 to 100, while GetValue gives 0.7.
    EXPECT_EQ(owner->Heard_().back().values, (std::vector<double>{70, 0, 100}));
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0.7);
    bar->SetValue(0.1);  // ignored while dragging
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0.7);
    MoveMouse(400, 100, 1);  // clamped at the end
    EXPECT_EQ(owner->Heard_().back().values, (std::vector<double>{100, 0, 100}));
    Release(250, 100);
    ASSERT_EQ(owner->Count(LUMAREX_EVENT_SLIDER_RELEASED), 1u);
    // The release event carries the fraction, 1.0, and not the 100 of the scroll events.
    EXPECT_EQ(owner->Heard_().back().values, (std::vector<double>{1.0}));
    EXPECT_FALSE(bar->IsDragging());

    // A press on the bar jumps there.
    owner->Clear();
    ClickAt(175, 100);
    // The jump gives (175 - 150) / 100 = 0.25 and sends a release event only, with no scroll event
    // before it.
    ASSERT_EQ(owner->Codes(), (Codes{LUMAREX_EVENT_SLIDER_RELEASED}));
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0.25);
}

TEST_F(ProgressBarTest, ADragReleasedOffTheThumbEndsAsWell) {
    CProgressBar* bar = MakeSlider(0.5);
    MoveMouse(200, 100);
    Press(200, 100);
    MoveMouse(210, 160, 1);  // the thumb follows along x only
    // The pointer is 60 pixels below the bar here, so the release has to reach the drag without
    // hitting the thumb.
    Release(210, 160);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(owner->Count(LUMAREX_EVENT_SLIDER_RELEASED), 1u);
    bar->SetValue(0.1);
    // The value is accepted again, which shows that the drag state was really left.
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0.1);
}

TEST_F(ProgressBarTest, AFillWithoutWidthStaysEmpty) {
    CProgressBar* bar = MakeBar(0.5, 0);
    bar->SetValue(0.8);
    bar->EnableSliderInput(true);  // no thumb: ignored
    AddPicture("thumb", 8, 14, {kThumbColour});
    bar->CreateSlider(Picture("thumb"), owner->GetId());
    bar->EnableSliderInput(true);
    // With a 100 pixel fill this press would jump to 0.2. A zero width gives no fraction to
    // compute, so the value stays 0, yet the release event is still sent.
    ClickAt(170, 100);  // on the back, beside the thumb
    EXPECT_EQ(bar->GetValue(), 0.0);
    EXPECT_EQ(owner->Count(LUMAREX_EVENT_SLIDER_RELEASED), 1u);
}

TEST_F(ProgressBarTest, TheTextIsCentredOnTheBarAndKeepsItsSize) {
    CProgressBar* bar = MakeBar(0.0);
    PlaneObject* plane = bar->GetTextPlane();
    // Asking twice gives the same plane, so the pointer kept here stays usable after SetText.
    ASSERT_EQ(plane, bar->GetTextPlane());
    TextStyle style;
    plane->GetTextStyle(style);
    // Two thirds of 10 is 6.67, cut down to 6.
    EXPECT_EQ(style.size, 6);  // property 5 (14), at most 2/3 of 10
    bar->SetText("50%", 0xFFFFFF, 8);
    plane->GetTextStyle(style);
    EXPECT_EQ(style.size, 6);
    EXPECT_GT(CountShown(150, 95, 250, 105, 0xFFFFFF), 30);
    EXPECT_TRUE(Near(ShownAt(200, 100), 0xFFFFFF));
}

}  // namespace

/*
 * Checks a simple button's border and background in each state, when it sends its click, and how a
 * new caption or text colour is redrawn. MakeButton places the button at a fixed spot, and Border
 * and Inside sample one screen pixel each. The state test is one continuous sequence, so a step
 * depends on the pointer position and button state left by the steps before it.
 */
#include "widgets/QoSimpleButton.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kBack = 0x00C000;
constexpr uint32_t kBorder = 0x0000FF;
constexpr uint32_t kClicked = 80000200;

class SimpleButtonTest : public WidgetTest {
protected:
    // 60 x 24 at (100, 100): left 70, top 88.
    CQoSimpleButton* MakeButton() {
        auto* button = Add<CQoSimpleButton>();
        const GameEvent click = MakeGameEvent(owner->GetId(), kClicked);
        PlaneObject* body = button->Create("OK", 60, 24, 12, kBack, kBorder, &click);
        EXPECT_EQ(body, button->GetBody());
        button->MoveTo(100, 100);
        button->Show();
        button->Update();
        return button;
    }
    // The button's top left corner, where the border is drawn.
    uint32_t Border() { return ShownAt(70, 88); }
    // Two pixels in from the corner on both axes: past the border, and away from the centred
    // caption.
    uint32_t Inside() { return ShownAt(72, 90); }
};

TEST_F(SimpleButtonTest, EachStateHasItsLookAndOnlyAReleaseOverItClicks) {
    CQoSimpleButton* button = MakeButton();
    struct Step {
        const char* what;
        std::function<void()> act;
        uint32_t border;
        uint32_t inside;
        size_t clicks;
    };
    // 0x0000FF inverted is 0xFFFF00.
    const uint32_t inverted = kBorder ^ 0xFFFFFF;
    // The click count is a running total, not the clicks of one step. Pressed halves 0x00C000 to
    // 0x006000, and disabled keeps four fifths, so the border's 0xFF becomes 0xCC. The click on
    // the disabled button leaves the pointer over it, which is why enabling it goes straight to
    // the hover look.
    const std::vector<Step> steps = {
        {"normal", [] {}, kBorder, kBack, 0},
        {"hover", [&] { MoveMouse(100, 100); }, inverted, kBack, 0},
        {"pressed: darkened by half, border drawn after", [&] { Press(100, 100); }, inverted,
         0x006000, 0},
        {"released over it", [&] { Release(100, 100); }, inverted, kBack, 1},
        {"leave", [&] { MoveMouse(300, 250); }, kBorder, kBack, 1},
        {"press, release outside",
         [&] {
             MoveMouse(100, 100);
             Press(100, 100);
             MoveMouse(300, 250, 1);
             Release(300, 250);
         },
         kBorder, kBack, 1},
        {"disabled: all darkened by a fifth", [&] { button->Enable(false); }, 0x0000CC, 0x009A00,
         1},
        {"disabled ignores the pointer", [&] { ClickAt(100, 100); }, 0x0000CC, 0x009A00, 1},
        {"enabled under the pointer", [&] { button->Enable(true); }, inverted, kBack, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(Near(Border(), step.border)) << std::hex << Border();
        EXPECT_TRUE(Near(Inside(), step.inside)) << std::hex << Inside();
        EXPECT_EQ(owner->Count(kClicked), step.clicks);
    }
}

TEST_F(SimpleButtonTest, CaptionAndTextColourRedrawTheNormalLook) {
    CQoSimpleButton* button = MakeButton();
    EXPECT_EQ(button->GetCaption(), "OK");
    button->SetTextColor(0xFFFFFF);
    // Neither the background nor the border is white, so white pixels in the button's rectangle
    // can come only from the caption.
    EXPECT_GT(CountShown(70, 88, 130, 112, 0xFFFFFF), 20);
    button->SetCaption("");
    EXPECT_EQ(button->GetCaption(), "");
    // No white remains, so the old text is wiped when the caption is replaced, not drawn over.
    EXPECT_EQ(CountShown(70, 88, 130, 112, 0xFFFFFF), 0);
    EXPECT_TRUE(Near(Border(), kBorder));
}

}  // namespace

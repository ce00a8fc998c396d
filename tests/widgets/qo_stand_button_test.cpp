/*
 * Checks the picture button: which frame each state shows, which sounds play, when the click event
 * goes out, and how captions, the Enter key and the hand cursor behave. The fixture registers a
 * four-frame picture with one plain colour per frame, so a single screen pixel tells which frame
 * is drawn. MakeButton places the button at a fixed point with the owner as receiver of its click.
 * The state test is one long sequence in which a step starts from what the previous one left.
 */
#include "widgets/QoStandButton.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kNormal = 0x0000C0, kHover = 0x00C000, kPressed = 0xC00000, kOff = 0x808080;
// Indexed by GetFrame(), so the order must match the frames given to AddPicture in the fixture.
constexpr uint32_t kFrameColours[4] = {kNormal, kHover, kPressed, kOff};
constexpr uint32_t kClicked = 80000100;

class StandButtonTest : public WidgetTest {
protected:
    StandButtonTest() {
        // 40 x 20 per frame; centred on (100, 100), the button covers x 80 to 120 and y 90 to 110.
        AddPicture("btn", 40, 20, {kNormal, kHover, kPressed, kOff});
        AddSound("Snd_Leave");
        AddSound("Snd_Enter");
        AddSound("Snd_Press");
    }
    CQoStandButton* MakeButton(uint32_t flags = 0, bool withClick = true) {
        auto* button = Add<CQoStandButton>();
        // The click is addressed to the owner, whose record the tests count.
        const GameEvent click = MakeGameEvent(owner->GetId(), kClicked);
        button->Create(Picture("btn"), withClick ? &click : nullptr, flags, 0);
        button->MoveTo(100, 100);
        button->Show();
        button->Update();
        return button;
    }
};

TEST_F(StandButtonTest, StatesShowTheirFramesAndOnlyAReleaseOverItClicks) {
    CQoStandButton* button = MakeButton();
    button->SetSound(kSoundLeave, "Snd_Leave");
    button->SetSound(kSoundEnter, "Snd_Enter");
    button->SetSound(kSoundPress, "Snd_Press");
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t frame;
        size_t clicks;
        std::vector<std::string> sounds;
    };
    // Clicks add up over the sequence, while the sounds are those of one step alone. A locked
    // button stays on the pressed frame and is silent as the pointer comes and goes, yet it keeps
    // track of the pointer: unlocking it while hovered gives frame 1 without an enter sound. When
    // a press is dragged out, the pressed frame holds until the release, and the leave sound waits
    // for it too.
    const std::vector<Step> steps = {
        {"at rest", [] {}, 0, 0, {}},
        {"enter", [&] { MoveMouse(100, 100); }, 1, 0, {"Snd_Enter"}},
        {"down", [&] { Press(100, 100); }, 2, 0, {"Snd_Press"}},
        {"release over it", [&] { Release(100, 100); }, 1, 1, {}},
        {"leave", [&] { MoveMouse(300, 250); }, 0, 1, {"Snd_Leave"}},
        {"disable", [&] { button->Enable(false); }, 3, 1, {}},
        {"enter while disabled", [&] { MoveMouse(100, 100); }, 3, 1, {}},
        {"press while disabled",
         [&] {
             Press(100, 100);
             Release(100, 100);
         },
         3,
         1,
         {}},
        // The input module hears the pointer on it again: a real enter.
        {"enable while hovered", [&] { button->Enable(true); }, 1, 1, {"Snd_Enter"}},
        {"lock", [&] { button->SetLocked(true); }, 2, 1, {}},
        {"leave while locked", [&] { MoveMouse(300, 250); }, 2, 1, {}},
        {"enter while locked", [&] { MoveMouse(100, 100); }, 2, 1, {}},
        {"unlock while hovered", [&] { button->SetLocked(false); }, 1, 1, {}},
        {"press, drag out",
         [&] {
             Press(100, 100);
             MoveMouse(300, 250, 1);
         },
         2,
         1,
         {"Snd_Press"}},
        {"release outside", [&] { Release(300, 250); }, 0, 1, {"Snd_Leave"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(button->GetFrame(), step.frame);
        EXPECT_EQ(ShownAt(100, 100), kFrameColours[step.frame]);
        EXPECT_EQ(owner->Count(kClicked), step.clicks);
        // Read in every step, even when nothing is expected, so that a sound is charged to the
        // step that caused it.
        EXPECT_EQ(SoundsPlayed(), step.sounds);
    }
}

TEST_F(StandButtonTest, ClickOnDownSendsOnPressOnlyAndWithoutAnEventNothingGoesOut) {
    CQoStandButton* button = MakeButton(QOBUTTON_CLICK_ON_DOWN);
    MoveMouse(100, 100);
    Press(100, 100);
    EXPECT_EQ(owner->Count(kClicked), 1u);
    Release(100, 100);
    EXPECT_EQ(owner->Count(kClicked), 1u);
    EXPECT_EQ(button->GetFrame(), 1);

    button->SetClickOnUp();
    // A default-made event stands for no click: the button still goes through its states, but the
    // owner's total stays at 1.
    button->SetClickEvent(GameEvent{});
    ClickAt(100, 100);
    EXPECT_EQ(owner->Count(kClicked), 1u);
    EXPECT_EQ(button->GetFrame(), 1);
}

TEST_F(StandButtonTest, EnterClicksAFocusedButtonOfTheKeyFlag) {
    CQoStandButton* button = MakeButton(QOBUTTON_ENTER_KEY);
    EXPECT_TRUE(button->IsSelectable());
    Key(13);  // not focused yet
    EXPECT_EQ(owner->Count(kClicked), 0u);
    ClickAt(100, 100);  // the press gives it the focus
    EXPECT_EQ(owner->Count(kClicked), 1u);
    Key(13);
    // Key 32 must not count: the total of 2 is the mouse click and the one Enter.
    Key(32);
    EXPECT_EQ(owner->Count(kClicked), 2u);
}

TEST_F(StandButtonTest, ACaptionIsDrawnCentredOverTheBodyAndASecondOneOverTheFirst) {
    CQoStandButton* button = MakeButton();
    button->SetCaption("OK", 0xFFFFFF, 10);
    PlaneObject* plane = button->GetCaptionPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetCanvasWidth(), 40);
    // The text lies on a plane of its own, which must be above the button to be seen.
    EXPECT_GT(plane->GetZ(), button->GetZ());
    // Two 5-pixel cells from x 15 to 25 of the 40-pixel plane (world 95
    // to 105), rows 5 to 15.
    EXPECT_TRUE(Near(ShownAt(100, 100), 0xFFFFFF));
    // x 85 is left of the text and y 92 is row 2, above it, so the body shows through the caption
    // plane at both points.
    EXPECT_EQ(ShownAt(85, 100), kNormal);
    EXPECT_EQ(ShownAt(100, 92), kNormal);
    button->SetCaption("W", 0x00FFFF, 10);  // world 97 to 102
    EXPECT_TRUE(Near(ShownAt(99, 100), 0x00FFFF));
    // The first caption is not erased: x 104 lies right of the narrower W and still shows the K in
    // white.
    EXPECT_TRUE(Near(ShownAt(104, 100), 0xFFFFFF));
    // The caption follows the button.
    button->MoveTo(200, 150);
    button->Update();
    // The button moved by (100, 50), so the pixel seen at (104, 100) is now at (204, 150).
    EXPECT_TRUE(Near(ShownAt(204, 150), 0xFFFFFF));
    EXPECT_EQ(ShownAt(104, 100), 0u);
}

TEST_F(StandButtonTest, TheHandCursorGoesToTheCursorObjectWhenThereIsOne) {
    CQoStandButton* button = MakeButton();
    button->SetUseHandCursor(true);
    auto* cursor = Add<Recorder>();
    // The button finds the cursor object by this name; it was added after the hand cursor was
    // switched on, so the lookup happens later than that call.
    cursor->SetName("object_cursor");
    MoveMouse(100, 100);
    MoveMouse(300, 250);
    // Entering asks for the hand and leaving gives the arrow back.
    EXPECT_EQ(cursor->Codes(), (Codes{LUMAREX_EVENT_CURSOR_HAND, LUMAREX_EVENT_CURSOR_ARROW}));
    EXPECT_EQ(button->GetType(), 8);
}

}  // namespace

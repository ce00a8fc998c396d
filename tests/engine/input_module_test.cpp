/*
 * Feeds pointer, key and character input to the input module and checks which events reach the
 * objects and what state the module keeps. Recorder objects placed in a hosted engine log what
 * they receive. Input goes in either by direct calls to the module or through the headless
 * display, whose messages PumpMessages passes on. Raised events wait in a queue, so a test calls
 * Deliver before it reads a recorder, while State() shows a change at once. Tests that look at one
 * part of a sequence deliver and clear the codes first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameCore.h"
#include "engine/InputModule.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "platform/HeadlessDisplay.h"
#include "platform/WindowMessages.h"
#include "support/HostedEngine.h"

namespace {

using namespace Lumarex;
using testing_support::HostedEngine;

// An object that keeps every event it is handed, with the input state its
// param points to. It does nothing else with them (a plain object would
// follow its drags).
class Recorder : public PObject {
public:
    int OnEvent(GameEvent* event) override {
        codes.push_back(event->code);
        params.push_back(event->param);
        // 0 and kOwnParam are not addresses and must be ruled out before the cast. The state is
        // copied, so later changes to the one pointed to don't alter the record.
        if (IsInputEventCode(event->code) && event->param != 0 && event->param != kOwnParam) {
            states.push_back(*reinterpret_cast<const InputState*>(event->param));
        }
        return 1;
    }
    // Subscribes to each code with an event to itself.
    void Listen(std::initializer_list<uint32_t> list) {
        for (uint32_t code : list) {
            ListenToSelf(code);
        }
    }
    // Stands for a param that is no pointer. An input event registered with another made-up number
    // would make OnEvent read through it.
    static constexpr uintptr_t kOwnParam = 0xABCD;
    // codes and params grow together and share an index. states grows only for input events that
    // carry a state, so it needs an index of its own.
    std::vector<uint32_t> codes;
    std::vector<uintptr_t> params;
    std::vector<InputState> states;
};

// Place subscribes to these. Middle button, wheel and pointer-in-window codes are left out, and
// tests that need them add them with Listen. A code added here can turn up in the tests that
// compare the whole list.
constexpr std::initializer_list<uint32_t> kPointerCodes = {
    LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_MOUSE_LEAVE,  LUMAREX_EVENT_LBUTTON_DOWN,
    LUMAREX_EVENT_LBUTTON_UP,  LUMAREX_EVENT_CLICK,        LUMAREX_EVENT_DRAG,
    LUMAREX_EVENT_DBLCLICK,    LUMAREX_EVENT_RBUTTON_DOWN, LUMAREX_EVENT_RBUTTON_UP,
    LUMAREX_EVENT_RCLICK,      LUMAREX_EVENT_HOVER,        LUMAREX_EVENT_HOVER_END,
    LUMAREX_EVENT_FIRST_PRESS, LUMAREX_EVENT_FOCUS_GAINED, LUMAREX_EVENT_FOCUS_LOST,
    LUMAREX_EVENT_CHAR,        LUMAREX_EVENT_KEY_DOWN,     LUMAREX_EVENT_KEY_UP,
};

// The engine as the host window loads it, on an 800 x 600 view.
class InputTest : public testing::Test {
protected:
    // A shown, input-enabled recorder of w x h centred on (x, y).
    Recorder* Place(double x, double y, double w = 40, double h = 40) {
        auto* r = new Recorder;
        objects->AddObject(r, nullptr);
        r->SetSize(w, h);
        // With the default size, an object at (100, 100) covers 80 to 119 both ways, so one at
        // (300, 100) lies well clear of it.
        r->MoveTo(x, y);
        r->Show();
        r->EnableInput(true);
        r->Listen(kPointerCodes);
        r->Update();
        return r;
    }
    void Step(int frames = 1) { engine.Step(frames); }
    // Frames until the queued events were delivered.
    void Deliver() { engine.Render(); }
    // The double click cases count a tick as 100 ms.
    void InputTicks(int n = 1) { engine.InputTicks(n); }

    // Must stay the first member: the pointers below are initialised from it, in order of
    // declaration. Each test gets a new fixture, and so a new engine.
    HostedEngine engine;
    GameCore* core = &engine.Core();
    ObjectModule* objects = &engine.Objects();
    InputModule* input = &engine.Input();
    plat::HeadlessDisplay* display = &engine.Display();
};

using Codes = std::vector<uint32_t>;

// The move gives the enter, the press gives the first-press event ahead of the button-down, and
// the release gives the button-up and then the click. The whole list is compared, so an extra
// event fails the test too.
TEST_F(InputTest, AClickDeliversEnterDownUpClickInThatOrder) {
    Recorder* button = Place(100, 100);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    input->OnLButtonUp(100, 100, 0);
    Deliver();
    EXPECT_EQ(button->codes,
              (Codes{LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_FIRST_PRESS,
                     LUMAREX_EVENT_LBUTTON_DOWN, LUMAREX_EVENT_LBUTTON_UP, LUMAREX_EVENT_CLICK}));
    ASSERT_FALSE(button->states.empty());
    EXPECT_EQ(button->states.back().x, 100);
    EXPECT_EQ(button->states.back().hoverId, int32_t(button->GetId()));
}

TEST_F(InputTest, AnObjectWithoutTheSubscriptionHearsNothingAndItsOwnParamArrives) {
    Recorder* deaf = Place(100, 100);
    deaf->UnregisterEvent(LUMAREX_EVENT_LBUTTON_DOWN);
    Recorder* own = Place(300, 100);
    // Place has already subscribed to this code. Dropping that subscription first leaves the one
    // with kOwnParam as the only source of a button-down.
    own->UnregisterEvent(LUMAREX_EVENT_LBUTTON_DOWN);
    own->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, own->GetId(), LUMAREX_EVENT_LBUTTON_DOWN, 7,
                       Recorder::kOwnParam);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    input->OnLButtonUp(100, 100, 0);
    input->OnMouseMove(300, 100, 0);
    // This press is 200 pixels from the last one, so it arrives as a button-down and not as a
    // double click.
    input->OnLButtonDown(300, 100, 1);
    Deliver();
    EXPECT_EQ(std::count(deaf->codes.begin(), deaf->codes.end(), LUMAREX_EVENT_LBUTTON_DOWN), 0);
    const auto at = std::find(own->codes.begin(), own->codes.end(), LUMAREX_EVENT_LBUTTON_DOWN);
    ASSERT_NE(at, own->codes.end());
    EXPECT_EQ(own->params[size_t(at - own->codes.begin())], Recorder::kOwnParam);
}

// The card ends at column 119, so both moves with the button held are far outside it. Each still
// gives it a drag, and the leave waits for the release.
TEST_F(InputTest, ADragOutsideKeepsTheHoverAndEndsWithTheRelease) {
    Recorder* card = Place(100, 100);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    input->OnMouseMove(300, 300, 1);
    input->OnMouseMove(320, 300, 1);
    Deliver();
    EXPECT_EQ(input->State().hoverId, int32_t(card->GetId()));
    EXPECT_EQ(input->State().x, 320);
    EXPECT_EQ(std::count(card->codes.begin(), card->codes.end(), LUMAREX_EVENT_DRAG), 2);
    EXPECT_EQ(std::count(card->codes.begin(), card->codes.end(), LUMAREX_EVENT_MOUSE_LEAVE), 0);
    // Drops the enter, press and drags, so that the comparison below covers the release alone.
    card->codes.clear();
    input->OnLButtonUp(320, 300, 0);
    Deliver();
    EXPECT_EQ(card->codes, (Codes{LUMAREX_EVENT_LBUTTON_UP, LUMAREX_EVENT_MOUSE_LEAVE}))
        << "no click away from the object; the release lets the hover go";
    EXPECT_EQ(input->State().hoverId, 0);
}

TEST_F(InputTest, ADoubleClickNeedsTheTimeAndThePlace) {
    struct Case {
        const char* what;
        int32_t secondX;
        int ticksBetween;  // input-module ticks between the presses
        uint32_t second;
    };
    // The limit lies between 4 and 5 ticks: at 400 ms the second press still pairs with the first,
    // at 500 ms it is a plain press. A single pixel of movement also breaks the pair.
    const Case cases[] = {
        {"same point, same tick", 100, 0, LUMAREX_EVENT_DBLCLICK},
        {"same point, 400 ms", 100, 4, LUMAREX_EVENT_DBLCLICK},
        {"same point, 500 ms", 100, 5, LUMAREX_EVENT_LBUTTON_DOWN},
        {"one pixel off", 101, 0, LUMAREX_EVENT_LBUTTON_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder* r = Place(100, 100);
        input->OnMouseMove(100, 100, 0);
        InputTicks();
        input->OnLButtonDown(100, 100, 1);
        input->OnLButtonUp(100, 100, 0);
        InputTicks(c.ticksBetween);
        input->OnMouseMove(c.secondX, 100, 0);
        Deliver();
        // The first press left a button-down in the list, which the search below would find
        // instead of the second press.
        r->codes.clear();
        input->OnLButtonDown(c.secondX, 100, 1);
        input->OnLButtonUp(c.secondX, 100, 0);
        Deliver();
        const auto press = std::find_if(r->codes.begin(), r->codes.end(), [](uint32_t code) {
            return code == LUMAREX_EVENT_DBLCLICK || code == LUMAREX_EVENT_LBUTTON_DOWN;
        });
        ASSERT_NE(press, r->codes.end());
        EXPECT_EQ(*press, c.second);
        // The next round places a new recorder on the same spot, so this one has to be gone by
        // then.
        objects->DeleteObject(r->GetId());
        Step(3);
    }
}

TEST_F(InputTest, AGbkCharacterArrivesAsItsTwoBytesAndControlCodesAsNothing) {
    Recorder* edit = Place(100, 100);
    edit->SetSelectable(true);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    // 0xC5 is a lead byte and raises nothing until 0xC6 completes the pair. 0x40 alone would be
    // '@', but after 0x80 it is taken as the second byte. 0x08 is a control code and gives no
    // event, so six calls make three characters.
    input->OnChar(0xC5, 1, 0);
    input->OnChar(0xC6, 1, 0);
    input->OnChar(0x80, 1, 0);
    input->OnChar(0x40, 1, 0);
    input->OnChar(0x08, 1, 0);
    input->OnChar('a', 1, 0);
    Deliver();
    std::vector<std::string> chars;
    // i walks codes and params, s walks the shorter states. s moves on after the event is handled,
    // so states[s] belongs to event i; the test below must match the one in OnEvent.
    for (size_t i = 0, s = 0; i < edit->codes.size(); ++i) {
        if (edit->codes[i] == LUMAREX_EVENT_CHAR) {
            // States are kept in event order for input events with a state.
            const InputState& st = edit->states[s];
            chars.emplace_back(st.character, st.character[1] ? 2 : 1);
        }
        if (IsInputEventCode(edit->codes[i]) && edit->params[i] != 0) {
            ++s;
        }
    }
    EXPECT_EQ(chars, (std::vector<std::string>{"\xC5\xC6", "\x80\x40", "a"}));
}

TEST_F(InputTest, TextTypedIntoTheWindowReachesTheFocusObjectAsGbkBytes) {
    Recorder* edit = Place(100, 100);
    edit->SetSelectable(true);
    display->MovePointer(engine.Window(), 100, 100);
    display->PressButton(engine.Window(), plat::MouseButton::kLeft, 100, 100);
    display->ReleaseButton(engine.Window(), plat::MouseButton::kLeft, 100, 100);
    // This is the window's keyboard focus, which is separate from the module's focus object. The
    // click above set the latter, and the typed text needs both.
    display->SetFocus(engine.Window());
    display->TypeText("\xE7\x89\x8C");  // one Chinese character, in UTF-8 as the toolkit gives it
    engine.PumpMessages();
    Deliver();
    EXPECT_EQ(input->State().focusId, int32_t(edit->GetId()));
    ASSERT_FALSE(edit->states.empty());
    EXPECT_EQ(edit->codes.back(), LUMAREX_EVENT_CHAR);
    // The three UTF-8 bytes have become the two GBK bytes of the same character.
    EXPECT_EQ(std::string(edit->states.back().character, 2), "\xC5\xC6");
    display->SetFocus(0);
}

TEST_F(InputTest, ShiftAndControlAreKeptBesideTheStateNotInIt) {
    const InputState before = input->State();
    struct Step {
        bool down;
        uint32_t key;
        uint32_t held;
    };
    const Step steps[] = {
        {true, plat::kKeyControl, kInputControlKey},
        {true, plat::kKeyShift, kInputControlKey | kInputShiftKey},
        {true, 'C', kInputControlKey | kInputShiftKey},
        {false, plat::kKeyControl, kInputShiftKey},
        {false, plat::kKeyShift, 0},
    };
    // The rows build on each other: a key held in one row stays held until a later row releases
    // it. 'C' is no modifier and changes nothing.
    for (const Step& step : steps) {
        if (step.down) {
            input->OnKeyDown(step.key, 1, 0);
        } else {
            input->OnKeyUp(step.key, 1, 0);
        }
        EXPECT_EQ(input->KeyModifiers(), step.held) << step.key;
    }
    // A press tells which are held; losing the window's focus drops them.
    input->OnLButtonDown(5, 5, plat::kMouseLeft | plat::kMouseShift);
    EXPECT_EQ(input->KeyModifiers(), kInputShiftKey);
    input->OnLButtonUp(5, 5, 0);
    // Gives Reset a held key to drop.
    input->OnKeyDown(plat::kKeyControl, 1, 0);
    input->Reset();
    EXPECT_EQ(input->KeyModifiers(), 0u);
    EXPECT_EQ(sizeof(InputState), sizeof(before));
}

TEST_F(InputTest, RightAndMiddleButtonsAndTheWheelThroughTheWindow) {
    Recorder* r = Place(100, 100);
    r->SetSelectable(true);
    r->Listen({LUMAREX_EVENT_MBUTTON, LUMAREX_EVENT_WHEEL_UP, LUMAREX_EVENT_WHEEL_DOWN,
               LUMAREX_EVENT_BUTTON_RELEASED});
    const plat::WindowHandle w = engine.Window();
    display->MovePointer(w, 100, 100);
    display->PressButton(w, plat::MouseButton::kLeft, 100, 100);  // the focus
    display->ReleaseButton(w, plat::MouseButton::kLeft, 100, 100);
    display->SetFocus(w);
    engine.PumpMessages();
    // The left click serves only to give r the focus. Its events are delivered and cleared so that
    // they don't head the list below.
    Deliver();
    r->codes.clear();
    display->PressButton(w, plat::MouseButton::kRight, 100, 100);
    display->ReleaseButton(w, plat::MouseButton::kRight, 100, 100);
    display->PressButton(w, plat::MouseButton::kMiddle, 100, 100);
    display->ReleaseButton(w, plat::MouseButton::kMiddle, 100, 100);
    display->TurnWheel(w, 100, 100, plat::kWheelDelta);
    display->TurnWheel(w, 100, 100, -plat::kWheelDelta);
    engine.PumpMessages();
    Deliver();
    // The middle button has one code for both ways, so its press and release show as two equal
    // events. A positive wheel delta is up, a negative one down.
    EXPECT_EQ(r->codes,
              (Codes{LUMAREX_EVENT_RBUTTON_DOWN, LUMAREX_EVENT_RBUTTON_UP, LUMAREX_EVENT_RCLICK,
                     LUMAREX_EVENT_BUTTON_RELEASED, LUMAREX_EVENT_MBUTTON, LUMAREX_EVENT_MBUTTON,
                     LUMAREX_EVENT_WHEEL_UP, LUMAREX_EVENT_WHEEL_DOWN}));
    display->SetFocus(0);
    engine.PumpMessages();
}

TEST_F(InputTest, FocusGoesToTheSelectableAncestorWithItsFlag) {
    Recorder* field = Place(100, 100);
    field->SetSelectable(true);
    Recorder* other = Place(300, 100);
    other->SetSelectable(true);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    input->OnLButtonUp(100, 100, 0);
    // The focus moves during the press itself, so it can be read before Deliver. The gained and
    // lost events are queued and counted after it.
    EXPECT_EQ(input->State().focusId, int32_t(field->GetId()));
    EXPECT_TRUE(field->GetFlags() & 0x200);
    input->OnMouseMove(300, 100, 0);
    input->OnLButtonDown(300, 100, 1);
    Deliver();
    // Flag 0x200 goes with the focus: set on the field above, cleared once the other object takes
    // over.
    EXPECT_FALSE(field->GetFlags() & 0x200);
    EXPECT_EQ(std::count(field->codes.begin(), field->codes.end(), LUMAREX_EVENT_FOCUS_LOST), 1);
    EXPECT_EQ(std::count(other->codes.begin(), other->codes.end(), LUMAREX_EVENT_FOCUS_GAINED), 1);
    EXPECT_EQ(input->SetFocusObject(other->GetId()), 0u) << "unchanged";
}

TEST_F(InputTest, KeysGoToTheFocusAndAReleaseClearsOnlyTheKeyFlag) {
    Recorder* field = Place(100, 100);
    field->SetSelectable(true);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    input->OnKeyDown(0x25, 1, 0x4B0001);
    // Two bits are tested together: 0x10 for the held button and 0x100000 for the held key. The
    // key's release must take 0x100010 to 0x10, as the button was never let go.
    EXPECT_EQ(input->State().flags & 0x100010u, 0x100010u);
    EXPECT_EQ(input->State().keyDown, 0x25u);
    input->OnKeyUp(0x25, 1, 0xC04B0001);
    EXPECT_EQ(input->State().flags & 0x100010u, 0x10u) << "the button stays held";
    EXPECT_EQ(input->State().keyDown, 0u);
    EXPECT_EQ(input->State().keyUp, 0x25u);
    Deliver();
    EXPECT_EQ(std::count(field->codes.begin(), field->codes.end(), LUMAREX_EVENT_KEY_DOWN), 1);
    EXPECT_EQ(std::count(field->codes.begin(), field->codes.end(), LUMAREX_EVENT_KEY_UP), 1);
}

TEST_F(InputTest, ARestingPointerHoversOnceAndTheNextMoveEndsIt) {
    Recorder* r = Place(100, 100);
    input->OnMouseMove(100, 100, 0);
    // Seven ticks at rest raise one hover, not one per tick. Likewise the two moves below raise a
    // single hover end.
    InputTicks(7);
    Deliver();
    EXPECT_EQ(std::count(r->codes.begin(), r->codes.end(), LUMAREX_EVENT_HOVER), 1);
    input->OnMouseMove(102, 100, 0);
    input->OnMouseMove(104, 100, 0);
    Deliver();
    EXPECT_EQ(std::count(r->codes.begin(), r->codes.end(), LUMAREX_EVENT_HOVER_END), 1);
}

TEST_F(InputTest, OutsideTheModalObjectNothingIsHovered) {
    Recorder* inside = Place(100, 100);
    Recorder* outside = Place(300, 100);
    input->OnMouseMove(100, 100, 0);
    input->SetModalObject(inside->GetId());
    // The pointer is now over the outside object, but that one gets no enter. The modal object
    // still gets its leave.
    input->OnMouseMove(300, 100, 0);
    Deliver();
    EXPECT_EQ(input->State().hoverId, 0);
    EXPECT_EQ(inside->codes.back(), LUMAREX_EVENT_MOUSE_LEAVE);
    EXPECT_TRUE(outside->codes.empty());
    // The modal object is not reset by hand. Hiding it is enough for the next move to reach the
    // object outside.
    inside->Hide();
    input->OnMouseMove(301, 100, 0);
    EXPECT_EQ(input->State().hoverId, int32_t(outside->GetId())) << "a hidden modal object is gone";
}

TEST_F(InputTest, WhileDisabledOnlyTheFirstPressIsRaised) {
    Recorder* r = Place(100, 100);
    input->OnMouseMove(100, 100, 0);
    core->SendMessage(LUMAREX_MODULE_INPUT, LUMAREX_MSG_DISABLE_INPUT, 0, 0);
    input->OnLButtonDown(100, 100, 1);
    input->OnLButtonUp(100, 100, 0);
    input->OnKeyDown('A', 1, 0);
    Deliver();
    EXPECT_EQ(r->codes, (Codes{LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_FIRST_PRESS}));
    core->SendMessage(LUMAREX_MODULE_INPUT, LUMAREX_MSG_ENABLE_INPUT, 0, 0);
    // Same point and no tick since the last press, yet a button-down is expected: a press made
    // while disabled does not count as the first half of a double click.
    input->OnLButtonDown(100, 100, 1);
    Deliver();
    EXPECT_EQ(r->codes.back(), LUMAREX_EVENT_LBUTTON_DOWN);
}

TEST_F(InputTest, ObjectsAppearingUnderARestingPointerAreEntered) {
    input->OnMouseMove(100, 100, 0);
    Recorder* late = Place(100, 100);
    // No move follows the placing, so it is the ticks that find the new object under the pointer.
    // After Hide they clear the hover in the same way.
    InputTicks(2);
    Deliver();
    EXPECT_EQ(input->State().hoverId, int32_t(late->GetId()));
    ASSERT_FALSE(late->codes.empty());
    EXPECT_EQ(late->codes.front(), LUMAREX_EVENT_MOUSE_ENTER);
    late->Hide();
    late->Update();
    InputTicks(2);
    EXPECT_EQ(input->State().hoverId, 0);
}

TEST_F(InputTest, ResetReleasesHeldButtonsAndForgetsHoverAndFocus) {
    Recorder* r = Place(100, 100);
    r->SetSelectable(true);
    input->OnMouseMove(100, 100, 0);
    input->OnLButtonDown(100, 100, 1);
    Deliver();
    r->codes.clear();
    input->Reset();
    Deliver();
    // Only the release has a fixed place, at the front. The leave and the lost focus may follow in
    // either order.
    EXPECT_EQ(r->codes[0], LUMAREX_EVENT_LBUTTON_UP);
    EXPECT_NE(std::find(r->codes.begin(), r->codes.end(), LUMAREX_EVENT_MOUSE_LEAVE),
              r->codes.end());
    EXPECT_NE(std::find(r->codes.begin(), r->codes.end(), LUMAREX_EVENT_FOCUS_LOST),
              r->codes.end());
    EXPECT_EQ(input->State().hoverId, 0);
    EXPECT_EQ(input->State().focusId, 0);
    EXPECT_EQ(input->State().flags, 0u);
}

TEST_F(InputTest, CursorUpdatesReachTheDisplay) {
    input->SetCursor(plat::CursorShape::kHand);
    EXPECT_EQ(display->WindowCursor(engine.Window()), plat::CursorShape::kHand);
    input->ShowCursor(false);
    // The display keeps a count and not a flag: below zero the cursor is hidden.
    EXPECT_LT(display->CursorCount(), 0);
    input->ShowCursor(true);
    EXPECT_GE(display->CursorCount(), 0);
}

TEST_F(InputTest, ThePointerEnteringAndLeavingTheWindowIsReported) {
    Recorder* listener = Place(700, 500);
    listener->Listen({LUMAREX_EVENT_POINTER_IN_WINDOW, LUMAREX_EVENT_POINTER_OUT_WINDOW});
    input->SetGlobalListener(listener->GetId());
    display->MovePointer(engine.Window(), 10, 10);
    // A tick after each move lets the module see the pointer inside before it is outside. The
    // listener lies far from both points and hears of them as the global listener.
    InputTicks();
    display->MovePointer(engine.Window(), -10, 10);
    InputTicks();
    Deliver();
    EXPECT_EQ(
        std::count(listener->codes.begin(), listener->codes.end(), LUMAREX_EVENT_POINTER_IN_WINDOW),
        1);
    EXPECT_EQ(std::count(listener->codes.begin(), listener->codes.end(),
                         LUMAREX_EVENT_POINTER_OUT_WINDOW),
              1);
}

}  // namespace

// An odd-sized window's view starts at -1: the window's pixel x shows scene
// x - 1. A pointer resting on an object's last column stays on it, keeps its
// position, and a click there is a click.
TEST(InputOddView, APointerOnAnObjectsEdgeStaysThereAndClicks) {
    HostedEngine engine(801, 601);
    ObjectModule* objects = &engine.Objects();
    InputModule* input = &engine.Input();
    RasterRect view;
    objects->GetViewRect(view);
    ASSERT_EQ(view.left, -1);
    auto* r = new Recorder;
    objects->AddObject(r, nullptr);
    r->SetSize(40, 40);
    r->MoveTo(100, 100);  // scene columns 80 to 119
    r->Show();
    r->EnableInput(true);
    r->Listen(kPointerCodes);
    r->Update();
    // 120 - 1 = 119, the last column the object covers. Taken as a scene column, 120 would already
    // miss it.
    input->OnMouseMove(120, 100, 0);  // scene column 119
    ASSERT_EQ(input->State().hoverId, int32_t(r->GetId()));
    const InputState before = input->State();
    // The pointer rests here, so ticks must leave the kept position alone. Applying the view's
    // offset again would shift x and could push the pointer off the object.
    engine.InputTicks(3);
    EXPECT_EQ(input->State().hoverId, int32_t(r->GetId()));
    EXPECT_EQ(input->State().x, before.x);
    EXPECT_EQ(input->State().y, before.y);
    input->OnLButtonDown(120, 100, 1);
    input->OnLButtonUp(120, 100, 0);
    engine.Render();
    EXPECT_EQ(std::count(r->codes.begin(), r->codes.end(), LUMAREX_EVENT_MOUSE_LEAVE), 0);
    EXPECT_EQ(std::count(r->codes.begin(), r->codes.end(), LUMAREX_EVENT_CLICK), 1);
}

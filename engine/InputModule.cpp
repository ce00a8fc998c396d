/*
 * Turns mouse and keyboard calls into events for scene objects. A handler brings the shared state_
 * up to date, then PostEvent copies it into pool blocks and sends the object module one message
 * per matching subscription; a free message later returns the blocks. Events go to one global
 * listener and to the object under the pointer, or to the focused object for keys and wheel.
 * Update does the hover timing and notices what no input call reports, such as an object appearing
 * under a resting pointer. Load must run first, because PostEvent answers 0 without the pools.
 */
#include "engine/InputModule.h"

#include <new>

#include "engine/GameCore.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "platform/Display.h"
#include "platform/WindowMessages.h"

namespace Lumarex {
namespace {

constexpr uint32_t kPoolRecords = 64;
constexpr uint32_t kTickIntervalMs = 100;
// The object flag that marks the object holding the keyboard focus.
constexpr uint32_t kObjectFocused = 0x200;
// Bounds the display-count loops: another caller may hold the count far off.
constexpr int kMaxCursorSteps = 64;

}  // namespace

InputModule::~InputModule() {
    InputModule::Unload();
}

int InputModule::Load() {
    // The flag lets Load run again without creating the pools twice, and lets Unload run twice, as
    // happens when the destructor follows an explicit Unload.
    if (!pools_) {
        statePool_.Create(sizeof(InputState), kPoolRecords);
        eventPool_.Create(sizeof(GameEvent), kPoolRecords);
        pools_ = true;
    }
    state_.eventPool = &eventPool_;
    SetTickInterval(kTickIntervalMs);
    return 1;
}

int InputModule::Unload() {
    if (pools_) {
        statePool_.Reset();
        statePool_.Destroy();
        eventPool_.Reset();
        eventPool_.Destroy();
        pools_ = false;
    }
    state_.eventPool = nullptr;
    return 1;
}

int InputModule::OnMessage(uint32_t type, uintptr_t data, uint32_t /*param*/) {
    switch (type) {
        case LUMAREX_MSG_FREE_INPUT_EVENT:
            FreeEvent(reinterpret_cast<GameEvent*>(data));
            break;
        case LUMAREX_MSG_ENABLE_INPUT:
            enabled_ = true;
            break;
        case LUMAREX_MSG_DISABLE_INPUT:
            enabled_ = false;
            break;
        default:
            break;
    }
    return 1;
}

ObjectModule* InputModule::Objects() {
    return static_cast<ObjectModule*>(FindModule(LUMAREX_MODULE_OBJECT));
}

// Id 0 stands for no object and gives null without a lookup, so callers can post to an empty
// hover, focus or listener without checking first.
PObject* InputModule::Object(uint32_t id) {
    ObjectModule* objects = id != 0 ? Objects() : nullptr;
    return objects ? objects->GetObject(id) : nullptr;
}

// Answers 1 when at least one event was posted. OnLButtonDown relies on this to send a plain press
// where nobody subscribed to the double click.
int InputModule::PostEvent(uint32_t code, uint32_t id) {
    PObject* object = Object(id);
    if (object == nullptr || !pools_) {
        return 0;
    }
    // Codes outside the input range need no subscription: the object gets one event, with no input
    // state attached.
    if (!IsInputEventCode(code)) {
        void* block = eventPool_.Alloc(sizeof(GameEvent));
        if (block == nullptr) {
            return 0;
        }
        auto* event = new (block) GameEvent(MakeGameEvent(id, code));
        PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_DELIVER_INPUT_EVENT, MessageData(event), 0);
        return 1;
    }
    int posted = 0;
    size_t index = 0;
    // The event sent is a copy of the subscription, with the target and code stored there. The
    // index carries the search position from one call to the next.
    while (const GameEvent* subscription = object->NextEventSubscription(code, index)) {
        void* eventBlock = eventPool_.Alloc(sizeof(GameEvent));
        void* stateBlock = statePool_.Alloc(sizeof(InputState));
        // Both blocks are needed, so if either pool is exhausted the other block goes back and the
        // remaining subscriptions are skipped. Events already posted still count in the answer.
        if (eventBlock == nullptr || stateBlock == nullptr) {
            eventPool_.Free(eventBlock);
            statePool_.Free(stateBlock);
            break;
        }
        // A snapshot is sent because state_ goes on changing with later input while the event is
        // under way.
        auto* copy = new (stateBlock) InputState(state_);
        auto* event = new (eventBlock) GameEvent(*subscription);
        // A param set by the subscriber is kept, and the snapshot is then returned unused.
        if (event->param == 0) {
            event->param = reinterpret_cast<uintptr_t>(copy);
        } else {
            statePool_.Free(copy);
        }
        PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_DELIVER_INPUT_EVENT, MessageData(event), 0);
        ++posted;
    }
    return posted > 0 ? 1 : 0;
}

void InputModule::FreeEvent(GameEvent* event) {
    if (event == nullptr) {
        return;
    }
    // A param that is not a block of the state pool is ignored by it.
    statePool_.Free(reinterpret_cast<void*>(event->param));
    // The event block goes last, because its param had to be read to find the state block.
    eventPool_.Free(event);
}

// The listener comes before the object. An object that is itself the listener is posted to twice.
void InputModule::PostBoth(uint32_t code, uint32_t id) {
    PostEvent(code, listener_);
    PostEvent(code, id);
}

void InputModule::ScenePointer(int32_t& x, int32_t& y) {
    x = pointerX_;
    y = pointerY_;
    if (ObjectModule* objects = Objects()) {
        RasterRect view;
        objects->GetViewRect(view);
        x += view.left;
        y += view.top;
    }
}

void InputModule::UpdatePointer(int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    if (ObjectModule* objects = Objects()) {
        RasterRect view;
        objects->GetViewRect(view);
        x -= view.left;
        y -= view.top;
    }
    restTime_ = 0;
    // Ticks add the time since the last one to the rest; after a sleep of
    // the engine (ticks that did not run) the rest counts from this move.
    if (updated_ && GetCore() != nullptr) {
        const uint32_t now = uint32_t(GetCore()->GetTime());
        // With the interval at 100 ms, a gap of 5000 exceeds 200 and the count restarts at now.
        // Otherwise the next Update would add all 5000 to the rest time and could report a hover
        // right after a move.
        if (now - lastUpdate_ > 2 * GetTickInterval()) {
            lastUpdate_ = now;
        }
    }
    state_.dx = x - state_.x;
    state_.dy = y - state_.y;
    state_.x = x;
    state_.y = y;
    // Ends a reported hover on the first real movement. Callers pick a new hover object only after
    // this, so the end goes to the object that was hovered over.
    if ((state_.dx != 0 || state_.dy != 0) && Held(kInputHoverReported)) {
        PostBoth(LUMAREX_EVENT_HOVER_END, uint32_t(state_.hoverId));
        state_.flags &= ~kInputHoverReported;
    }
}

void InputModule::OnMouseMove(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    const bool moved = state_.dx != 0 || state_.dy != 0;
    // During a left drag no hit test is made, so the drag events keep going to the object that was
    // pressed even when the pointer leaves it.
    if (Held(kInputLeftHeld)) {
        if (moved) {
            PostBoth(LUMAREX_EVENT_DRAG, uint32_t(state_.hoverId));
        }
        return;
    }
    if (Held(kInputRightHeld) && moved) {
        PostBoth(LUMAREX_EVENT_RDRAG, uint32_t(state_.hoverId));
        return;
    }
    PostEvent(LUMAREX_EVENT_MOUSE_MOVE, listener_);
    SetHoverObject(x, y);
}

void InputModule::SetHoverObject(int32_t x, int32_t y) {
    ObjectModule* objects = Objects();
    PObject* hit = objects ? objects->HitTest(x, y) : nullptr;
    const uint32_t hover = uint32_t(state_.hoverId);
    if (hit == nullptr) {
        if (hover != 0) {
            PostEvent(LUMAREX_EVENT_MOUSE_LEAVE, hover);
            state_.hoverId = 0;
        }
        return;
    }
    const uint32_t id = hit->GetId();
    if (id == hover) {
        PostEvent(LUMAREX_EVENT_MOUSE_MOVE, id);
        return;
    }
    if (Held(kInputLeftHeld) || Held(kInputRightHeld)) {
        return;  // the hover stays with the pressed object
    }
    pressed_ = false;  // no double click across objects
    PostEvent(LUMAREX_EVENT_MOUSE_LEAVE, hover);
    state_.hoverId = 0;
    // An object outside the modal scope gets no enter event and leaves the hover empty, so later
    // presses reach the listener alone.
    if (IsInModalScope(id)) {
        state_.hoverId = int32_t(id);
        PostEvent(LUMAREX_EVENT_MOUSE_ENTER, id);
        PostEvent(LUMAREX_EVENT_MOUSE_MOVE, id);
    }
}

void InputModule::OnLButtonDown(int32_t x, int32_t y, uint32_t flags) {
    // The press's own word tells which modifiers are held (a shifted click).
    modifiers_ = (modifiers_ & ~(kInputShiftKey | kInputControlKey)) |
                 (flags & (plat::kMouseShift | plat::kMouseControl));
    // Stands before the enabled check, so the first press is reported even while input is
    // disabled, and once only until Reset.
    if (!firstPressSeen_) {
        PostBoth(LUMAREX_EVENT_FIRST_PRESS, uint32_t(state_.hoverId));
        firstPressSeen_ = true;
    }
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    state_.flags = (state_.flags & ~kInputHoverReported) | kInputLeftHeld;
    const uint32_t now = GetLastTickTime();
    const uint32_t hover = uint32_t(state_.hoverId);
    // A double click needs the same pixel and a short enough gap in tick time. Clearing pressed_
    // uses the pair up: three quick presses on one spot give press, double click, press.
    if (pressed_ && now - pressTime_ < doubleClickMs_ && x == pressX_ && y == pressY_) {
        pressed_ = false;
        if (!PostEvent(LUMAREX_EVENT_DBLCLICK, listener_)) {
            PostEvent(LUMAREX_EVENT_LBUTTON_DOWN, listener_);
        }
        if (!PostEvent(LUMAREX_EVENT_DBLCLICK, hover)) {
            PostEvent(LUMAREX_EVENT_LBUTTON_DOWN, hover);
        }
    } else {
        pressed_ = true;
        pressTime_ = now;
        pressX_ = x;
        pressY_ = y;
        PostBoth(LUMAREX_EVENT_LBUTTON_DOWN, hover);
    }
    // Focus follows the press, so the focus events are posted after the press events. A press on
    // nothing clears the focus.
    SetFocusObject(hover);
}

void InputModule::OnLButtonUp(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    state_.flags &= ~(kInputLeftHeld | kInputHoverReported);
    const uint32_t hover = uint32_t(state_.hoverId);
    PostEvent(LUMAREX_EVENT_LBUTTON_UP, listener_);
    PostEvent(LUMAREX_EVENT_BUTTON_RELEASED, listener_);
    PostEvent(LUMAREX_EVENT_LBUTTON_UP, hover);
    int32_t sceneX = 0, sceneY = 0;
    ScenePointer(sceneX, sceneY);
    // The button-up went to the pressed object wherever the pointer is, but a click needs the
    // pointer to be still on it. With no hover object the test answers 0.
    if (HitTestObject(sceneX, sceneY, hover)) {
        PostEvent(LUMAREX_EVENT_CLICK, hover);
        PostEvent(LUMAREX_EVENT_BUTTON_RELEASED, hover);
    }
    // The hover stayed fixed while the button was held.
    SetHoverObject(x, y);
}

void InputModule::OnLButtonDblClk(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    state_.flags &= ~(kInputLeftHeld | kInputHoverReported);
    const uint32_t hover = uint32_t(state_.hoverId);
    // Both codes are posted whether or not the first was taken, unlike in OnLButtonDown, so a
    // receiver subscribed to both gets both.
    PostEvent(LUMAREX_EVENT_DBLCLICK, listener_);
    PostEvent(LUMAREX_EVENT_LBUTTON_DOWN, listener_);
    PostEvent(LUMAREX_EVENT_DBLCLICK, hover);
    PostEvent(LUMAREX_EVENT_LBUTTON_DOWN, hover);
}

void InputModule::OnRButtonDown(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    state_.flags = (state_.flags & ~kInputHoverReported) | kInputRightHeld;
    PostBoth(LUMAREX_EVENT_RBUTTON_DOWN, uint32_t(state_.hoverId));
}

void InputModule::OnRButtonUp(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    state_.flags &= ~(kInputRightHeld | kInputHoverReported);
    const uint32_t hover = uint32_t(state_.hoverId);
    PostEvent(LUMAREX_EVENT_RBUTTON_UP, listener_);
    PostEvent(LUMAREX_EVENT_BUTTON_RELEASED, listener_);
    PostEvent(LUMAREX_EVENT_RBUTTON_UP, hover);
    int32_t sceneX = 0, sceneY = 0;
    ScenePointer(sceneX, sceneY);
    // As with the left button, the click depends on the release point. The hover is not chosen
    // anew here; the next move or Update does that.
    if (HitTestObject(sceneX, sceneY, hover)) {
        PostEvent(LUMAREX_EVENT_RCLICK, hover);
        PostEvent(LUMAREX_EVENT_BUTTON_RELEASED, hover);
    }
}

void InputModule::OnMButtonDown(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    // Press and release share one event code, so the held flag must be changed before posting: the
    // receiver tells them apart by the flags in the snapshot.
    state_.flags = (state_.flags & ~kInputHoverReported) | kInputMiddleHeld;
    PostBoth(LUMAREX_EVENT_MBUTTON, uint32_t(state_.hoverId));
}

void InputModule::OnMButtonUp(int32_t x, int32_t y, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    state_.flags &= ~(kInputMiddleHeld | kInputHoverReported);
    PostBoth(LUMAREX_EVENT_MBUTTON, uint32_t(state_.hoverId));
}

void InputModule::OnMouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    UpdatePointer(x, y);
    // The low 16 bits are read as a signed turn: 65416 becomes -120 and so a wheel-down event. The
    // event goes to the focused object, not the hovered one.
    const int16_t turn = int16_t(delta);
    if (turn != 0) {
        PostBoth(turn < 0 ? LUMAREX_EVENT_WHEEL_DOWN : LUMAREX_EVENT_WHEEL_UP,
                 uint32_t(state_.focusId));
    }
}

// OnLButtonDown copies the platform's modifier bits into modifiers_ unchanged, which works only
// while the two sets of values agree.
static_assert(kInputShiftKey == plat::kMouseShift && kInputControlKey == plat::kMouseControl);

namespace {

uint32_t ModifierOfKey(uint32_t key) {
    switch (key) {
        case plat::kKeyShift:
            return kInputShiftKey;
        case plat::kKeyControl:
            return kInputControlKey;
        default:
            return 0;
    }
}

}  // namespace

void InputModule::OnKeyDown(uint32_t key, int32_t repeatCount, uint32_t flags) {
    // Modifiers are tracked even while input is disabled, so that they are right when it is
    // enabled again.
    modifiers_ |= ModifierOfKey(key);
    if (!enabled_) {
        return;
    }
    state_.flags |= kInputKeyHeld;
    state_.keyFlags = flags;
    state_.keyDown = key;
    state_.repeatCount = repeatCount;
    // A key stands in keyDown or in keyUp but not in both; OnKeyUp does the reverse.
    if (state_.keyUp == key) {
        state_.keyUp = 0;
    }
    PostBoth(LUMAREX_EVENT_KEY_DOWN, uint32_t(state_.focusId));
}

void InputModule::OnKeyUp(uint32_t key, int32_t repeatCount, uint32_t flags) {
    modifiers_ &= ~ModifierOfKey(key);
    if (!enabled_) {
        return;
    }
    state_.flags &= ~kInputKeyHeld;
    state_.keyFlags = flags;
    state_.keyUp = key;
    state_.repeatCount = repeatCount;
    if (state_.keyDown == key) {
        state_.keyDown = 0;
    }
    PostBoth(LUMAREX_EVENT_KEY_UP, uint32_t(state_.focusId));
}

void InputModule::OnChar(uint32_t code, int32_t /*repeatCount*/, uint32_t /*flags*/) {
    if (!enabled_) {
        return;
    }
    // This test comes first because the second byte of a GBK character may fall in the ASCII
    // range. The bytes 0xD6 and 0xD0 arrive in two calls and give one event, posted on the second;
    // a single-byte character has 0 as its second byte.
    if (pendingLead_ != 0) {
        state_.character[0] = char(pendingLead_);
        state_.character[1] = char(uint8_t(code));
        pendingLead_ = 0;
    } else if (code >= 127) {
        pendingLead_ = uint8_t(code);
        return;
    } else if (code < 32) {
        return;
    } else {
        state_.character[0] = char(code);
        state_.character[1] = 0;
    }
    PostBoth(LUMAREX_EVENT_CHAR, uint32_t(state_.focusId));
}

void InputModule::Reset() {
    const uint32_t hover = uint32_t(state_.hoverId);
    PostBoth(LUMAREX_EVENT_INPUT_RESET, hover);
    if (Held(kInputLeftHeld)) {
        PostEvent(LUMAREX_EVENT_LBUTTON_UP, hover);
    }
    if (Held(kInputRightHeld)) {
        PostEvent(LUMAREX_EVENT_RBUTTON_UP, hover);
    }
    PostEvent(LUMAREX_EVENT_MOUSE_LEAVE, hover);
    ClearHover();
    SetFocusObject(0);
    for (int i = 0; i < kMaxCursorSteps && plat::Display().ShowCursor(true) < 0; ++i) {
    }
    // Cleared only after the posts above, which take the object ids and held buttons from state_
    // and copy it into their events.
    state_ = InputState{};
    pointerX_ = pointerY_ = 0;
    pendingLead_ = 0;
    modifiers_ = 0;
    firstPressSeen_ = false;
}

int InputModule::HitTestObject(int32_t x, int32_t y, uint32_t id) {
    PObject* object = Object(id);
    return object != nullptr && object->HitTest(x, y) ? 1 : 0;
}

int InputModule::IsInModalScope(uint32_t id) {
    if (modal_ == 0) {
        return 1;
    }
    PObject* modal = Object(modal_);
    // A modal object that is gone or hidden is forgotten at the next query, so showing it again
    // does not bring the restriction back.
    if (modal == nullptr || !modal->IsShown() || !modal->IsVisible()) {
        modal_ = 0;
        return 1;
    }
    return (id == modal_ || modal->HasDescendant(id)) ? 1 : 0;
}

// Replays the last position to choose the hover anew. Going through OnMouseMove, it also restarts
// the rest time, and it does nothing while input is disabled.
void InputModule::RefreshPointer() {
    OnMouseMove(pointerX_, pointerY_, 0);
}

int InputModule::ClearHover() {
    const int posted = PostEvent(LUMAREX_EVENT_MOUSE_LEAVE, uint32_t(state_.hoverId));
    state_.hoverId = 0;
    return posted;
}

void InputModule::UpdateCursor() {
    if (!cursorShown_) {
        return;
    }
    ObjectModule* objects = Objects();
    // A scene object with this name replaces the system cursor. It is called directly instead of
    // through the queue, so the event can live on the stack.
    if (PObject* drawn = objects ? objects->FindObjectByName("object_cursor") : nullptr) {
        GameEvent event = MakeGameEvent(drawn->GetId(), LUMAREX_EVENT_CURSOR_MOVE);
        drawn->OnEvent(&event);
        return;
    }
    plat::Display().SetWindowCursor(GetCore() ? GetCore()->GetWindowHandle() : 0, cursor_);
}

uint32_t InputModule::SetGlobalListener(uint32_t id) {
    const uint32_t previous = listener_;
    listener_ = id;
    return previous;
}

// The id is first mapped to a selectable ancestor. Answers the object that had the focus, or 0 if
// there was none or nothing changed.
uint32_t InputModule::SetFocusObject(uint32_t id) {
    ObjectModule* objects = Objects();
    const uint32_t target = (id != 0 && objects) ? objects->FindSelectableAncestor(id) : 0;
    const uint32_t old = uint32_t(state_.focusId);
    if (target == old) {
        return 0;
    }
    if (PObject* lost = Object(old)) {
        lost->ClearFlags(kObjectFocused);
        PostEvent(LUMAREX_EVENT_FOCUS_LOST, old);
    }
    if (PObject* gained = Object(target)) {
        gained->OrFlags(kObjectFocused);
        PostEvent(LUMAREX_EVENT_FOCUS_GAINED, target);
    }
    // Set after both posts, so the snapshots in the lost and gained events still carry the old
    // focus id.
    state_.focusId = int32_t(target);
    return old;
}

void InputModule::SetCursor(plat::CursorShape cursor) {
    if (cursor != cursor_) {
        cursor_ = cursor;
        ShowCursor(true);
    }
    UpdateCursor();
}

void InputModule::ShowCursor(bool show) {
    if (show == cursorShown_) {
        return;
    }
    cursorShown_ = show;
    // The display count is moved until the cursor is in the wanted state.
    for (int i = 0; i < kMaxCursorSteps; ++i) {
        // Each call moves the display count by one, and the cursor shows while it is 0 or more.
        // Hiding from a count of 2 takes three calls: 1, 0, -1.
        const int count = plat::Display().ShowCursor(show);
        if (show ? count >= 0 : count < 0) {
            break;
        }
    }
}

// The subscription is stored in the current listener object, so it does not move along when
// SetGlobalListener names another. Without a listener the call has no effect.
void InputModule::RegisterGlobalEvent(uint32_t code, const GameEvent& event) {
    if (PObject* listener = Object(listener_)) {
        listener->AddEventSubscription(code, event);
    }
}

void InputModule::UnregisterGlobalEvent(uint32_t code) {
    if (PObject* listener = Object(listener_)) {
        listener->UnregisterEvent(code);
    }
}

std::optional<uint32_t> InputModule::NextWork() {
    ObjectModule* objects = Objects();
    // Waiting messages, a changed scene or a pointer that crossed the window edge call for the
    // next regular tick.
    if (HasMessages() || !updated_ ||
        (objects != nullptr && objects->ChangeSerial() != sceneSeen_) ||
        PointerInsideWindow() != pointerInWindow_) {
        return NextTickTime();
    }
    // Otherwise only the hover report is due. With a delay of 500, a rest of 200 and the last
    // update at 1000, the answer is 1300, when Update adds 300 and reaches the delay. Once it is
    // reported, nothing is timed.
    if (!Held(kInputHoverReported)) {
        // Update adds the time since the last one to the rest time.
        return lastUpdate_ + (restTime_ < hoverDelay_ ? hoverDelay_ - restTime_ : 0);
    }
    return std::nullopt;
}

bool InputModule::PointerInsideWindow() {
    plat::DisplayRect window;
    const plat::DisplayPoint pointer = plat::Display().GetPointerPosition();
    return GetCore() != nullptr &&
           plat::Display().GetClientRect(GetCore()->GetWindowHandle(), window) &&
           window.Contains(pointer.x, pointer.y);
}

int InputModule::Update() {
    DrainMessages();
    const uint32_t now = GetLastTickTime();
    // The first run has no earlier time to measure from, so it only records one.
    if (updated_) {
        restTime_ += now - lastUpdate_;
        if (restTime_ >= hoverDelay_ && !Held(kInputHoverReported)) {
            PostBoth(LUMAREX_EVENT_HOVER, uint32_t(state_.hoverId));
            state_.flags |= kInputHoverReported;
        }
    }
    updated_ = true;
    lastUpdate_ = now;

    ObjectModule* objects = Objects();
    if (objects != nullptr) {
        // Noted before the checks below, so a scene change they cause still differs from
        // sceneSeen_ and makes NextWork ask for another tick.
        sceneSeen_ = objects->ChangeSerial();
    }
    if (objects != nullptr && !Held(kInputLeftHeld)) {
        PObject* under = objects->HitTest(pointerX_, pointerY_);
        const bool live =
            under != nullptr && under->IsShown() && under->IsVisible() && under->IsInputEnabled();
        // With a hover object, refresh when the object underneath is another one or cannot take
        // input; without one, only when a usable object has appeared. If nothing is underneath,
        // live is false and GetId is not reached.
        const bool refresh =
            state_.hoverId != 0 ? (!live || under->GetId() != uint32_t(state_.hoverId)) : live;
        if (refresh) {
            RefreshPointer();
        }
    }

    if (state_.focusId != 0) {
        PObject* focus = Object(uint32_t(state_.focusId));
        // An object that was removed or hidden must not go on receiving key events.
        if (focus == nullptr || !focus->IsShown() || !focus->IsVisible()) {
            SetFocusObject(0);
        }
    }

    const bool inside = PointerInsideWindow();
    // Compared with the last known side, so each crossing is reported once. The cursor is set
    // again on entry.
    if (inside && !pointerInWindow_) {
        UpdateCursor();
        PostEvent(LUMAREX_EVENT_POINTER_IN_WINDOW, listener_);
        pointerInWindow_ = true;
    } else if (!inside && pointerInWindow_) {
        PostBoth(LUMAREX_EVENT_POINTER_OUT_WINDOW, uint32_t(state_.hoverId));
        pointerInWindow_ = false;
    }
    return 1;
}

}  // namespace Lumarex

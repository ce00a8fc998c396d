// Engine module 1005: the host window hands it every mouse and keyboard
// message; it keeps the input state, decides which scene objects are hovered
// and focused, recognises clicks, double clicks, drags, hovers and
// characters, and turns each into input events. An event reaches an object
// only through the object's subscriptions: for each subscription of the code
// the subscription's own event goes to the object module, which delivers it
// on its next tick and hands it back to be freed. A global listener, when
// set, hears most events before the object they concern. UI thread only.
#pragma once

#include <cstdint>

#include "comm/BlockPool.h"
#include "engine/BaseModule.h"
#include "engine/GameEvent.h"
#include "engine/InputState.h"
#include "platform/Cursor.h"

namespace Lumarex {

class ObjectModule;
class PObject;

class InputModule : public BaseModule {
public:
    InputModule() = default;
    ~InputModule() override;

    // Makes the state and event pools; ticks every 100 ms.
    int Load() override;
    int Unload() override;
    // Hover timing, objects that came or went under a resting pointer, a
    // focus object that went away, the pointer entering or leaving the window.
    int Update() override;
    // Work: messages waiting, the first update, a hover coming due, a scene
    // that changed since the last update (objects may have come or gone
    // under the pointer, the focus object may have gone), the pointer having
    // entered or left the window.
    std::optional<uint32_t> NextWork() override;
    int GetId() override { return LUMAREX_MODULE_INPUT; }
    const char* GetName() override { return "InputModule"; }
    // Frees delivered events and switches input on and off; answers 1.
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override;
    uint32_t GetQueueLimit() override { return 1024; }

    // Window messages, in client coordinates; each does nothing while input
    // is disabled (a left press still raises the first press).
    virtual void OnMouseMove(int32_t x, int32_t y, uint32_t flags);
    virtual void OnMouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t flags);
    virtual void OnLButtonDown(int32_t x, int32_t y, uint32_t flags);
    virtual void OnLButtonUp(int32_t x, int32_t y, uint32_t flags);
    virtual void OnLButtonDblClk(int32_t x, int32_t y, uint32_t flags);
    virtual void OnRButtonDown(int32_t x, int32_t y, uint32_t flags);
    virtual void OnRButtonUp(int32_t x, int32_t y, uint32_t flags);
    virtual void OnMButtonDown(int32_t x, int32_t y, uint32_t flags);
    virtual void OnMButtonUp(int32_t x, int32_t y, uint32_t flags);
    virtual void OnKeyDown(uint32_t key, int32_t repeatCount, uint32_t flags);
    virtual void OnKeyUp(uint32_t key, int32_t repeatCount, uint32_t flags);
    // One byte at a time: a lead byte waits for its trail byte.
    virtual void OnChar(uint32_t code, int32_t repeatCount, uint32_t flags);
    // Releases held buttons to their object, clears hover and focus and the
    // whole state (the window lost the keyboard focus).
    virtual void Reset();
    virtual int HitTestObject(int32_t x, int32_t y, uint32_t id);
    virtual int IsInModalScope(uint32_t id);
    virtual void SetHoverObject(int32_t x, int32_t y);
    virtual void UpdatePointer(int32_t x, int32_t y);
    virtual void FreeEvent(GameEvent* event);
    virtual void RefreshPointer();
    virtual void OnUserData(uint32_t /*value*/) {}
    virtual int ClearHover();
    virtual void UpdateCursor();
    virtual void SetHoverDelay(uint32_t ms) { hoverDelay_ = ms; }
    virtual void SetModalObject(uint32_t id) { modal_ = id; }
    virtual uint32_t SetGlobalListener(uint32_t id);
    // The previous focus id, or 0 when the focus did not change.
    virtual uint32_t SetFocusObject(uint32_t id);
    virtual void SetCursor(plat::CursorShape cursor);
    virtual void ShowCursor(bool show);
    virtual void RegisterGlobalEvent(uint32_t code, const GameEvent& event);
    virtual void UnregisterGlobalEvent(uint32_t code);
    // 1 when at least one event went out.
    virtual int PostEvent(uint32_t code, uint32_t id);

    void GetInputState(InputState& out) const { out = state_; }
    // The modifier keys held (kInputShiftKey, kInputControlKey), from the
    // key messages of Shift and Control and the flags of a left press. The
    // input state itself does not carry them.
    uint32_t KeyModifiers() const { return modifiers_; }
    const InputState& State() const { return state_; }
    bool IsInputEnabled() const { return enabled_; }
    uint32_t GetGlobalListener() const { return listener_; }

private:
    ObjectModule* Objects();
    PObject* Object(uint32_t id);
    // The event to the global listener, then to the object.
    void PostBoth(uint32_t code, uint32_t id);
    bool Held(uint32_t flag) const { return (state_.flags & flag) != 0; }
    // The last pointer position in scene coordinates, as objects' own hit
    // tests take it.
    void ScenePointer(int32_t& x, int32_t& y);
    // Whether the system pointer is over the engine window now.
    bool PointerInsideWindow();

    InputState state_;
    // The last pointer position as the window gave it. The state keeps it
    // relative to the view, which is not where a window point lies when the
    // view does not start at 0 (an odd-sized window), so what looks again
    // at the pointer starts from this one.
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    uint8_t pendingLead_ = 0;
    uint32_t modifiers_ = 0;
    CBlockPool statePool_;
    CBlockPool eventPool_;
    bool pools_ = false;
    uint32_t listener_ = 0;
    uint32_t hoverDelay_ = 500;
    uint32_t restTime_ = 0;
    bool pressed_ = false;  // a left press that may start a double click
    uint32_t pressTime_ = 0;
    int32_t pressX_ = 0;
    int32_t pressY_ = 0;
    uint32_t doubleClickMs_ = 500;
    bool updated_ = false;
    uint32_t lastUpdate_ = 0;
    uint64_t sceneSeen_ = 0;  // the object module's change serial at the last update
    plat::CursorShape cursor_ = plat::CursorShape::kArrow;
    bool cursorShown_ = true;
    bool pointerInWindow_ = false;
    bool firstPressSeen_ = false;
    bool enabled_ = true;
    uint32_t modal_ = 0;
};

}  // namespace Lumarex

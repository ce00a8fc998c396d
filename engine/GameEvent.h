// The engine event that scene objects, widgets and game code send each other,
// addressed by object id, and the event codes the engine itself knows.
#pragma once

#include <cstdint>

namespace Lumarex {

// `data` and `param` hold a value or a pointer, as the code says, so they are
// pointer-sized and the record larger than four 32-bit words; it never leaves
// the process, so nothing depends on its size. A record whose target or code
// is 0 is never sent.
struct GameEvent {
    uint32_t target = 0;  // object id of the receiver
    uint32_t code = 0;
    uintptr_t data = 0;
    uintptr_t param = 0;  // input events: pointer to the input state
};

// Fills `out` in argument order and answers it.
inline GameEvent* MakeGameEvent(GameEvent* out, uint32_t target, uint32_t code, uintptr_t data = 0,
                                uintptr_t param = 0) {
    out->target = target;
    out->code = code;
    out->data = data;
    out->param = param;
    return out;
}
inline GameEvent MakeGameEvent(uint32_t target, uint32_t code, uintptr_t data = 0,
                               uintptr_t param = 0) {
    GameEvent event;
    MakeGameEvent(&event, target, code, data, param);
    return event;
}

// Input events, delivered only through subscriptions; param points to the
// input state.
enum : uint32_t {
    LUMAREX_EVENT_MOUSE_ENTER = 19840325,
    LUMAREX_EVENT_MOUSE_LEAVE = 19840326,
    LUMAREX_EVENT_MOUSE_MOVE = 19840327,
    LUMAREX_EVENT_LBUTTON_DOWN = 19840328,
    LUMAREX_EVENT_LBUTTON_UP = 19840329,
    LUMAREX_EVENT_CLICK = 19840330,
    LUMAREX_EVENT_DRAG = 19840331,
    LUMAREX_EVENT_RBUTTON_DOWN = 19840332,
    LUMAREX_EVENT_RBUTTON_UP = 19840333,
    LUMAREX_EVENT_RCLICK = 19840334,
    LUMAREX_EVENT_RDRAG = 19840335,
    LUMAREX_EVENT_BUTTON_RELEASED = 19840336,
    LUMAREX_EVENT_DBLCLICK = 19840337,
    LUMAREX_EVENT_HOVER = 19840338,
    LUMAREX_EVENT_HOVER_END = 19840339,
    LUMAREX_EVENT_MBUTTON = 19840340,
    LUMAREX_EVENT_WHEEL_UP = 19840342,
    LUMAREX_EVENT_WHEEL_DOWN = 19840343,
    LUMAREX_EVENT_KEY_DOWN = 19840345,
    LUMAREX_EVENT_KEY_UP = 19840346,
    LUMAREX_EVENT_CHAR = 19840347,
    LUMAREX_EVENT_FIRST_PRESS = 19840348,
    LUMAREX_EVENT_INPUT_RESET = 19840349,
    LUMAREX_EVENT_POINTER_IN_WINDOW = 19840350,
    LUMAREX_EVENT_POINTER_OUT_WINDOW = 19840351,
    LUMAREX_EVENT_FOCUS_GAINED = 19840352,
    LUMAREX_EVENT_FOCUS_LOST = 19840353,
};
inline constexpr uint32_t kFirstInputEvent = LUMAREX_EVENT_MOUSE_ENTER;
inline constexpr uint32_t kLastInputEvent = LUMAREX_EVENT_FOCUS_LOST;
inline constexpr bool IsInputEventCode(uint32_t code) {
    return code >= kFirstInputEvent && code <= kLastInputEvent;
}

// Engine events the engine produces or its base handler knows. The rest of
// 19840355-19840405 belongs to the widgets, the frame and the scene; command
// ids start at 80000001.
enum : uint32_t {
    LUMAREX_EVENT_ENABLED = 19840355,
    LUMAREX_EVENT_DISABLED = 19840356,
    LUMAREX_EVENT_CURSOR_MOVE = 19840360,
    LUMAREX_EVENT_DRAG_MOVE = 19840372,
    LUMAREX_EVENT_SHOW = 19840375,
    LUMAREX_EVENT_HIDE = 19840376,
    LUMAREX_EVENT_FREE_DATA = 19840388,
    LUMAREX_EVENT_FREE_DATA2 = 19840389,
};
inline constexpr uint32_t kFirstCommandId = 80000001;

}  // namespace Lumarex

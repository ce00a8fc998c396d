// The input state the input module keeps and copies into every input event
// it delivers (the event's param points to the copy).
#pragma once

#include <cstdint>

namespace Lumarex {

// Pointer flags of `flags`.
enum : uint32_t {
    kInputLeftHeld = 0x10,
    kInputRightHeld = 0x20,
    kInputHoverReported = 0x10000,
    kInputMiddleHeld = 0x80000,
    kInputKeyHeld = 0x100000,
};

// Modifier keys held (InputModule::KeyModifiers), the bits the window's
// pointer messages carry them in.
enum : uint32_t {
    kInputShiftKey = 0x4,
    kInputControlKey = 0x8,
};

struct InputState {
    int32_t x = 0;  // pointer, relative to the top-left of the object module's view
    int32_t y = 0;
    int32_t dx = 0;  // change of the position at the last pointer message
    int32_t dy = 0;
    uint32_t flags = 0;
    int32_t hoverId = 0;  // object under the pointer
    int32_t focusId = 0;  // object with the keyboard focus
    uint32_t keyFlags = 0;
    uint32_t keyDown = 0;  // key code of the last press, cleared at its release
    uint32_t keyUp = 0;    // key code of the last release, cleared at its next press
    int32_t repeatCount = 0;
    char character[2] = {};     // the last character: one byte and 0, or two bytes
    void* eventPool = nullptr;  // the input module's event pool
};

}  // namespace Lumarex

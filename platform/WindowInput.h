// Turns what a back end sees of one native window (pointer, buttons, wheel,
// keys, text, focus, size, close) into the window messages its owner reads,
// posted to the owner's message window. Shared by every back end, so that a
// toolkit and the headless display deliver exactly the same messages.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/MessageQueue.h"

namespace plat {

enum class MouseButton { kLeft, kRight, kMiddle };

class WindowInput {
public:
    // Double clicks are two presses of one button within `doubleClickMs`
    // whose points differ by at most `doubleClickDistance` in x and y.
    WindowInput(WindowHandle window, bool doubleClicks, uint32_t doubleClickMs = 500,
                int32_t doubleClickDistance = 2);

    // Client coordinates; `modifiers` holds kMouseShift and kMouseControl.
    // A press or release away from the last pointer position is preceded by
    // a move there, as the owner's message loop would see on Windows: the
    // owner decides what lies under the pointer from the moves alone.
    void PointerMoved(int32_t x, int32_t y, uint32_t modifiers);
    void ButtonPressed(MouseButton button, int32_t x, int32_t y, uint32_t modifiers,
                       uint32_t timeMs);
    void ButtonReleased(MouseButton button, int32_t x, int32_t y, uint32_t modifiers);
    // Screen coordinates, as the wheel message carries them.
    void WheelTurned(int32_t screenX, int32_t screenY, int32_t delta, uint32_t modifiers);
    void PointerEntered();
    void PointerLeft();
    // A key by its code; a press while the key is down is a repeat.
    void KeyPressed(uint32_t key, uint32_t scanCode);
    void KeyReleased(uint32_t key, uint32_t scanCode);
    // Committed text (UTF-8): each character as one or two GBK bytes, one
    // character message per byte. Characters GBK lacks, and the one-byte
    // ones above 0x7F, become '?'; DEL gives nothing (a byte of 0x7F or more
    // alone would be read as the lead byte of the next character).
    void TextEntered(std::string_view utf8);
    void FocusChanged(bool gained);
    void Resized(int32_t width, int32_t height, uint64_t kind = 0);
    void CloseRequested();
    void PaintNeeded();

    uint32_t ButtonsHeld() const { return buttons_; }
    WindowHandle Window() const { return window_; }

private:
    void Post(uint32_t id, uint64_t wparam, int64_t lparam);
    void MoveTo(int32_t x, int32_t y, uint32_t modifiers);

    WindowHandle window_;
    bool doubleClicks_;
    uint32_t doubleClickMs_;
    int32_t doubleClickDistance_;
    uint32_t buttons_ = 0;  // kMouseLeft | kMouseRight | kMouseMiddle held
    bool keysDown_[256] = {};
    // Where the last move said the pointer is.
    bool pointerKnown_ = false;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    // The last press that could start a double click.
    bool pressPending_ = false;
    MouseButton lastButton_ = MouseButton::kLeft;
    uint32_t lastPressTime_ = 0;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};

}  // namespace plat

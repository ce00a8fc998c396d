/*
 * Posts one window's input as packed messages and keeps between events what those messages depend
 * on: the buttons held, the keys down, the last pointer position and the last press. Presses and
 * releases pass through MoveTo, which compares their point with the one PointerMoved stored.
 * Losing the focus clears buttons, keys and the pending press but keeps the pointer position.
 */
#include "platform/WindowInput.h"

#include <cstdlib>
#include <string>

#include "platform/TextCodec.h"
#include "platform/WindowMessages.h"

namespace plat {
namespace {

uint32_t ButtonFlag(MouseButton button) {
    switch (button) {
        case MouseButton::kLeft:
            return kMouseLeft;
        case MouseButton::kRight:
            return kMouseRight;
        case MouseButton::kMiddle:
            return kMouseMiddle;
    }
    return 0;
}

uint32_t DownMessage(MouseButton button, bool doubleClick) {
    switch (button) {
        case MouseButton::kLeft:
            return doubleClick ? kMsgLButtonDblClk : kMsgLButtonDown;
        case MouseButton::kRight:
            return doubleClick ? kMsgRButtonDblClk : kMsgRButtonDown;
        case MouseButton::kMiddle:
            return doubleClick ? kMsgMButtonDblClk : kMsgMButtonDown;
    }
    return 0;
}

uint32_t UpMessage(MouseButton button) {
    switch (button) {
        case MouseButton::kLeft:
            return kMsgLButtonUp;
        case MouseButton::kRight:
            return kMsgRButtonUp;
        case MouseButton::kMiddle:
            return kMsgMButtonUp;
    }
    return 0;
}

}  // namespace

WindowInput::WindowInput(WindowHandle window, bool doubleClicks, uint32_t doubleClickMs,
                         int32_t doubleClickDistance)
    : window_(window),
      doubleClicks_(doubleClicks),
      doubleClickMs_(doubleClickMs),
      doubleClickDistance_(doubleClickDistance) {}

void WindowInput::Post(uint32_t id, uint64_t wparam, int64_t lparam) {
    PostMessage(window_, id, wparam, lparam);
}

void WindowInput::PointerMoved(int32_t x, int32_t y, uint32_t modifiers) {
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
    Post(kMsgMouseMove, buttons_ | modifiers, PointLParam(x, y));
}

// Posts nothing when the pointer is already there, so a click after a move gives no second move.
// Before the first known position even (0, 0) is posted.
void WindowInput::MoveTo(int32_t x, int32_t y, uint32_t modifiers) {
    if (!pointerKnown_ || x != pointerX_ || y != pointerY_) {
        PointerMoved(x, y, modifiers);
    }
}

void WindowInput::ButtonPressed(MouseButton button, int32_t x, int32_t y, uint32_t modifiers,
                                uint32_t timeMs) {
    // Worked out before the fields below take this press. The unsigned time difference holds
    // across a counter wrap: 0xFFFFFF38 then 100 gives 300 ms. With the defaults, (10, 10) then
    // (12, 9) after 300 ms is a double click; an x of 13 or a gap of exactly 500 ms is not.
    const bool doubleClick = doubleClicks_ && pressPending_ && button == lastButton_ &&
                             timeMs - lastPressTime_ < doubleClickMs_ &&
                             std::abs(x - lastX_) <= doubleClickDistance_ &&
                             std::abs(y - lastY_) <= doubleClickDistance_;
    // Comes before the button is added, so the move carries the flags from before the press, while
    // the down message includes its own button.
    MoveTo(x, y, modifiers);
    // A double click ends the pair; the next press starts a new one.
    pressPending_ = !doubleClick;
    lastButton_ = button;
    lastPressTime_ = timeMs;
    lastX_ = x;
    lastY_ = y;
    buttons_ |= ButtonFlag(button);
    Post(DownMessage(button, doubleClick), buttons_ | modifiers, PointLParam(x, y));
}

void WindowInput::ButtonReleased(MouseButton button, int32_t x, int32_t y, uint32_t modifiers) {
    MoveTo(x, y, modifiers);
    // Cleared after the move, so the last move of a drag still shows the button held and the up
    // message no longer does.
    buttons_ &= ~ButtonFlag(button);
    Post(UpMessage(button), buttons_ | modifiers, PointLParam(x, y));
}

void WindowInput::WheelTurned(int32_t screenX, int32_t screenY, int32_t delta, uint32_t modifiers) {
    // Cut to 16 bits and widened unsigned before the shift, a negative delta stays within bits 16
    // to 31: -120 becomes 0xFF88, which WheelDelta reads back as -120. The screen point is not
    // stored, since MoveTo compares client coordinates.
    Post(kMsgMouseWheel, (buttons_ | modifiers) | uint64_t(uint16_t(int16_t(delta))) << 16,
         PointLParam(screenX, screenY));
}

void WindowInput::PointerEntered() {
    Post(kMsgSetCursor, window_, 0);
}

void WindowInput::PointerLeft() {
    Post(kMsgMouseLeave, 0, 0);
}

void WindowInput::KeyPressed(uint32_t key, uint32_t scanCode) {
    bool& down = keysDown_[key & 0xFF];
    // Posted before the flag is set, so bit 30 is clear on the first press and set on repeats.
    Post(kMsgKeyDown, key, KeyLParam(1, scanCode, down, false));
    down = true;
}

void WindowInput::KeyReleased(uint32_t key, uint32_t scanCode) {
    keysDown_[key & 0xFF] = false;
    Post(kMsgKeyUp, key, KeyLParam(1, scanCode, true, true));
}

void WindowInput::TextEntered(std::string_view utf8) {
    const std::string gbk = Utf8ToGbk(utf8);
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        // The ++i below consumes the trail byte, which can have an ASCII value and must not be
        // tested alone. A lead byte at the very end has no trail and becomes '?'.
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < gbk.size()) {
            Post(kMsgChar, byte, KeyLParam(1, 0, false, false));
            Post(kMsgChar, static_cast<unsigned char>(gbk[++i]), KeyLParam(1, 0, false, false));
        } else if (byte == 0x7F) {
            // DEL is no character; as a byte of 127 or more the reader
            // would take it for a lead byte and glue it to the next key.
        } else if (byte >= 0x80) {
            // A one-byte character above 0x7F (the euro sign) would glue
            // the same way.
            Post(kMsgChar, '?', KeyLParam(1, 0, false, false));
        } else {
            Post(kMsgChar, byte, KeyLParam(1, 0, false, false));
        }
    }
}

void WindowInput::FocusChanged(bool gained) {
    if (!gained) {
        // Keys and buttons held while the focus goes are not released to
        // this window; start clean when it comes back.
        buttons_ = 0;
        std::fill(std::begin(keysDown_), std::end(keysDown_), false);
        pressPending_ = false;
    }
    Post(gained ? kMsgSetFocus : kMsgKillFocus, 0, 0);
}

void WindowInput::Resized(int32_t width, int32_t height, uint64_t kind) {
    Post(kMsgSize, kind, PointLParam(width, height));
}

void WindowInput::CloseRequested() {
    Post(kMsgClose, 0, 0);
}

void WindowInput::PaintNeeded() {
    Post(kMsgPaint, 0, 0);
}

}  // namespace plat

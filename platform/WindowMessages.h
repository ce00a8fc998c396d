// The window messages a native window's owner receives, and the way their
// parameters are packed. The ids, flag bits and key codes keep the values the
// program's window code is written against.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr uint32_t kMsgSize = 0x0005;       // wparam kSize*; lparam width | height << 16
inline constexpr uint32_t kMsgSetFocus = 0x0007;   // the window got the keyboard focus
inline constexpr uint32_t kMsgKillFocus = 0x0008;  // the window lost it
inline constexpr uint32_t kMsgPaint = 0x000F;      // the display wants the whole frame again
inline constexpr uint32_t kMsgClose = 0x0010;      // the user asked to close the window
inline constexpr uint32_t kMsgSetCursor = 0x0020;  // the pointer came over the window
inline constexpr uint32_t kMsgKeyDown = 0x0100;    // wparam key code; lparam KeyLParam
inline constexpr uint32_t kMsgKeyUp = 0x0101;
inline constexpr uint32_t kMsgChar = 0x0102;  // wparam one GBK byte (a lead byte, then its trail)
inline constexpr uint32_t kMsgMouseMove = 0x0200;  // wparam kMouse* flags; lparam PointLParam
inline constexpr uint32_t kMsgLButtonDown = 0x0201;
inline constexpr uint32_t kMsgLButtonUp = 0x0202;
inline constexpr uint32_t kMsgLButtonDblClk = 0x0203;
inline constexpr uint32_t kMsgRButtonDown = 0x0204;
inline constexpr uint32_t kMsgRButtonUp = 0x0205;
inline constexpr uint32_t kMsgRButtonDblClk = 0x0206;
inline constexpr uint32_t kMsgMButtonDown = 0x0207;
inline constexpr uint32_t kMsgMButtonUp = 0x0208;
inline constexpr uint32_t kMsgMButtonDblClk = 0x0209;
// wparam kMouse* flags | delta << 16 (120 a notch, positive away from the
// user); lparam the pointer in screen coordinates.
inline constexpr uint32_t kMsgMouseWheel = 0x020A;
inline constexpr uint32_t kMsgMouseLeave = 0x02A3;  // the pointer left the window

// kMsgSize kinds.
inline constexpr uint64_t kSizeRestored = 0;
inline constexpr uint64_t kSizeMinimized = 1;
inline constexpr uint64_t kSizeMaximized = 2;

// Buttons and modifier keys held, in the wparam of pointer messages.
inline constexpr uint32_t kMouseLeft = 0x1;
inline constexpr uint32_t kMouseRight = 0x2;
inline constexpr uint32_t kMouseShift = 0x4;
inline constexpr uint32_t kMouseControl = 0x8;
inline constexpr uint32_t kMouseMiddle = 0x10;

inline constexpr int32_t kWheelDelta = 120;

// Key codes (letters and digits are their upper-case ASCII codes).
inline constexpr uint32_t kKeyBack = 0x08;
inline constexpr uint32_t kKeyTab = 0x09;
inline constexpr uint32_t kKeyReturn = 0x0D;
inline constexpr uint32_t kKeyShift = 0x10;
inline constexpr uint32_t kKeyControl = 0x11;
inline constexpr uint32_t kKeyMenu = 0x12;  // Alt
inline constexpr uint32_t kKeyEscape = 0x1B;
inline constexpr uint32_t kKeySpace = 0x20;
inline constexpr uint32_t kKeyPageUp = 0x21;
inline constexpr uint32_t kKeyPageDown = 0x22;
inline constexpr uint32_t kKeyEnd = 0x23;
inline constexpr uint32_t kKeyHome = 0x24;
inline constexpr uint32_t kKeyLeft = 0x25;
inline constexpr uint32_t kKeyUp = 0x26;
inline constexpr uint32_t kKeyRight = 0x27;
inline constexpr uint32_t kKeyDown = 0x28;
inline constexpr uint32_t kKeyInsert = 0x2D;
inline constexpr uint32_t kKeyDelete = 0x2E;
inline constexpr uint32_t kKeyF1 = 0x70;  // F1 to F12 follow one another

// A point as pointer messages carry it: x in the low 16 bits, y in the next
// 16, each signed (a captured pointer left of or above the window is negative).
inline constexpr int64_t PointLParam(int32_t x, int32_t y) {
    return int64_t((uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16));
}
inline constexpr int32_t LParamX(int64_t lparam) {
    return int16_t(uint16_t(uint64_t(lparam)));
}
inline constexpr int32_t LParamY(int64_t lparam) {
    return int16_t(uint16_t(uint64_t(lparam) >> 16));
}
inline constexpr int32_t WheelDelta(uint64_t wparam) {
    return int16_t(uint16_t(wparam >> 16));
}

// A key message's lparam: the repeat count in bits 0-15, the scan code in
// 16-23, bit 30 set when the key was down before, bit 31 on a release.
inline constexpr int64_t KeyLParam(uint32_t repeatCount, uint32_t scanCode, bool wasDown,
                                   bool released) {
    return int64_t((repeatCount & 0xFFFF) | (scanCode & 0xFF) << 16 | uint32_t(wasDown) << 30 |
                   uint32_t(released) << 31);
}

}  // namespace plat

// The display: native windows on the screen, each bound to a message window
// of the thread that owns it. The owner presents finished 32-bit frames by
// dirty rectangles and receives the window's input (pointer, keys,
// characters, focus, size, close) as window messages (WindowMessages.h) in
// its own queue, so a busy thread never stalls another thread's window.
//
// Every call may come from any thread. One back end serves the process: a
// toolkit's, which owns every native window on a display thread of its own,
// or the headless one (HeadlessDisplay.h), where frames stay in memory and
// tests give the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/PixelSurface.h"

namespace plat {

// Left and top inclusive, right and bottom exclusive.
struct DisplayRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    friend bool operator==(const DisplayRect&, const DisplayRect&) = default;
};

struct DisplayPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const DisplayPoint&, const DisplayPoint&) = default;
};

enum class WindowState { kNormal, kMinimized, kMaximized };

struct NativeWindowSpec {
    std::string title;    // GBK
    DisplayRect client;   // the client area in screen coordinates
    bool caption = true;  // a title bar and border
    bool resizable = false;
    bool visible = true;
    // The second press of a double click arrives as a double-click message
    // instead of a second press.
    bool doubleClicks = false;
    WindowHandle owner = 0;  // a window this one stays above (dialogs)
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual const char* Name() const = 0;

    // Makes the native window of `window`, a message window (CreateMessageWindow)
    // whose thread receives its input. A size message follows, and a paint
    // message once the window is shown. False when the window cannot be made.
    virtual bool CreateNativeWindow(WindowHandle window, const NativeWindowSpec& spec) = 0;
    virtual void DestroyNativeWindow(WindowHandle window) = 0;
    virtual bool HasNativeWindow(WindowHandle window) const = 0;
    virtual void ShowNativeWindow(WindowHandle window, bool show) = 0;
    // A new client rectangle (screen coordinates); a size message follows
    // when the size changed.
    virtual void MoveNativeWindow(WindowHandle window, const DisplayRect& client) = 0;
    virtual void SetWindowTitle(WindowHandle window, const std::string& gbkTitle) = 0;
    // Minimised, maximised or back to normal; a size message of that kind
    // follows a change.
    virtual void SetWindowState(WindowHandle window, WindowState state) = 0;
    virtual WindowState GetWindowState(WindowHandle window) const = 0;
    // Shows and raises the window and gives it the keyboard focus.
    virtual void BringToFront(WindowHandle window) = 0;
    // Draws the user's attention to the window (its task-bar entry) until
    // switched off or the window is brought to the front.
    virtual void FlashWindow(WindowHandle window, bool on) = 0;
    // The client area in screen coordinates; false without a native window.
    virtual bool GetClientRect(WindowHandle window, DisplayRect& client) const = 0;
    // The part of the screen that windows may cover.
    virtual DisplayRect WorkArea() const = 0;

    // Copies each rectangle of `frame` (client coordinates; rows of the
    // frame's own width) into what the window shows and shows it. Parts
    // outside the frame or the window are cut; the rest of the window keeps
    // what earlier frames put there.
    virtual void Present(WindowHandle window, const PixelSurface& frame, const DisplayRect* rects,
                         size_t count) = 0;

    // The keyboard focus; the window losing it gets kMsgKillFocus, the one
    // taking it kMsgSetFocus. 0 takes it from every window of the process.
    virtual void SetFocus(WindowHandle window) = 0;
    virtual WindowHandle GetFocus() const = 0;
    // With the capture a window gets every pointer message, also outside it.
    // GetCapture answers at once; the pointer follows once the display has
    // taken the grab (Flush waits for it).
    virtual void SetCapture(WindowHandle window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual WindowHandle GetCapture() const = 0;
    // The pointer in screen coordinates.
    virtual DisplayPoint GetPointerPosition() const = 0;

    // Where the text being typed is (client coordinates): the input
    // method's composition window opens there.
    virtual void SetTextCaret(WindowHandle window, const DisplayRect& caret) = 0;

    virtual void SetWindowCursor(WindowHandle window, CursorShape shape) = 0;
    // Raises (show) or lowers the process's cursor display count and answers
    // it; the cursor is shown while the count is 0 or more.
    virtual int ShowCursor(bool show) = 0;
};

// The process's display, chosen on first use: the headless one when the
// environment names it (DIGPIT_DISPLAY=headless) or no toolkit back end can
// reach a screen.
DisplayBackend& Display();
bool IsHeadlessDisplay();

}  // namespace plat

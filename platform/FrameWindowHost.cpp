/*
 * Carries out the frame's window operations by passing the one handle it holds to the process's
 * display. It keeps no other state, so its queries ask the display afresh.
 */
#include "platform/FrameWindowHost.h"

#include "platform/WindowMessages.h"

namespace plat {

DisplayRect DisplayFrameHost::WorkArea() const {
    return Display().WorkArea();
}

DisplayRect DisplayFrameHost::WindowRect() const {
    DisplayRect rect;
    if (!Display().GetClientRect(window_, rect)) {
        return DisplayRect{};
    }
    return rect;
}

void DisplayFrameHost::SetWindowRect(const DisplayRect& rect) {
    if (rect.Empty()) {
        return;  // a window of no size would vanish from the screen
    }
    DisplayBackend& display = Display();
    // A minimised or maximised window goes back to the normal state before it is moved, so that
    // the rectangle applies to the normal window.
    if (display.GetWindowState(window_) != WindowState::kNormal) {
        display.SetWindowState(window_, WindowState::kNormal);
    }
    display.MoveNativeWindow(window_, rect);
}

void DisplayFrameHost::Minimize() {
    Display().SetWindowState(window_, WindowState::kMinimized);
}

void DisplayFrameHost::Raise() {
    Display().BringToFront(window_);
}

void DisplayFrameHost::Flash(bool on) {
    Display().FlashWindow(window_, on);
}

bool DisplayFrameHost::HasFocus() const {
    return Display().GetFocus() == window_;
}

DisplayPoint DisplayFrameHost::PointerPosition() const {
    return Display().GetPointerPosition();
}

bool DisplayFrameHost::RequestClose() {
    return PostMessage(window_, kMsgClose, 0, 0);
}

}  // namespace plat

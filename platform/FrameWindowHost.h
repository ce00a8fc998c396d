// The window operations the table screen's own frame performs on the
// borderless window it is drawn in: it measures the desktop work area, fits
// the window to it or restores it, moves it while the title bar is dragged,
// minimises, raises and flashes it, reads the pointer and asks for the
// window to close (the close rules of its owner then decide).
#pragma once

#include "platform/Display.h"
#include "platform/MessageQueue.h"

namespace plat {

class FrameWindowHost {
public:
    virtual ~FrameWindowHost() = default;

    // The part of the screen windows may cover.
    virtual DisplayRect WorkArea() const = 0;
    // The window in screen coordinates; empty without a window.
    virtual DisplayRect WindowRect() const = 0;
    // Moves and sizes the window (it never becomes topmost).
    virtual void SetWindowRect(const DisplayRect& rect) = 0;
    virtual void Minimize() = 0;
    virtual void Raise() = 0;
    virtual void Flash(bool on) = 0;
    // Whether the window has the keyboard focus (is the one the user works in).
    virtual bool HasFocus() const = 0;
    // The pointer in screen coordinates.
    virtual DisplayPoint PointerPosition() const = 0;
    // Posts the close request to the window; false when it is gone.
    virtual bool RequestClose() = 0;
};

// The host over the process's display: the toolkit's window on a screen,
// the headless display's in tests. The window has no border, so its
// rectangle is its client area.
class DisplayFrameHost final : public FrameWindowHost {
public:
    explicit DisplayFrameHost(WindowHandle window) : window_(window) {}

    DisplayRect WorkArea() const override;
    DisplayRect WindowRect() const override;
    void SetWindowRect(const DisplayRect& rect) override;
    void Minimize() override;
    void Raise() override;
    void Flash(bool on) override;
    bool HasFocus() const override;
    DisplayPoint PointerPosition() const override;
    bool RequestClose() override;

    WindowHandle Window() const { return window_; }

private:
    WindowHandle window_;
};

}  // namespace plat

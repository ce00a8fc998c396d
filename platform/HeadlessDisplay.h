// The display without a screen: native windows are rectangles on an
// imagined screen with a frame buffer each. Presented frames stay in memory
// for tests to read; tests give input the way a user at a screen would, and
// it reaches the owner through the same WindowInput as a toolkit's.
//
// Pointer input follows the rules of a windowing system: a move or release
// reaches the window under the pointer, the window holding the capture, or
// the window a button was pressed in while any button is held.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/WindowInput.h"

namespace plat {

// One window's frame as a test reads it.
struct FrameCopy {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // blue, green, red, alpha; rows top to bottom

    // 0xAARRGGBB of a pixel; 0 outside the frame.
    uint32_t Pixel(int32_t x, int32_t y) const;
};

class HeadlessDisplay : public DisplayBackend {
public:
    HeadlessDisplay();
    ~HeadlessDisplay() override;

    const char* Name() const override { return "headless"; }
    bool CreateNativeWindow(WindowHandle window, const NativeWindowSpec& spec) override;
    void DestroyNativeWindow(WindowHandle window) override;
    bool HasNativeWindow(WindowHandle window) const override;
    void ShowNativeWindow(WindowHandle window, bool show) override;
    void MoveNativeWindow(WindowHandle window, const DisplayRect& client) override;
    void SetWindowTitle(WindowHandle window, const std::string& gbkTitle) override;
    void SetWindowState(WindowHandle window, WindowState state) override;
    WindowState GetWindowState(WindowHandle window) const override;
    void BringToFront(WindowHandle window) override;
    void FlashWindow(WindowHandle window, bool on) override;
    bool GetClientRect(WindowHandle window, DisplayRect& client) const override;
    DisplayRect WorkArea() const override;
    void Present(WindowHandle window, const PixelSurface& frame, const DisplayRect* rects,
                 size_t count) override;
    void SetFocus(WindowHandle window) override;
    WindowHandle GetFocus() const override;
    void SetCapture(WindowHandle window) override;
    void ReleaseCapture() override;
    WindowHandle GetCapture() const override;
    DisplayPoint GetPointerPosition() const override;
    void SetTextCaret(WindowHandle window, const DisplayRect& caret) override;
    void SetWindowCursor(WindowHandle window, CursorShape shape) override;
    int ShowCursor(bool show) override;

    // ---- for tests ----

    // What the window shows now (black and clear where nothing was presented).
    FrameCopy Frame(WindowHandle window) const;
    // The rectangles presented since the last call, cut to the window.
    std::vector<DisplayRect> TakePresentedRects(WindowHandle window);
    std::string Title(WindowHandle window) const;
    bool IsVisible(WindowHandle window) const;
    bool IsFlashing(WindowHandle window) const;
    DisplayRect TextCaret(WindowHandle window) const;
    CursorShape WindowCursor(WindowHandle window) const;
    int CursorCount() const;
    void SetWorkArea(const DisplayRect& area);

    // The user's hand, in client coordinates of `window` (which need not be
    // where the pointer goes: the rules above decide who hears of it).
    // `timeMs` orders presses for double clicks; by default the tick count.
    void MovePointer(WindowHandle window, int32_t x, int32_t y, uint32_t modifiers = 0);
    void PressButton(WindowHandle window, MouseButton button, int32_t x, int32_t y,
                     uint32_t modifiers = 0, uint32_t timeMs = UINT32_MAX);
    void ReleaseButton(WindowHandle window, MouseButton button, int32_t x, int32_t y,
                       uint32_t modifiers = 0);
    void TurnWheel(WindowHandle window, int32_t x, int32_t y, int32_t delta,
                   uint32_t modifiers = 0);
    // Keys and text go to the window with the focus (none: nowhere).
    void PressKey(uint32_t key, uint32_t scanCode = 0);
    void ReleaseKey(uint32_t key, uint32_t scanCode = 0);
    void TypeText(std::string_view utf8);
    // The close box of the window's frame.
    void RequestClose(WindowHandle window);

private:
    struct Window {
        NativeWindowSpec spec;
        std::unique_ptr<WindowInput> input;
        std::vector<uint8_t> frame;  // client width x height x 4
        std::vector<DisplayRect> presented;
        CursorShape cursor = CursorShape::kArrow;
        WindowState state = WindowState::kNormal;
        bool flashing = false;
        DisplayRect caret;
    };

    Window* Find(WindowHandle window);
    const Window* Find(WindowHandle window) const;
    // The window that hears of the pointer at a screen point, or null.
    Window* PointerTarget(const DisplayPoint& screen);
    void FocusLocked(WindowHandle window);

    mutable std::mutex lock_;
    std::map<WindowHandle, Window> windows_;
    std::vector<WindowHandle> zOrder_;  // bottom to top; a new window goes on top
    DisplayRect workArea_{0, 0, 1920, 1040};
    DisplayPoint pointer_;
    WindowHandle focus_ = 0;
    WindowHandle capture_ = 0;
    WindowHandle pointerWindow_ = 0;  // the window the pointer is over
    WindowHandle grab_ = 0;           // the window a held button was pressed in
    int cursorCount_ = 0;
};

// The headless display when it is the process's display, else null.
HeadlessDisplay* GetHeadlessDisplay();

}  // namespace plat

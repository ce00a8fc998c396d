// A dialog window built from a template held in memory (the client has no
// dialog resources): a native window of the display, owned by the main
// window so it stays above it, painted and fed with input on the thread that
// made it. The template's header keeps the window's style words and its
// place and size in dialog units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"

inline constexpr uint32_t kDialogStylePopup = 0x80000000u;    // WS_POPUP
inline constexpr uint32_t kDialogStyleCaption = 0x00C00000u;  // WS_CAPTION

struct DialogTemplateHeader {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    uint16_t itemCount = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

class CMemoryDialog {
public:
    CMemoryDialog();
    virtual ~CMemoryDialog();
    CMemoryDialog(const CMemoryDialog&) = delete;
    CMemoryDialog& operator=(const CMemoryDialog&) = delete;

    // Makes the window from the template, modeless, and shows it; false when
    // no window could be made.
    bool CreateFromTemplate();
    // Hides and destroys the window; the object stays and may make it again.
    void DestroyWindow();
    plat::WindowHandle GetSafeHwnd() const { return window_; }
    bool IsOpen() const { return window_ != 0; }

    // The window's client area in screen coordinates.
    const plat::DisplayRect& WindowRect() const { return rect_; }
    void MoveWindow(const plat::DisplayRect& rect);
    // Centres the window on the client's main window (on the work area
    // without one), keeping its size.
    void CenterWindow();

    const std::string& Title() const { return title_; }
    const DialogTemplateHeader& TemplateHeader() const { return template_; }

protected:
    virtual bool OnInitDialog();
    // The window is about to go (its children first).
    virtual void OnDestroy() {}
    virtual void OnPaint() {}
    virtual int64_t WindowProc(uint32_t id, uint64_t wparam, int64_t lparam);
    // Presents the whole of `frame` (the window's size).
    void PresentFrame(std::vector<uint8_t>& frame);

    std::string title_;
    DialogTemplateHeader template_;

private:
    plat::WindowHandle window_ = 0;
    plat::DisplayRect rect_;
};

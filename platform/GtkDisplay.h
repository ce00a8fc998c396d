// The display on a screen through GTK 3. One display thread of the
// platform's own opens the toolkit, owns every native window and runs the
// toolkit's loop; it runs no program code. Calls from other threads are
// carried to it and wait for it where they answer something.
//
// A presented frame is copied into the window's back buffer on the caller's
// thread (so the caller may reuse its frame at once) and the display thread
// draws the dirty rectangles from there. Input becomes window messages
// through WindowInput, the same as the headless display's; text comes
// through the toolkit's input method, so a composing input method works.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Display.h"

typedef struct _GtkWidget GtkWidget;

namespace plat {

class GtkDisplay : public DisplayBackend {
public:
    // Starts the display thread and opens the screen the environment names;
    // null when none can be reached.
    static std::unique_ptr<GtkDisplay> Open();
    ~GtkDisplay() override;

    const char* Name() const override { return "gtk"; }
    bool CreateNativeWindow(WindowHandle window, const NativeWindowSpec& spec) override;
    void DestroyNativeWindow(WindowHandle window) override;
    bool HasNativeWindow(WindowHandle window) const override;
    void ShowNativeWindow(WindowHandle window, bool show) override;
    void MoveNativeWindow(WindowHandle window, const DisplayRect& client) override;
    void SetWindowTitle(WindowHandle window, const std::string& gbkTitle) override;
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
    void SetWindowCursor(WindowHandle window, CursorShape shape) override;
    int ShowCursor(bool show) override;

    void SetWindowState(WindowHandle window, WindowState state) override;
    WindowState GetWindowState(WindowHandle window) const override;
    void BringToFront(WindowHandle window) override;
    void FlashWindow(WindowHandle window, bool on) override;
    void SetTextCaret(WindowHandle window, const DisplayRect& caret) override;

    bool IsFlashing(WindowHandle window) const;

    // The clipboard's text as GBK; characters GBK lacks become '?'.
    bool SetClipboardText(std::string_view gbk);
    std::string GetClipboardText();
    // A modal message on the screen; returns when the user closed it.
    void ShowMessage(std::string_view gbkTitle, std::string_view gbkText);
    // Closes a message ShowMessage shows, as its button would (tests).
    bool CloseMessage();
    // A modal open-file chooser (UTF-8 texts and paths); true with the
    // chosen file, false when the user cancelled it.
    bool ChooseOpenFile(const std::string& title, const std::string& folder,
                        const std::string& filterName, const std::string& pattern,
                        std::string& chosen);
    // Cancels a chooser ChooseOpenFile shows, as its button would (tests).
    bool CloseFileChooser();
    // Waits until everything presented so far is on the screen.
    void Flush();

    // For the platform's native child views (WebView): a task run on the
    // display thread (waited for, or queued), and the layer over a window's
    // drawing area that children are put in (display thread only; null
    // without a native window).
    void RunOnDisplayThread(const std::function<void()>& task);
    void PostToDisplayThread(std::function<void()> task);
    GtkWidget* ChildLayer(WindowHandle window) const;

    struct Impl;

private:
    explicit GtkDisplay(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The GTK display when it is the process's display, else null.
GtkDisplay* GetGtkDisplay();

}  // namespace plat

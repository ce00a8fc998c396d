/*
 * Each cue looks up the main window afresh and acts just when it has a native window on the
 * display.
 */
#include "qoFrameNT/MainWindowCues.h"

#include "engine/AppMainWindow.h"
#include "platform/Display.h"

void FlashMainWindow() {
    const plat::WindowHandle window = Lumarex::GetAppMainWnd();
    if (window == 0 || !plat::Display().HasNativeWindow(window) ||
        plat::Display().GetFocus() == window) {
        return;
    }
    plat::Display().FlashWindow(window, true);
}

CWaitCursor::CWaitCursor() {
    const plat::WindowHandle window = Lumarex::GetAppMainWnd();
    if (window != 0 && plat::Display().HasNativeWindow(window)) {
        plat::Display().SetWindowCursor(window, plat::CursorShape::kWait);
    }
}

// Sets the arrow outright, not the earlier shape, so of two nested objects the inner one already
// ends the wait cursor.
CWaitCursor::~CWaitCursor() {
    const plat::WindowHandle window = Lumarex::GetAppMainWnd();
    if (window != 0 && plat::Display().HasNativeWindow(window)) {
        plat::Display().SetWindowCursor(window, plat::CursorShape::kArrow);
    }
}

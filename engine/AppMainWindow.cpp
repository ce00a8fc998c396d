#include "engine/AppMainWindow.h"

#include "platform/Display.h"

namespace Lumarex {
namespace {
thread_local plat::WindowHandle t_mainWindow = 0;
thread_local bool t_iconic = false;
}  // namespace

plat::WindowHandle GetAppMainWnd() {
    return t_mainWindow;
}

void SetAppMainWnd(plat::WindowHandle window) {
    t_mainWindow = window;
}

void FlashMainWindow() {
    const plat::WindowHandle main = GetAppMainWnd();
    if (main != 0 && plat::Display().GetFocus() != main) {
        // The desktop keeps the mark until the window comes to the front.
        plat::Display().FlashWindow(main, true);
    }
}

bool IsAppMainWndIconic() {
    return t_mainWindow != 0 && t_iconic;
}

void SetAppMainWndIconic(bool iconic) {
    t_iconic = iconic;
}

}  // namespace Lumarex

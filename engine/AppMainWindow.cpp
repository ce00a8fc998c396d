#include "engine/AppMainWindow.h"

namespace Lumarex {
namespace {
thread_local plat::WindowHandle t_mainWindow = 0;
}

plat::WindowHandle GetAppMainWnd() {
    return t_mainWindow;
}

void SetAppMainWnd(plat::WindowHandle window) {
    t_mainWindow = window;
}

}  // namespace Lumarex

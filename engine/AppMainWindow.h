// The main window of the calling UI thread: the owner of the engine's fault
// message boxes. The application registers its main window on the thread
// that runs it.
#pragma once

#include "platform/MessageQueue.h"

namespace Lumarex {

// The registered main window of the calling thread, or 0 when it has none.
plat::WindowHandle GetAppMainWnd();
void SetAppMainWnd(plat::WindowHandle window);

// Draws the user's attention to the calling thread's main window when it is
// not the window with the keyboard focus; nothing when the thread has none.
void FlashMainWindow();

// Whether that window is minimised (the host window keeps it up to date);
// the object module holds its drawing back meanwhile.
bool IsAppMainWndIconic();
void SetAppMainWndIconic(bool iconic);

}  // namespace Lumarex

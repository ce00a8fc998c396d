// Cues the main window gives the user: the wait cursor while the UI thread
// is blocked in a request, and a flash of the window when it wants attention
// from behind other windows. The main window is the one the calling thread
// registered (Lumarex::SetAppMainWnd); without one, nothing happens.
#pragma once

// Flashes the main window unless it has the keyboard focus already.
void FlashMainWindow();

// The wait cursor over the main window for the life of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

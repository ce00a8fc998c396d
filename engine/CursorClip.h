// Confining the mouse cursor to a rectangle while a button is held on an
// object. The host window gives the engine its clipper; without one (no
// window, as in headless use) nothing is confined.
#pragma once

#include "engine/RasterSurface.h"

namespace Lumarex {

class CursorClipper {
public:
    virtual ~CursorClipper() = default;
    // The rectangle the cursor is confined to now, in screen coordinates.
    virtual RasterRect GetClip() = 0;
    // Confines the cursor to a rectangle of the window's client area.
    virtual void ConfineToClient(const RasterRect& client) = 0;
    virtual void Restore(const RasterRect& screen) = 0;
};

// The UI thread's clipper, or null.
CursorClipper* GetCursorClipper();
void SetCursorClipper(CursorClipper* clipper);

}  // namespace Lumarex

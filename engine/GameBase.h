// The base of the game frame, the system area and the scenes: a client
// rectangle and the hooks the host window calls on its root object.
#pragma once

#include "engine/ClassSenior.h"

namespace Lumarex {

class CGameBase : public CClassSenior {
public:
    CGameBase() = default;

    // Places the object's parts inside the client rectangle and the screen.
    virtual void Layout() {}
    // The lobby's start data has been applied.
    virtual void OnGameInitDone() {}
    // A copy-data record the engine window received (the record of its
    // copy-data message, which the window's owner reads and frees).
    virtual void OnCopyData(const void* /*record*/) {}
    // Keeps the rectangle, then Layout.
    virtual void SetClientRect(const RasterRect& rect);
    virtual RasterRect* GetClientRect(RasterRect* out);

private:
    RasterRect client_;
};

}  // namespace Lumarex

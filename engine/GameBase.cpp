/*
 * Keeps a client rectangle and has the object laid out anew whenever it is set.
 */
#include "engine/GameBase.h"

namespace Lumarex {

void CGameBase::SetClientRect(const RasterRect& rect) {
    client_ = rect;
    Layout();
}

RasterRect* CGameBase::GetClientRect(RasterRect* out) {
    if (out != nullptr) {
        *out = client_;
    }
    return out;
}

}  // namespace Lumarex

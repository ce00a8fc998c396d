#include "widgets/WidgetSupport.h"

#include <algorithm>

#include "engine/InputState.h"
#include "engine/ObjectModule.h"

namespace Lumarex {

void ShowCursorShape(CClassSenior& self, bool hand) {
    if (PObject* cursor = self.FindObjectByName("object_cursor")) {
        self.SendEvent(MakeGameEvent(
            cursor->GetId(), hand ? LUMAREX_EVENT_CURSOR_HAND : LUMAREX_EVENT_CURSOR_ARROW));
        return;
    }
    self.SetCursor(hand ? plat::CursorShape::kHand : plat::CursorShape::kArrow);
}

void BringWidgetToTop(CClassSenior& widget) {
    if (ObjectModule* objects = widget.GetObjectModule()) {
        PlaceZ(widget, std::max(objects->MaxZOfLayer(widget.GetLayer()), 0.0) + 1.0);
    }
}

bool StatePointer(CClassSenior& self, const InputState* state, double& x, double& y) {
    if (state == nullptr) {
        return false;
    }
    RasterRect view;
    self.GetViewRect(view);
    x = double(view.left) + state->x;
    y = double(view.top) + state->y;
    return true;
}

}  // namespace Lumarex

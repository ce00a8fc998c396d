/*
 * Shared helpers that switch the pointer shape, raise a widget in its layer, draw parts of a
 * picture and turn view coordinates into world ones. They keep no state of their own and work on
 * the object or plane they are given. DrawBarPicture builds its bar from calls to DrawPicturePiece
 * and relies on it to skip empty pieces.
 */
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
        // A highest z of 7 puts the widget at 8; a negative one counts as 0 and gives 1.
        PlaceZ(widget, std::max(objects->MaxZOfLayer(widget.GetLayer()), 0.0) + 1.0);
    }
}

void DrawPicturePiece(PlaneObject& plane, const PictureInfo& picture, int32_t sx, int32_t sy,
                      int32_t sw, int32_t sh, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (picture.record == nullptr || sw <= 0 || sh <= 0 || w <= 0 || h <= 0) {
        return;
    }
    PictureInfo piece = picture;
    // The offsets are relative to the frame, which may itself start inside a larger picture.
    piece.srcX = picture.srcX + sx;
    piece.srcY = picture.srcY + sy;
    piece.srcWidth = sw;
    piece.srcHeight = sh;
    plane.DrawPicture(piece, x, y, w, h, 0.0, 1.0);
}

void DrawBarPicture(PlaneObject& plane, const PictureInfo& picture, int32_t width) {
    const int32_t pw = picture.srcWidth;
    const int32_t ph = picture.srcHeight;
    if (width > pw) {
        // For a picture 21 wide on a bar of 100, half is 10: the ends cover 0 to 9 and 90 to 99,
        // and columns 9 and 10 are stretched over the 80 between. A picture 1 wide has empty
        // halves, so its one column fills the bar.
        const int32_t half = pw / 2;
        const int32_t middle = std::max(half - 1, 0);
        DrawPicturePiece(plane, picture, 0, 0, half, ph, 0, 0, half, ph);
        DrawPicturePiece(plane, picture, middle, 0, std::min(2, pw), ph, half, 0, width - 2 * half,
                         ph);
        DrawPicturePiece(plane, picture, pw - half, 0, half, ph, width - half, 0, half, ph);
    } else {
        const int32_t left = (width + 1) / 2;
        const int32_t right = width - left;
        DrawPicturePiece(plane, picture, 0, 0, left, ph, 0, 0, left, ph);
        DrawPicturePiece(plane, picture, pw - right, 0, right, ph, left, 0, right, ph);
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

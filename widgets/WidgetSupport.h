// Event codes the widgets send their owners and each other, and the few
// helpers every widget shares.
#pragma once

#include <cstdint>

#include "engine/ClassSenior.h"
#include "engine/GameEvent.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

enum : uint32_t {
    // To the object named "object_cursor", which draws the pointer itself.
    LUMAREX_EVENT_CURSOR_HAND = 19840357,
    LUMAREX_EVENT_CURSOR_ARROW = 19840358,
    // Scroll bars and sliders to their owner.
    LUMAREX_EVENT_SCROLL_POS = 19840362,
    LUMAREX_EVENT_SCROLL_RIGHT = 19840363,
    LUMAREX_EVENT_SCROLL_LEFT = 19840364,
    LUMAREX_EVENT_SCROLL_UP = 19840365,
    LUMAREX_EVENT_SCROLL_DOWN = 19840366,
    LUMAREX_EVENT_SLIDER_RELEASED = 19840374,
    // The message box's buttons and countdown to the box.
    LUMAREX_EVENT_DIALOG_OK = 19840392,
    LUMAREX_EVENT_DIALOG_CANCEL = 19840393,
    LUMAREX_EVENT_DIALOG_TICK = 19840394,
};

// Link masks the widgets pass to AddChild.
inline constexpr uint32_t kLinkPart = 0x1BC0AB;         // buttons and parts of bars and dialogs
inline constexpr uint32_t kLinkMenuItem = 0x198020;     // items of a pop-up menu
inline constexpr uint32_t kLinkGrip = 0x1980A2;         // a scroll bar's grip pattern
inline constexpr uint32_t kLinkBesideButton = 0x180A2;  // a countdown beside its button

inline constexpr uint32_t kTransparent = 0xFF00FF;
inline constexpr const char* kDefaultFace = "宋体";

inline bool IsSendable(const GameEvent& event) {
    return event.target != 0 && event.code != 0;
}

// The hand or the arrow: through the object named "object_cursor" when the
// screen has one, else the system cursor.
void ShowCursorShape(CClassSenior& self, bool hand);

// Puts the object's z (for a widget, its body's) at `z`; the shell and the
// children that follow its depth move with it.
inline void PlaceZ(PObject& object, double z) {
    object.AddZ(z - object.GetZ());
}

// Just above the highest z of the layer its body is in.
void BringWidgetToTop(CClassSenior& widget);

// A widget whose body is `plane` takes a canvas and a size of w x h: the
// shell is scaled (so it keeps the body's size as its own) and the body set
// to the exact size.
inline void ResizeBody(CLumarexGui& widget, PlaneObject& plane, int32_t width, int32_t height) {
    plane.ResizeCanvas(width, height);
    widget.ScaleTo(width, height);
    plane.ScaleTo(width, height);
}
// A plane that is no widget's body.
inline void ResizePlane(PlaneObject& plane, int32_t width, int32_t height) {
    plane.ResizeCanvas(width, height);
    plane.ScaleTo(width, height);
}

// The source rectangle (sx, sy, sw, sh) of a picture's frame into the box
// (x, y, w, h) of the plane, stretched; nothing for an empty piece.
void DrawPicturePiece(PlaneObject& plane, const PictureInfo& picture, int32_t sx, int32_t sy,
                      int32_t sw, int32_t sh, int32_t x, int32_t y, int32_t w, int32_t h);
// A bar picture across `width` pixels of the plane, at the picture's
// height: wider than the picture, its left and right halves at the ends and
// a 2-pixel column from its middle stretched between; otherwise its first
// (width + 1) / 2 columns and its last width - (width + 1) / 2.
void DrawBarPicture(PlaneObject& plane, const PictureInfo& picture, int32_t width);

// The pointer of an input state in world coordinates (the state holds view
// coordinates); false without a state.
bool StatePointer(CClassSenior& self, const InputState* state, double& x, double& y);
// The same for the state an input event's param points to.
inline bool EventPointer(CClassSenior& self, const GameEvent& event, double& x, double& y) {
    return StatePointer(self, reinterpret_cast<const InputState*>(event.param), x, y);
}

}  // namespace Lumarex

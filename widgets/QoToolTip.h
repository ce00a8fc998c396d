// A small white box with a grey border and marked-up text, shown above an
// object while the pointer is over it (it fades in) and kept on the screen.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

// A tip's own look (colours 0x00BBGGRR): its ground, border, type size and
// text colour.
struct ToolTipLook {
    uint32_t fill = 0xFFFFFF;
    uint32_t border = 0xE7BFC8;
    int32_t fontSize = 12;
    uint32_t textColour = 0;
};

class CQoToolTip : public CLumarexGui {
public:
    CQoToolTip() = default;
    using CLumarexGui::Attach;  // the engine's registration, beside the one below

    // Builds the plane once the tip is registered.
    int OnAdded() override;
    // LUMAREX_EVENT_SHOW (data: the object's id) places and fades the tip in,
    // LUMAREX_EVENT_HIDE hides it.
    int OnEvent(GameEvent* event) override;

    // Sizes the plane to the text (at most maxWidth wide) and draws it.
    virtual void SetText(const char* text, int32_t maxWidth);
    // SetText, and the object's enter and leave show and hide the tip.
    virtual void Attach(const char* text, PObject* object, int32_t maxWidth);
    // Fades in by `step` per animation tick; with autoHide it hides once
    // the fade ended.
    virtual void ShowAt(double step, bool autoHide);
    virtual void HideTip();
    virtual void DrawFrame();
    // Bottom-left corner at the object's centre x and top, kept on screen.
    virtual void PlaceNear(PObject* object);
    // Sizes the plane for the text; answers the margin.
    virtual int32_t MeasureText(const char* text, int32_t maxWidth);
    virtual PlaneObject* GetPlane() { return plane_; }

    // A look of its own, given before the text; without it the tip is white
    // with a grey border and black 12-point text.
    void SetLook(const ToolTipLook& look);

private:
    PlaneObject* plane_ = nullptr;
    uint32_t border_ = ToolTipLook{}.border;
};

}  // namespace Lumarex

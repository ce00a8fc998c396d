// A text button drawn on a plane: a colour fill, a one-pixel border and a
// fitted caption, with a look per state (0 normal, 1 hover, 2 pressed,
// 3 disabled). It clicks on release over it only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

class CQoSimpleButton : public CLumarexGui {
public:
    CQoSimpleButton() = default;

    int OnEvent(GameEvent* event) override;

    // A `width` x `height` plane filled with `backColour` with a border in
    // `borderColour`, top layer, as the body; its enter, leave, press and
    // click reach the button. A font size of 0 fits the caption. Answers the
    // body.
    virtual PlaneObject* Create(const char* caption, int32_t width, int32_t height,
                                int32_t fontSize, uint32_t backColour, uint32_t borderColour,
                                const GameEvent* clickEvent);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseDown();
    virtual void OnMouseUp();
    // Redraws the plane in the look of the state.
    virtual void DrawState(int32_t state);
    virtual void SetClickEvent(const GameEvent& event) { click_ = event; }
    virtual void SetTextColor(uint32_t colour);
    virtual std::string GetCaption() { return caption_; }
    virtual void SetCaption(const char* text);
    virtual bool UsesHandCursor() { return handCursor_; }
    virtual void SetUseHandCursor(bool on) { handCursor_ = on; }
    virtual void ShowHandCursor();
    virtual void ShowArrowCursor();

    const GameEvent& GetClickEvent() const { return click_; }
    PlaneObject* GetPlane() const { return plane_; }

protected:
    int32_t FontSize() const { return fontSize_; }
    const std::string& Caption() const { return caption_; }

private:
    // The pointer is on the body (whether or not it was the hover object).
    bool IsHovered();

    PlaneObject* plane_ = nullptr;
    GameEvent click_;
    uint32_t backColour_ = 0;
    uint32_t borderColour_ = 0;
    std::string caption_;
    int32_t fontSize_ = 0;
    bool handCursor_ = false;
};

}  // namespace Lumarex

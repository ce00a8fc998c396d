// The base of every widget, dialog, board and sprite: a shell that may carry
// one body object (the plane or picture the widget made for itself). The
// shell's structural operations (children, flags, input, dragging, layer) go
// to the body, and its geometry getters answer the body's values for each
// property the body follows, so callers see one object. The shell itself is
// marked disabled, so hit tests find the body, never the shell.
#pragma once

#include <cstdint>

#include "engine/ClassSenior.h"

namespace Lumarex {

class CLumarexGui : public CClassSenior {
public:
    CLumarexGui() = default;

    int GetType() override { return kTypeGui; }

    // Unlinks the old body; links `object` with the flags and
    // LUMAREX_LINK_SUBSCRIPTIONS, takes the body's centre, z and size as its
    // own, marks the shell disabled, then Update.
    virtual void SetBody(PObject* object, uint32_t linkFlags);
    // Input on or off, Update, then LUMAREX_EVENT_ENABLED or _DISABLED
    // straight to its own OnEvent, whose answer is answered.
    virtual int Enable(bool enable);
    // The body, or the shell itself without one.
    virtual PObject* GetBody();
    virtual void OnUserData(uintptr_t /*data*/) {}
    virtual void OnUserCall() {}

    int AddChild(PObject* child, uint32_t linkFlags) override;
    uint32_t GetLinkFlags(uint32_t id) override;
    void SetLinkFlags(uint32_t id, uint32_t flags) override;
    void RemoveChild(uint32_t id) override;
    void RemoveAllChildren() override;
    void EnableInput(bool on) override;
    void EnableDrag(bool on) override;
    void SetFlags(uint32_t flags) override;
    void OrFlags(uint32_t bits) override;
    void ClearFlags(uint32_t bits) override;
    void SetLayer(uint32_t layer) override;
    void MakeTopLayer() override;
    bool HitTest(double x, double y) override;
    bool IsShown() override;
    bool IsInputEnabled() override;
    int IsReady() override;
    double GetX() override;
    double GetY() override;
    double GetZ() override;
    double GetZAbove() override;
    double GetWidth() override;
    double GetHeight() override;
    double GetAlpha() override;
    double GetAngle() override;
    void GetClipRect(RasterRect& out) override;
    uint32_t GetFlags() override;
    uint32_t GetLayer() override;
    double GetLeft() override;
    double GetRight() override;
    double GetTop() override;
    double GetBottom() override;

protected:
    // The body while it is still linked to the shell, else null.
    PObject* Body();
    // The body when the shell's link to it holds every bit of `bits`.
    PObject* Following(uint32_t bits);

private:
    PObject* body_ = nullptr;
};

}  // namespace Lumarex

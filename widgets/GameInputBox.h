// A framed one-line box without a list: the six fixed amounts of the
// quick-set dialog. The frame is the skin's "InputBoxBkg" drawn as nine
// slices to any size; inside it a digits-only edit box. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/AmountField.h"
#include "widgets/SafeBoxInput.h"

namespace Lumarex {

class CGameInputBox : public CLumarexGui, public AmountField {
public:
    CGameInputBox() = default;

    // The body and the frame of the picture's size, the edit box inside.
    int OnAdded() override;

    // Each value of 0 or more is stored and the box laid out; a negative
    // one changes nothing.
    virtual void SetSize(int32_t width, int32_t height);
    virtual void SetWidth(int32_t width);
    virtual void SetHeight(int32_t height);
    // The frame at the size (the picture's where 0), the edit box centred.
    virtual void Layout();
    virtual void Focus();
    virtual void Clear();
    // Appends to the edit box and focuses it.
    virtual void SetText(const std::string& text);
    virtual std::string GetText();
    // Paints [x0, x1) x [y0, y1) of the frame in `colour`, cut to the
    // frame's canvas; nothing for the colour 0xFF00FF.
    virtual void FillBack(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);

    // The edit box's flags (SafeBoxInput.h); 0 without one.
    uint32_t GetInputFlags() const;
    void SetInputFlags(uint32_t flags);
    void SetMaxLength(int32_t bytes);
    CSafeBoxInput* GetInput() { return input_; }
    PlaneObject* GetBackPlane() { return back_; }
    int32_t GetBoxWidth() const { return width_; }
    int32_t GetBoxHeight() const { return height_; }

    // AmountField: the text replaced, read, focused, limited.
    std::string GetAmountText() override { return GetText(); }
    void SetAmountText(const std::string& text) override;
    void FocusAmount() override { Focus(); }
    void SetAmountMaxLength(int32_t bytes) override { SetMaxLength(bytes); }

private:
    // The frame's inside in the edit box's own back colour.
    void FillInside();

    int32_t width_ = 0;
    int32_t height_ = 0;
    PlaneObject* body_ = nullptr;
    PlaneObject* back_ = nullptr;
    CSafeBoxInput* input_ = nullptr;
};

}  // namespace Lumarex

// The amount box of the save and take dialogs: a one-line digits-only box
// on the skin's "InputBoxBkg" with a drop button that opens the list of the
// amounts it remembers (the newest six). A picked amount replaces the
// box's text. UI thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/AmountField.h"

namespace Lumarex {

class CComboboxMenu;
class CQoStandButton;
class CSafeBoxInput;

enum : uint32_t {
    kComboboxDrop = 80000031,  // the drop button
    kComboboxPick = 80000032,  // an item; data: its held text, param: the list's id
};

inline constexpr size_t kComboboxItems = 6;

class CGameCombobox : public CLumarexGui, public AmountField {
public:
    CGameCombobox() = default;

    // The body and background of the picture's size, the edit box and the
    // drop button, then Build.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    // The background drawn at the width (the picture's when 0), the edit
    // box beside the drop button at the right end.
    virtual void Build();
    virtual void SetWidth(int32_t width);
    // Appends to the edit box and focuses it.
    virtual void SetText(const std::string& text);
    virtual void Clear();
    // A new item at the end of the list; with six held the oldest goes.
    virtual void AddItem(const std::string& text);
    // Opens the list under the drop button, or hides a shown one.
    virtual void ToggleMenu();
    virtual void Focus();
    virtual std::string GetText();
    void SetMaxLength(int32_t bytes);

    // AmountField: the text replaced, read, focused, limited; one item more.
    std::string GetAmountText() override { return GetText(); }
    void SetAmountText(const std::string& text) override;
    void FocusAmount() override { Focus(); }
    void SetAmountMaxLength(int32_t bytes) override { SetMaxLength(bytes); }
    void AddAmountItem(const std::string& text) override { AddItem(text); }

    // Oldest first. A list: the items' events point into these texts, so
    // they keep their places while others come and go.
    const std::list<std::string>& GetItems() const { return items_; }
    CSafeBoxInput* GetInput() { return input_; }
    CQoStandButton* GetDropButton() { return drop_; }
    CComboboxMenu* GetMenu() { return menu_; }
    PlaneObject* GetBackPlane() { return back_; }
    int32_t GetBoxWidth() const { return width_; }

private:
    // The held text an item's event points to; null for anything else.
    const std::string* HeldText(uintptr_t data) const;

    int32_t width_ = 0;
    PlaneObject* body_ = nullptr;
    PlaneObject* back_ = nullptr;
    CSafeBoxInput* input_ = nullptr;
    CQoStandButton* drop_ = nullptr;
    CComboboxMenu* menu_ = nullptr;
    std::list<std::string> items_;
};

}  // namespace Lumarex

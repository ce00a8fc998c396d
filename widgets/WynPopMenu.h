// The list bars' pop-up menu: items of the flat item look stacked on a
// bordered plane, with separators, icons and colours set for every item at
// once. It hides itself when it loses the keyboard focus (its owner gives
// it the focus when it opens). Items are only added, never removed.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/WynPopButton.h"

namespace Lumarex {

class CWynPopMenu : public CLumarexGui {
public:
    CWynPopMenu() = default;

    // The body is a plane of one item's size in the key colour; the menu is
    // focusable, hides on losing the focus and lies in the top layer.
    virtual void Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, uint32_t key);
    // A new item at the end, 0.01 above the menu, then Layout. `unused` is
    // carried for callers that pass it; nothing reads it. Answers the item.
    virtual CWynPopButton* AddItem(const char* caption, const GameEvent* clickEvent,
                                   uint32_t textColour, int32_t unused, bool bold);
    // The last item shows separator lines; false without items.
    virtual bool SetSeparatorAfterLast();
    // Every item whose click sends {target, code}.
    virtual void EnableItem(uint32_t target, uint32_t code, bool enable);
    // The plane around the items with a margin and a black border, items
    // stacked from its top; hides a menu without items.
    virtual void Layout();
    virtual CWynPopButton* GetItem(int32_t n);
    virtual CWynPopButton* FindItem(const char* caption);
    virtual void SetItemBackColours(uint32_t normal, uint32_t hover, uint32_t pressed);
    virtual void DrawBorder(uint32_t colour);
    virtual void SetSeparatorColours(uint32_t dark, uint32_t light);
    virtual void SetSeparatorInset(int32_t pixels);
    // Each caption x = (item width - bytes x 0.5 x font size) x 0.5.
    virtual void CentreCaptions();

    int32_t GetItemWidth() const { return itemWidth_; }
    int32_t GetItemHeight() const { return itemHeight_; }
    int32_t GetMargin() const { return margin_; }
    int32_t ItemCount() const;
    PlaneObject* GetPlane() const { return plane_; }

private:
    // Each item redrawn in its normal look and updated.
    void RedrawItems();

    int32_t itemWidth_ = 0;
    int32_t itemHeight_ = 0;
    int32_t fontSize_ = 12;
    int32_t margin_ = 2;
    CWynPopButton* first_ = nullptr;
    PlaneObject* plane_ = nullptr;
};

}  // namespace Lumarex

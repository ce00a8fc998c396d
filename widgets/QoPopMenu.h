// A vertical list of menu items on a bordered plane that hides itself when
// it loses the keyboard focus (its owner gives it the focus when it opens).
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/QoPopButton.h"

namespace Lumarex {

class CQoPopMenu : public CLumarexGui {
public:
    CQoPopMenu() = default;

    // The body is a plane of one item's size filled with `fill`; the menu is
    // focusable and in the top layer.
    virtual void Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, uint32_t fill);
    // A new item at the end (white, black border, the menu's font size),
    // then Layout. Answers the item.
    virtual CQoPopButton* AddItem(const char* caption, const GameEvent* clickEvent,
                                  uint32_t textColour);
    // Every item whose click subscription sends {target, code}.
    virtual void EnableItem(uint32_t target, uint32_t code, bool enable);
    // The plane around the items with a margin and a one-pixel black
    // border, the items stacked from its top; hides a menu without items.
    virtual void Layout();
    virtual CQoPopButton* GetItem(int32_t n);
    virtual CQoPopButton* FindItem(const char* caption);

    int32_t GetMargin() const { return margin_; }
    void SetMargin(int32_t margin) { margin_ = margin; }
    PlaneObject* GetPlane() const { return plane_; }

protected:
    // Takes the item out of the chain (it stays a child); false when it is
    // not one of this menu's items.
    bool UnlinkItem(CQoPopButton* item);

private:
    int32_t ItemCount() const;

    int32_t itemWidth_ = 0;
    int32_t itemHeight_ = 0;
    int32_t fontSize_ = 12;
    int32_t margin_ = 2;
    CQoPopButton* first_ = nullptr;
    PlaneObject* plane_ = nullptr;
};

}  // namespace Lumarex

// The chain of items both pop-up menus keep: each item points to the next
// (GetNextItem / SetNextItem), the menu to the first; and the menus' body,
// which the chain lays out.
#pragma once

#include <cstdint>

#include "engine/GameEvent.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

template <class Item>
int32_t ChainLength(Item* first) {
    int32_t n = 0;
    for (Item* item = first; item != nullptr; item = item->GetNextItem()) {
        ++n;
    }
    return n;
}

// Item n counting from 0; null beyond the chain or for n below 0.
template <class Item>
Item* ChainItem(Item* first, int32_t n) {
    if (n < 0) {
        return nullptr;
    }
    Item* item = first;
    for (int32_t i = 0; item != nullptr && i < n; ++i) {
        item = item->GetNextItem();
    }
    return item;
}

template <class Item>
Item* LastChainItem(Item* first) {
    Item* last = first;
    while (last != nullptr && last->GetNextItem() != nullptr) {
        last = last->GetNextItem();
    }
    return last;
}

// Appends `item`; answers the chain's first item.
template <class Item>
Item* AppendChainItem(Item* first, Item* item) {
    if (first == nullptr) {
        return item;
    }
    LastChainItem(first)->SetNextItem(item);
    return first;
}

// The first item with exactly that caption, or null.
template <class Item>
Item* FindChainItem(Item* first, const char* caption) {
    if (caption == nullptr) {
        return nullptr;
    }
    for (Item* item = first; item != nullptr; item = item->GetNextItem()) {
        if (item->GetCaption() == caption) {
            return item;
        }
    }
    return nullptr;
}

// Every item whose click sends {target, code} enabled or disabled.
template <class Item>
void EnableChainItems(Item* first, uint32_t target, uint32_t code, bool enable) {
    for (Item* item = first; item != nullptr; item = item->GetNextItem()) {
        const GameEvent& sent = item->GetClickEvent();
        if (sent.target == target && sent.code == code) {
            item->Enable(enable);
        }
    }
}

// Items of w x h centred one below the other inside a margin m from the
// menu's top-left (left, top).
template <class Item>
void StackChainItems(Item* first, double left, double top, int32_t w, int32_t h, int32_t m) {
    int32_t k = 0;
    for (Item* item = first; item != nullptr; item = item->GetNextItem(), ++k) {
        item->MoveTo(left + (w + 1) / 2 + m, top + (h + 1) / 2 + m + k * h);
        item->Update();
    }
}

// The menu's body: a plane of one item's size in `fill`. The menu takes the
// focus when pressed, hides when it loses it and lies on the top layer.
// Null when the plane cannot be made.
inline PlaneObject* CreateMenuBody(CLumarexGui& menu, int32_t itemWidth, int32_t itemHeight,
                                   uint32_t fill) {
    PlaneObject* plane = menu.CreatePlane(itemWidth, itemHeight, fill);
    if (plane == nullptr) {
        return nullptr;
    }
    menu.SetBody(plane, LUMAREX_LINK_FULL_FOLLOW);
    menu.SetSelectable(true);
    menu.RegisterEvent(LUMAREX_EVENT_FOCUS_LOST, menu.GetId(), LUMAREX_EVENT_HIDE);
    menu.MakeTopLayer();
    return plane;
}

// The body sized to the items (w x h each, inside a margin m) about the
// menu's centre and framed, the items stacked on it; a menu without items
// or body hides.
template <class Item>
void LayoutChainMenu(CLumarexGui& menu, PlaneObject* plane, Item* first, int32_t w, int32_t h,
                     int32_t m) {
    const int32_t n = ChainLength(first);
    if (n == 0 || plane == nullptr) {
        menu.Hide();
        menu.Update();
        return;
    }
    const double centreX = menu.GetX();
    const double centreY = menu.GetY();
    ResizeBody(menu, *plane, 2 * m + w, 2 * m + n * h);
    menu.MoveTo(centreX, centreY);
    plane->Clear();
    plane->DrawBorder(0, 1);
    StackChainItems(first, menu.GetLeft(), menu.GetTop(), w, h, m);
    menu.Update();
}

}  // namespace Lumarex

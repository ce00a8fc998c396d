// The chain of items both pop-up menus keep: each item points to the next
// (GetNextItem / SetNextItem), the menu to the first.
#pragma once

#include <cstdint>

#include "engine/GameEvent.h"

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

}  // namespace Lumarex

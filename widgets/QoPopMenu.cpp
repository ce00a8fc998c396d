/*
 * Keeps the items of a menu in a singly linked chain that starts at first_ and runs through each
 * item's own next pointer. Create has to come before AddItem, because new items take their size
 * and font from the values it stores. AddItem appends to the chain and lays the menu out again,
 * and lookup, enabling and layout work from the same chain head.
 */
#include "widgets/QoPopMenu.h"

#include "widgets/MenuChain.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoPopMenu::Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, uint32_t fill) {
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    fontSize_ = fontSize;
    plane_ = CreateMenuBody(*this, itemWidth, itemHeight, fill);
}

CQoPopButton* CQoPopMenu::AddItem(const char* caption, const GameEvent* clickEvent,
                                  uint32_t textColour) {
    auto* item = new CQoPopButton();
    AddObject(item);
    if (!item->IsAttached()) {
        delete item;  // the menu is not registered: nobody else would free it
        return nullptr;
    }
    item->Create(caption, itemWidth_, itemHeight_, fontSize_, 0xFFFFFF, 0, clickEvent);
    PlaceZ(*item, GetZ() + 0.01);
    // Comes after the item's Create: without a plane the button would drop the colour.
    item->SetTextColor(textColour);
    AddChild(item, kLinkMenuItem);
    first_ = AppendChainItem(first_, item);
    Layout();
    return item;
}

void CQoPopMenu::EnableItem(uint32_t target, uint32_t code, bool enable) {
    EnableChainItems(first_, target, code, enable);
}

int32_t CQoPopMenu::ItemCount() const {
    return ChainLength(first_);
}

void CQoPopMenu::Layout() {
    LayoutChainMenu(*this, plane_, first_, itemWidth_, itemHeight_, margin_);
}

// The head has no item before it, so it is a case of its own; any other item is found through the
// one whose next pointer names it. The removed item's pointer is cleared so that it no longer
// leads into the chain. No layout is run here.
bool CQoPopMenu::UnlinkItem(CQoPopButton* item) {
    if (item == nullptr) {
        return false;
    }
    if (first_ == item) {
        first_ = item->GetNextItem();
        item->SetNextItem(nullptr);
        return true;
    }
    for (CQoPopButton* before = first_; before != nullptr; before = before->GetNextItem()) {
        if (before->GetNextItem() == item) {
            before->SetNextItem(item->GetNextItem());
            item->SetNextItem(nullptr);
            return true;
        }
    }
    return false;
}

CQoPopButton* CQoPopMenu::GetItem(int32_t n) {
    return ChainItem(first_, n);
}

CQoPopButton* CQoPopMenu::FindItem(const char* caption) {
    return FindChainItem(first_, caption);
}

}  // namespace Lumarex

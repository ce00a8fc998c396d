/*
 * Keeps a menu as a forward chain of buttons that starts at first_ and leaves chain work and
 * stacking to the shared menu helpers. Create has to come before AddItem, since it sets the size
 * and font new items are made with. The setters for all items walk the chain as it is now and then
 * redraw, so items added later keep their own defaults.
 */
#include "widgets/WynPopMenu.h"

#include "widgets/MenuChain.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CWynPopMenu::Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, uint32_t key) {
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    fontSize_ = fontSize;
    plane_ = CreateMenuBody(*this, itemWidth, itemHeight, key);
}

CWynPopButton* CWynPopMenu::AddItem(const char* caption, const GameEvent* clickEvent,
                                    uint32_t textColour, int32_t /*unused*/, bool bold) {
    auto* item = new CWynPopButton();
    AddObject(item);
    if (!item->IsAttached()) {
        delete item;  // the menu is not registered: nobody else would free it
        return nullptr;
    }
    // The item is built after it is registered. Bold is set before the text colour because
    // SetTextColor draws the normal state, which picks the font weight.
    item->Create(caption, itemWidth_, itemHeight_, fontSize_, 0xFFFFFF, 0, clickEvent);
    PlaceZ(*item, GetZ() + 0.01);
    item->SetBold(bold);
    item->SetTextColor(textColour);
    AddChild(item, kLinkMenuItem);
    first_ = AppendChainItem(first_, item);
    Layout();
    return item;
}

bool CWynPopMenu::SetSeparatorAfterLast() {
    if (first_ == nullptr) {
        return false;
    }
    // Marks the item that is last at this moment, so a call between two AddItem calls puts the
    // lines between those items.
    LastChainItem(first_)->SetSeparator(true);
    return true;
}

void CWynPopMenu::EnableItem(uint32_t target, uint32_t code, bool enable) {
    EnableChainItems(first_, target, code, enable);
}

int32_t CWynPopMenu::ItemCount() const {
    return ChainLength(first_);
}

void CWynPopMenu::Layout() {
    LayoutChainMenu(*this, plane_, first_, itemWidth_, itemHeight_, margin_);
}

CWynPopButton* CWynPopMenu::GetItem(int32_t n) {
    return ChainItem(first_, n);
}

CWynPopButton* CWynPopMenu::FindItem(const char* caption) {
    return FindChainItem(first_, caption);
}

void CWynPopMenu::RedrawItems() {
    for (CWynPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        // Items that take no input are drawn in state 3, so a change of colours doesn't make them
        // look enabled.
        item->DrawState(item->IsInputEnabled() ? 0 : 3);
        item->Update();
    }
}

void CWynPopMenu::SetItemBackColours(uint32_t normal, uint32_t hover, uint32_t pressed) {
    for (CWynPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        item->SetBackColours(normal, hover, pressed);
    }
    RedrawItems();
}

void CWynPopMenu::DrawBorder(uint32_t colour) {
    if (plane_ != nullptr) {
        // Layout draws its own black border and runs on each AddItem, so another colour has to be
        // set after the last item is added.
        plane_->DrawBorder(colour, 1);
        plane_->Update();
    }
}

void CWynPopMenu::SetSeparatorColours(uint32_t dark, uint32_t light) {
    for (CWynPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        item->SetSeparatorColours(dark, light);
    }
    RedrawItems();
}

void CWynPopMenu::SetSeparatorInset(int32_t pixels) {
    for (CWynPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        item->SetSeparatorInset(pixels);
    }
    RedrawItems();
}

void CWynPopMenu::CentreCaptions() {
    for (CWynPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        const double bytes = double(item->GetCaption().size());
        // Counts each byte as half the type size wide: 8 bytes at size 12 take 48, which in an
        // item of 120 gives x 36. A caption as wide as the item or wider gives 0 or less, which
        // SetTextX ignores, so the earlier x stays.
        item->SetTextX(int32_t((itemWidth_ - bytes * 0.5 * fontSize_) * 0.5));
    }
    RedrawItems();
}

}  // namespace Lumarex

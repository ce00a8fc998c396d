#include "widgets/QoPopMenu.h"

#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoPopMenu::Create(int32_t itemWidth, int32_t itemHeight, int32_t fontSize, uint32_t fill) {
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    fontSize_ = fontSize;
    plane_ = CreatePlane(itemWidth, itemHeight, fill);
    if (plane_ == nullptr) {
        return;
    }
    SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    SetSelectable(true);
    RegisterEvent(LUMAREX_EVENT_FOCUS_LOST, GetId(), LUMAREX_EVENT_HIDE);
    MakeTopLayer();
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
    item->SetTextColor(textColour);
    AddChild(item, kLinkMenuItem);
    if (first_ == nullptr) {
        first_ = item;
    } else {
        CQoPopButton* last = first_;
        while (last->GetNextItem() != nullptr) {
            last = last->GetNextItem();
        }
        last->SetNextItem(item);
    }
    Layout();
    return item;
}

void CQoPopMenu::EnableItem(uint32_t target, uint32_t code, bool enable) {
    for (CQoPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        const GameEvent& sent = item->GetClickEvent();
        if (sent.target == target && sent.code == code) {
            item->Enable(enable);
        }
    }
}

int32_t CQoPopMenu::ItemCount() const {
    int32_t n = 0;
    for (CQoPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        ++n;
    }
    return n;
}

void CQoPopMenu::Layout() {
    const int32_t n = ItemCount();
    if (n == 0 || plane_ == nullptr) {
        Hide();
        Update();
        return;
    }
    const int32_t m = margin_;
    const int32_t w = itemWidth_;
    const int32_t h = itemHeight_;
    const double centreX = GetX();
    const double centreY = GetY();
    ResizeBody(*this, *plane_, 2 * m + w, 2 * m + n * h);
    MoveTo(centreX, centreY);
    plane_->Clear();
    plane_->DrawBorder(0, 1);
    const double left = GetLeft();
    const double top = GetTop();
    double y = top + (h + 1) / 2 + m;
    for (CQoPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        item->MoveTo(left + (w + 1) / 2 + m, y);
        item->Update();
        y += h;
    }
    Update();
}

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
    CQoPopButton* item = first_;
    for (int32_t i = 0; item != nullptr && i < n; ++i) {
        item = item->GetNextItem();
    }
    return n < 0 ? nullptr : item;
}

CQoPopButton* CQoPopMenu::FindItem(const char* caption) {
    if (caption == nullptr) {
        return nullptr;
    }
    for (CQoPopButton* item = first_; item != nullptr; item = item->GetNextItem()) {
        if (item->GetCaption() == caption) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace Lumarex

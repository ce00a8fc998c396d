// An item of the pop-up menu: a text button with the menu-item look, chained
// to the next item of its menu.
#pragma once

#include "widgets/QoSimpleButton.h"

namespace Lumarex {

class CQoPopButton : public CQoSimpleButton {
public:
    CQoPopButton() = default;

    void DrawState(int32_t state) override;

    CQoPopButton* GetNextItem() const { return next_; }
    void SetNextItem(CQoPopButton* next) { next_ = next; }

private:
    CQoPopButton* next_ = nullptr;
};

}  // namespace Lumarex

// The drop list of the amount combobox: a pop-up menu whose items can also
// be taken out again, so it holds only the amounts the box remembers.
#pragma once

#include "widgets/QoPopMenu.h"

namespace Lumarex {

class CComboboxMenu : public CQoPopMenu {
public:
    CComboboxMenu() = default;

    // The first item with this caption is unlinked, removed from the
    // children and deleted (hidden first); the list is laid out again in
    // any case.
    virtual void RemoveItem(const char* caption);
};

}  // namespace Lumarex

/*
 * Takes one item out of the list, deleting it only once it is unlinked.
 */
#include "widgets/ComboboxMenu.h"

namespace Lumarex {

void CComboboxMenu::RemoveItem(const char* caption) {
    CQoPopButton* item = FindItem(caption);
    if (item != nullptr && UnlinkItem(item)) {
        RemoveChild(item->GetId());
        DeleteObject(item, true);
    }
    Layout();
}

}  // namespace Lumarex

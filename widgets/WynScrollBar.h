// The list bars' scroll bar: the scroll bar with its orientation in the
// position event (1 vertical, 0 horizontal), so one owner can tell its two
// bars apart, and the range and position as whole pixels.
#pragma once

#include <cstdint>

#include "widgets/QoScrollBar.h"

namespace Lumarex {

class CWynScrollBar : public CQoScrollBar {
public:
    CWynScrollBar() = default;

    // LUMAREX_EVENT_SCROLL_POS to the owner at once with {position, view,
    // content} and the orientation as param.
    void NotifyPosition() override;
    // Content length less view length (the greatest position), truncated.
    virtual int32_t GetRange() { return int32_t(GetContent() - GetView()); }
    virtual int32_t GetIntPosition() { return int32_t(GetPosition()); }

private:
    double notice_[3] = {};  // what NotifyPosition's event points to
};

// Skins a bar from the engine's scroll-bar picture names (string properties
// 22-26 vertical, 27-31 horizontal: track, thumb, grip, first and second
// end button).
void SkinScrollBarFromProperties(CQoScrollBar& bar);

}  // namespace Lumarex

/*
 * Reports a scroll bar's position to its owner as an event, and dresses a bar in pictures named by
 * its string properties.
 */
#include "widgets/WynScrollBar.h"

#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CWynScrollBar::NotifyPosition() {
    // The event carries the address of notice_, so the values sit in a member, and the next call
    // overwrites them.
    notice_[0] = GetPosition();
    notice_[1] = GetView();
    notice_[2] = GetContent();
    GameEvent event = MakeGameEvent(GetOwner(), LUMAREX_EVENT_SCROLL_POS,
                                    reinterpret_cast<uintptr_t>(notice_), IsVertical() ? 1 : 0);
    SendEvent(&event);
}

void SkinScrollBarFromProperties(CQoScrollBar& bar) {
    // With offset 3, a vertical bar reads property 25 and a horizontal one 30.
    const uint32_t first = bar.IsVertical() ? 22 : 27;
    auto picture = [&](uint32_t offset) {
        const char* name = bar.GetStringProperty(first + offset);
        return bar.GetPicture(name != nullptr ? name : "", 0);
    };
    bar.SetTrackSkin(picture(0));
    bar.SetThumbSkin(picture(1));
    const PictureInfo grip = picture(2);
    if (grip.record != nullptr) {
        bar.SetThumbPattern(grip);
    }
    if (bar.IsVertical()) {
        bar.CreateUpButton(picture(3));
        bar.CreateDownButton(picture(4));
    } else {
        bar.CreateLeftButton(picture(3));
        bar.CreateRightButton(picture(4));
    }
}

}  // namespace Lumarex

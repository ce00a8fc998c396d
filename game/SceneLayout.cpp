/*
 * Button places are computed from plain numbers without any shared state; a button that is not
 * part of the row keeps the default of its field.
 */
#include "game/SceneLayout.h"

TurnRow LayoutTurnRow(int32_t mid, bool passShown, bool likeRemaind) {
    TurnRow row;
    row.throwX = mid;
    if (!passShown) {
        return row;
    }
    // With mid at 640 the three buttons stand at 560, 640 and 720; without the hint, two stand at
    // 599 and 681.
    if (likeRemaind) {
        row.passX = mid - 80;
        row.hintX = mid;
        row.throwX = mid + 80;
    } else {
        row.passX = mid - 41;
        row.throwX = mid + 41;
    }
    return row;
}

int32_t TurnRowY(int32_t top, int32_t height, int32_t ownCardHeight, int32_t plateHeight,
                 int32_t passButtonHeight) {
    // For top 0, height 768, cards 120, plate 20 and button 40 this gives 578, the button's
    // centre.
    return top + height - ownCardHeight - plateHeight - 30 - passButtonHeight / 2;
}

DoubleRow LayoutDoubleRow(int32_t mid, int32_t doubleMode) {
    DoubleRow row;
    switch (doubleMode) {
        case 1:
            row.doubleX = mid - 85;
            row.noDoubleX = mid + 85;
            break;
        case 2:
            row.superX = mid - 85;
            row.noDoubleX = mid + 85;
            break;
        case 3:
            row.doubleX = mid - 135;
            row.superX = mid;
            row.noDoubleX = mid + 135;
            break;
        default:
            break;
    }
    return row;
}

/*
 * Maps a view to a side of the table, and a side to the angle its cards are turned by. The same
 * view can mean different sides, as view 2 does at three and four chairs.
 */
#include "gameframe/SeatView.h"

namespace Lumarex {

SeatSide SideOfView(int32_t view, int32_t chairs) {
    if (view == 0) {
        return SeatSide::kOwn;
    }
    if (chairs == 3) {
        return view == 1 ? SeatSide::kLeft : view == 2 ? SeatSide::kRight : SeatSide::kNone;
    }
    if (chairs == 4) {
        switch (view) {
            case 1:
                return SeatSide::kLeft;
            case 2:
                return SeatSide::kTop;
            case 3:
                return SeatSide::kRight;
            default:
                break;
        }
    }
    // At a two-chair table view 1 ends here too.
    return SeatSide::kNone;
}

double SideAngle(SeatSide side) {
    switch (side) {
        case SeatSide::kLeft:
            return 270.0;
        case SeatSide::kRight:
            return 90.0;
        default:
            return 0.0;
    }
}

}  // namespace Lumarex

// Seat views: where a chair is drawn on the screen. View 0 is the own seat
// at the bottom, 1 the left seat, 2 the right seat at a three-chair table
// or the top seat at a four-chair table, 3 the right seat at a four-chair
// table; -1 is a chair that is not shown. Everything that places a board or
// a card asks here first, so a view that names no seat is never used to
// index a table of boards or sprites.
#pragma once

#include <cstdint>

namespace Lumarex {

inline constexpr int32_t kNoSeatView = -1;
inline constexpr int32_t kMaxSeatViews = 4;

enum class SeatSide { kNone, kOwn, kLeft, kRight, kTop };

// The side of the table a view stands on at a table of `chairs` chairs:
// view 0 is the own seat at any table, the others only at three or four.
SeatSide SideOfView(int32_t view, int32_t chairs);

// True for a view that may index a table of kMaxSeatViews entries.
inline bool IsSeatView(int32_t view) {
    return view >= 0 && view < kMaxSeatViews;
}

// The turn of a side seat's cards and board: the left seat reads upwards
// (270 degrees), the right seat downwards (90); the own and top seats are
// upright.
double SideAngle(SeatSide side);

}  // namespace Lumarex

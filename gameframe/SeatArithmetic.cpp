/*
 * Steps round the table modulo the number of chairs, after checking every input against it. The
 * two view conversions undo each other for the same own chair.
 */
#include "gameframe/SeatArithmetic.h"

namespace Lumarex {

namespace {

bool InTable(int32_t chair, int32_t chairs) {
    return chairs > 0 && chairs <= kMaxTableChairs && chair >= 0 && chair < chairs;
}

}  // namespace

int32_t ChairToViewAt(int32_t chair, int32_t own, int32_t chairs) {
    if (!InTable(chair, chairs) || !InTable(own, chairs)) {
        return -1;
    }
    // Adding chairs keeps the difference from going negative: chair 0 seen from chair 2 of 3 is
    // view 1.
    return (chair - own + chairs) % chairs;
}

int32_t ViewToChairAt(int32_t view, int32_t own, int32_t chairs) {
    if (!InTable(view, chairs) || !InTable(own, chairs)) {
        return -1;
    }
    return (own + view) % chairs;
}

int32_t NextChairAt(int32_t chair, int32_t chairs) {
    return InTable(chair, chairs) ? (chair + 1) % chairs : -1;
}

int32_t PrevChairAt(int32_t chair, int32_t chairs) {
    return InTable(chair, chairs) ? (chair + chairs - 1) % chairs : -1;
}

}  // namespace Lumarex

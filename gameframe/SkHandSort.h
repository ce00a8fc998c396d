// The sort orders of the card-game scene's own hand and the sort buttons
// that switch between them.
#pragma once

#include <cstdint>

#include "gameframe/SceneCommands.h"
#include "gameframe/SkHand.h"

namespace skhand {

// The sort modes (SkSortMode, SceneCommands.h): 1 by value, highest first;
// 3 by suit, then value, highest first; 4 by value, lowest first; 5 by how
// often the rank is held, then value, lowest first; 6 the same highest
// first. Any other mode keeps the order and only closes up the positions.

// The sort key of a card under a mode (0 for a card without id; the card's
// position under a mode that does not sort).
int32_t SkSortKey(const SkHand& hand, const SkHandCard& card, const int32_t* rankCounts,
                  int32_t mode);
// Gives the cards the hand positions 0, 1, 2 ... of the mode's order, with
// the exchange sorts whose order of equal keys the hand relies on.
void SortHand(SkHand& hand, int32_t mode);

// The sort mode and the one the suit sort returns to.
struct SkSortState {
    int32_t mode = SK_SORT_BIG_FIRST;
    int32_t previous = SK_SORT_BIG_FIRST;

    // "btn_SortType": 5 and 6 alternate; any other mode is remembered and 5
    // follows.
    void SortByCount();
    // The suit sort: 3 returns to the mode before it; any other mode is
    // remembered and 3 follows.
    void SortByCount2();
    // "btn_SortBig": the suit sort first returns to the mode before it, then
    // 1 becomes 4 and any other mode 1.
    void ToggleBigSmall();
    // The big/small button's picture for the mode.
    const char* BigSmallPicture() const;
};

}  // namespace skhand

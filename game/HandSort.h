// The sort orders of the own hand.
#pragma once

#include <cstdint>

#include "game/OwnHand.h"

// The modes: 1 by value, highest first; 3 by suit, then value, highest
// first; 4 by value, lowest first; 5 by how often the rank is held, then
// value, lowest first; 6 the same highest first. Any other mode keeps the
// order and only closes up the positions.
enum SortMode : int32_t {
    kSortValueDown = 1,
    kSortSuitDown = 3,
    kSortValueUp = 4,
    kSortCountUp = 5,
    kSortCountDown = 6,
};

// The sort key of a card of the hand under a mode (0 for a card without id;
// its hand position under a mode that does not sort). Values are the dig-pit
// values with the 2 as level rank, so the 2 counts 39 and the 3 counts 40.
int32_t SortKey(const OwnHand& hand, const HandCard& card, int32_t mode);
// Gives the cards the hand positions 0, 1, 2 ... of the mode's order; the
// scene then re-stacks its sprites from the leftmost one.
void SortHandCards(OwnHand& hand, int32_t mode);

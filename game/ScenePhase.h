// The dig-pit scene's phase model: which phase a status word means, where
// the turn clock stands in it, and the screen-size switches of the table
// (large mode, enlarged button skins). Pure functions of what the scene
// holds, so the notification handlers and the rebuild agree.
#pragma once

#include <cstdint>

#include "game/AutoPlay.h"

// Anchor kinds of a seat board that the turn clock stands at.
enum ClockAnchorKind : int32_t {
    kAnchorFollow = 0,  // play, a unit on the table
    kAnchorLead = 1,    // play, the table clear
    kAnchorBid = 2,
    kAnchorBlackDig = 4,
    kAnchorDouble = 8,        // at the own board, everyone chooses at once
    kAnchorDoubleChosen = 9,  // the own double was chosen
};

// The phase a status word stands for: bidding, black dig, doubling, else play.
GamePhase PhaseOfStatus(uint32_t status);

// Where the clock shows for a turn of `chair`: during doubling at the own
// board (view 0) whatever chair is current, else at the chair's board.
struct ClockPlace {
    bool ownBoard = false;
    int32_t chair = -1;
    int32_t kind = kAnchorLead;
};
ClockPlace ClockPlaceFor(uint32_t status, int32_t chair, int32_t lastThrower);

// Large mode: the scene's client area is wider than 1400 pixels.
inline bool IsLargeModeWidth(int32_t clientWidth) {
    return clientWidth > 1400;
}
// The enlarged button skins follow the screen, from 1601 pixels.
inline bool UsesLargeButtonSkins(int32_t screenWidth) {
    return screenWidth >= 1601;
}

inline bool IsChairIndex(int32_t chair) {
    return chair >= 0 && chair < kDumeChairs;
}
// The chair whose turn follows in the black dig, the bidding and play.
inline int32_t FollowingChair(int32_t chair) {
    return (chair + 2) % kDumeChairs;
}

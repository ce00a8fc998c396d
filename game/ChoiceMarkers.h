// The markers of the choices before play (bids, the black dig, the double)
// shown on a chair's board, their voices, and where they stand.
#pragma once

#include <cstdint>

#include "gameframe/PlayerBoardGeometry.h"

struct ChoiceLook {
    const char* picture = nullptr;
    const char* voice = nullptr;  // none for the double markers
    bool femaleVoice = false;     // the voice takes the female prefix for a woman
};

// A bid of 1 to 3 points, the black dig's 4 in the bid marker, or a pass.
ChoiceLook BidMarkerLook(bool passed, int32_t points, bool largeMode);
ChoiceLook BlackDigMarkerLook(bool taken, bool largeMode);
ChoiceLook DoubleMarkerLook(bool chosen, bool superDouble);

// Where a marker stands: the own board's 50 pixels above the throw button,
// the side boards' 50 pixels from the marker point towards the middle. On a
// screen 800 pixels wide or narrower the black-dig and double markers keep
// the marker point (the own one at the throw button's height).
Lumarex::IntPoint MarkerPlace(int32_t view, Lumarex::IntPoint markerPoint, int32_t throwButtonY,
                              bool narrowScreenUndo);

// The side seats of the dig-pit table stand higher than the table screen
// places them: boards, hands, thrown rows, markers, the clock and the
// animations of the left and right seats all sit k = (H / 2 - Wb / 2) / 3
// pixels above the game area's middle (H its height, Wb the plate's width).
#pragma once

#include <cstdint>

inline int32_t SideSeatLift(int32_t areaHeight, int32_t plateWidth) {
    return (areaHeight / 2 - plateWidth / 2) / 3;
}

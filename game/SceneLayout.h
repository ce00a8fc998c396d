// Placement arithmetic of the dig-pit scene's buttons: the turn-button row,
// the bid buttons and the double buttons by the room's double mode.
#pragma once

#include <cstdint>
#include <optional>

// x of the throw, pass and row hint buttons around the middle of the scene;
// a button without a value is hidden. With the row hint (GAMESET
// LikeReMaind) the row reads pass, hint, throw 80 pixels apart; without it
// pass and throw 41 pixels either side of the middle.
struct TurnRow {
    int32_t throwX = 0;
    std::optional<int32_t> passX;
    std::optional<int32_t> hintX;
};
TurnRow LayoutTurnRow(int32_t mid, bool passShown, bool likeRemaind);

// The turn-button row's y.
int32_t TurnRowY(int32_t top, int32_t height, int32_t ownCardHeight, int32_t plateHeight,
                 int32_t passButtonHeight);

// x of bid button j (0..2: 1 to 3 points, 3: no bid).
inline int32_t BidButtonX(int32_t mid, int32_t j) {
    return mid + j * 81 - 121;
}
// Bid buttons of p points are enabled above the current bid; no bid always.
inline bool BidButtonEnabled(int32_t points, int32_t bidScore) {
    return points > bidScore;
}

// The double buttons of a double mode (1 double only, 2 super double only,
// 3 both); no button for any other mode.
struct DoubleRow {
    std::optional<int32_t> doubleX;
    std::optional<int32_t> superX;
    std::optional<int32_t> noDoubleX;
};
DoubleRow LayoutDoubleRow(int32_t mid, int32_t doubleMode);

// The sort toggle: 1 <-> 6, any other mode to 1.
inline int32_t ToggledSortMode(int32_t mode) {
    return mode == 1 ? 6 : 1;
}

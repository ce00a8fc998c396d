// The arithmetic of a player board: where its plate, its large character
// picture (the detail) and its animation picture stand for each seat view,
// where the turn clock stands, which plate frame it shows, the mirrored
// detail of the right-hand and top seats, and the shortened name. A view
// that names no seat at the table gives no place at all, so the board then
// stays where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "gameframe/CardGeometry.h"
#include "platform/PixelSurface.h"

namespace Lumarex {

inline constexpr int32_t kDetailWidth = 135;
inline constexpr int32_t kDetailHeight = 270;

struct BoardPlace {
    IntPoint centre;
    std::optional<double> angle;  // none: the plate keeps its angle
};

// The plate's centre for `view` at a table of `chairs`; plateHeight is Hb,
// the height of the plate picture's frame 0.
std::optional<BoardPlace> PlayerBoardPlace(int32_t view, int32_t chairs, const CardArea& area,
                                           int32_t plateHeight);
// The detail's centre, beside the plate on the table's side.
std::optional<IntPoint> PlayerDetailCentre(int32_t view, int32_t chairs, const CardArea& area,
                                           int32_t plateHeight, int32_t detailWidth,
                                           int32_t detailHeight);

// The detail as the animation picture sees it when it is shown.
struct ShownDetail {
    int32_t left = 0;
    int32_t right = 0;
    int32_t centreY = 0;
};

// The animation picture's centre (ready, pass): beside the detail when it
// is shown, else at a fixed point of the seat.
std::optional<IntPoint> PlayerAnimationCentre(int32_t view, int32_t chairs, const CardArea& area,
                                              const std::optional<ShownDetail>& detail,
                                              int32_t animationWidth);

struct AnchorInput {
    int32_t view = -1;
    int32_t chairs = 3;
    CardArea area;
    bool lookOn = false;
    int32_t mode = 0;
    int32_t ownCardHeight = -1;  // the scene's published own-hand card height
    int32_t plateHeight = -1;    // the scene's published plate height
};

// Where the turn clock of the seat stands.
std::optional<IntPoint> PlayerAnchorPoint(const AnchorInput& in);

// Plate frames: 1 while it is the chair's turn (the turn wins), else 2
// while hovered, else 0.
int32_t PlateFrame(bool turnMark, bool hovered);

// The right-hand seat of a three-chair table and the top and right seats of
// a four-chair one look into the table from the other side.
bool IsMirroredDetail(int32_t view, int32_t chairs);
// Swaps each row's pixels left to right (the middle column of an odd width
// stays).
void MirrorDetail(plat::PixelSurface& picture);

// A name longer than 9 bytes becomes its first 8 bytes and ".."; the cut
// never halves a two-byte character (it then keeps 7 bytes).
std::string ShortenName(std::string_view name);

}  // namespace Lumarex

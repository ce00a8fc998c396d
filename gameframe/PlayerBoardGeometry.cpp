/*
 * Turns a seat view into pixel positions inside a CardArea and works on a board's picture and
 * name. The placing functions take views 0 and 1 directly or ask SideOfView which side of the
 * table a view sits on, then measure inward from that edge. Nothing is stored here: callers pass
 * sizes in and must handle an empty optional, which means the view has no seat.
 */
#include "gameframe/PlayerBoardGeometry.h"

#include <algorithm>

#include "gameframe/SeatView.h"
#include "platform/TextCodec.h"

namespace Lumarex {

namespace {

constexpr size_t kNameLimit = 9;
constexpr size_t kShortNameBytes = 8;
// The animation picture's fixed distance from a side edge, and the clock's.
constexpr int32_t kAnimationInset = 135;
constexpr int32_t kAnchorInset = 180;

// Adds the area's own corner, so the callers below can count from 0,0 of the area. With l = 10 and
// x = 50 the result is 60.
IntPoint At(const CardArea& a, int32_t x, int32_t y) {
    return {a.l + x, a.t + y};
}

}  // namespace

std::optional<BoardPlace> PlayerBoardPlace(int32_t view, int32_t chairs, const CardArea& area,
                                           int32_t plateHeight) {
    // Integer halves round down: a plate 41 high gives half = 20, so its centre stands 20 from the
    // edge.
    const int32_t W = area.w, H = area.h, half = plateHeight / 2;
    if (view == 0) {
        return BoardPlace{At(area, W / 2, H - half), std::nullopt};
    }
    // Views 0 and 1 are settled before SideOfView is asked, so they get a place whatever the chair
    // count.
    if (view == 1) {  // the left seat at any table
        return BoardPlace{At(area, half - 1, H / 2), 270.0};
    }
    switch (SideOfView(view, chairs)) {
        case SeatSide::kRight:
            return BoardPlace{At(area, W - half, H / 2), 90.0};
        case SeatSide::kTop:
            return BoardPlace{At(area, W / 2, half), std::nullopt};
        default:
            return std::nullopt;
    }
}

std::optional<IntPoint> PlayerDetailCentre(int32_t view, int32_t chairs, const CardArea& area,
                                           int32_t plateHeight, int32_t detailWidth,
                                           int32_t detailHeight) {
    // The detail's outer edge meets the plate's inner edge. For the right seat with W = 1000, a
    // plate of 40 and a detail 135 wide, x is 1000 - 67 - 40 = 893, which leaves the plate's 40
    // pixels free.
    const int32_t W = area.w, H = area.h, Hb = plateHeight;
    if (view == 0) {
        return At(area, W / 2, H - detailHeight / 2 - Hb);
    }
    if (view == 1) {
        return At(area, detailWidth / 2 + Hb, H / 2);
    }
    switch (SideOfView(view, chairs)) {
        case SeatSide::kRight:
            return At(area, W - detailWidth / 2 - Hb, H / 2);
        case SeatSide::kTop:
            return At(area, W / 2, detailHeight / 2 + Hb);
        default:
            return std::nullopt;
    }
}

std::optional<IntPoint> PlayerAnimationCentre(int32_t view, int32_t chairs, const CardArea& area,
                                              const std::optional<ShownDetail>& detail,
                                              int32_t animationWidth) {
    // Unlike the plate and the detail, the animation has a place only at tables of three or four
    // chairs.
    if (chairs != 3 && chairs != 4) {
        return std::nullopt;
    }
    const int32_t W = area.w, H = area.h, half = animationWidth / 2;
    const SeatSide side = SideOfView(view, chairs);
    // The detail's edges are already in the same coordinates as the result, so they are used
    // without At; adding the area's corner again would shift the picture. The own seat takes only
    // the height from the detail and stands 125 right of the area's middle.
    if (detail) {
        switch (side) {
            case SeatSide::kOwn:
                return IntPoint{area.l + W / 2 + 125, detail->centreY};
            case SeatSide::kLeft:
            case SeatSide::kTop:
                return IntPoint{detail->right + half, detail->centreY};
            case SeatSide::kRight:
                return IntPoint{detail->left - half, detail->centreY};
            case SeatSide::kNone:
                return std::nullopt;
        }
    }
    switch (side) {
        case SeatSide::kOwn:
            return At(area, W / 2, 3 * H / 4);
        case SeatSide::kLeft:
            return At(area, kAnimationInset, H / 2);
        case SeatSide::kRight:
            return At(area, W - kAnimationInset, H / 2);
        case SeatSide::kTop:
            return At(area, W / 2, kAnimationInset);
        case SeatSide::kNone:
            break;
    }
    return std::nullopt;
}

std::optional<IntPoint> PlayerAnchorPoint(const AnchorInput& in) {
    const int32_t W = in.area.w, H = in.area.h;
    switch (SideOfView(in.view, in.chairs)) {
        case SeatSide::kOwn: {
            int32_t x = W / 2;
            if (!in.lookOn) {
                // A player's own clock moves left of the middle by 80, 160 or 200 depending on the
                // mode; a looker-on's stays centred.
                x -= in.mode == 1 ? 80 : in.mode == 0 ? 160 : 200;
            }
            // Stacks upward from the bottom edge: H = 600, cards 120 and plate 40 give 600 - 120 -
            // 40 - 48 = 392.
            return At(in.area, x, H - in.ownCardHeight - in.plateHeight - 48);
        }
        case SeatSide::kLeft:
            return At(in.area, kAnchorInset, H / 2);
        case SeatSide::kRight:
            return At(in.area, W - kAnchorInset, H / 2);
        case SeatSide::kTop:
            return At(in.area, W / 2, kAnchorInset);
        case SeatSide::kNone:
            break;
    }
    return std::nullopt;
}

int32_t PlateFrame(bool turnMark, bool hovered) {
    return turnMark ? 1 : hovered ? 2 : 0;
}

bool IsMirroredDetail(int32_t view, int32_t chairs) {
    const SeatSide side = SideOfView(view, chairs);
    return side == SeatSide::kRight || side == SeatSide::kTop;
}

void MirrorDetail(plat::PixelSurface& picture) {
    if (picture.Empty()) {
        return;
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        uint8_t* row = picture.Row(y);
        // The two columns walk towards each other and stop when they meet, so no pair is swapped
        // back. Width 5 swaps 0 with 4 and 1 with 3. A pixel is four bytes.
        for (int32_t c = 0, last = picture.width - 1; c < last - c; ++c) {
            std::swap_ranges(row + c * 4, row + c * 4 + 4, row + (last - c) * 4);
        }
    }
}

std::string ShortenName(std::string_view name) {
    if (name.size() <= kNameLimit) {
        return std::string(name);
    }
    // Lengths are bytes, not characters: "abcdefghi" stays whole, while "abcdefghij" becomes
    // "abcdefgh..".
    std::string shortName(name.substr(0, plat::WholeCharacterPrefix(name, kShortNameBytes)));
    shortName += "..";
    return shortName;
}

}  // namespace Lumarex

// The arithmetic of the table screen's frame: the window's normal size and
// the system area's width for a work area, the rectangles of the main game
// and the system area for a screen size, the caption buttons along the
// title bar, the table's halo, the divider bar, and where a fitted window
// is restored to when its title bar is dragged.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Display.h"

namespace Lumarex {

inline constexpr int32_t kFrameNormalHeight = 600;
inline constexpr int32_t kRestoredSystemAreaWidth = 250;
inline constexpr int32_t kTopBarDefaultHeight = 25;
inline constexpr int32_t kBorderDefaultWidth = 3;
// The work-area width at and below which the divider bar folds the system
// area away.
inline constexpr int32_t kNarrowWorkArea = 800;

// 800 below a work area of 1280 px, else 1050.
int32_t FrameNormalWidth(int32_t workAreaWidth);
// 250 when restored; fitted, 282 from 1280 px on, else max(250, 2/9 of it).
int32_t FrameSystemAreaWidth(bool fitted, int32_t workAreaWidth);
inline bool IsNarrowWorkArea(int32_t workAreaWidth) {
    return workAreaWidth <= kNarrowWorkArea;
}

struct FrameLayoutInput {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t systemAreaWidth = 0;
    int32_t systemAreaVisibleWidth = 0;
    bool dividerExpanded = true;
    int32_t dividerWidth = 0;  // 0 without a divider bar
};

struct FrameLayout {
    plat::DisplayRect systemArea;  // right of the screen while folded away
    plat::DisplayRect mainGame;
};

// None while the screen has no size.
std::optional<FrameLayout> ComputeFrameLayout(const FrameLayoutInput& in);

// Widths of the caption buttons; 0 for a button that does not exist.
struct CaptionWidths {
    int32_t close = 0;
    int32_t fit = 0;
    int32_t minimise = 0;
    int32_t help = 0;
    int32_t settings = 0;
    int32_t shop = 0;
};

// Centre x of each button along the top bar, from the right edge; all share
// the centre y.
struct CaptionCentres {
    int32_t y = 0;
    int32_t close = 0;
    int32_t fit = 0;
    int32_t minimise = 0;
    int32_t help = 0;
    int32_t settings = 0;
    int32_t shop = 0;
};

CaptionCentres PlaceCaptionButtons(int32_t screenWidth, int32_t barHeight,
                                   const CaptionWidths& widths);

// The halo's square, centred in the main game.
plat::DisplayRect HaloSquare(const plat::DisplayRect& mainGame);

// The divider bar's centre and height: its width right of the main game.
struct DividerPlace {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t height = 0;
};
DividerPlace PlaceDivider(const plat::DisplayRect& mainGame, int32_t dividerWidth);

// Where a fitted window goes when its title bar is dragged: the pointer
// keeps its share of the way across the window.
plat::DisplayPoint RestoredDragPosition(const plat::DisplayRect& window,
                                        const plat::DisplayPoint& cursor, int32_t normalWidth,
                                        int32_t screenHeight);

}  // namespace Lumarex

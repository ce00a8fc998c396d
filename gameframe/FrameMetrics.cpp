/*
 * Pure integer arithmetic for the frame's geometry: nothing here keeps state or touches a window.
 * ComputeFrameLayout gives the two main rectangles, and its mainGame is the input that HaloSquare
 * and PlaceDivider expect. The divider width given to PlaceDivider has to be the one used for the
 * layout, or the bar won't fill the gap left for it.
 */
#include "gameframe/FrameMetrics.h"

#include <algorithm>

namespace Lumarex {

namespace {

constexpr int32_t kWideWorkArea = 1280;
constexpr int32_t kWideSystemAreaWidth = 282;
// The main game and the system area keep this margin to the window's
// borders; the top bar's height lies above both.
constexpr int32_t kEdge = 4;
constexpr int32_t kAreaTop = 25;
constexpr int32_t kCaptionMargin = 4;

// a * b / c in 64 bits; 0 for c = 0.
int32_t Share(int32_t a, int32_t b, int32_t c) {
    return c == 0 ? 0 : int32_t(int64_t(a) * int64_t(b) / int64_t(c));
}

}  // namespace

int32_t FrameNormalWidth(int32_t workAreaWidth) {
    return workAreaWidth < kWideWorkArea ? 800 : 1050;
}

int32_t FrameSystemAreaWidth(bool fitted, int32_t workAreaWidth) {
    if (!fitted) {
        return kRestoredSystemAreaWidth;
    }
    if (workAreaWidth >= kWideWorkArea) {
        return kWideSystemAreaWidth;
    }
    // Two ninths exceed the 250 px floor only on wider work areas: 1024 gives 227 and so 250, 1200
    // gives 266.
    return std::max(kRestoredSystemAreaWidth, workAreaWidth * 2 / 9);
}

std::optional<FrameLayout> ComputeFrameLayout(const FrameLayoutInput& in) {
    const int32_t W = in.screenWidth, H = in.screenHeight;
    if (W < 1 || H < 1) {
        return std::nullopt;
    }
    FrameLayout out;
    // For 1050 x 600 with a 250 px area fully visible and an 8 px divider, left is 796, the system
    // area spans 796 to 1046 and the main game 4 to 788. Folded away, the system area starts at
    // 1050, just outside the screen, and the main game reaches 1038.
    const int32_t left = in.dividerExpanded ? W - in.systemAreaVisibleWidth - kEdge : W;
    out.systemArea = {left, kAreaTop, left + in.systemAreaWidth, H - kEdge};
    const int32_t right = (in.dividerExpanded ? left : W - kEdge) - in.dividerWidth;
    out.mainGame = {kEdge, kAreaTop, right, H - kEdge};
    return out;
}

CaptionCentres PlaceCaptionButtons(int32_t screenWidth, int32_t barHeight, const CaptionWidths& w) {
    const int32_t W = screenWidth;
    CaptionCentres c;
    c.y = (barHeight + 1) / 2;
    c.close = W - w.close / 2 - kCaptionMargin;
    c.fit = W - w.close - w.fit / 2 - kCaptionMargin;
    c.minimise = W - w.close - w.fit - w.minimise / 2 - kCaptionMargin;
    // From here x0 is the right edge of the next optional button. A missing one takes no room, so
    // the others close up, and its centre stays 0.
    int32_t x0 = W - w.close - w.fit - w.minimise - kCaptionMargin;
    if (w.help > 0) {
        c.help = x0 - w.help / 2;
        x0 -= w.help;
    }
    if (w.settings > 0) {
        c.settings = x0 - w.settings / 2;
        x0 -= w.settings;
    }
    if (w.shop > 0) {
        c.shop = x0 - w.shop / 2;
    }
    return c;
}

plat::DisplayRect HaloSquare(const plat::DisplayRect& r) {
    const int32_t s = std::min(r.Width(), r.Height());
    // A main game of {4, 25, 788, 596} is 784 x 571, so the square has side 571 and starts at x =
    // 392 + 4 - 285 = 111.
    const int32_t x = r.Width() / 2 + r.left - s / 2;
    const int32_t y = r.Height() / 2 + r.top - s / 2;
    return {x, y, x + s, y + s};
}

DividerPlace PlaceDivider(const plat::DisplayRect& r, int32_t dividerWidth) {
    // With the main game ending at 788 and a width of 8 the centre is 792, so the bar covers 788
    // to 796, where the system area begins.
    return {r.right + dividerWidth / 2, r.top + (r.Height() + 1) / 2, r.Height()};
}

plat::DisplayPoint RestoredDragPosition(const plat::DisplayRect& window,
                                        const plat::DisplayPoint& cursor, int32_t normalWidth,
                                        int32_t screenHeight) {
    const int32_t w = window.Width(), h = window.Height();
    // For a 1920 px window at x = 0 restored to 1050 with the pointer at 960, the new left is 870
    // * 960 / 1920 = 435. The pointer is then 525 px in, still halfway. An empty window gives 0.
    return {Share(w - normalWidth, cursor.x, w), Share(h - screenHeight, cursor.y, h)};
}

}  // namespace Lumarex

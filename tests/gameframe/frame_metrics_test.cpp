/*
 * Pins the main window's layout arithmetic to worked numbers, without opening a window. The
 * functions take sizes and give back widths, rectangles or centre points, so each test stands
 * alone. Together they cover the normal size, the split between game and system area, the caption
 * buttons, the halo and divider, and dragging a fitted window loose.
 */
#include "gameframe/FrameMetrics.h"

#include <gtest/gtest.h>

using namespace Lumarex;
using plat::DisplayRect;

// The normal width changes at 1280 and the narrow flag between 800 and 801. The system area is 250
// wide unless fitted.
TEST(FrameMetrics, NormalSizeAndSystemAreaWidthPerWorkArea) {
    struct {
        int32_t workArea;
        int32_t normalWidth;
        int32_t fittedSystemWidth;
        bool narrow;
    } cases[] = {
        {640, 800, 250, true},    {800, 800, 250, true},   {801, 800, 250, false},
        {1000, 800, 250, false},  {1279, 800, 284, false}, {1280, 1050, 282, false},
        {1920, 1050, 282, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workArea);
        EXPECT_EQ(FrameNormalWidth(c.workArea), c.normalWidth);
        EXPECT_EQ(FrameSystemAreaWidth(true, c.workArea), c.fittedSystemWidth);
        EXPECT_EQ(FrameSystemAreaWidth(false, c.workArea), 250);
        EXPECT_EQ(IsNarrowWorkArea(c.workArea), c.narrow);
    }
    EXPECT_EQ(kFrameNormalHeight, 600);
}

// First row: the system area ends 4 px inside the window at 1276 and starts 282 before that at
// 994, and the 8 px divider leaves the game 986. Collapsed, the system area keeps its width but
// starts at the window's right edge, out of sight, and the game reaches 1280 - 4 - 8 = 1268.
TEST(FrameMetrics, LayoutPerWindowWidth) {
    struct {
        FrameLayoutInput in;
        DisplayRect systemArea;
        DisplayRect mainGame;
    } cases[] = {
        {{1280, 720, 282, 282, true, 8}, {994, 25, 1276, 716}, {4, 25, 986, 716}},
        {{1280, 720, 282, 0, false, 8}, {1280, 25, 1562, 716}, {4, 25, 1268, 716}},
        {{1050, 600, 250, 250, true, 8}, {796, 25, 1046, 596}, {4, 25, 788, 596}},
        {{800, 600, 250, 0, false, 8}, {800, 25, 1050, 596}, {4, 25, 788, 596}},
        {{1920, 1040, 282, 282, true, 0}, {1634, 25, 1916, 1036}, {4, 25, 1634, 1036}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.in.screenWidth << " expanded " << c.in.dividerExpanded);
        const auto layout = ComputeFrameLayout(c.in);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->systemArea, c.systemArea);
        EXPECT_EQ(layout->mainGame, c.mainGame);
    }
    // A window without width or height yields no layout, so callers have to test the result before
    // using it.
    EXPECT_FALSE(ComputeFrameLayout({0, 720, 282, 282, true, 8}));
    EXPECT_FALSE(ComputeFrameLayout({1280, 0, 282, 282, true, 8}));
}

// Close is centred at 1280 - 4 - 15 = 1261, and each further button follows without a gap. Help's
// centre is 1201 - 15 - 26 = 1160.
TEST(FrameMetrics, CaptionButtonsFromTheRightEdge) {
    const CaptionCentres all = PlaceCaptionButtons(1280, 30, {30, 30, 30, 52, 52, 52});
    EXPECT_EQ(all.y, 15);
    EXPECT_EQ(all.close, 1261);
    EXPECT_EQ(all.fit, 1231);
    EXPECT_EQ(all.minimise, 1201);
    EXPECT_EQ(all.help, 1160);
    EXPECT_EQ(all.settings, 1108);
    EXPECT_EQ(all.shop, 1056);

    // Without a help button the settings button moves up to its place.
    const CaptionCentres noHelp = PlaceCaptionButtons(1280, 25, {30, 30, 30, 0, 52, 52});
    EXPECT_EQ(noHelp.y, 13);
    EXPECT_EQ(noHelp.settings, 1160);
    EXPECT_EQ(noHelp.shop, 1108);
}

TEST(FrameMetrics, HaloAndDivider) {
    const DisplayRect main{4, 25, 986, 716};
    // The side is the shorter one, the height of 691, centred across the width.
    EXPECT_EQ(HaloSquare(main), (DisplayRect{150, 25, 841, 716}));
    const DividerPlace divider = PlaceDivider(main, 8);
    EXPECT_EQ(divider.centreX, 990);
    EXPECT_EQ(divider.centreY, 371);
    EXPECT_EQ(divider.height, 691);
}

// The pointer keeps its relative place: halfway across 1280 is 525 of 1050, so the left edge is
// 640 - 525 = 115. In the second case 1919 - 1049.45 becomes 869.
TEST(FrameMetrics, DragOfAFittedWindowKeepsThePointersShare) {
    const plat::DisplayPoint p =
        RestoredDragPosition({0, 0, 1280, 720}, {640, 10}, FrameNormalWidth(1280), 720);
    EXPECT_EQ(p.x, 115);
    EXPECT_EQ(p.y, 0);
    const plat::DisplayPoint q = RestoredDragPosition({0, 0, 1920, 1040}, {1919, 5}, 1050, 600);
    EXPECT_EQ(q.x, 869);
    EXPECT_EQ(q.y, 2);
    // A window of no size gives the corner instead of a division by zero.
    const plat::DisplayPoint none = RestoredDragPosition({}, {10, 10}, 1050, 600);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

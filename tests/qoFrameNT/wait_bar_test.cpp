/*
 * Checks the wait bar's six-entry colour ramp: how it is derived from two colours, how it turns,
 * and how it is painted across a surface. SetColors fills the ramp, Rotate shifts it by one place,
 * and Draw paints its entries from left to right.
 */
#include "qoFrameNT/WaitBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

TEST(WaitBar, RampFadesTowardsTheSecondColourAndStopsThere) {
    C3DWaitBar bar;
    bar.SetColors(Rgb(200, 255, 255), Rgb(255, 255, 255));
    // (200 - 255) / 3 truncates to -18, so three steps from 200 end at 254 and not at 255.
    EXPECT_EQ(bar.FadeSteps()[0], -18);
    EXPECT_EQ(bar.Ramp()[3], Rgb(200, 255, 255));
    EXPECT_EQ(bar.Ramp()[2], Rgb(218, 255, 255));
    EXPECT_EQ(bar.Ramp()[1], Rgb(236, 255, 255));
    EXPECT_EQ(bar.Ramp()[0], Rgb(254, 255, 255));
    EXPECT_EQ(bar.Ramp()[4], Rgb(218, 255, 255));
    EXPECT_EQ(bar.Ramp()[5], Rgb(236, 255, 255));
}

TEST(WaitBar, DarkerSecondColourFadesDownwards) {
    C3DWaitBar bar;
    bar.SetColors(Rgb(46, 70, 26), Rgb(115, 148, 66));
    EXPECT_EQ(bar.FadeSteps()[0], -23);
    EXPECT_EQ(bar.FadeSteps()[1], -26);
    EXPECT_EQ(bar.FadeSteps()[2], -13);
    // Blue steps by (26 - 66) / 3 = -13, and 26 + 3 * 13 = 65, one short of 66.
    EXPECT_EQ(bar.Ramp()[0], Rgb(115, 148, 65));
    bar.SetColors(Rgb(255, 0, 100), Rgb(0, 0, 0));
    EXPECT_EQ(bar.Ramp()[0], Rgb(0, 0, 1));  // steps of 85, 0, 33
}

TEST(WaitBar, RotationMovesEveryEntryOnePlace) {
    C3DWaitBar bar;
    bar.SetColors(Rgb(200, 0, 0), Rgb(255, 255, 255));
    auto before = bar.Ramp();
    bar.Rotate();
    EXPECT_EQ(bar.Ramp()[0], before[5]);
    EXPECT_EQ(bar.Ramp()[1], before[0]);
    // Direction 0 turns the other way, so one more step undoes the first.
    bar.SetDirection(0);
    bar.Rotate();
    EXPECT_EQ(bar.Ramp(), before);
}

TEST(WaitBar, SegmentsSideBySideTheLastToTheEdge) {
    C3DWaitBar bar;
    bar.SetColors(Rgb(200, 0, 0), Rgb(255, 255, 255));
    // Six segments across 20 pixels are 3 wide; the last starts at 15 and takes the remaining 5.
    std::vector<uint8_t> pixels(20 * 2 * 4, 0);
    plat::PixelSurface surface{pixels.data(), 20, 2, 20};
    bar.Draw(surface, 0, 0, 20, 2);
    auto colourAt = [&](int x) {
        const uint8_t* p = &pixels[size_t(x) * 4];
        return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
    };
    EXPECT_EQ(colourAt(0), bar.Ramp()[0]);
    EXPECT_EQ(colourAt(3), bar.Ramp()[1]);
    EXPECT_EQ(colourAt(15), bar.Ramp()[5]);
    EXPECT_EQ(colourAt(19), bar.Ramp()[5]);
}

}  // namespace

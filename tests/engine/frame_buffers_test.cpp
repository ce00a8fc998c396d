/*
 * Checks the pixel buffers behind a frame, the cutting and copying of dirty rectangles, and the
 * frame rate average. Each test builds its own objects, so none depends on another. Buffers hold 4
 * bytes a pixel, row after row, and rectangles leave out their right and bottom edges. The frame
 * rate is fed engine times in milliseconds and asked for its average afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/FrameBuffers.h"
#include "engine/FrameRate.h"

namespace {

using namespace Lumarex;

TEST(FrameBuffersTest, ResizeToTheSameSizeKeepsEverythingAnyOtherMakesThemBlack) {
    FrameBuffers b;
    EXPECT_TRUE(b.Resize(4, 3));
    EXPECT_EQ(b.Clear(0x0000FF), 12u);
    std::memset(b.Working(), 7, 48);
    std::memset(b.Finished(), 9, 48);
    EXPECT_FALSE(b.Resize(4, 3));
    EXPECT_EQ(b.Background()[2], 0xFF);
    EXPECT_EQ(b.Working()[47], 7);
    EXPECT_EQ(b.Finished()[0], 9);
    // 3 x 4 needs the same 48 bytes as 4 x 3, so this shows that the sides are compared and not
    // the byte count.
    EXPECT_TRUE(b.Resize(3, 4));
    for (uint8_t* buffer : {b.Background(), b.Working(), b.Finished()}) {
        for (int i = 0; i < 48; ++i) {
            ASSERT_EQ(buffer[i], 0);
        }
    }
}

TEST(FrameBuffersTest, ClearFillsTheBackgroundWithAnOpaqueColour) {
    FrameBuffers b;
    b.Resize(2, 2);
    EXPECT_EQ(b.Clear(0x0000FF), 4u);
    const uint8_t red[4] = {0, 0, 0xFF, 0xFF};
    // Byte 12 starts the last of the four pixels, so the fill must reach the end. The colour's low
    // byte lands third, just before the opaque alpha.
    EXPECT_EQ(std::memcmp(b.Background() + 12, red, 4), 0);
    b.Clear(0x332211);
    const uint8_t mixed[4] = {0x33, 0x22, 0x11, 0xFF};
    EXPECT_EQ(std::memcmp(b.Background(), mixed, 4), 0);
    EXPECT_EQ(b.Working()[3], 0) << "only the background";
}

TEST(FrameBuffersTest, DirtyRectanglesAreCutInPlaceAndCopiedRowByRow) {
    struct Case {
        RasterRect given;
        RasterRect cut;
    };
    const Case cases[] = {
        {{-10, 5, 50, 2000}, {0, 5, 50, 600}},
        {{790, 590, 900, 700}, {790, 590, 800, 600}},
        {{900, 10, 950, 20}, {800, 10, 800, 20}},  // beyond the right: empty, not inverted
        {{10, -50, 20, -20}, {10, -20, 20, -20}},  // above the top: empty
    };
    for (const Case& c : cases) {
        RasterRect r = c.given;
        CutToSurface(r, 800, 600);
        EXPECT_EQ(r.left, c.cut.left);
        EXPECT_EQ(r.top, c.cut.top);
        EXPECT_EQ(r.right, c.cut.right);
        EXPECT_EQ(r.bottom, c.cut.bottom);
    }
    FrameBuffers b;
    b.Resize(5, 4);
    b.Clear(0xFFFFFF);
    // The bottom of 9 lies below the 4 rows; CopyDirtyRect cuts the caller's own rectangle.
    RasterRect r{1, 1, 3, 9};
    b.CopyDirtyRect(r, b.Background(), b.Working());
    EXPECT_EQ(r.bottom, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1;
            EXPECT_EQ(b.Working()[(y * 5 + x) * 4 + 3], inside ? 0xFF : 0) << x << "," << y;
        }
    }
}

TEST(FrameRateTest, AveragesTheTickRate) {
    FrameRate rate;
    EXPECT_EQ(rate.Fps(), 0.0);
    rate.Count(1000);  // from engine time 0: 1 frame a second
    for (uint32_t t = 1020; t <= 1180; t += 20) {
        rate.Count(t);
    }
    // The mean of the ten single rates, 451 / 10 = 45.1, and not ten frames over 1180 ms, which
    // would be about 8.5.
    EXPECT_NEAR(rate.Fps(), (1.0 + 9 * 50.0) / 10, 1e-9);
    FrameRate same;
    same.Count(0);
    EXPECT_NEAR(same.Fps(), 999.99, 1e-9) << "a frame in the same millisecond";
}

TEST(FrameRateTest, FromTheHundredthFrameOnItIsARunningAverage) {
    FrameRate rate;
    uint32_t t = 0;
    for (int i = 0; i < 99; ++i) {
        rate.Count(t += 10);
    }
    EXPECT_NEAR(rate.Fps(), 100.0, 1e-9);
    // A plain mean over all 499 frames would be about 59.9 here, outside the tolerance, so old
    // frames have to lose weight.
    for (int i = 0; i < 400; ++i) {
        rate.Count(t += 20);
    }
    EXPECT_NEAR(rate.Fps(), 50.0, 1.0);
}

}  // namespace

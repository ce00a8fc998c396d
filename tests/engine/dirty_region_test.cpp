/*
 * Checks that a list of overlapping rectangles is rewritten as a short list that covers the same
 * pixels without overlap, clipped to the frame. Each case is compared pixel by pixel with its
 * input by brute force, which the small frame keeps cheap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DirtyRegion.h"

namespace {

using namespace Lumarex;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

int CountCovering(const std::vector<RasterRect>& rects, int x, int y) {
    int n = 0;
    for (const RasterRect& r : rects) {
        // Right and bottom edges are outside the rectangle, so neighbours sharing an edge never
        // count a pixel twice.
        n += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    }
    return n;
}

TEST(DisjointCover, CoversExactlyTheSamePixelsOnceEach) {
    struct Case {
        const char* what;
        std::vector<RasterRect> rects;
        // An upper limit, not an exact count. The move by a few pixels takes three bands: rows 10
        // to 12, 12 to 30 and 30 to 32.
        size_t most;  // rectangles at most in the cover
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one", {{2, 3, 10, 12}}, 1},
        {"a move by a few pixels", {{10, 10, 30, 30}, {13, 12, 33, 32}}, 3},
        {"far apart stay apart", {{0, 0, 8, 8}, {40, 30, 50, 40}}, 2},
        {"a cross", {{20, 0, 30, 48}, {0, 20, 64, 30}}, 3},
        {"one inside another", {{5, 5, 40, 40}, {10, 10, 20, 20}}, 1},
        {"the same twice", {{5, 5, 9, 9}, {5, 5, 9, 9}}, 1},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 1},
        {"a row of cards",
         {{0, 30, 20, 46}, {8, 30, 28, 46}, {16, 30, 36, 46}, {24, 30, 44, 46}},
         1},
        {"overlapping corners", {{0, 0, 20, 20}, {15, 15, 35, 35}, {30, 0, 50, 20}}, 9},
        {"past the frame and empty", {{-10, -10, 5, 5}, {60, 40, 90, 90}, {7, 7, 7, 20}}, 2},
    };
    // One object serves all cases, so state left over from an earlier case would show up in a
    // later one.
    DisjointCover cover;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RasterRect> rects = c.rects;
        cover.Make(rects, kWidth, kHeight);
        EXPECT_LE(rects.size(), c.most);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int n = CountCovering(rects, x, y);
                ASSERT_LE(n, 1) << "at " << x << "," << y;
                ASSERT_EQ(n, CountCovering(c.rects, x, y) > 0 ? 1 : 0) << "at " << x << "," << y;
            }
        }
        // The scan above stays inside the frame and cannot see what sticks out of it or is empty,
        // so the edges are checked here.
        for (const RasterRect& r : rects) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kWidth && r.bottom <= kHeight &&
                        r.left < r.right && r.top < r.bottom);
        }
    }
}

}  // namespace

/*
 * Checks the pixel-overlap test for two rectangles against a table of pairs, running it both ways
 * round. Right and bottom edges lie outside, so an empty or inverted rectangle meets nothing.
 */
#include <gtest/gtest.h>

#include "engine/Geometry.h"

namespace {

using Lumarex::RectsMeet;
using RasterRect = ::RasterRect;

TEST(Geometry, RectsMeetOnlyWhereTheyShareAPixel) {
    struct Case {
        const char* what;
        RasterRect a;
        RasterRect b;
        bool meet;
    };
    // Covers pixels 0 to 99 both ways: {99, 99, 120, 120} shares just pixel (99, 99) with it,
    // {100, 0, 120, 10} none.
    const RasterRect view{0, 0, 100, 100};
    const Case cases[] = {
        {"overlapping", {10, 10, 20, 20}, view, true},
        {"one pixel in the corner", {99, 99, 120, 120}, view, true},
        {"touching edges only", {100, 0, 120, 10}, view, false},
        {"apart", {200, 200, 210, 210}, view, false},
        {"zero size inside", {50, 50, 50, 50}, view, false},
        {"zero width inside", {50, 10, 50, 60}, view, false},
        {"zero height inside", {10, 50, 60, 50}, view, false},
        {"turned inside out", {60, 60, 40, 40}, view, false},
        {"inside an empty one", view, {50, 50, 50, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RectsMeet(c.a, c.b), c.meet);
        EXPECT_EQ(RectsMeet(c.b, c.a), c.meet) << "the same either way round";
    }
}

}  // namespace

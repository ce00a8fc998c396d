/*
 * Checks the conversion between table chairs and views, which count upward from the own chair at
 * view 0, and the wrapping steps to neighbouring chairs. With own chair 1 of 3, chair 0 is view (0
 * - 1 + 3) % 3 = 2. Input outside the table gives -1.
 */
#include "gameframe/SeatArithmetic.h"

#include <gtest/gtest.h>

using namespace Lumarex;

namespace {

struct SeatCase {
    int32_t chair;
    int32_t own;
    int32_t chairs;
    int32_t view;
};

TEST(SeatArithmetic, ChairsBecomeViewsCountedUpFromTheOwnChair) {
    const SeatCase cases[] = {
        {0, 0, 3, 0},
        {1, 0, 3, 1},
        {2, 0, 3, 2},
        {0, 1, 3, 2},
        {2, 1, 3, 1},
        {0, 2, 3, 1},
        {3, 1, 4, 2},
        {0, 3, 4, 1},
        // Chairs, own chairs and counts the table does not have.
        {3, 0, 3, -1},
        {-1, 0, 3, -1},
        {0, 3, 3, -1},
        {0, 0, 0, -1},
        {0, 0, 9, -1},
        {INT32_MIN, 0, 3, -1},
        {INT32_MAX, 0, 3, -1},
    };
    for (const SeatCase& c : cases) {
        EXPECT_EQ(ChairToViewAt(c.chair, c.own, c.chairs), c.view)
            << "chair " << c.chair << " own " << c.own << " of " << c.chairs;
        // Just the valid cases go back the other way, since -1 stands for many different inputs.
        if (c.view >= 0) {
            EXPECT_EQ(ViewToChairAt(c.view, c.own, c.chairs), c.chair);
        }
    }
}

TEST(SeatArithmetic, ViewsOutsideTheTableNameNoChair) {
    EXPECT_EQ(ViewToChairAt(3, 0, 3), -1);
    EXPECT_EQ(ViewToChairAt(-1, 0, 3), -1);
    EXPECT_EQ(ViewToChairAt(0, -1, 3), -1);
}

// The range check comes before wrapping: chair 3 of 3 gives -1, not chair 1.
TEST(SeatArithmetic, NextAndPreviousChairsWrapAndRefuseStrangers) {
    EXPECT_EQ(NextChairAt(2, 3), 0);
    EXPECT_EQ(NextChairAt(0, 3), 1);
    EXPECT_EQ(PrevChairAt(0, 3), 2);
    EXPECT_EQ(PrevChairAt(3, 4), 2);
    EXPECT_EQ(NextChairAt(3, 3), -1);
    EXPECT_EQ(PrevChairAt(-1, 3), -1);
    EXPECT_EQ(NextChairAt(0, 0), -1);
}

}  // namespace

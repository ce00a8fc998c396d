/*
 * Checks the state of a newly built CTable: its identity, idle status, absence of a current chair
 * and the byte sizes it reports for its result blocks.
 */
#include "table/Table.h"

#include <gtest/gtest.h>

#include "FakeTableClock.h"

namespace {

TEST(TableCore, ConstructionLeavesAFullyResetTable) {
    FakeTableClock clock;
    CTable table(7, 3, 1, 3, 0, 0, 0);
    EXPECT_EQ(table.RoomId(), 7);
    EXPECT_EQ(table.TableNo(), 3);
    EXPECT_EQ(table.ChairCount(), 3);
    EXPECT_EQ(table.Status(), 0);
    EXPECT_EQ(table.GetCurrentChair(), -1);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_FALSE(table.HasRoomInfo());
    EXPECT_EQ(table.GetEnterGameInfoSize(), 88);
    EXPECT_EQ(table.GetGameResultSize(), 432);
    EXPECT_EQ(table.CardsToText(nullptr, 0), "");
}

TEST(TableCore, ChairCountIsKeptWithinTheChairArrays) {
    // A count of 0 is raised to 1, and 12 is cut to kMaxChairs.
    EXPECT_EQ(CTable(1, 1, 1, 0, 0, 0, 0).ChairCount(), 1);
    EXPECT_EQ(CTable(1, 1, 1, 12, 0, 0, 0).ChairCount(), kMaxChairs);
}

}  // namespace

/*
 * Checks how a status word becomes a game phase and a place for the turn clock, then the window
 * width limits and the turn order. The functions take plain values, so no table object is needed.
 */
#include "game/ScenePhase.h"

#include <gtest/gtest.h>

#include "table/Table.h"

namespace {

struct StatusCase {
    uint32_t status;
    int32_t lastThrower;
    GamePhase phase;
    bool ownBoard;
    int32_t kind;
};

TEST(ScenePhase, EachStatusWordHasItsPhaseAndClockAnchor) {
    // Only the clock place depends on the last thrower. Both throwing rows give the play phase,
    // but -1 (nobody has thrown) gives the lead anchor and chair 2 the follow anchor. A status of
    // 0 falls back to play and lead.
    const StatusCase cases[] = {
        {kStatusPlaying | kStatusBlackDig, -1, kPhaseBlackDig, false, kAnchorBlackDig},
        {kStatusPlaying | kStatusBidding, -1, kPhaseBid, false, kAnchorBid},
        {kStatusPlaying | kStatusDoubling, -1, kPhaseDouble, true, kAnchorDouble},
        {kStatusPlaying | kStatusThrowing, -1, kPhasePlay, false, kAnchorLead},
        {kStatusPlaying | kStatusThrowing, 2, kPhasePlay, false, kAnchorFollow},
        {0, -1, kPhasePlay, false, kAnchorLead},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(PhaseOfStatus(c.status), c.phase);
        const ClockPlace place = ClockPlaceFor(c.status, 1, c.lastThrower);
        EXPECT_EQ(place.ownBoard, c.ownBoard);
        EXPECT_EQ(place.kind, c.kind);
        EXPECT_EQ(place.chair, 1);
    }
}

TEST(ScenePhase, LargeModeIsAboveFourteenHundredAndBigButtonsFromSixteenHundredOne) {
    EXPECT_FALSE(IsLargeModeWidth(1400));
    EXPECT_TRUE(IsLargeModeWidth(1401));
    EXPECT_FALSE(UsesLargeButtonSkins(1600));
    EXPECT_TRUE(UsesLargeButtonSkins(1601));
}

TEST(ScenePhase, TurnsPassToThePreviousChair) {
    // Turns run 0, 2, 1 and back to 0, which is (chair + 2) % 3.
    EXPECT_EQ(FollowingChair(0), 2);
    EXPECT_EQ(FollowingChair(2), 1);
    EXPECT_EQ(FollowingChair(1), 0);
    EXPECT_FALSE(IsChairIndex(-1));
    EXPECT_FALSE(IsChairIndex(3));
}

}  // namespace

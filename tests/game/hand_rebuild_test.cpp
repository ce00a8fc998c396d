/*
 * Checks how a table state is turned back into the view of a running hand. RebuildCardEntry maps
 * one card record to a hand slot, while PlanRebuild derives the phase, clock, buttons, banker and
 * bottom cards from the status word, the double settings, the own chair and whether the viewer
 * only looks on. TableState and Config build the inputs with fixed timings, and tests then alter
 * the fields they are about. The last test feeds generated words to both functions and checks that
 * chairs and positions stay in range.
 */
#include "game/HandRebuild.h"

#include <random>

#include <gtest/gtest.h>

#include "table/Table.h"

namespace {

// The times 20, 15 and 12 differ from each other and from the 30 seconds given to Config, so a
// clock read from the wrong field shows up as a wrong figure. The bottom cards 40 to 43 reveal a
// wrong order in the same way.
_tagGAME_TABLE_INFO TableState(uint32_t status, int32_t current, int32_t banker) {
    _tagGAME_TABLE_INFO table{};
    InitGameData(&table);
    table.state.nStatus = static_cast<int32_t>(status);
    table.state.nCurrentChair = current;
    table.state.nBankerChair = banker;
    table.state.nOperateTime = 20;
    table.state.nBlackDigTime = 15;
    table.state.nAuctionTime = 12;
    table.state.nTurnSeconds = 3;
    table.state.nBid = 2;
    for (int32_t i = 0; i < 4; ++i) {
        table.state.nBottomCards[i] = 40 + i;
    }
    table.nBlackDigFactor = 2;
    return table;
}

_tagDOUBLE_CONFIG Config(int32_t seconds) {
    _tagDOUBLE_CONFIG config{};
    config.nDoubleMode = 3;
    config.nDoubleSeconds = seconds;
    return config;
}

TEST(HandRebuild, CardEntriesOutsideTheHandsAreHidden) {
    struct Case {
        int32_t chair;
        int32_t position;
        bool placed;
    };
    // Slots are chairs 0 to 2 with positions 0 to 19. The rows take both ends of each range and
    // the first value beyond them.
    const Case cases[] = {{0, 0, true},   {2, 19, true},  {-1, 0, false}, {3, 0, false},
                          {1, -1, false}, {1, 20, false}, {7, 99, false}, {1, 5, true}};
    for (const Case& c : cases) {
        CardEntry entry{};
        entry.nCardId = 17;
        entry.nState = kCardInHand;
        entry.nChair = c.chair;
        entry.nPosition = c.position;
        entry.nThrowCount = 16;
        const RebuiltCard card = RebuildCardEntry(entry);
        EXPECT_EQ(card.placed, c.placed) << c.chair << " " << c.position;
        if (card.placed) {
            EXPECT_EQ(card.id, 17);
            EXPECT_TRUE(card.faceUp);
            EXPECT_EQ(card.state, kCardInHand);
            EXPECT_EQ(card.chair, c.chair);
            EXPECT_EQ(card.position, c.position);
            EXPECT_EQ(card.count, 16);
        }
    }
    CardEntry hidden{};
    hidden.nCardId = -1;
    // The slot is a valid one, chair 1 at position 0, yet an id of -1 keeps the card face down.
    hidden.nChair = 1;
    EXPECT_FALSE(RebuildCardEntry(hidden).faceUp);
}

struct PhaseCase {
    uint32_t status;
    int32_t current;
    GamePhase phase;
    int32_t seconds;
    bool bid, blackDig, blackDigWait, doubles, myTurn, bottomFrame, bottomUp, bankerKnown;
};

TEST(HandRebuild, StatusWordDecidesPhaseClockAndButtons) {
    // The own chair is 0; the turn seconds of the table state are 3.
    const PhaseCase cases[] = {
        {kStatusBidding, 0, kPhaseBid, 12 - 3, true, false, false, false, false, true, false, false},
        {kStatusBlackDig, 0, kPhaseBlackDig, 15 - 3, false, true, false, false, false, false, false,
         false},
        {kStatusBlackDig, 1, kPhaseBlackDig, 15 - 3, false, false, true, false, false, false, false,
         false},
        {kStatusDoubling, 2, kPhaseDouble, 30 - 3, false, false, false, true, false, true, true,
         true},
        {kStatusThrowing, 1, kPhasePlay, 20 - 3, false, false, false, false, true, true, true,
         true},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.status);
        // kStatusPlaying is set beside the phase bit, so the phase must be found by testing bits,
        // not by comparing the whole word. The clock shows the phase's time less nTurnSeconds;
        // doubling takes its time from the config, 30 - 3 = 27.
        const RebuildPlan plan =
            PlanRebuild(TableState(c.status | kStatusPlaying, c.current, 1), Config(30), 0, false);
        EXPECT_EQ(plan.phase, c.phase);
        EXPECT_EQ(plan.clockChair, c.current);
        EXPECT_EQ(plan.clockSeconds, c.seconds);
        EXPECT_EQ(plan.showBidButtons, c.bid);
        EXPECT_EQ(plan.showBlackDigButtons, c.blackDig);
        EXPECT_EQ(plan.showBlackDigWait, c.blackDigWait);
        EXPECT_EQ(plan.showDoubleButtons, c.doubles);
        // The throwing row expects this although chair 1 is to move and the own chair is 0, and
        // the bidding row does not although chair 0 is to move. It follows the phase, not the
        // turn.
        EXPECT_EQ(plan.callMyTurn, c.myTurn);
        EXPECT_EQ(plan.bottomFrameShown, c.bottomFrame);
        EXPECT_EQ(plan.bottomFaceUp, c.bottomUp);
        EXPECT_EQ(plan.bankerKnown, c.bankerKnown);
        EXPECT_EQ(plan.setBottomMultiple, c.bankerKnown);
        if (c.bankerKnown) {
            EXPECT_EQ(plan.banker, 1);
            EXPECT_EQ(plan.bidScore, 2);
            EXPECT_EQ(plan.bottomMultiple, 2);
            EXPECT_EQ(plan.bottomCards[0], 40);
            EXPECT_EQ(plan.bottomCards[3], 43);
        }
    }
}

TEST(HandRebuild, ALookerNeverGetsTheBlackDigButtons) {
    // Chair 0 is both the own and the current chair, which would give a player the buttons. The
    // looker flag turns that into the waiting notice.
    const RebuildPlan plan = PlanRebuild(TableState(kStatusBlackDig, 0, 0), Config(30), 0, true);
    EXPECT_FALSE(plan.showBlackDigButtons);
    EXPECT_TRUE(plan.showBlackDigWait);
    EXPECT_EQ(plan.forceQuitCount, -1);
}

TEST(HandRebuild, ABankerThatIsNoChairIndexesNothing) {
    for (const int32_t banker : {-1, 3, 8, 1 << 30}) {
        const RebuildPlan plan =
            PlanRebuild(TableState(kStatusThrowing, 0, banker), Config(30), 0, false);
        // The status alone makes the banker known, so bankerKnown is no proof of a usable chair.
        // Code that indexes by banker must still check for -1.
        EXPECT_TRUE(plan.bankerKnown);
        EXPECT_EQ(plan.banker, -1) << banker;
    }
}

TEST(HandRebuild, OfflineMarksSkipTheOwnChairOfAPlayerOnly) {
    _tagGAME_TABLE_INFO table = TableState(kStatusThrowing, 0, 1);
    // Bit 0x8 or bit 0x20 alone marks a chair offline, while 0x4 does not. Chair 0 is marked too,
    // to show that a player's own mark is dropped and a looker's is kept.
    table.nChairFlags[0] = 0x8;
    table.nChairFlags[1] = 0x20;
    table.nChairFlags[2] = 0x4;
    const RebuildPlan player = PlanRebuild(table, Config(30), 0, false);
    EXPECT_FALSE(player.offline[0]);
    EXPECT_TRUE(player.offline[1]);
    EXPECT_FALSE(player.offline[2]);
    const RebuildPlan looker = PlanRebuild(table, Config(30), 0, true);
    EXPECT_TRUE(looker.offline[0]);
    EXPECT_TRUE(looker.offline[1]);
}

TEST(HandRebuild, ForceQuitCountComesFromTheOwnChairRecord) {
    _tagGAME_TABLE_INFO table = TableState(kStatusThrowing, 0, 1);
    table.chairs[2].nChairValueE = 2;
    EXPECT_EQ(PlanRebuild(table, Config(30), 2, false).forceQuitCount, 2);
    // Chair 5 has no record to read, so the count is -1, the same value a looker gets.
    EXPECT_EQ(PlanRebuild(table, Config(30), 5, false).forceQuitCount, -1);
}

// Generated table states: whatever the words hold, every placed card names a
// hand slot and the banker is a chair or -1.
TEST(HandRebuild, GeneratedTableStatesStayInsideTheTables) {
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int32_t> word(-40, 40);
    const uint32_t statuses[] = {kStatusBidding, kStatusBlackDig, kStatusDoubling,
                                 kStatusThrowing, 0};
    for (int round = 0; round < 200; ++round) {
        _tagGAME_TABLE_INFO table =
            TableState(statuses[round % 5] | kStatusPlaying, word(rng), word(rng));
        for (CardEntry& entry : table.cards) {
            entry.nCardId = word(rng);
            entry.nState = word(rng);
            // Dividing narrows the range to -5 to 5, so valid chairs come up often enough for
            // cards to be placed while invalid ones still occur.
            entry.nChair = word(rng) / 8;
            entry.nPosition = word(rng);
        }
        for (const CardEntry& entry : table.cards) {
            const RebuiltCard card = RebuildCardEntry(entry);
            if (card.placed) {
                EXPECT_TRUE(IsChairIndex(card.chair));
                EXPECT_GE(card.position, 0);
                EXPECT_LT(card.position, kDumeHandCards);
            }
        }
        const RebuildPlan plan = PlanRebuild(table, Config(30), word(rng) / 10, false);
        EXPECT_TRUE(plan.banker == -1 || IsChairIndex(plan.banker));
    }
}

}  // namespace

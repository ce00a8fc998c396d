/*
 * Exercises a table's status word, turn timing, start of a hand, resets, countdown, match
 * bookkeeping and the blocks it fills for others. FakeTableClock supplies the tick, the Unix time
 * and the local time, so limits can be tested to the exact millisecond and random draws can be
 * repeated. Cases about starting go through StartFixture, which seats three players and calls
 * CheckStartGame with limits that admit them unless a case narrows one. Cases that touch files
 * point the global program folder at a temporary directory and set it back to an empty string at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "FakeTableClock.h"
#include "TestRoom.h"
#include "TestTable.h"
#include "comm/LittleEndian.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

TEST(TableStatus, AddRemoveAndSetStampTheStatusTick) {
    FakeTableClock clock;
    TestTable table;
    TableRoomSettings settings{};
    settings.words[kRoomWordRunning] = 1;
    settings.words[kRoomWordBoutIndex] = 4;
    // The tick moves before each group of calls, so the stamp shows which of them touched the
    // status.
    clock.SetTick(5000);
    EXPECT_EQ(table.SetRoomInfo(settings), kStatusRoomInfo);
    EXPECT_TRUE(table.HasRoomInfo());
    EXPECT_EQ(table.GameBoutIndex(), 4);
    EXPECT_EQ(table.m_statusTick, 5000u);

    clock.SetTick(6000);
    EXPECT_EQ(table.AddStatus(0x10), 0x12);
    EXPECT_EQ(table.m_statusTick, 6000u);
    EXPECT_EQ(table.AddStatus(kStatusPlaying), 0x11);  // flag 1 clears flag 2
    EXPECT_TRUE(table.IsPlaying());
    EXPECT_FALSE(table.IsStatusBit2());
    // The break is the bit 0x1000 on top of 0x11, and clearing it leaves the other bits alone.
    EXPECT_EQ(table.SetBreak(), 0x1011);
    EXPECT_EQ(table.ClearBreak(), 0x11);
    clock.SetTick(7000);
    EXPECT_EQ(table.RemoveStatus(0x10), 1);
    EXPECT_EQ(table.m_statusTick, 7000u);
    clock.SetTick(8000);
    EXPECT_EQ(table.SetWaiting(), 1);  // only stamps
    EXPECT_EQ(table.m_statusTick, 8000u);
    EXPECT_EQ(table.SetStatus(kStatusRoomInfo), 2);
    EXPECT_EQ(table.AddStatus(kStatusPlaying), 1);

    int32_t word = 0x10;
    // Both helpers change the word in place and return it: 0x10 | 0x3 = 0x13, then without the
    // bits of 0x11 only 0x2 is left.
    EXPECT_EQ(table.OrFlags(&word, 0x3), 0x13);
    EXPECT_EQ(table.ClearFlags(&word, 0x11), 0x2);
    table.ClearRoomInfo();
    EXPECT_FALSE(table.HasRoomInfo());
}

TEST(TableTurns, TurnLimitIsSecondsPlusOneSecond) {
    FakeTableClock clock;
    TestTable table;
    EXPECT_EQ(table.SetCurrentChairTimed(2, 15), 2);
    EXPECT_EQ(table.TurnLimit(), 16000u);
    EXPECT_EQ(table.SetCurrentChairTimed(1, 0), 1);
    EXPECT_EQ(table.TurnLimit(), 1000u);
    // A negative limit counts as zero seconds, so only the extra second remains.
    EXPECT_EQ(table.SetCurrentChairTimed(1, -5), 1);
    EXPECT_EQ(table.TurnLimit(), 1000u);
    EXPECT_EQ(table.SetCurrentChairTimed(3, 15), -1);  // no chair 3
    // The refused chair 3 leaves the turn where it was.
    EXPECT_EQ(table.GetCurrentChair(), 1);
}

TEST(TableTurns, ThinkingTimeGoesToThePreviousChair) {
    FakeTableClock clock;
    TestTable table;
    clock.SetTick(10000);
    table.SetCurrentChairTimed(0, 20);
    clock.Advance(4500);
    // Time is booked when the turn moves on: from 10000 to 14500 chair 0 used 4500 ms, and chair 1
    // starts at 14500.
    table.SetCurrentChairTimed(1, 20);
    EXPECT_EQ(table.m_thinkingTotals[0], 4500u);
    EXPECT_EQ(table.m_chairTurnTicks[1], 14500u);
    clock.Advance(1000);
    // Naming the current chair again must not restart its clock. The 1000 ms it has already used
    // are booked only when chair 2 takes over.
    table.SetCurrentChair(1);  // already current: nothing changes
    EXPECT_EQ(table.m_thinkingTotals[1], 0u);
    EXPECT_EQ(table.m_turnStartTick, 14500u);
    table.SetCurrentChair(2);
    EXPECT_EQ(table.m_thinkingTotals[1], 1000u);
    EXPECT_EQ(table.m_chairTurnTicks[2], 0u);  // no turn tick without a limit
    // SetCurrentChair sets no limit of its own, so the 21000 ms from the last timed turn still
    // apply.
    EXPECT_EQ(table.TurnLimit(), 21000u);
    EXPECT_EQ(table.SetCurrentChair(-1), -1);
    // A chair that does not exist gives the same -1 that stands for nobody's turn.
    EXPECT_EQ(table.SetCurrentChair(5), -1);
    EXPECT_EQ(table.GetCurrentChair(), -1);
}

// Chairs form a ring: before 0 comes 2, and after 2 comes 0.
TEST(TableTurns, NeighbourChairs) {
    TestTable table(3);
    EXPECT_EQ(table.GetPrevChair(0), 2);
    EXPECT_EQ(table.GetNextChair(2), 0);
    EXPECT_EQ(table.GetNextChair(0), 1);
}

TEST(TableTurns, TimeOutsAcrossTheTickWrap) {
    FakeTableClock clock;
    TestTable table;
    // Only 4096 ticks remain before the 32-bit counter wraps, so the turn starts before the wrap
    // and ends after it. Comparing elapsed time by unsigned subtraction stays correct; comparing
    // against an absolute deadline would not.
    clock.SetTick(0xFFFFF000u);
    table.SetCurrentChairTimed(1, 9);  // 10000 ms
    clock.Advance(9999);               // the counter wraps
    EXPECT_FALSE(table.IsTurnTimeout());
    EXPECT_FALSE(table.IsChairTimeout(1));
    clock.Advance(1);
    // The two checks differ by one millisecond: the turn is over at exactly 10000 ms, the chair
    // only at 10001.
    EXPECT_TRUE(table.IsTurnTimeout());
    EXPECT_FALSE(table.IsChairTimeout(1));  // the chair needs more than the limit
    clock.Advance(1);
    EXPECT_TRUE(table.IsChairTimeout(1));
    EXPECT_FALSE(table.IsChairTimeout(7));
    // The flag alone is enough: chair 2 has never had a turn here.
    table.m_chairFlags[2] = kChairTimedOut;
    EXPECT_TRUE(table.IsChairTimeout(2));
}

TEST(TableTurns, StuckAndStaleTables) {
    FakeTableClock clock;
    TestTable table;
    clock.SetTick(1000);
    // This stamps the status tick, from which the idle time of a table that is not playing is
    // measured. It must exceed 120000 ms, so exactly that long is not yet stuck.
    table.SetStatus(0);
    clock.Advance(120000);
    EXPECT_FALSE(table.IsTableStuck());
    clock.Advance(1);
    EXPECT_TRUE(table.IsTableStuck());

    table.SetPlaying();
    table.SetCurrentChairTimed(0, 4);  // 5000 ms: stuck after 20000 ms
    clock.Advance(19999);
    EXPECT_FALSE(table.IsTableStuck());
    // During play the limit itself counts: at exactly 20000 ms the table is stuck.
    clock.Advance(1);
    EXPECT_TRUE(table.IsTableStuck());

    EXPECT_FALSE(table.IsStatusStale());
    TableRoomSettings settings{};
    settings.words[kRoomWordStaleCheck] = 1;
    // Besides switching the stale check on, this stamps the status tick again, so the 60000 ms run
    // from here, and only more than that is stale.
    table.SetRoomInfo(settings);
    clock.Advance(60000);
    EXPECT_FALSE(table.IsStatusStale());
    clock.Advance(1);
    EXPECT_TRUE(table.IsStatusStale());
}

TEST(TableTurns, ChairOrTimeoutGraceAndStartWindow) {
    FakeTableClock clock;
    TestTable table;
    clock.SetTick(50000);
    table.SetCurrentChairTimed(2, 10);
    clock.Advance(3000);
    EXPECT_EQ(table.GetChairOrTimeout(2, 1), 2);  // current
    // 3000 ms have passed since the turn began. Three seconds still include that moment, so the
    // chair asked about is returned; with two it is too late, and the answer is the current chair
    // 2.
    EXPECT_EQ(table.GetChairOrTimeout(0, 3), 0);  // within 3 s of the last action
    EXPECT_EQ(table.GetChairOrTimeout(0, 2), 2);

    // Chair 1 left 3000 ms ago. Unlike the check above, the grace period excludes its last moment,
    // so 3 seconds are no longer enough.
    table.m_leaveTicks[1] = 50000;
    EXPECT_FALSE(table.IsInLeaveGrace(1, 5));  // grace not enabled
    table.m_startAdmission[5] = 1;
    EXPECT_TRUE(table.IsInLeaveGrace(1, 5));
    EXPECT_FALSE(table.IsInLeaveGrace(1, 3));
    // A leave tick of 0 means that the chair never left.
    EXPECT_FALSE(table.IsInLeaveGrace(0, 5));  // never left
    EXPECT_FALSE(table.IsInLeaveGrace(9, 5));

    // The game started 1000 ms ago, which is inside two seconds but not inside one, as the end of
    // the window is excluded.
    table.m_gameStartTick = 52000;
    EXPECT_TRUE(table.IsWithinSecondsOfStart(2));
    EXPECT_FALSE(table.IsWithinSecondsOfStart(1));
    EXPECT_FALSE(table.IsWithinSecondsOfStart(0));
}

// Three seated players who may start a hand of the given kind.
struct StartFixture {
    // The table takes the players over and frees them, so a pointer in players must not be used
    // once its user has stood up with the delete argument set.
    explicit StartFixture(int32_t gameFlags = 0) : table(3, gameFlags) {
        for (int32_t c = 0; c < 3; ++c) {
            players[c] = room.Seat(table, 100 + c, c);
            players[c]->score = 50;
            players[c]->deposit = 1000;
        }
    }
    // Starts with generous limits, changing the ones given.
    int32_t Start(int32_t* outChair, int32_t minimumDeposit = 0, int32_t minimumScore = -1000,
                  int32_t maximumScore = 1000, int32_t maximumHands = 100,
                  int32_t maximumBouts = 100, int32_t minimumPresent = 3) {
        // Some of these fixed arguments are checked by the cases: 1700000000 becomes the start
        // time, 5 the fee percentage and 7 the base score. They are passed by position, so change
        // them and the expectations together.
        return table.CheckStartGame(outChair, 1700000000, 9, 2, minimumDeposit, 3, 0, 5, 0, 0, 0, 0,
                                    0, 7, minimumScore, maximumScore, maximumHands, maximumBouts,
                                    minimumPresent, 0, 0);
    }

    // The order of the members matters: the fake clock is in place before the table is built, and
    // the room is destroyed after the table, whose destructor still uses it.
    FakeTableClock clock;
    TestRoom room;
    TestTable table;
    TestRoom::User* players[3] = {};
};

TEST(TableStart, AdmittedHandStartsWithBankerTurnAndGroups) {
    StartFixture f;
    for (int32_t c = 0; c < 3; ++c) {
        // With 0x4 on each of the three chairs the hand counts as a deposit game, which the
        // admission word checked below reports.
        f.table.SetChairUserFlags(c, 0x4);
    }
    // The start seeds the random generator with the Unix time. The case below seeds it with the
    // same 77 and takes the first draw modulo 3 to find the expected banker.
    f.clock.SetUnixTime(77);
    f.clock.SetTick(123456);
    int32_t outChair = -5;
    EXPECT_EQ(f.Start(&outChair), 1);
    // A successful start does not write the chair, so the marker -5 is still there.
    EXPECT_EQ(outChair, -5);
    EXPECT_EQ(f.table.Status(), kStatusPlaying);
    EXPECT_EQ(f.table.GameBoutIndex(), 1);
    EXPECT_EQ(f.table.m_boutNumber, 1);
    EXPECT_EQ(f.table.lap_bout_count, 1);
    EXPECT_EQ(f.table.m_gameStartTick, 123456u);
    EXPECT_EQ(f.table.m_baseScore, 7);
    EXPECT_EQ(f.table.m_startTime, 1700000000);
    SeedTableRandom(77);
    EXPECT_EQ(f.table.BankerChair(), NextTableRandom() % 3);
    EXPECT_EQ(f.table.GetCurrentChair(), f.table.BankerChair());
    EXPECT_EQ(f.table.m_chairGroups[2], 2);
    EXPECT_EQ(f.table.m_startAdmission[1], 1);  // a deposit game
    EXPECT_EQ(f.table.m_startAdmission[0], 0);
    // Base deposit: stake base 2 x 2^floor(log2(1000 / 100)) x (table 2 / 10 + 1).
    EXPECT_EQ(f.table.m_baseDeposit, 16);
    EXPECT_EQ(f.table.m_stake.feePercent, 5);
    for (TestRoom::User* p : f.players) {
        EXPECT_EQ(p->handsPlayed, 1);
    }
}

TEST(TableStart, RefusalCodesAndTheChairConcerned) {
    {
        StartFixture f;
        // User 101 sits at chair 1, which is therefore the chair reported.
        f.table.StandUp(101, 1);
        int32_t outChair = -5;
        EXPECT_EQ(f.Start(&outChair), kStartRefusedChairs);
        EXPECT_EQ(outChair, 1);
        EXPECT_FALSE(f.table.IsPlaying());
    }
    {
        StartFixture f;
        for (int32_t c = 0; c < 3; ++c) {
            f.table.SetChairUserFlags(c, 0x4);
        }
        f.players[2]->deposit = 10;
        int32_t outChair = -5;
        EXPECT_EQ(f.Start(&outChair, 100), kStartRefusedDeposit);
        EXPECT_EQ(outChair, 2);
        EXPECT_EQ(f.table.m_stake.minimumDeposit, 100);  // kept from before the check
        f.players[2]->offline = 1;                       // the start clears offline flags again
        EXPECT_EQ(f.Start(&outChair, 100), kStartRefusedDeposit);
        // A deposit equal to the minimum is enough.
        f.players[2]->deposit = 100;
        EXPECT_EQ(f.Start(&outChair, 100), 1);
    }
    {
        StartFixture f;
        f.players[1]->score = -5;
        int32_t outChair = -5;
        EXPECT_EQ(f.Start(&outChair, 0, 0), kStartRefusedScoreLow);
        EXPECT_EQ(outChair, 1);
        // The minimum of 0 is now met, so the same chair fails on the maximum of 1000 instead.
        f.players[1]->score = 5000;
        EXPECT_EQ(f.Start(&outChair, 0, 0, 1000), kStartRefusedScoreHigh);
        EXPECT_EQ(outChair, 1);
    }
    {
        StartFixture f;
        // The counter is raised before it is compared: 3 becomes 4, above the limit of 3. The
        // refusal does not take that back, but the bout index stays 0 because no hand began.
        f.players[0]->handsPlayed = 3;
        int32_t outChair = -5;
        EXPECT_EQ(f.Start(&outChair, 0, -1000, 1000, 3), kStartRefusedHands);
        EXPECT_EQ(outChair, 0);
        // Every seated player's counter stays raised.
        EXPECT_EQ(f.players[0]->handsPlayed, 4);
        EXPECT_EQ(f.players[1]->handsPlayed, 1);
        EXPECT_EQ(f.players[2]->handsPlayed, 1);
        EXPECT_EQ(f.table.GameBoutIndex(), 0);
    }
    {
        StartFixture f;
        int32_t outChair = -5;
        EXPECT_EQ(f.Start(&outChair, 0, -1000, 1000, 100, 1), 1);
        // This sets the bout index back to 0. The next start would be bout 1, above the limit of 0
        // passed below.
        f.table.ResetGame();
        f.table.SetStatus(0);
        EXPECT_EQ(f.Start(&outChair, 0, -1000, 1000, 100, 0), kStartRefusedBouts);
        // The bout limit concerns the table and not a chair, so the marker stays; that is also why
        // a null pointer is accepted in the next call.
        EXPECT_EQ(outChair, -5);
        EXPECT_EQ(f.Start(nullptr, 0, -1000, 1000, 100, 0), kStartRefusedBouts);
    }
}

TEST(TableStart, RankedGameCountsPresentChairsAndAbsences) {
    StartFixture f;
    for (int32_t c = 0; c < 3; ++c) {
        f.table.SetChairTypeFlags(c, 0x1000);
    }
    f.table.StandUp(102, 1);
    // In a ranked game an empty chair does not by itself prevent a start: what counts is how many
    // chairs carry flag 2. Only chair 0 has it here, one fewer than the two required.
    f.table.SetChairFlag2(0);
    int32_t outChair = -5;
    EXPECT_EQ(f.Start(&outChair, 0, -1000, 1000, 100, 100, 2), kStartRefusedChairs);
    EXPECT_EQ(outChair, -5);  // no single chair is to blame
    EXPECT_EQ(f.players[1]->offline, 0);
    f.table.SetChairFlag2(1);
    f.players[1]->offline = 1;  // cleared again at the start
    EXPECT_EQ(f.Start(&outChair, 0, -1000, 1000, 100, 100, 2), 1);
    EXPECT_EQ(f.players[1]->offline, 0);
    EXPECT_EQ(f.table.m_absenceCounters[0], 0);

    // A chair without its presence flag is marked offline and counted absent.
    StartFixture g;
    for (int32_t c = 0; c < 3; ++c) {
        g.table.SetChairTypeFlags(c, 0x1000);
        g.table.SetChairFlag2(c);
    }
    // Two of the three chairs still count as present, so the hand starts; the third player stays
    // seated but is marked offline.
    g.table.m_chairFlags[2] = 0;
    EXPECT_EQ(g.Start(&outChair, 0, -1000, 1000, 100, 100, 2), 1);
    EXPECT_EQ(g.players[2]->offline, 1);
    EXPECT_EQ(g.table.m_absenceCounters[2], 1);
}

TEST(TableStart, StartGamePreparesTheNextHandWithAPartialReset) {
    StartFixture f;
    int32_t outChair = 0;
    ASSERT_EQ(f.Start(&outChair), 1);
    // The Unix time seeds the next banker draw as it does at a start, so seeding with 5 below
    // repeats it.
    f.clock.SetUnixTime(5);
    EXPECT_EQ(f.table.StartGame(f.players[1], 0), 1);
    SeedTableRandom(5);
    EXPECT_EQ(f.table.BankerChair(), NextTableRandom() % 3);
    EXPECT_EQ(f.table.m_starter, 101);
    // Preparing a hand is not starting it: the status is cleared and nobody has the turn, while
    // the users and the bout index are kept.
    EXPECT_EQ(f.table.Status(), 0);
    EXPECT_EQ(f.table.GetCurrentChair(), -1);
    EXPECT_EQ(f.table.GetUserCount(), 3);  // users stay
    EXPECT_EQ(f.table.GameBoutIndex(), 1);

    // Two laps of one bout each. The hand already played fills the first lap, so the next
    // preparation counts it and begins the new lap at bout 0.
    f.table.SetLaps(2, 1);
    EXPECT_EQ(f.table.StartGameEx(f.players[0], 0), 1);
    EXPECT_EQ(f.table.lap_count, 1);  // the finished lap was counted
    EXPECT_EQ(f.table.lap_bout_count, 0);
}

TEST(TableResets, FullAndPartialResetsAndResetGame) {
    StartFixture f;
    int32_t outChair = 0;
    ASSERT_EQ(f.Start(&outChair), 1);
    f.table.m_chairFlags[0] = kChairReady;
    f.table.m_chairValueC[1] = 4;
    f.table.SetChairMapValue(1, 3);
    f.table.SetMapValue(2, 2);
    f.table.AddAction({});

    // The resets go from narrow to wide. ResetGame clears the hand's values but keeps chair flags
    // and actions, Reset(0) clears those too and keeps the users, and Reset(1) empties the table.
    f.table.ResetGame();
    EXPECT_EQ(f.table.Status(), 0);
    EXPECT_EQ(f.table.GameBoutIndex(), 0);
    EXPECT_EQ(f.table.m_baseScore, 0);
    EXPECT_EQ(f.table.m_chairValueC[1], 0);
    EXPECT_EQ(f.table.m_chairFlags[0], kChairReady);  // chair flags stay
    EXPECT_EQ(f.table.GetActionCount(), 1);
    EXPECT_EQ(f.table.GetUserCount(), 3);

    f.table.Reset(0);
    EXPECT_EQ(f.table.m_chairFlags[0], 0);
    EXPECT_EQ(f.table.GetActionCount(), 0);
    EXPECT_FALSE(f.table.AnyMapValueSet());
    EXPECT_EQ(f.table.GetChairMapValue(1), 3);  // the chair map goes only with a full reset
    EXPECT_EQ(f.table.GetUserCount(), 3);

    f.table.Reset(1);
    EXPECT_EQ(f.table.GetChairMapValue(1), -1);
    EXPECT_TRUE(f.table.IsEmpty());
    EXPECT_EQ(f.table.m_chairGroups[0], -1);
}

TEST(TableCountdown, OffUnlessASubclassEnablesIt) {
    FakeTableClock clock;
    TestTable plain;
    EXPECT_EQ(plain.StartCountdown(1, 10), 0);
    EXPECT_FALSE(plain.IsCountingDown());

    CountdownTable table;
    clock.SetTick(1000);
    EXPECT_EQ(table.StartCountdown(1, 0), 0);
    // The second call finds the countdown running and is refused, so it does not restart the ten
    // seconds.
    EXPECT_EQ(table.StartCountdown(1, 10), 1);
    EXPECT_EQ(table.StartCountdown(1, 10), 0);  // already counting
    EXPECT_TRUE(table.IsCountingDown());
    EXPECT_EQ(table.GetCountdownSeconds(), 10);
    EXPECT_EQ(table.GetCountdownLeft(1000), 9);  // at least one second counted
    // 3500 ms have passed, of which three whole seconds count, leaving 7.
    EXPECT_EQ(table.GetCountdownLeft(4500), 7);
    // After the time has run out the answer stays at 2, so callers cannot wait for a zero; 0 is
    // what the hold flag gives below.
    EXPECT_EQ(table.GetCountdownLeft(11000), 2);  // ran out
    EXPECT_EQ(table.GetCountdownLeft(60000), 2);
    table.SetHoldFlag(1);
    EXPECT_FALSE(table.IsCountingDown());
    EXPECT_EQ(table.GetCountdownLeft(4500), 0);
    table.SetHoldFlag(0);
    // Turning the countdown off needs no seconds, whereas turning it on with 0 was refused above.
    EXPECT_EQ(table.StartCountdown(0, 0), 1);
    EXPECT_FALSE(table.IsCountingDown());
    EXPECT_EQ(table.GetCountdownSeconds(), 0);
}

TEST(TableBouts, TotalsLapsAndTheEndOfAMatch) {
    TestTable table;
    EXPECT_EQ(table.bout_per_round, 6);
    EXPECT_EQ(table.m_boutsPerLap, 6);
    EXPECT_EQ(table.total_lap, 1);
    table.SetLaps(200, 60);
    // 200 laps of 60 bouts would be 12000, so the total is capped at 10000.
    EXPECT_EQ(table.bout_per_round, 10000);
    EXPECT_EQ(table.IsLapMode(), 1);
    table.SetTotalBouts(4);
    // Setting a plain total also leaves lap mode.
    EXPECT_EQ(table.bout_per_round, 4);
    EXPECT_EQ(table.IsLapMode(), 0);

    table.SetMatchWords(1, 0, 0, 0, 0);
    EXPECT_FALSE(table.IsMatchOver());
    EXPECT_FALSE(table.CanStartGame());
    table.SetLaps(3, 4);
    // The match is on its third lap of three. It is not over until that lap has its four bouts,
    // and a lap count beyond three ends it at once.
    table.lap_count = 3;
    table.lap_bout_count = 3;
    EXPECT_FALSE(table.IsMatchOver());
    table.lap_bout_count = 4;
    EXPECT_TRUE(table.IsMatchOver());
    EXPECT_TRUE(table.CanStartGame());
    table.SetMatchWords(1, 0, 0, 0, 1);
    // The match is over and could start again, but waiting holds that back.
    table.StartWaiting();
    EXPECT_FALSE(table.CanStartGame());
    table.StopWaiting();
    table.lap_count = 4;
    table.lap_bout_count = 0;
    EXPECT_TRUE(table.IsMatchOver());

    // With 1 the defaults return and the match words are cleared, so the table is no longer a
    // match table.
    table.ResetGameData(1);
    EXPECT_EQ(table.bout_per_round, 6);
    EXPECT_EQ(table.m_boutsPerLap, 6);
    EXPECT_EQ(table.total_lap, 1);
    EXPECT_EQ(table.IsMatchTable(), 0);
    EXPECT_TRUE(table.CanStartGame());
    EXPECT_TRUE(table.IsFreshTable());
    table.SetHoldFlag(1);
    EXPECT_FALSE(table.IsFreshTable());
    EXPECT_FALSE(table.CanStartGame());
}

TEST(TableMatch, VotesConfirmationsAndChairValuesCheckTheirChairs) {
    TestRoom room;
    TestTable table;
    for (int32_t c = 0; c < 3; ++c) {
        room.Seat(table, 10 + c, c);
    }
    table.SetMatchWords(1, 0, 0, 0, 0);
    int32_t request[24] = {3, 0, 0, 0, 11};
    // The text starts at word 5 of the request; the five bytes are four of text and the
    // terminator.
    std::memcpy(request + 5, "\xCD\xB6\xC6\xB1", 5);
    table.StartVote(request);
    EXPECT_TRUE(table.IsVoting());
    EXPECT_STREQ(table.m_voteText, "\xCD\xB6\xC6\xB1");
    EXPECT_EQ(table.SetVote(0, 1), 1);
    EXPECT_EQ(table.SetVote(1, 1), 1);
    // Two of three votes do not end the match. The two calls with chairs that do not exist return
    // 0 and are not counted, and only the vote of chair 2 completes the set.
    EXPECT_FALSE(table.IsMatchOver());
    EXPECT_EQ(table.SetVote(3, 1), 0);
    EXPECT_EQ(table.SetVote(-1, 1), 0);
    EXPECT_EQ(table.SetVote(2, 1), 1);
    EXPECT_TRUE(table.IsMatchOver());
    table.EndVote();
    EXPECT_FALSE(table.IsVoting());
    EXPECT_FALSE(table.IsMatchOver());

    table.StartConfirm(5);
    EXPECT_TRUE(table.IsConfirming());
    EXPECT_FALSE(table.IsAllConfirmed());
    int32_t first[5] = {};
    // The record names the user in word 0 and the chair in word 3. SetConfirm below finds its
    // chair in the same word 3 and accepts a record without a user id.
    EXPECT_EQ(table.GetFirstUnconfirmed(first), 1);
    EXPECT_EQ(first[0], 10);
    EXPECT_EQ(first[3], 0);
    for (int32_t c = 0; c < 3; ++c) {
        const int32_t record[5] = {0, 0, 0, c, 0};
        EXPECT_EQ(table.SetConfirm(record), 1);
    }
    const int32_t stray[5] = {0, 0, 0, 8, 0};
    EXPECT_EQ(table.SetConfirm(stray), 0);
    EXPECT_TRUE(table.IsAllConfirmed());  // 0 counts as confirmed
    EXPECT_EQ(table.GetFirstUnconfirmed(first), 0);
    table.StopConfirm();
    EXPECT_FALSE(table.IsConfirming());

    EXPECT_EQ(table.GetChairValue(1), 1);
    EXPECT_EQ(table.SetChairValue(1, 9), 1);
    EXPECT_EQ(table.GetChairValue(1), 9);
    // For a chair that does not exist the setter answers -1 but the getter 0, so 0 from the getter
    // does not prove that such a chair exists.
    EXPECT_EQ(table.SetChairValue(8, 9), -1);
    EXPECT_EQ(table.GetChairValue(8), 0);
}

TEST(TableBlocks, EnterGameInfoWordsAndKickTime) {
    testing_support::TempDir dir;
    const std::string folder = dir.path();
    // The ini path is derived from this folder, so the writes below stay in the temporary
    // directory.
    plat::SetProgramFolder(folder);
    EXPECT_EQ(CTable::SoloIniPath(),
              plat::JoinPath(folder, plat::ProgramFileName().substr(0, 4) + "svr.ini"));

    TestTable table(3);
    EXPECT_EQ(table.GetKickTime(), 120);  // no ini
    ASSERT_TRUE(plat::IniWriteString("Other", "KickTime", "9", CTable::SoloIniPath()));
    EXPECT_EQ(table.GetKickTime(), 120);  // no "SoloAlone" section
    ASSERT_TRUE(plat::IniWriteString("SoloAlone", "KickTime", "45", CTable::SoloIniPath()));
    EXPECT_EQ(table.GetKickTime(), 45);

    table.m_chairFlags[0] = 0x3;
    table.m_chairFlags[2] = 0x8;
    table.m_chairFlags[3] = 0x7;  // beyond the table's chairs: not reported
    uint8_t block[88];
    // The filling makes unwritten words visible, so the zeros at 32 and 84 must have been stored
    // by the call.
    std::memset(block, 0xAB, sizeof(block));
    ASSERT_EQ(table.FillEnterGameInfo(block, sizeof(block)), 1);
    EXPECT_EQ(ReadI32Le(block + 0), 11);
    EXPECT_EQ(ReadI32Le(block + 4), 2);
    EXPECT_EQ(ReadI32Le(block + 8), 3);
    // Chair flags start at byte 20, four bytes per chair: chair 0 at 20, chair 2 at 28, and the
    // unused chair 3 at 32.
    EXPECT_EQ(ReadI32Le(block + 20), 3);
    EXPECT_EQ(ReadI32Le(block + 28), 8);
    EXPECT_EQ(ReadI32Le(block + 32), 0);
    EXPECT_EQ(ReadI32Le(block + 56), 45);
    EXPECT_EQ(ReadI32Le(block + 84), 0);

    // Twelve bytes hold three words; a short buffer gets the start of the block and not a failure.
    uint8_t shorter[12];
    EXPECT_EQ(table.FillEnterGameInfo(shorter, sizeof(shorter)), 1);  // words that fit
    EXPECT_EQ(ReadI32Le(shorter + 8), 3);

    // The folder is global to the program and would otherwise point later cases at a deleted
    // directory.
    plat::SetProgramFolder("");
}

}  // namespace

namespace {

TEST(TableStart, MatchHandGetsAnIdAndAReplayPath) {
    testing_support::TempDir dir;
    const std::string folder = dir.path();
    plat::SetProgramFolder(folder);
    {
        StartFixture f;
        // The 42 given here opens the replay file name.
        f.table.SetMatchWords(1, 42, 0, 0, 0);
        // Single digits are padded with zeros in the name: 7 March, 09:05:02 becomes
        // 20260307090502, and the folder uses the date alone.
        FakeTableClock::local = {2026, 3, 7, 9, 5, 2, 0, 6};
        int32_t outChair = 0;
        ASSERT_EQ(f.Start(&outChair), 1);
        EXPECT_EQ(std::strlen(f.table.GameIdText()), 30u);
        EXPECT_EQ(f.table.lap_count, 1);
        const std::string day = folder + "/Replay/archive_20260307/";
        EXPECT_EQ(f.table.ReplayPath(), day + "42_11_2_1_20260307090502.rep");
        EXPECT_TRUE(std::filesystem::is_directory(day));

        // A game id that is already set is kept.
        const std::string id = f.table.GameIdText();
        // Leaves the playing state so that a second hand can start, which then carries the same
        // id.
        f.table.SetStatus(0);
        ASSERT_EQ(f.Start(&outChair), 1);
        EXPECT_EQ(f.table.GameIdText(), id);
    }
    plat::SetProgramFolder("");
}

TEST(TableMatch, ExtraResultsCollectTheTailsOfResultBlocks) {
    TestRoom room;
    TestTable table;
    room.Seat(table, 10, 0);
    room.Seat(table, 11, 2);
    // A result block is 432 bytes long; only the bytes behind it are collected. The two marked
    // bytes are the first and last of the tail, so a shifted or shortened copy would fail.
    std::vector<uint8_t> result(432 + 8);
    result[432] = 0x5A;
    result[439] = 0xA5;
    table.AppendResultExtra(result.data(), static_cast<int32_t>(result.size()));
    table.AppendResultExtra(result.data(), 432);  // no tail, still counted
    // A header of 36 bytes plus the one tail of 8. The second block adds no bytes but raises the
    // count in the first word to 2.
    EXPECT_EQ(table.GetResultExtraSize(), 36 + 8);
    std::vector<uint8_t> out(44, 0xFF);
    // One byte too few is refused outright, unlike FillEnterGameInfo, which writes what fits.
    EXPECT_EQ(table.FillResultExtra(out.data(), 43), 0);
    ASSERT_EQ(table.FillResultExtra(out.data(), 44), 1);
    EXPECT_EQ(ReadI32Le(out.data()), 2);
    EXPECT_EQ(ReadI32Le(out.data() + 4), 2);
    EXPECT_EQ(ReadI32Le(out.data() + 8), 0);
    EXPECT_EQ(out[36], 0x5A);
    EXPECT_EQ(out[43], 0xA5);
    table.ClearResultExtra();
    EXPECT_EQ(table.GetResultExtraSize(), 36);
}

}  // namespace

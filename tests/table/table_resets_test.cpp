// Which fields each reset clears and which it keeps: a table dirtied in every
// field is reset one way, then every field is checked against the table of
// what that reset owes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "FakeTableClock.h"
#include "TestRoom.h"
#include "TestTable.h"

namespace {

// Opens protected members of CTable to the tests through using-declarations, adding no state or
// behaviour. A new field that a reset touches needs a line here if it is protected, a value in
// Dirty and a row in kFields.
class ResetProbe : public TestTable {
public:
    using CTable::m_actionTick;
    using CTable::m_bankerChair;
    using CTable::m_cardNameTable;
    using CTable::m_chairTypeFlags;
    using CTable::m_chairUserFlags;
    using CTable::m_chairValueB;
    using CTable::m_chairValueD;
    using CTable::m_chairValueE;
    using CTable::m_countdownSeconds;
    using CTable::m_countdownStart;
    using CTable::m_currentChair;
    using CTable::m_depositSnapshots;
    using CTable::m_extraValue;
    using CTable::m_gameBoutIndex;
    using CTable::m_gameIdText;
    using CTable::m_lockedValue;
    using CTable::m_lossReliefs;
    using CTable::m_ownerChanged;
    using CTable::m_pendingChair;
    using CTable::m_pendingResult;
    using CTable::m_playerInfoTable;
    using CTable::m_recordExtra;
    using CTable::m_recordFlags;
    using CTable::m_recordText;
    using CTable::m_resetTick;
    using CTable::m_resultFlags;
    using CTable::m_resultMode;
    using CTable::m_startArgument;
    using CTable::m_startTimeCopy;
    using CTable::m_tableOwner;
    using CTable::m_turnLimit;
    using CTable::m_valueMap;
};

// The two ticks differ from each other and from zero, so a check can tell a field left alone
// (4000) from one stamped by the reset (9000) and from one set to zero.
constexpr uint32_t kDirtyTick = 4000;
constexpr uint32_t kResetTick = 9000;
constexpr int32_t kChair = 1;  // the chair whose fields are checked

// Three players, a looker-on watching chair 1 and a non-default value in
// every field a reset may touch.
void Dirty(ResetProbe& t, TestRoom& room) {
    // Users 100 to 102 sit in chairs 0 to 2. With three of them, emptying chair 1 alone must not
    // leave the table empty, which separates the "users" row from the "chair player" row.
    for (int32_t c = 0; c < 3; ++c) {
        room.Seat(t, 100 + c, c);
    }
    room.AddLooker(t, 9, kChair);
    // Ownership of the attached object passes to the table, while the object itself is built on
    // the room.
    t.AddUserObject(std::make_unique<TestRoom::Attached>(room, 100));
    // The owner is one of the seated users. The owner and its changed mark are checked as a pair,
    // and of the four resets Reset(1) is the one that clears them.
    t.m_tableOwner = 100;
    t.m_ownerChanged = 1;
    // The whole array is filled, so the row may look at any element; it looks at index 5.
    std::fill(std::begin(t.m_startAdmission), std::end(t.m_startAdmission), 1);
    t.m_baseScore = 5;
    t.m_baseDeposit = 6;
    t.m_stake.stakeBase = 7;
    t.m_stake.proportionalThreshold = 7;
    t.m_boutNumber = 3;
    t.m_gameBoutIndex = 4;
    t.m_bankerChair = 2;
    t.m_starter = 101;
    t.m_extraValue = 9;
    // The size matters as well as the value: AllZero is true for an empty vector, so an unfilled
    // table would already look cleared.
    t.m_playerInfoTable.assign(4, 1);
    t.m_cardNameTable.assign(4, 1);
    t.m_resetTick = kDirtyTick;
    // The row tests the first character only, because an empty text is what counts as cleared.
    std::strcpy(t.m_gameIdText, "abc");
    t.m_startTime = 77;
    t.m_startArgument = 8;
    // Two bits are set together, and the row expects a status of exactly 0, so a reset that
    // removed just one of them would be caught.
    t.SetStatus(kStatusPlaying | kStatusBidding);
    t.m_statusTick = kDirtyTick;
    // Chair 1 rather than -1, the value that stands for no current chair after a reset. Zero would
    // be a real chair here and not a cleared value.
    t.m_currentChair = kChair;
    t.m_actionTick = kDirtyTick;
    t.m_turnStartTick = kDirtyTick;
    // ResetGame clears this tick while both forms of Reset keep it, the reverse of what happens to
    // the countdown below.
    t.m_gameStartTick = kDirtyTick;
    t.m_turnLimit = 16000;
    t.m_resultMode = 4;
    t.m_resultFlags[0] = 1;
    // Cleared means an empty vector together with a pending chair of -1, so both get other values
    // here.
    t.m_pendingResult.assign(3, 1);
    t.m_pendingChair = 2;
    t.m_countdownStart = kDirtyTick;
    t.m_countdownSeconds = 10;
    // Snapshots and reliefs are dirtied for the checked chair alone, as their rows read no other.
    t.m_depositSnapshots[kChair].deposit = 500;
    t.m_lossReliefs[kChair] = 3;
    t.m_lockedValue = 4;
    t.m_startTimeCopy = 77;
    t.AddAction({});
    t.SetMapValue(2, 2);
    // Written with a stream operator; the row reads the stream's text back and expects it to be
    // empty.
    t.m_recordText << "Deal";
    t.m_recordExtra[0][0] = 1;
    // None of the four resets clears these flags, so the value 1 has to survive each of them.
    t.SetRecordFlags(1);
    t.SetChairMapValue(kChair, 4);
    t.SetHoldFlag(1);
    t.lap_bout_count = 2;
    for (int32_t c = 0; c < 3; ++c) {
        // Group 0 is a real group. The cleared value is -1, so zero counts as dirty in this field,
        // unlike in most of its neighbours.
        t.m_chairGroups[c] = 0;
        t.m_leaveTicks[c] = kDirtyTick;
        t.m_absenceCounters[c] = 2;
        t.m_chairValueA[c] = 1;
        t.m_chairUserFlags[c] = 0x4;
        t.m_chairTypeFlags[c] = 0x40;
        t.m_chairValueB[c] = 1;
        t.m_chairValueC[c] = 1;
        t.m_chairValueD[c] = 1;
        t.m_chairValueE[c] = 1;
        t.m_thinkingTotals[c] = 1;
        t.m_chairCounters[c] = 1;
        // ResetGame keeps the chair flags, so a player who is ready stays ready through it; the
        // other three resets clear them.
        t.m_chairFlags[c] = kChairReady;
        t.m_readyMatrix[c][0] = 1;
        t.m_chairTurnTicks[c] = kDirtyTick;
    }
}

// Also true when there are no bytes at all, so a reset may either zero a table or empty it.
bool AllZero(const std::vector<uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// The order fixes the meaning of the four booleans in each row of kFields and of the names below.
// kKinds comes last so that it equals the number of resets and can size both arrays.
enum Kind { kReset0, kReset1, kResetGame, kClearChair, kKinds };
const char* const kKindNames[kKinds] = {"Reset(0)", "Reset(1)", "ResetGame", "ClearChair"};

// One row of the expectation table: a test for the reset value and, for each way of resetting,
// whether that value must be there afterwards. Fields joined in one test must have the same four
// outcomes, otherwise they need rows of their own.
struct Field {
    const char* name;
    // Must be false on a dirtied table, and must compare with the field's own reset value, which
    // may be 0, -1, an empty container or the tick of the reset.
    std::function<bool(ResetProbe&)> cleared;  // the field holds its reset value
    // Indexed by Kind: {true, true, false, false} means cleared by Reset(0) and Reset(1), kept by
    // ResetGame and ClearChair.
    bool clearedBy[kKinds];
};

// What each reset owes: true = cleared (or stamped now), false = kept.
const Field kFields[] = {
    {"users", [](ResetProbe& t) { return t.IsEmpty(); }, {false, true, false, false}},
    {"chair player",
     [](ResetProbe& t) { return t.ChairPlayer(kChair) == nullptr; },
     {false, true, false, true}},
    {"lookers-on map",
     [](ResetProbe& t) { return t.m_lookers[kChair].empty(); },
     {false, true, false, true}},
    {"owner",
     [](ResetProbe& t) { return t.m_tableOwner == 0 && t.m_ownerChanged == 0; },
     {false, true, false, false}},
    {"start admission",
     [](ResetProbe& t) { return t.m_startAdmission[5] == 0; },
     {false, true, true, false}},
    {"base score and deposit",
     [](ResetProbe& t) { return t.m_baseScore == 0 && t.m_baseDeposit == 0; },
     {false, true, true, false}},
    {"stake settings",
     [](ResetProbe& t) { return t.m_stake.stakeBase == 0 && t.m_stake.proportionalThreshold == 0; },
     {false, true, true, false}},
    {"bout number", [](ResetProbe& t) { return t.m_boutNumber == 0; }, {false, true, true, false}},
    {"game bout index",
     [](ResetProbe& t) { return t.m_gameBoutIndex == 0; },
     {false, true, true, false}},
    {"banker", [](ResetProbe& t) { return t.m_bankerChair == 0; }, {false, true, true, false}},
    {"group",
     [](ResetProbe& t) { return t.m_chairGroups[kChair] == -1; },
     {false, true, false, true}},
    {"starter", [](ResetProbe& t) { return t.m_starter == 0; }, {false, true, true, false}},
    {"leave tick",
     [](ResetProbe& t) { return t.m_leaveTicks[kChair] == 0; },
     {false, true, false, true}},
    {"absence counter",
     [](ResetProbe& t) { return t.m_absenceCounters[kChair] == 0; },
     {false, true, false, true}},
    {"extra value", [](ResetProbe& t) { return t.m_extraValue == 0; }, {false, true, false, false}},
    {"chair map",
     [](ResetProbe& t) { return t.GetChairMapValue(kChair) == -1; },
     {false, true, false, true}},
    {"reset tick",
     [](ResetProbe& t) { return t.m_resetTick == kResetTick; },
     {false, true, true, false}},
    {"player tables",
     [](ResetProbe& t) { return AllZero(t.m_playerInfoTable) && AllZero(t.m_cardNameTable); },
     {false, true, true, false}},
    {"game id", [](ResetProbe& t) { return t.m_gameIdText[0] == 0; }, {true, true, false, false}},
    {"start time", [](ResetProbe& t) { return t.m_startTime == 0; }, {true, true, false, false}},
    {"status",
     [](ResetProbe& t) { return t.Status() == 0 && t.m_statusTick == kResetTick; },
     {true, true, true, false}},
    {"current chair",
     [](ResetProbe& t) { return t.m_currentChair == -1; },
     {true, true, true, false}},
    {"action and turn start ticks",
     [](ResetProbe& t) { return t.m_actionTick == 0 && t.m_turnStartTick == 0; },
     {true, true, true, false}},
    {"game start tick",
     [](ResetProbe& t) { return t.m_gameStartTick == 0; },
     {false, false, true, false}},
    {"turn limit", [](ResetProbe& t) { return t.m_turnLimit == 0; }, {true, true, true, false}},
    {"chair value A",
     [](ResetProbe& t) { return t.m_chairValueA[kChair] == 0; },
     {false, false, false, true}},
    {"chair user and type flags",
     [](ResetProbe& t) {
         // Even Reset(1), which removes the players, keeps both flag words; ClearChair is the one
         // that zeroes them.
         return t.m_chairUserFlags[kChair] == 0 && t.m_chairTypeFlags[kChair] == 0;
     },
     {false, false, false, true}},
    {"chair values B, C, D",
     [](ResetProbe& t) {
         // These three are cleared by all four resets. Value E has its own row because ClearChair
         // leaves it alone.
         return t.m_chairValueB[kChair] == 0 && t.m_chairValueC[kChair] == 0 &&
                t.m_chairValueD[kChair] == 0;
     },
     {true, true, true, true}},
    {"chair value E",
     [](ResetProbe& t) { return t.m_chairValueE[kChair] == 0; },
     {true, true, true, false}},
    {"thinking total",
     [](ResetProbe& t) { return t.m_thinkingTotals[kChair] == 0; },
     {true, true, true, true}},
    {"chair counter",
     [](ResetProbe& t) { return t.m_chairCounters[kChair] == 0; },
     {true, true, true, true}},
    {"chair flags",
     [](ResetProbe& t) { return t.m_chairFlags[kChair] == 0; },
     {true, true, false, true}},
    {"ready matrix",
     [](ResetProbe& t) { return t.m_readyMatrix[kChair][0] == 0; },
     {true, true, true, false}},
    {"chair turn tick",
     [](ResetProbe& t) { return t.m_chairTurnTicks[kChair] == 0; },
     {true, true, true, true}},
    {"result mode and flags",
     [](ResetProbe& t) { return t.m_resultMode == 0 && t.m_resultFlags[0] == 0; },
     {true, true, true, false}},
    {"pending result",
     [](ResetProbe& t) { return t.m_pendingResult.empty() && t.m_pendingChair == -1; },
     {true, true, true, false}},
    {"countdown",
     [](ResetProbe& t) { return t.m_countdownStart == 0 && t.m_countdownSeconds == 0; },
     {true, true, false, false}},
    {"deposit snapshots",
     [](ResetProbe& t) { return t.m_depositSnapshots[kChair].deposit == 0; },
     {true, true, true, false}},
    {"loss reliefs",
     [](ResetProbe& t) { return t.m_lossReliefs[kChair] == 0; },
     {true, true, false, false}},
    {"locked value",
     [](ResetProbe& t) { return t.GetLockedValue() == 0; },
     {true, true, true, false}},
    {"start time copy",
     [](ResetProbe& t) { return t.m_startTimeCopy == 0; },
     {true, true, false, false}},
    {"action records",
     [](ResetProbe& t) { return t.GetActionCount() == 0; },
     {true, true, false, false}},
    {"value map", [](ResetProbe& t) { return t.m_valueMap.empty(); }, {true, true, false, false}},
    {"record stream and extra",
     [](ResetProbe& t) { return t.m_recordText.str().empty() && t.m_recordExtra[0][0] == 0; },
     {true, true, false, false}},
    {"record flags",
     [](ResetProbe& t) { return t.m_recordFlags == 0; },
     {false, false, false, false}},
    {"hold flag", [](ResetProbe& t) { return !t.IsHoldFlag(); }, {true, true, false, false}},
    {"lap bout count",
     [](ResetProbe& t) { return t.lap_bout_count == 0; },
     {false, true, true, false}},
};

TEST(TableResets, EachResetClearsWhatItOwesAndKeepsTheRest) {
    for (int kind = 0; kind < kKinds; ++kind) {
        // Clock, room and table are new for each kind, so no reset sees the leftovers of another.
        // The table is declared after the room and so is destroyed first, while the room that its
        // users and attached object refer to still exists.
        FakeTableClock clock;
        TestRoom room;
        ResetProbe table;
        // Set before the dirtying, so that anything there that reads the clock gets 4000 and
        // cannot pass for a stamp of the reset.
        clock.SetTick(kDirtyTick);
        Dirty(table, room);
        // Nothing is clear before the reset, so every check below tells.
        for (const Field& field : kFields) {
            ASSERT_FALSE(field.cleared(table)) << field.name << " is not dirtied";
        }
        // The clock moves on before the reset, and the "status" and "reset tick" rows expect
        // exactly this later tick.
        clock.SetTick(kResetTick);
        switch (kind) {
            case kReset0:
                // Both forms of Reset report 1; the other two calls have no result checked here.
                EXPECT_EQ(table.Reset(0), 1);
                break;
            case kReset1:
                EXPECT_EQ(table.Reset(1), 1);
                break;
            case kResetGame:
                table.ResetGame();
                break;
            // The one kind left is kClearChair, and it acts on the same chair that the rows
            // examine.
            default:
                table.ClearChair(kChair);
                break;
        }
        for (const Field& field : kFields) {
            // The comparison works in both directions: clearing a field that should be kept fails
            // just like keeping one that should be cleared. For example, the group must be -1
            // after ClearChair but still 0 after Reset(0).
            EXPECT_EQ(field.cleared(table), field.clearedBy[kind])
                << kKindNames[kind] << ": " << field.name;
        }
    }
}

}  // namespace

namespace {

// A start request runs through its checks in order and changes some fields on the way. The test
// stops it at the score check and pins which changes remain, so moving an assignment before or
// after a check makes it fail.
TEST(TableStart, ARefusedStartKeepsOnlyWhatTheStepsBeforeTheRefusalChanged) {
    FakeTableClock clock;
    TestRoom room;
    ResetProbe table;
    for (int32_t c = 0; c < 3; ++c) {
        TestRoom::User* player = room.Seat(table, 100 + c, c);
        // All three deposits are the same and high enough, so the deposit check passes and the
        // refusal can only come later.
        player->deposit = 1000;
        // Only chair 2 has a negative score. Chairs 0 and 1 pass with 50, so the reported chair
        // must be 2 and not simply the first one.
        player->score = c == 2 ? -5 : 50;
        table.SetChairUserFlags(c, 0x4);  // a deposit game
    }
    // A running countdown is needed to see it stopped: both values are non-zero now and must be
    // zero after the refusal.
    table.m_countdownStart = 500;
    table.m_countdownSeconds = 3;
    clock.SetTick(7000);
    // Starts at -1, which is no chair, so the 2 found afterwards must have been written by the
    // call.
    int32_t outChair = -1;
    // Refused at the score check, after the deposit check has passed.
    EXPECT_EQ(table.CheckStartGame(&outChair, 1700000000, 9, 2, 100, 3, 0, 5, 0, 0, 0, 0, 0, 7, 0,
                                   1000, 100, 100, 3, 0, 0),
              kStartRefusedScoreLow);
    EXPECT_EQ(outChair, 2);
    // Kept: the stake settings, the stopped countdown, the base deposit.
    EXPECT_EQ(table.m_stake.minimumDeposit, 100);
    EXPECT_EQ(table.m_countdownStart, 0u);
    EXPECT_EQ(table.m_countdownSeconds, 0);
    // 1000 / 100 is 10, whose base-2 logarithm rounds down to 3, giving 2 x 8 = 16. The last
    // factor is 1 because 2 / 10 is an integer division; with fractions it would be 1.2 and the
    // result would differ.
    EXPECT_EQ(table.m_baseDeposit, 16);  // 2 x 2^floor(log2(1000 / 100)) x (2 / 10 + 1)
    // Untouched until every check has passed.
    EXPECT_EQ(table.m_gameBoutIndex, 0);
    EXPECT_EQ(table.lap_bout_count, 0);
    // The clock stands at 7000, so a start tick stamped too early would show up as that number.
    EXPECT_EQ(table.m_gameStartTick, 0u);
    EXPECT_EQ(table.m_baseScore, 0);
    // The call passes 1700000000, so a zero in both start-time fields shows that nothing has been
    // stored yet.
    EXPECT_EQ(table.m_startTime, 0);
    EXPECT_EQ(table.m_startTimeCopy, 0);
    EXPECT_EQ(table.m_startArgument, 0);
    EXPECT_FALSE(table.IsPlaying());
    // An empty text: no game id is made for a start that is refused.
    EXPECT_EQ(table.m_gameIdText[0], 0);
    for (int32_t c = 0; c < 3; ++c) {
        // The count of hands rises only once a game really starts, so a refused attempt must cost
        // no player a hand, not even those who passed the checks.
        EXPECT_EQ(table.ChairPlayer(c)->handsPlayed, 0);  // step 6 was not reached
    }
}

}  // namespace

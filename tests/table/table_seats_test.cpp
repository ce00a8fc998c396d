/*
 * Puts users onto a table's chairs and looker maps, takes them off again, and checks the table's
 * answers together with the room's call log. TestRoom creates the users and records "drop" and
 * "delete" entries, so a case can prove who freed what and in which order. A successful SitDown
 * hands the user to the table; StandUp and RemoveUser then free it when their second argument is 1
 * and leave it to the caller when it is 0. Where a case has both, the room is declared before the
 * table, because the table's destructor still deletes users and writes to that log. Later cases
 * cover polling from a second thread, flag predicates, ready records and chair groups.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FakeTableClock.h"
#include "TestRoom.h"
#include "TestTable.h"

namespace {

using Calls = std::vector<std::string>;

TEST(TableSeats, SitDownRefusesAFullTableCountingLookers) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 1, 0);
    room.AddLooker(table, 9, 0);
    // SitDown returns the number of users now at the table, not a chair: one seated, one looker
    // and this one make 3, although the user takes chair 1.
    EXPECT_EQ(table.SitDown(room.NewUser(2, 1)), 3);
    TestRoom::User* late = room.NewUser(3, 2);
    EXPECT_EQ(table.SitDown(late), -1);  // chair 2 is empty, but three users are in
    EXPECT_EQ(table.ChairPlayer(2), nullptr);
    EXPECT_TRUE(table.IsFull());
    EXPECT_EQ(table.GetLookerCount(), 1);
    // A refused SitDown leaves the user with the caller, so it is freed here. The user accepted
    // above belongs to the table and must not be deleted by the test.
    delete late;
}

TEST(TableSeats, SitDownRefusesTakenAndInvalidChairs) {
    TestRoom room;
    TestTable table(3);
    table.m_chairFlags[1] = kChairPresent | kChairReady;
    EXPECT_EQ(table.SitDown(room.NewUser(1, 1)), 1);
    EXPECT_EQ(table.m_chairFlags[1], kChairReady);  // presence is cleared
    // These three are refused, so the table never owns them and the unique_ptrs free them. Each
    // fails for its own reason: chair 1 is taken, -1 is below the range, and 3 is one past the
    // last chair of a three-chair table.
    std::unique_ptr<TestRoom::User> taken(room.NewUser(2, 1));
    std::unique_ptr<TestRoom::User> negative(room.NewUser(3, -1));
    std::unique_ptr<TestRoom::User> beyond(room.NewUser(4, 3));
    EXPECT_EQ(table.SitDown(taken.get()), -1);
    EXPECT_EQ(table.SitDown(negative.get()), -1);
    EXPECT_EQ(table.SitDown(beyond.get()), -1);
    EXPECT_EQ(table.SitDown(nullptr), -1);
    EXPECT_EQ(table.GetUserCount(), 1);
    EXPECT_TRUE(table.IsUserAtChair(1, 1));
    EXPECT_FALSE(table.IsUserAtChair(1, 0));
    EXPECT_FALSE(table.IsUserAtChair(1, 7));
}

// Each per-chair value is given something other than its cleared state first, so a field that
// StandUp forgot would show. Flags and counters go back to 0, but the group and the map value go
// back to -1, because 0 is a usable group number.
TEST(TableSeats, StandUpEmptiesAndClearsTheChair) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 5, 2);
    table.AddUserObject(std::make_unique<TestRoom::Attached>(room, 5));
    table.SetChairUserFlags(2, 0x4);
    table.m_chairValueA[2] = 3;
    table.m_chairCounters[2] = 4;
    table.m_chairMap[2] = 8;
    EXPECT_EQ(table.StandUp(5, 1), 2);
    EXPECT_EQ(table.ChairPlayer(2), nullptr);
    EXPECT_EQ(table.GetChairUserFlags(2), 0);
    EXPECT_EQ(table.m_chairValueA[2], 0);
    EXPECT_EQ(table.m_chairCounters[2], 0);
    EXPECT_EQ(table.m_chairGroups[2], -1);
    EXPECT_EQ(table.GetChairMapValue(2), -1);
    // The object attached to user 5 goes before the user itself. The log compares whole sequences,
    // so the reverse order fails too.
    EXPECT_EQ(room.calls, (Calls{"drop 5", "delete 5"}));
    // The user is gone, so the same id now gives -1 instead of a chair number.
    EXPECT_EQ(table.StandUp(5, 1), -1);
}

TEST(TableSeats, StandUpWithoutDeleteLeavesTheUserToTheRoom) {
    TestRoom room;
    TestTable table(3);
    std::unique_ptr<TestRoom::User> user(room.Seat(table, 5, 0));
    // The 0 returned here is the chair that was freed, not a failure; only -1 says that the user
    // was not found.
    EXPECT_EQ(table.StandUp(5, 0), 0);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_TRUE(room.calls.empty());
}

// The looker and the seated player both go with chair 0. Clearing by chair number alone would wipe
// the player, and the 1 in m_chairValueC shows that this does not happen.
TEST(TableSeats, StandUpOfALookerLeavesTheWatchedChairSeated) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 1, 0);
    room.AddLooker(table, 9, 0);
    table.m_chairValueC[0] = 1;
    EXPECT_EQ(table.StandUp(9, 1), 0);
    EXPECT_NE(table.ChairPlayer(0), nullptr);
    EXPECT_EQ(table.m_chairValueC[0], 1);
    EXPECT_EQ(table.GetLookerCount(), 0);  // no map keeps the deleted looker
    EXPECT_EQ(room.calls, (Calls{"delete 9"}));
}

TEST(TableSeats, OwnerHandOverRules) {
    {
        // Owner mode: the first seated player that the leaver owned takes over
        // and the leaver's other followers now follow it.
        TestRoom room;
        TestTable table(3);
        TestRoom::User* leaver = room.Seat(table, 7, 0);
        leaver->ownerMode = 1;
        // Owning itself is what lets a leaver in owner mode hand the table over; the next block
        // gives it another owner and nothing moves.
        leaver->ownerId = 7;
        TestRoom::User* b = room.Seat(table, 8, 1);
        // Id 3 is lower than 8 but sits one chair later, so the expected owner 8 shows that chair
        // order decides here and not the lowest id.
        TestRoom::User* c = room.Seat(table, 3, 2);
        b->ownerId = 7;
        c->ownerId = 7;
        // This frees the leaver, so its pointer must not be used below; b and c are still at the
        // table and stay valid.
        table.StandUp(7, 1);
        EXPECT_EQ(table.TableOwner(), 8);
        EXPECT_TRUE(table.OwnerChanged());
        EXPECT_EQ(b->ownerId, 8);
        EXPECT_EQ(c->ownerId, 8);
    }
    {
        // Owner mode, but the leaver is owned by someone else: nothing changes.
        TestRoom room;
        TestTable table(3);
        TestRoom::User* leaver = room.Seat(table, 7, 0);
        leaver->ownerMode = 1;
        leaver->ownerId = 8;
        room.Seat(table, 8, 1);
        table.StandUp(7, 1);
        EXPECT_EQ(table.TableOwner(), 0);
        EXPECT_FALSE(table.OwnerChanged());
    }
    {
        // The table owner leaves: the lowest remaining id takes over.
        TestRoom room;
        TestTable table(3);
        room.Seat(table, 50, 0);
        room.Seat(table, 20, 1);
        room.AddLooker(table, 30, 1);
        table.StandUp(50, 1);  // 50 was not the owner (owner is 0)
        EXPECT_EQ(table.TableOwner(), 0);
        // Make 20 the owner through a hand-over, then let it go.
        TestRoom::User* twenty = static_cast<TestRoom::User*>(table.GetPlayer(20));
        twenty->ownerMode = 1;
        twenty->ownerId = 20;
        // Chair 0 was freed when 50 stood up. User 60 is owned by 20 and so takes over from it,
        // although looker 30 has the lower id.
        TestRoom::User* follower = room.Seat(table, 60, 0);
        follower->ownerId = 20;
        table.StandUp(20, 1);
        EXPECT_EQ(table.TableOwner(), 60);
        // Switched off explicitly so that the next StandUp takes the lowest-id rule, whatever the
        // hand-over left in this field. Only looker 30 remains, which shows that a looker can
        // become the owner.
        follower->ownerMode = 0;
        table.StandUp(60, 1);  // the owner leaves without owner mode
        EXPECT_EQ(table.TableOwner(), 30);
        table.StandUp(30, 1);
        EXPECT_EQ(table.TableOwner(), 0);  // empty table
    }
}

TEST(TableSeats, LookersAndTheirPredicates) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 1, 0);
    TestRoom::User* looker = room.AddLooker(table, 9, 0);
    // This puts the same user into a second chair's map. GetLookerCount counts distinct users, so
    // 9 and 8 give 2 although the maps hold three entries.
    table.AddLooker(looker, 2);  // watches two chairs, counted once
    TestRoom::User* privileged = room.AddLooker(table, 8, 1);
    // The privileged looker gets both the user flag and the looker flag; looker 9 keeps its
    // defaults and is refused.
    privileged->userFlags = kUserFlagMayLookPrivileged;
    privileged->lookerFlags = kLookerFlagPrivileged;
    EXPECT_EQ(table.GetLookerCount(), 2);
    EXPECT_TRUE(table.IsPlayer(1));
    EXPECT_FALSE(table.IsLooker(1));
    EXPECT_TRUE(table.IsLooker(9));
    EXPECT_FALSE(table.IsPrivilegedLooker(9));
    EXPECT_TRUE(table.IsPrivilegedLooker(8));
    EXPECT_EQ(table.GetPlayer(9), nullptr);
    EXPECT_EQ(table.GetLooker(9), looker);
    EXPECT_EQ(table.GetPlayer(1), table.ChairPlayer(0));
    EXPECT_EQ(table.GetLooker(77), nullptr);
}

TEST(TableSeats, RemoveUserWithoutDeleteOnlyLeavesTheLookersMaps) {
    TestRoom room;
    TestTable table(3);
    // The test owns this user, since it is never removed with the delete argument set.
    std::unique_ptr<TestRoom::User> looker(room.AddLooker(table, 9, 0));
    table.AddLooker(looker.get(), 1);
    table.RemoveUser(9, 0);
    // With 0, RemoveUser takes the user out of the looker maps but still leaves it among the
    // table's users, hence a user count of 1 beside a looker count of 0.
    EXPECT_EQ(table.GetUserCount(), 1);
    EXPECT_EQ(table.GetLookerCount(), 0);
    table.RemoveUser(9, 0);  // the room still owns it
    // StandUp takes the user off the table altogether. It has to come before the scope ends: the
    // unique_ptr is destroyed first, and the table's destructor would otherwise delete the same
    // user again.
    table.StandUp(9, 0);
}

// The chair has to be emptied before the user is freed, because the online count goes through the
// chairs and would follow a dangling pointer.
TEST(TableSeats, RemovingASeatedUserClearsItsChairFirst) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 4, 1);
    table.RemoveUser(4, 1);
    EXPECT_EQ(table.ChairPlayer(1), nullptr);
    EXPECT_EQ(table.GetUserCount(), 0);
    EXPECT_EQ(room.calls, (Calls{"delete 4"}));
    EXPECT_EQ(table.GetOnlinePlayerCount(), 0);  // reads no deleted user
}

TEST(TableSeats, RemoveLookerActsOnLookersOnly) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 1, 0);
    room.AddLooker(table, 9, 0);
    table.AddLooker(table.GetLooker(9), 2);
    table.RemoveLooker(1, 0);  // a seated player is no looker-on
    EXPECT_TRUE(table.IsUserAtChair(1, 0));
    EXPECT_TRUE(room.calls.empty());
    // The 0 does not keep the user here: the log shows a deletion, where RemoveUser(9, 0) would
    // have left it alive.
    table.RemoveLooker(9, 0);
    EXPECT_EQ(room.calls, (Calls{"delete 9"}));
    EXPECT_EQ(table.GetLookerCount(), 0);  // gone from chair 2's map too
    EXPECT_EQ(table.GetUserCount(), 1);
}

TEST(TableSeats, OnlineChecksAskTheConnection) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 1, 0);
    // A lost connection and the offline field are separate reasons, and either one takes a player
    // out of the online count. The active count below still includes all three.
    room.Seat(table, 2, 1)->connected = false;
    room.Seat(table, 3, 2)->offline = 1;
    EXPECT_EQ(table.GetOnlinePlayerCount(), 1);
    EXPECT_TRUE(table.IsChairOnline(0));
    EXPECT_FALSE(table.IsChairOnline(1));
    EXPECT_FALSE(table.IsChairOnline(2));
    EXPECT_FALSE(table.IsChairOnline(5));
    EXPECT_EQ(table.GetActivePlayerCount(), 3);
}

// The poller's results are thrown away; what is tested is that reading the chairs while another
// thread frees users does no harm. Avoid ASSERT macros between the start of the thread and join,
// since an early return would destroy a joinable std::thread and end the program.
TEST(TableSeats, OnlineChecksFromAnotherThreadNeverSeeARemovedUser) {
    TestRoom room;
    TestTable table(3);
    std::atomic<bool> done{false};
    std::thread poller([&] {
        while (!done.load()) {
            table.GetOnlinePlayerCount();
            table.IsChairOnline(1);
        }
    });
    for (int32_t round = 0; round < 2000; ++round) {
        // Chairs 0, 1 and 2 take turns, so the poller's question about chair 1 meets both a seated
        // and an empty chair.
        TestRoom::User* user = room.NewUser(round + 1, round % 3);
        table.SitDown(user);
        // userId is read before the call is entered, so StandUp may free the user it belongs to.
        table.StandUp(user->userId, 1);
    }
    // The poller loops until it sees this, so join would never return if the two lines were
    // swapped.
    done = true;
    poller.join();
    EXPECT_TRUE(table.IsEmpty());
}

TEST(TableSeats, FullResetDeletesEveryUserAndAttachedObject) {
    // The room lives outside the inner block so that its log can still be read after the table's
    // destructor has run.
    TestRoom room;
    {
        TestTable table(3);
        room.Seat(table, 1, 0);
        room.AddLooker(table, 9, 0);
        table.AddUserObject(std::make_unique<TestRoom::Attached>(room, 1));
        table.AddUserObject(std::make_unique<TestRoom::Attached>(room, 1));  // replaces
        EXPECT_EQ(room.calls, (Calls{"drop 1"}));
        // Drops the entry for the replaced object, so that the next comparison sees only what the
        // reset did: attached objects first, then the users.
        room.calls.clear();
        EXPECT_EQ(table.ResetAll(), 1);
        EXPECT_TRUE(table.IsEmpty());
        EXPECT_EQ(table.GetLookerCount(), 0);
        EXPECT_EQ(table.ChairPlayer(0), nullptr);
        EXPECT_EQ(room.calls, (Calls{"drop 1", "delete 1", "delete 9"}));
        // The table is used again after the reset, and this user gives the destructor something to
        // delete.
        room.Seat(table, 2, 1);
    }
    EXPECT_EQ(room.calls.back(), "delete 2");  // the destructor resets fully
    // Nothing of seating, standing or resetting asks the room itself.
    for (const std::string& call : room.calls) {
        EXPECT_EQ(call.find("GetUserInfo"), std::string::npos);
        EXPECT_EQ(call.find("OnTableActions"), std::string::npos);
    }
}

TEST(TableSeats, ChairPredicatesOverUserAndTypeFlags) {
    TestRoom room;
    TestTable table(3, 0);
    for (int32_t c = 0; c < 3; ++c) {
        table.SetChairUserFlags(c, 0x4 | 0x200);
    }
    EXPECT_FALSE(table.NoChairHasFlag4());
    EXPECT_TRUE(table.AnyChairHasFlag200());
    EXPECT_FALSE(table.AnyChairHasFlag400());
    EXPECT_FALSE(table.IsSpecialRoom());
    // Only chair 1 changes, and chairs 0 and 2 keep 0x4, yet NoChairHasFlag4 turns true: one chair
    // without the flag is enough.
    table.SetChairUserFlags(1, 0x100000);
    EXPECT_TRUE(table.NoChairHasFlag4());
    EXPECT_TRUE(table.IsSpecialRoom());
    // Here no chair carries 0x100000, so the game flag alone makes the room special.
    EXPECT_TRUE(TestTable(3, kGameFlagSpecialRoom).IsSpecialRoom());
    table.SetChairUserFlags(9, 0x4);  // outside the table: ignored
    EXPECT_EQ(table.GetChairUserFlags(9), 0);

    EXPECT_FALSE(table.IsRankedGame());
    table.SetChairTypeFlags(2, 0x1000 | 0x40);
    EXPECT_TRUE(table.IsRankedGame());
    EXPECT_TRUE(table.AnyChairHasType40());
    EXPECT_FALSE(table.AnyChairHasType2());
    table.SetMatchWords(1, 0, 0, 0, 0);
    EXPECT_FALSE(table.IsRankedGame());  // a match ranks only with rule flag 4
    table.SetMatchWords(1, 0, 0, 0, 4);
    EXPECT_TRUE(table.IsRankedGame());

    TestRoom::User* flagged = room.Seat(table, 1, 0);
    flagged->userFlags = kUserFlag40000000;
    EXPECT_TRUE(table.IsChairUserFlag40000000(0));
    EXPECT_FALSE(table.IsChairUserFlag40000000(1));
    table.m_chairFlags[0] = 0x20;
    EXPECT_TRUE(table.IsChairFlag28(0));
    EXPECT_FALSE(table.IsChairFlag10(0));
    EXPECT_FALSE(table.IsChairFlag28(-1));
    // The return value is the chair that was passed in, even when it is out of range as in the
    // last check, so it does not tell whether the flag was set. The bit is added to the others:
    // 0x20 becomes 0x22.
    EXPECT_EQ(table.SetChairFlag2(0), 0);
    EXPECT_EQ(table.m_chairFlags[0], 0x22);
    EXPECT_EQ(table.SetChairFlag2(8), 8);  // no chair 8: nothing set
}

TEST(TableSeats, OthersReadyWhenEmptyOfflineReadyOrExcused) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 1, 0);
    room.Seat(table, 2, 1);
    EXPECT_FALSE(table.AreOthersReady(0));
    // This excuses chair 1, so chair 0 no longer waits for it. Chair 1 still waits for chair 0,
    // and the empty chair 2 holds nobody up.
    table.m_chairValueC[1] = 1;
    EXPECT_TRUE(table.AreOthersReady(0));
    EXPECT_FALSE(table.AreOthersReady(1));
    // The row is the chair that asks and the column is the chair it asks about: chair 1 has now
    // seen chair 0 as ready.
    table.m_readyMatrix[1][0] = 1;
    EXPECT_TRUE(table.AreOthersReady(1));
    EXPECT_FALSE(table.AreOthersReady(12));  // no ready matrix row for a stranger
}

TEST(TableSeats, ReadyInfoOfAllReadyChairs) {
    TestRoom room;
    TestTable table(2);
    TestRoom::User* a = room.Seat(table, 5, 0);
    a->score = 100;
    a->deposit = 900;
    a->level = 4;
    room.Seat(table, 6, 1)->level = 2;
    const std::map<int32_t, std::string> names = {{4, "\xB8\xDF\xCA\xD6"}};
    // Five header words, then 13 words for each chair, so chair 1 starts at word 5 + 13 = 18.
    // Within a record the user id is word 0, the score word 2, the deposit word 3 and the level
    // name starts at word 5.
    int32_t out[5 + 13 * 2] = {};
    EXPECT_EQ(table.FillReadyInfo(out, names), 0);  // not every chair is ready
    table.m_chairFlags[0] = kChairReady;
    table.m_chairFlags[1] = kChairReady;
    EXPECT_EQ(table.FillReadyInfo(out, names), 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[5], 5);
    EXPECT_EQ(out[7], 100);
    EXPECT_EQ(out[8], 900);
    EXPECT_STREQ(reinterpret_cast<const char*>(out + 10), "\xB8\xDF\xCA\xD6");
    EXPECT_EQ(out[18], 6);
    // Level 2 has no entry in the name map, so the name field at 18 + 5 = 23 is an empty string.
    EXPECT_STREQ(reinterpret_cast<const char*>(out + 23), "");
}

TEST(TableSeats, UserValuesAndSmallHelpers) {
    TestRoom room;
    TestTable table(3);
    room.Seat(table, 5, 0)->furtherValue2 = 44;
    EXPECT_EQ(table.GetUserValue(5), 44);
    EXPECT_EQ(table.GetUserValue(6), 0);
    EXPECT_EQ(table.GetUserIdOf(table.ChairPlayer(0)), 5);
    EXPECT_EQ(table.GetUserIdOf(nullptr), 0);
    const int32_t values[] = {3, -1, 12};
    // The -1 is left out together with its separator.
    EXPECT_EQ(table.IntsToText(values, 3), "3,12");
    EXPECT_EQ(table.IntsToText(values, 0), "");
    EXPECT_EQ(table.GetFirstValue(values), 3);
    EXPECT_TRUE(table.IsSameChair(2, 2));
    EXPECT_EQ(table.IncChairCounter(1), 1);
    EXPECT_EQ(table.IncChairCounter(1), 2);
    EXPECT_EQ(table.IncChairCounter(3), -1);
    EXPECT_EQ(table.IncChairCounter(-1), -1);

    EXPECT_EQ(table.GetMapValue(4), 0);  // inserts 0
    // The lookup above created an entry holding 0, so AnyMapValueSet has to judge by the values
    // and not by whether the map is empty.
    EXPECT_FALSE(table.AnyMapValueSet());
    table.SetMapValue(4, 2);
    EXPECT_TRUE(table.AnyMapValueSet());
    table.SetChairMapValue(1, 77);
    EXPECT_EQ(table.GetChairMapValue(1), 77);

    EXPECT_EQ(table.GetAction(1), nullptr);
    // The explicit length keeps the zero byte inside the string; built from the bare literal it
    // would stop after "a". Actions are numbered from 1, so 0 and 2 both find nothing.
    table.AddAction({2, kActionThrow, std::string("a\0b", 3), 0, 0});
    ASSERT_NE(table.GetAction(1), nullptr);
    EXPECT_EQ(table.GetAction(1)->data.size(), 3u);
    EXPECT_EQ(table.GetAction(0), nullptr);
    EXPECT_EQ(table.GetAction(2), nullptr);
    EXPECT_EQ(table.GetActionCount(), 1);

    EXPECT_FALSE(table.IsRecording());
    table.SetRecordFlags(4);
    EXPECT_FALSE(table.IsRecording());
    table.SetRecordFlags(2);
    EXPECT_TRUE(table.IsRecording());
}

TEST(TableSeats, GroupsAndSides) {
    TestTable table(4);
    EXPECT_EQ(table.GetGroupCount(), 0);
    EXPECT_EQ(table.AssignSoloGroups(), 4);
    EXPECT_EQ(table.GetGroupCount(), 4);
    // Chair 2 joins chair 0, which leaves groups of two, one and one, so two chairs are outside
    // group 0.
    table.m_chairGroups[2] = 0;
    EXPECT_EQ(table.GetGroupSize(0), 2);
    EXPECT_EQ(table.GetOtherGroupsSize(0), 2);
    EXPECT_EQ(table.GetNextGroupMate(0, 0), 2);  // walks backwards: 3, 2
    EXPECT_EQ(table.GetNextOpponent(0, 0), 3);
    EXPECT_EQ(table.GetNextGroupMate(1, 9), -1);
    EXPECT_EQ(table.GetNextGroupMate(7, 0), -1);  // no chair 7
    // For the same chair the third argument comes back negated. A group mate gives 0 and an
    // opponent gives 1.
    EXPECT_EQ(table.IsOpponentOf(0, 0, 5), -5);
    EXPECT_EQ(table.IsOpponentOf(0, 2, 5), 0);
    EXPECT_EQ(table.IsOpponentOf(0, 1, 5), 1);
}

}  // namespace

// Happy-coin deductions, the main-table message, the extended results of a
// match hand and the made-up information about other chairs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FakeTableClock.h"
#include "TestRoom.h"
#include "TestTable.h"
#include "table/proto/qogzo.pb.h"

namespace {

_tagDEDUCT_HAPPYCOIN Deduct(int32_t user, int32_t amount) {
    _tagDEDUCT_HAPPYCOIN entry{};
    entry.nUserID = user;
    entry.nAmount = amount;
    // A recognisable value in a field that takes no part in the sums, so the refund test can see
    // that it is carried along.
    entry.nCarried64 = 0x1122334455667788;
    return entry;
}

TEST(HappyCoin, SharesRoundUpFromNineTenths) {
    TestTable table;
    EXPECT_EQ(table.SplitHappyCoinDeduction({}, 10), 0);
    // 10 over three users is 3.33, and adding 0.9 before cutting gives 4 each.
    EXPECT_EQ(table.SplitHappyCoinDeduction({1, 2, 3}, 10), 1);
    for (const int32_t user : {1, 2, 3}) {
        ASSERT_EQ(table.NeedDeducts().count(user), 1u) << user;
        EXPECT_EQ(table.NeedDeducts().at(user).nAmount, 4);
        EXPECT_EQ(table.NeedDeducts().at(user).nUserID, user) << "kept under its own id";
    }
    table.SplitHappyCoinDeduction({1, 2, 3}, 9);
    // 9 over three is exactly 3, and the added 0.9 is not enough to reach 4. The second split also
    // replaces the amounts left by the first.
    EXPECT_EQ(table.NeedDeducts().at(2).nAmount, 3);
}

TEST(HappyCoin, RefundsWhatWasTakenBeyondTheRealDeduction) {
    TestTable table;
    table.RUV_SetPreDeductHappyCoin(Deduct(7, 5));
    table.RUV_SetPreDeductHappyCoin(Deduct(8, 5));
    table.RUV_SetNeedDeductHappyCoin(Deduct(7, 5));
    table.RUV_SetNeedDeductHappyCoin(Deduct(8, 2));
    std::map<int32_t, _tagDEDUCT_HAPPYCOIN> refunds;
    // User 7 had 5 taken and owes 5, so gets no entry; user 8 had 5 taken and owes 2, so 3 goes
    // back. A zero refund is left out of the map.
    table.RUV_CalcNeedReturnHappyCoinPlayers(refunds);
    ASSERT_EQ(refunds.size(), 1u);
    EXPECT_EQ(refunds.at(8).nAmount, 3);
    EXPECT_EQ(refunds.at(8).nCarried64, 0x1122334455667788);
    std::map<int32_t, _tagDEDUCT_HAPPYCOIN> applied;
    table.ApplyHappyCoinDeductions(applied);
    // The map holds user 7, whose two amounts agree, but not user 8, who is due a refund.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.count(7), 1u);
    table.RUV_ResetPreDeductHappyCoin();
    table.RUV_ResetNeedDeductHappyCoin();
    EXPECT_TRUE(table.PreDeducts().empty());
    EXPECT_TRUE(table.NeedDeducts().empty());
}

TEST(HappyCoin, ShareAndDeductionOfARequest) {
    TestTable table;
    HappyCoinRequest request;
    request.userId = 5;
    request.amount = 30;
    // Without flags only the user named in the request pays, and pays the full 30; anyone else has
    // a share of 0.
    EXPECT_EQ(table.GetHappyCoinShare(request, 5), 30);
    EXPECT_EQ(table.GetHappyCoinShare(request, 6), 0);
    request.flags = kHappyCoinSeatedPay;
    // The seated-pay flag divides the amount: 30 becomes 10 for a user the request does not name.
    EXPECT_EQ(table.GetHappyCoinShare(request, 6), 10);
    request.flags = kHappyCoinListPays;
    // The list-pays flag does not divide, so the share is the whole 30 again.
    EXPECT_EQ(table.GetHappyCoinShare(request, 6), 30);
    table.RUV_SetNeedDeductHappyCoin(Deduct(5, 1));
    // The table's total is 0, so nothing is shared; the old deductions go.
    EXPECT_EQ(table.DeductHappyCoinForPlayers(request), 0);
    EXPECT_TRUE(table.NeedDeducts().empty());
    table.RUV_SetPreDeductHappyCoin(Deduct(5, 1));
    // ResetGameData with 1 drops the pre-deductions too, so amounts taken for one game cannot be
    // refunded in the next.
    table.ResetGameData(1);
    EXPECT_TRUE(table.PreDeducts().empty());
}

TEST(MainTableInfo, CountersAndPlayers) {
    TestRoom room;
    TestTable table;
    room.Seat(table, 42, 1);
    table.SetLaps(3, 4);
    // The caller owns the returned message, hence the unique_ptr.
    std::unique_ptr<zo::MainTableInfo> info(table.BuildMainTableInfo());
    EXPECT_EQ(info->table_id(), 2);
    // 3 laps of 4 bouts make 12.
    EXPECT_EQ(info->bout_per_round(), 12);
    EXPECT_EQ(info->total_lap(), 3);
    EXPECT_TRUE(info->as_lap());
    EXPECT_FALSE(info->has_total_lap_bout());
    // There is one entry for each chair, with 0 for an empty one, so the index in the list is the
    // chair number: user 42 in chair 1 is entry 1.
    ASSERT_EQ(info->player_ids_size(), 3);
    EXPECT_EQ(info->player_ids(0), 0);
    EXPECT_EQ(info->player_ids(1), 42);
}

TEST(ResultRecords, SummaryRecordsAndTotals) {
    FakeTableClock clock;
    TestRoom room;
    TestTable table;
    room.Seat(table, 11, 0);
    room.Seat(table, 0, 1);  // a user id of 0 is no active player
    room.Seat(table, 13, 2);
    // The block is a 432-byte result, a 64-byte summary and one 216-byte record for each of the
    // two active players, 928 bytes in all.
    ASSERT_EQ(table.GetResultsSize(), 432 + 2 * 216 + 64);
    std::vector<int32_t> block(table.GetResultsSize() / 4, 0);
    // In 32-bit steps the result takes 108 and the summary 16, so the records begin at index 124
    // and lie 54 apart.
    int32_t* records = block.data() + 108 + 16;
    records[2] = 5;
    records[54 + 2] = -5;
    ASSERT_EQ(table.BuildAndDistributeResults(block.data(), 0, 0, 0), 1);
    // The summary's third number is the count of records written, 2.
    EXPECT_EQ(block[108 + 2], 2);
    EXPECT_EQ(records[0], 11);
    // Records are packed without gaps: the second belongs to chair 2 because chair 1 has no active
    // player. Code reading them must take the chair from the record, not from its position.
    EXPECT_EQ(records[54 + 1], 2);
    // The sign of the amount put in beforehand is written back as 1 or -1.
    EXPECT_EQ(records[4], 1);
    EXPECT_EQ(records[54 + 4], -1);
    // Totals are kept by chair, unlike the records, so chair 1 has its own total of 0.
    EXPECT_EQ(table.ResultTotal(0), 5);
    EXPECT_EQ(table.ResultTotal(1), 0);
    EXPECT_EQ(table.ResultTotal(2), -5);
    std::vector<int32_t> copies(2 * 159, -1);
    table.CopyResultRecords(block.data(), 0, copies.data());
    // Each copy takes 159 numbers, so index 159 is the start of the second one and holds user 13.
    EXPECT_EQ(copies[159], 13);
    table.ClearResultRecords(block.data());
    // Clearing wipes the amounts but leaves the user ids in place.
    EXPECT_EQ(records[2], 0);
    EXPECT_EQ(records[0], 11);
}

TEST(PlayerInfo, MadeUpFiguresStayTheSameForAViewer) {
    FakeTableClock clock;
    TestRoom room;
    TestTable table;
    for (int32_t c = 0; c < 3; ++c) {
        room.Seat(table, 20 + c, c)->furtherValue1 = c;
    }
    // 16 leading numbers are followed by three records of 34 each, so chair 1's record starts at
    // 16 + 34 = 50.
    std::vector<int32_t> info(16 + 3 * 34, 0);
    info[2] = 3;
    info[3 + 1] = 1;
    info[3 + 2] = 1;
    table.FillPlayersInfo(0, info.data());
    const int32_t* record = info.data() + 16 + 34;
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(record[21], 1000);
    EXPECT_EQ(record[23], 100);
    EXPECT_EQ(record[22], table.CalcLevelValue(100, 1));
    // The name is stored as text inside the record, starting at its tenth 32-bit number.
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 9), "游戏玩家【乙】");
    clock.SetUnixTime(1800000000);  // a new seed: new figures, except the kept ones
    std::vector<int32_t> again(34, 0);
    // The chair number has to be in the record before the call, since it tells the function which
    // chair to describe.
    again[4] = 1;
    table.FillPlayerInfoEx(0, again.data());
    // Compared with the first filling, not with fixed numbers: these figures are made up once and
    // must then be repeated for the same viewer.
    EXPECT_EQ(again[5], record[5]);
    EXPECT_EQ(again[6], record[6]);
    EXPECT_EQ(again[8], record[8]);
}

}  // namespace

// The grouping of the own hand, beside the table's grouping for its
// automatic play.
#include "game/HandGrouping.h"

#include <random>

#include "game/HandFixtures.h"

namespace {

std::vector<HandRecord> Grouped(const std::vector<int32_t>& ids) {
    std::vector<HandRecord> records = BuildHandRecords(OwnHand::FromIds(ids), kOwnChair);
    GroupHand(records.data(), static_cast<int32_t>(records.size()), kOwnChair,
              DumeCardRuleCallbacks());
    return records;
}

std::vector<CGameTable::GroupRecord> ServerGrouped(const std::vector<int32_t>& ids, bool bombRule) {
    ServerHand server(ids, bombRule);
    std::vector<CGameTable::GroupRecord> records;
    for (const int32_t id : ids) {
        records.push_back({id, 0, kOwnChair, -1, 0});
    }
    server.table->GroupHandCards(records.data(), static_cast<int32_t>(records.size()));
    return records;
}

struct GroupCase {
    const char* hand;
    std::vector<int32_t> groups;  // per card, in the order written
    std::vector<int32_t> sizes;
};

class HandGrouping : public ::testing::TestWithParam<GroupCase> {};

TEST_P(HandGrouping, GroupsEachCard) {
    const GroupCase& c = GetParam();
    const std::vector<HandRecord> records = Grouped(Hand(c.hand));
    ASSERT_EQ(records.size(), c.groups.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].group, c.groups[i]) << c.hand << " card " << i;
        EXPECT_EQ(records[i].size, c.sizes[i]) << c.hand << " card " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandGrouping,
    ::testing::Values(
        // A straight of five and a single apart from it.
        GroupCase{"45678T", {4, 4, 4, 4, 4, 0}, {5, 5, 5, 5, 5, 1}},
        // A whole run is one straight: six in a row.
        GroupCase{"456789", {4, 4, 4, 4, 4, 4}, {6, 6, 6, 6, 6, 6}},
        // The run takes one 4; the other is a single.
        GroupCase{"44567", {4, 0, 4, 4, 4}, {4, 1, 4, 4, 4}},
        // Pairs in a row, and a second run of singles over what is left.
        GroupCase{"445566", {5, 5, 5, 5, 5, 5}, {3, 3, 3, 3, 3, 3}},
        GroupCase{"444555666", {6, 6, 6, 6, 6, 6, 6, 6, 6}, {3, 3, 3, 3, 3, 3, 3, 3, 3}},
        GroupCase{"4455667788", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        GroupCase{"456456456", {6, 6, 6, 6, 6, 6, 6, 6, 6}, {3, 3, 3, 3, 3, 3, 3, 3, 3}},
        // Bomb straights first.
        GroupCase{"444455556666", std::vector<int32_t>(12, 7), std::vector<int32_t>(12, 3)},
        // The A, the 2 and the 3 never run; the K ends the straight ranks.
        GroupCase{"JQKA23", {4, 4, 4, 0, 0, 0}, {3, 3, 3, 1, 1, 1}},
        GroupCase{"QKA", {0, 0, 0}, {1, 1, 1}},
        GroupCase{"2222333AA", {3, 3, 3, 3, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        GroupCase{"", {}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(HandGrouping, PassesGiveTheirOwnIndexes) {
    EXPECT_EQ(GroupIndexOfCount(1), 0);
    EXPECT_EQ(GroupIndexOfCount(4), 3);
    EXPECT_EQ(GroupIndexOfCount(0), -1);
    EXPECT_EQ(GroupIndexOfCount(5), -1);
    std::vector<HandRecord> records = BuildHandRecords(HandOf("456"), kOwnChair);
    int32_t counts[kRankRowSize];
    EXPECT_EQ(CountUngroupedRanks(counts, records.data(), 3, kOwnChair, DumeCardRuleCallbacks()),
              3);
    MarkRunGroups(records.data(), 3, counts, kCardStraight, 2, kOwnChair, DumeCardRuleCallbacks());
    EXPECT_EQ(records[0].group, 8);
    EXPECT_EQ(CountUngroupedRanks(counts, records.data(), 3, kOwnChair, DumeCardRuleCallbacks()),
              0);
}

TEST(HandGrouping, OnlyOwnInHandCardsAreGrouped) {
    std::vector<HandRecord> records = BuildHandRecords(HandOf("4567"), kOwnChair);
    records[1].chair = kLeftChair;
    records[2].state = kCardPlayed;
    GroupHand(records.data(), 4, kOwnChair, DumeCardRuleCallbacks());
    EXPECT_EQ(records[0].group, 0);
    EXPECT_EQ(records[1].group, kNoGroup);
    EXPECT_EQ(records[2].group, kNoGroup);
    EXPECT_EQ(records[3].group, 0);
}

void ExpectSameGrouping(const std::vector<int32_t>& ids, bool bombRule) {
    const std::vector<HandRecord> ours = Grouped(ids);
    const std::vector<CGameTable::GroupRecord> table = ServerGrouped(ids, bombRule);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ours[i].group, table[i].group) << Faces(ids) << " card " << i;
        EXPECT_EQ(ours[i].size, table[i].length) << Faces(ids) << " card " << i;
    }
}

bool HasBombStraight(const std::vector<HandRecord>& records) {
    return std::any_of(records.begin(), records.end(),
                       [](const HandRecord& r) { return r.group == 7; });
}

// The table groups its automatic play the same way, except that it leaves
// bomb straights to the other runs when bombs beat everything.
TEST(HandGrouping, AgreesWithTheTableOverRandomHands) {
    std::mt19937 rng(30112);
    for (int32_t round = 0; round < 400; ++round) {
        const int32_t size = 1 + round % 20;
        const std::vector<int32_t> ids =
            round % 2 == 0 ? RandomHand(rng, size) : RandomGroupedHand(rng, size);
        ExpectSameGrouping(ids, false);
        if (!HasBombStraight(Grouped(ids))) {
            ExpectSameGrouping(ids, true);
        }
    }
}

TEST(HandGrouping, BombStraightsStayWholeWhereTheTableSplitsThem) {
    const std::vector<int32_t> ids = Hand("444455556666");
    ExpectSameGrouping(ids, false);
    const std::vector<CGameTable::GroupRecord> table = ServerGrouped(ids, true);
    // The table reads three straights of threes and a straight of singles.
    int32_t threes = 0;
    int32_t singles = 0;
    for (const auto& record : table) {
        threes += record.group == 6 ? 1 : 0;
        singles += record.group == 4 ? 1 : 0;
    }
    EXPECT_EQ(threes, 9);
    EXPECT_EQ(singles, 3);
    EXPECT_EQ(Grouped(ids)[0].group, 7);
}

}  // namespace

/*
 * Checks the readers that turn received bytes into notices for a table of a given number of
 * chairs. Words and Throw build the raw little-endian records, and each reader gets them with a
 * byte length and, where chairs matter, the chair count. A reader returns false for a record that
 * is too short or names a chair the table lacks, whereas an excessive card count or payload length
 * is cut to what came.
 */
#include "gameframe/SceneNotices.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/LittleEndian.h"

using namespace Lumarex;

namespace {

// The size can pad the record with zeros but cannot cut it below its words; short input is made by
// passing a smaller length to the reader.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words, size_t size = 0) {
    std::vector<uint8_t> bytes(std::max(size, words.size() * 4), 0);
    size_t at = 0;
    for (int32_t w : words) {
        WriteU32Le(bytes.data() + at, uint32_t(w));
        at += 4;
    }
    return bytes;
}

// A throw record: thrower, next chair, seconds, then the unit with `count`
// and `ids.size()` ids present.
std::vector<uint8_t> Throw(int32_t chair, int32_t next, int32_t count, std::vector<int32_t> ids) {
    // The claimed count is written apart from the ids, so a record can promise more cards than it
    // carries.
    std::vector<uint8_t> bytes(kCardsThrowHeadSize + ids.size() * 4, 0);
    WriteU32Le(bytes.data() + 12, uint32_t(chair));
    WriteU32Le(bytes.data() + 20, uint32_t(next));
    WriteU32Le(bytes.data() + 28, 15);
    WriteU32Le(bytes.data() + 48, 0x2);
    WriteU32Le(bytes.data() + 60, uint32_t(count));
    for (size_t i = 0; i < ids.size(); ++i) {
        WriteU32Le(bytes.data() + kCardsThrowHeadSize + i * 4, uint32_t(ids[i]));
    }
    return bytes;
}

// The result is the smallest of the count, the whole ids in the bytes and 64, and not below zero:
// 11 bytes hold two ids, and 1000 bytes could hold 250 but are cut to 64.
TEST(SceneNotices, IdCountsAreCutToSlotsAndBytes) {
    struct Case {
        int32_t count;
        size_t bytes;
        int32_t expected;
    } cases[] = {
        {2, 8, 2},          {5, 8, 2},   {100, 1000, 64}, {-3, 100, 0},
        {INT32_MAX, 12, 3}, {0, 100, 0}, {3, 11, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampIdCount(c.count, c.bytes), c.expected) << c.count << " in " << c.bytes;
    }
}

TEST(SceneNotices, AThrowKeepsItsCardsAndRefusesChairsTheTableLacks) {
    ThrowNotice notice;
    // The length 72 is the 64-byte head plus two ids. The record is a temporary that is gone after
    // this line, so the notice must hold its own copy of the cards.
    ASSERT_TRUE(ReadThrowNotice(Throw(1, 2, 2, {7, 20}).data(), 72, 3, notice));
    EXPECT_EQ(notice.chair, 1);
    EXPECT_EQ(notice.nextChair, 2);
    EXPECT_EQ(notice.nextSeconds, 15);
    EXPECT_EQ(notice.unit.nType, 0x2);
    EXPECT_EQ(notice.unit.nCardCount, 2);
    EXPECT_EQ(notice.unit.nCards[1], 20);
    EXPECT_EQ(notice.unit.nCards[2], -1);

    // Valid chairs are 0 to 2. The first two records break the thrower and the last two the next
    // chair, while the rest of each record is acceptable.
    const std::vector<uint8_t> strangers[] = {Throw(3, 0, 1, {5}), Throw(-1, 0, 1, {5}),
                                              Throw(0, 7, 1, {5}), Throw(0, INT32_MIN, 1, {5})};
    for (const auto& bytes : strangers) {
        EXPECT_FALSE(ReadThrowNotice(bytes.data(), bytes.size(), 3, notice));
    }
    EXPECT_FALSE(ReadThrowNotice(Throw(0, 1, 0, {}).data(), kCardsThrowHeadSize - 1, 3, notice));
}

TEST(SceneNotices, AThrowClaimingMoreCardsThanCameTakesOnlyThoseThatCame) {
    ThrowNotice notice;
    const auto bytes = Throw(0, 1, 1000, {4, 5, 6});
    ASSERT_TRUE(ReadThrowNotice(bytes.data(), bytes.size(), 3, notice));
    EXPECT_EQ(notice.unit.nCardCount, 3);
    EXPECT_EQ(notice.unit.nCards[3], -1);
    // Here 80 ids really arrive, so the unit's slots set the limit and not the bytes.
    const auto many = Throw(0, 1, 100, std::vector<int32_t>(80, 9));
    ASSERT_TRUE(ReadThrowNotice(many.data(), many.size(), 3, notice));
    EXPECT_EQ(notice.unit.nCardCount, kUnitCardSlots);
}

TEST(SceneNotices, PassBidPermissionAndShownCardsCheckTheirChairs) {
    PassNotice pass;
    // The reader takes the chair from byte 8, the next chair from 16, the cleared flag from 20 and
    // the seconds from 32, so all 36 bytes are needed.
    EXPECT_TRUE(ReadPassNotice(Words({0, 0, 2, 0, 0, 1, 0, 0, 20}).data(), 36, 3, pass));
    EXPECT_EQ(pass.chair, 2);
    EXPECT_EQ(pass.nextChair, 0);
    EXPECT_EQ(pass.tableCleared, 1);
    EXPECT_EQ(pass.seconds, 20);
    EXPECT_FALSE(ReadPassNotice(Words({0, 0, 3, 0, 0, 1, 0, 0, 20}).data(), 36, 3, pass));
    EXPECT_FALSE(ReadPassNotice(Words({0, 0, 1, 0, 9, 1, 0, 0, 20}).data(), 36, 3, pass));
    EXPECT_FALSE(ReadPassNotice(Words({0, 0, 1, 0, 0, 1, 0, 0, 20}).data(), 35, 3, pass));

    BidNotice bid;
    // Eight bytes are enough for a bid; the passed and points words are optional and read as 0
    // when absent.
    EXPECT_TRUE(ReadBidNotice(Words({0, 2}).data(), 8, 3, bid));
    EXPECT_EQ(bid.chair, 2);
    EXPECT_EQ(bid.passed, 0);
    EXPECT_EQ(bid.points, 0);
    EXPECT_TRUE(ReadBidNotice(Words({0, 1, 1, 0}).data(), 16, 3, bid));
    EXPECT_EQ(bid.passed, 1);
    EXPECT_TRUE(ReadBidNotice(Words({0, 1, 0, 3}).data(), 16, 3, bid));
    EXPECT_EQ(bid.passed, 0);
    EXPECT_EQ(bid.points, 3);
    // The same bid object still holds 3 points from the read before, so the reader has to reset
    // the field and not just skip it.
    EXPECT_TRUE(ReadBidNotice(Words({0, 1, 0, 3}).data(), 15, 3, bid));
    EXPECT_EQ(bid.points, 0);  // the points word is cut off
    EXPECT_FALSE(ReadBidNotice(Words({0, -5}).data(), 8, 3, bid));
    EXPECT_FALSE(ReadBidNotice(Words({0, 2}).data(), 7, 3, bid));

    CardViewPermission permission;
    EXPECT_TRUE(ReadCardViewPermission(Words({11, 1, 2, 1, 12, 1}).data(), 24, 3, permission));
    EXPECT_EQ(permission.askingUserId, 12);
    EXPECT_FALSE(ReadCardViewPermission(Words({11, 1, 2, 8, 12, 1}).data(), 24, 3, permission));

    ShowCardsNotice cards;
    // The count claims 500, but after the 12-byte head only 8 of the 20 bytes are left, which
    // makes two ids.
    EXPECT_TRUE(ReadShowCardsNotice(Words({0, 1, 500, 3, 4}).data(), 20, 3, cards));
    EXPECT_EQ(cards.chair, 1);
    EXPECT_EQ(cards.count, 2);
    EXPECT_EQ(cards.ids[1], 4);
    EXPECT_EQ(cards.ids[2], -1);
    EXPECT_FALSE(ReadShowCardsNotice(Words({0, 3, 1, 3}).data(), 16, 3, cards));
}

TEST(SceneNotices, AGameMessagePayloadIsBoundedByTheBytesThatCame) {
    GameMessageView message;
    // The head takes 20 of the 24 bytes, so the claimed 4000 is cut to a payload of 4, the single
    // word 2.
    const auto bytes = Words({1, 2, 19840329, 0, 4000, 2}, 24);
    ASSERT_TRUE(ReadGameMessage(bytes.data(), bytes.size(), message));
    EXPECT_EQ(message.head.nCode, 19840329u);
    EXPECT_EQ(message.length, 4u);
    int32_t chair = -1;
    EXPECT_TRUE(ReadChairPayload(message, 3, chair));
    EXPECT_EQ(chair, 2);
    EXPECT_FALSE(ReadChairPayload(message, 2, chair));

    // A negative length does not spoil the message itself: it reads as an empty payload, which
    // then has no chair to give.
    const auto negative = Words({1, 2, 19840329, 0, -4, 2}, 24);
    ASSERT_TRUE(ReadGameMessage(negative.data(), negative.size(), message));
    EXPECT_EQ(message.length, 0u);
    EXPECT_FALSE(ReadChairPayload(message, 3, chair));
    EXPECT_FALSE(ReadGameMessage(bytes.data(), 19, message));
}

}  // namespace

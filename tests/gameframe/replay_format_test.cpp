/*
 * Pins the byte layout of replay files in their two kinds, game and match, from the header through
 * the table, player and event records to a whole compressed file. Most tests fill a source with
 * recognisable values, build a record and read it back at literal offsets, so a field that moves
 * fails here. The match records are also restored into fresh structures, and the readers are given
 * short, negative and oversized input. The tests share helpers but no state, so they can run in
 * any order.
 */
#include "gameframe/ReplayFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comm/LittleEndian.h"
#include "comm/ZlibBuffer.h"

using namespace replay;

namespace {

// Does no bounds check: four bytes must exist at the offset, which is why the header tests assert
// the size first.
int32_t Word(const std::string& block, size_t offset) {
    return ReadI32Le(reinterpret_cast<const uint8_t*>(block.data()) + offset);
}

// The numbers all differ, so two swapped fields cannot pass unnoticed.
HeaderFields SomeFields() {
    HeaderFields f;
    f.gameCode = "dume";
    f.gameId = 77;
    f.major = 3;
    f.minor = 1;
    f.userId = 5001;
    f.chair = 2;
    f.matchName = "春季赛";
    f.matchId = 912;
    f.start = {20261226, 213055};
    return f;
}

}  // namespace

TEST(ReplayFormatTest, GameHeaderFieldsLieAtTheirOffsets) {
    const std::string h = BuildHeader(kGameLayout, SomeFields());
    ASSERT_EQ(h.size(), 108u);
    // Compares six bytes, so the zero after the five letters counts as part of the magic and the
    // game code starts at byte 6.
    EXPECT_EQ(std::memcmp(h.data(), "ZoRep\0", 6), 0);
    EXPECT_EQ(std::string(h.data() + 6), "dume");
    EXPECT_EQ(Word(h, 16), 77);
    EXPECT_EQ(Word(h, 20), 3);
    EXPECT_EQ(Word(h, 24), 1);
    EXPECT_EQ(Word(h, 52), 0);   // events
    EXPECT_EQ(Word(h, 56), 0);   // last event time
    EXPECT_EQ(Word(h, 60), -1);  // no snapshot
    EXPECT_EQ(Word(h, 64), 0);   // body length
    EXPECT_EQ(Word(h, 68), 5001);
    EXPECT_EQ(Word(h, 72), 2);
    EXPECT_EQ(Word(h, 76), 20261226);
    EXPECT_EQ(Word(h, 80), 213055);
    // Samples the unused stretches: 28 and 51 are the ends of the gap before the event count, 84
    // follows the start time, and 107 is the last byte.
    for (size_t i : {28u, 51u, 84u, 92u, 107u}) {
        EXPECT_EQ(h[i], 0) << i;
    }
}

TEST(ReplayFormatTest, MatchHeaderFieldsLieAtTheirOffsets) {
    const std::string h = BuildHeader(kMatchLayout, SomeFields());
    ASSERT_EQ(h.size(), 172u);
    EXPECT_EQ(std::memcmp(h.data(), "ZoRepdume", 9), 0);  // no zero after the magic
    // The version words sit four bytes earlier than in the game header, which has the game id at
    // 16.
    EXPECT_EQ(Word(h, 16), 3);
    EXPECT_EQ(Word(h, 20), 1);
    EXPECT_EQ(Word(h, 56), -1);
    EXPECT_EQ(Word(h, 64), 5001);
    EXPECT_EQ(Word(h, 68), 2);
    EXPECT_EQ(std::string(h.data() + 72), "春季赛");
    EXPECT_EQ(Word(h, 136), 20261226);
    EXPECT_EQ(Word(h, 140), 213055);
    EXPECT_EQ(Word(h, 152), 912);
}

TEST(ReplayFormatTest, LongTextsKeepTheirZeroInsideTheirField) {
    HeaderFields f = SomeFields();
    f.gameCode = "abcdefghijklmnop";
    f.matchName = std::string(100, 'm');
    const std::string game = BuildHeader(kGameLayout, f);
    // The code field runs from byte 6 to 15, ten bytes, so nine letters and the zero fit.
    EXPECT_EQ(std::string(game.data() + 6), "abcdefghi");
    EXPECT_EQ(Word(game, 16), 77);  // the next field is untouched
    const std::string match = BuildHeader(kMatchLayout, f);
    // Starting at byte 5 with the same end, this field has eleven bytes and holds ten letters. The
    // match name has bytes 72 to 135, which gives 63 letters and a zero.
    EXPECT_EQ(std::string(match.data() + 5), "abcdefghij");
    EXPECT_EQ(Word(match, 16), 3);
    EXPECT_EQ(std::string(match.data() + 72).size(), 63u);
    EXPECT_EQ(Word(match, 136), 20261226);
    // The code starts within these ten bytes, but the header is cut short, so the result is empty
    // and not a partial code.
    EXPECT_EQ(HeaderGameCode(kMatchLayout, reinterpret_cast<const uint8_t*>(match.data()), 10), "");
}

// The fields are packed as decimal digits: 2026 x 10000 + 12 x 100 + 31 = 20261231, and 23 x 10000
// + 59 x 100 + 59 = 235959. Taking both from one reading keeps midnight from falling between the
// date and the time.
TEST(ReplayFormatTest, OneClockReadingGivesTheDateAndTheTime) {
    plat::LocalTime t{};
    t.year = 2026;
    t.month = 12;
    t.day = 31;
    t.hour = 23;
    t.minute = 59;
    t.second = 59;
    const ClockStamp s = StampOf(t);
    EXPECT_EQ(s.date, 20261231);
    EXPECT_EQ(s.time, 235959);
}

TEST(ReplayFormatTest, AFileOfTheOtherKindReadsItsCodeOneByteOff) {
    const std::string game = BuildHeader(kGameLayout, SomeFields());
    const std::string match = BuildHeader(kMatchLayout, SomeFields());
    const auto* g = reinterpret_cast<const uint8_t*>(game.data());
    const auto* m = reinterpret_cast<const uint8_t*>(match.data());
    EXPECT_EQ(HeaderGameCode(kGameLayout, g, game.size()), "dume");
    EXPECT_EQ(HeaderGameCode(kMatchLayout, m, match.size()), "dume");
    // The match layout starts at byte 5, which is the zero after the magic in a game file. The
    // other way round, reading starts at byte 6, on the second letter of the code.
    EXPECT_NE(HeaderGameCode(kMatchLayout, g, game.size()), "dume");
    EXPECT_NE(HeaderGameCode(kGameLayout, m, match.size()), "dume");
}

TEST(ReplayFormatTest, TableRecordFields) {
    GameTableFields f;
    f.roomId = 11;
    f.tableNo = 12;
    f.playerCount = 3;
    f.optionsA = 0x8;
    f.silverRoom = 1;
    f.gameNumber = 4;
    f.bankerChair = 2;
    f.baseScore = 10;
    f.baseSilver = 50;
    f.optionsB = 0xC0;
    const auto r = BuildGameTableRecord(f);
    const std::string s(r.begin(), r.end());
    // Pairs of offset and value. Nothing set above belongs at 12 or 24, so those words must be
    // zero.
    const std::pair<size_t, int32_t> expected[] = {{0, 11}, {4, 12},  {8, 3},   {12, 0},
                                                   {16, 8}, {20, 1},  {24, 0},  {28, 4},
                                                   {32, 2}, {56, 10}, {60, 50}, {64, 0xC0}};
    for (const auto& [offset, value] : expected) {
        EXPECT_EQ(Word(s, offset), value) << offset;
    }
    for (size_t i = 68; i < 216; ++i) {
        EXPECT_EQ(s[i], 0) << i;
    }
}

TEST(ReplayFormatTest, PlayerRecordCopiesTheUserRecordByOffset) {
    _tagUSER_DATA u;
    // Each word holds 1000 plus its own offset, so a copied value names its source: 1144 at record
    // byte 12 came from user byte 144.
    for (size_t i = 0; i < 320; i += 4) {
        u.SetI32(i, int32_t(1000 + i));
    }
    // The texts are set after the number pattern, which would otherwise overwrite them.
    u.SetText(20, kUserNameWidth, "东家");
    u.SetText(52, kRemarkWidth, "备注");
    u.SetText(88, kLevelTextWidth, "新手");
    const auto r = BuildGamePlayerRecord(u);
    const std::string s(r.begin(), r.end());
    const std::pair<size_t, size_t> words[] = {{0, 0},     {4, 4},     {8, 8},     {12, 144},
                                               {16, 68},   {20, 72},   {24, 76},   {76, 80},
                                               {80, 84},   {100, 104}, {104, 112}, {108, 120},
                                               {112, 124}, {116, 128}, {120, 132}, {124, 136}};
    for (const auto& [to, from] : words) {
        EXPECT_EQ(Word(s, to), int32_t(1000 + from)) << to;
    }
    EXPECT_EQ(std::string(s.data() + 28), "东家");
    EXPECT_EQ(std::string(s.data() + 60), "备注");
    EXPECT_EQ(std::string(s.data() + 84), "新手");
    for (size_t i = 128; i < 192; ++i) {
        EXPECT_EQ(s[i], 0) << i;
    }
}

TEST(ReplayFormatTest, MatchRecordsGoBackWhereTheyCameFrom) {
    _tagMATCH_TABLE_HEAD head;
    _tagMATCH_USER user;
    // The head adds 1 to the offset and the user below adds 7, so each value shows where it came
    // from and no source word is zero.
    for (size_t i = 0; i < 244; i += 4) {
        head.SetI32(i, int32_t(i + 1));
    }
    for (size_t i = 0; i < 288; i += 4) {
        user.SetI32(i, int32_t(i + 7));
    }
    const auto table = BuildMatchTableRecord(head);
    const auto player = BuildMatchPlayerRecord(user);
    const std::string t(table.begin(), table.end());
    const std::string p(player.begin(), player.end());
    EXPECT_EQ(Word(t, 12), 13);      // player count
    EXPECT_EQ(Word(t, 40), 141);     // the upload flag, byte 140 of the head
    EXPECT_EQ(Word(t, 44), 145);     // match system name
    EXPECT_EQ(Word(t, 60), 161);     // its description
    EXPECT_EQ(Word(p, 68), 96 + 7);  // grade
    EXPECT_EQ(Word(p, 72), 100 + 7);
    EXPECT_EQ(Word(p, 76), 264 + 7);
    // The smallest user word is 7, so a zero here means that nothing was copied into this place.
    EXPECT_EQ(Word(p, 80), 0);
    EXPECT_EQ(Word(p, 84), 184 + 7);
    EXPECT_EQ(Word(p, 112), 212 + 7);

    _tagMATCH_TABLE_HEAD back;
    // The source head has 225 at this offset, so a 5 that survives shows that the restore writes
    // just the stored fields. The 9 at user offset 240 does the same below.
    back.SetI32(224, 5);  // not stored: kept
    RestoreMatchTableHead(back, table.data());
    EXPECT_EQ(back.I32(0), 1);
    EXPECT_EQ(back.uploadReplay(), 141);
    EXPECT_EQ(back.I32(224), 5);
    _tagMATCH_USER again;
    again.SetI32(240, 9);
    RestoreMatchPlayer(again, player.data());
    EXPECT_EQ(again.I32(96), 103);
    EXPECT_EQ(again.I32(264), 271);
    EXPECT_EQ(again.I32(212), 219);
    EXPECT_EQ(again.I32(240), 9);
}

TEST(ReplayFormatTest, EventRecordsAreReadOnlyWhenWhollyThere) {
    std::string b(40, '\0');
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    WriteU32Le(p + 0, 1500);
    WriteU32Le(p + 4, 221170);
    WriteU32Le(p + 8, 4);
    EventView e;
    ASSERT_TRUE(ReadEventAt(p, 40, 0, e));
    EXPECT_EQ(e.time, 1500u);
    EXPECT_EQ(e.id, 221170u);
    EXPECT_EQ(e.length, 4);
    // The view points into the block and is no copy, so the block must outlive it.
    EXPECT_EQ(e.data, p + 12);
    // A record needs 12 head bytes plus its data within the size: 12 + 4 fits in 16 but not in 15,
    // and an empty event at 28 ends exactly at 40. For INT32_MAX the sum 12 + length would
    // overflow an int32_t, yet the record must still be refused.
    const struct {
        int32_t size, offset, length;
        bool ok;
    } cases[] = {
        {16, 0, 4, true},   {15, 0, 4, false},  {40, 28, 0, true},         {40, 29, 0, false},
        {40, 0, -1, false}, {40, 0, 29, false}, {40, -4, 0, false},        {40, 41, 0, false},
        {40, 0, 28, true},  {0, 0, 0, false},   {40, 0, INT32_MAX, false},
    };
    for (const auto& c : cases) {
        // The block is larger than any size passed in, so the length can be planted even where the
        // record runs past the stated end, as at offset 29. The negative offset gets no write.
        std::string block(64, '\0');
        auto* q = reinterpret_cast<uint8_t*>(block.data());
        if (c.offset >= 0 && c.offset + 12 <= 64) {
            WriteU32Le(q + c.offset + 8, uint32_t(c.length));
        }
        EXPECT_EQ(ReadEventAt(q, c.size, c.offset, e), c.ok)
            << c.size << " " << c.offset << " " << c.length;
    }
}

TEST(ReplayFormatTest, NamesFromOutsideStayOneFileName) {
    // Separators, control characters and wildcards each become one underscore, while a name that
    // is empty or just dots for a directory becomes "_" as a whole. The byte 0x5C stays when it is
    // the second half of a character. Its literal is split because a hex escape would otherwise
    // take the following "a" as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"挖坑", "挖坑"},
        {"../../etc", ".._.._etc"},
        {"..", "_"},
        {".", "_"},
        {"", "_"},
        {"a/b\\c:d", "a_b_c_d"},
        {"x\ny\x01", "x_y_"},
        {"q?*\"<>|", "q______"},
        {"\x81\x5C"
         "a",
         "\x81\x5C"
         "a"},                  // a two-byte character ending in 0x5C
        {"tail\x81", "tail_"},  // a lone lead byte
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(SafeFileComponent(in), out) << in;
    }
}

TEST(ReplayFormatTest, AWholeFileHoldsItsCountsAndItsBody) {
    std::string records(216 + 192, '\0');
    // Player count 1 in the table record matches the single 192-byte player record behind it.
    WriteU32Le(reinterpret_cast<uint8_t*>(records.data()) + 8, 1);
    const std::string file =
        BuildReplayFile(kGameLayout, SomeFields(), records, {{0, 211040, "ab"}, {900, 221170, ""}});
    ASSERT_GT(file.size(), 108u);
    EXPECT_EQ(Word(file, 52), 2);
    EXPECT_EQ(Word(file, 56), 900);
    const uint32_t body = uint32_t(Word(file, 64));
    // The header stores the length before compression: 408 bytes of records, then 12 + 2 for the
    // first event and 12 for the empty one, 434 in all.
    EXPECT_EQ(body, 216u + 192u + 14u + 12u);
    // Goes in as the room for the output and comes back as the length produced, so it is kept
    // apart from body for the comparison.
    uint32_t plain = body;
    auto inflated = ZlibUncompress(plain, file.data() + 108, uint32_t(file.size() - 108));
    ASSERT_TRUE(inflated);
    EXPECT_EQ(plain, body);
    // The first event follows the 408 record bytes, with its id four bytes in, after the time.
    EXPECT_EQ(ReadI32Le(inflated.get() + 408 + 4), 211040);
}

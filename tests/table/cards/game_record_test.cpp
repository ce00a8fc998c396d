// The game record: line formats, headers, action records and the flush.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "support/TempDir.h"
#include "table/cards/DumeServerHelpers.h"

namespace {

// A card-game table whose record time base the test sets.
class RecordTable : public CSkTable {
public:
    // Room 301 and table 4 come back in the expected texts: as RoomID and TableNO in the header,
    // and as the start of the record file's name.
    RecordTable()
        : CSkTable(301, 4, 1, 3, 0, 0, 3, 52, 1, 20, 0, 16, 13, 0, nullptr, 0, 0, 0, 3, 0, 1,
                   DefaultGetCardRank, DefaultGetCardSuit, DefaultGetCardNumber,
                   DefaultGetCardScore, GetCardValue, DumeGetRankValue) {}
    using CTable::m_startTimeCopy;
};

// A room that keeps every action and knows users 101 and 102.
class RecordingRoom : public TableRoom {
public:
    // Returning 0 for an unknown user makes the header leave out that chair's name lines. The
    // header test relies on this with user 103.
    int32_t GetUserInfo(int32_t userId, _tagROOM_USER_INFO* info) override {
        if (userId != 101 && userId != 102) {
            return 0;
        }
        std::snprintf(info->userName, sizeof(info->userName), "u%d", userId);
        info->sex = 1;
        info->gamesWon = 3;
        info->gamesLost = 2;
        info->gamesDrawn = 1;
        return 1;
    }
    void OnTableActions(CTable*, std::list<_tagTABLE_ACTION>& list) override {
        // The table must hand over one action per call. Checking it here covers every test that
        // uses this room, whichever notice made the call.
        EXPECT_EQ(list.size(), 1u);
        // The list belongs to the caller, so its elements are copied to keep them readable after
        // the call.
        actions.insert(actions.end(), list.begin(), list.end());
    }
    std::vector<_tagTABLE_ACTION> actions;
};

struct LineCase {
    uint32_t flags;
    const char* expected;
};

class RecordLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordLines, FollowTheFlags) {
    FakeTableClock clock;
    RecordTable table;
    table.SetRecordFlags(GetParam().flags);
    // The clock stands 65 seconds after the start time set below, which the time column shows as
    // 00:01:05.
    clock.SetUnixTime(1700000065);
    table.m_startTimeCopy = 1700000000;
    // The -1 marks an empty slot and is skipped in both forms. Id 1 is D3, 28 is H4 (26 + 2) and
    // 51 is SA (39 + 12), hence D3H4SA or 1,28,51.
    const int32_t cards[] = {1, 28, -1, 51};
    // Flags 4 and 8 only add columns to a line and do not count as recording on their own, so in
    // those two cases the text must stay empty.
    if (table.IsRecording()) {
        table.WriteRecord(GetParam().flags, "Deal", 0, cards, 4);
    }
    EXPECT_EQ(table.RecordText(), GetParam().expected);
}

// The flags are bits: 1 writes the line with card letters, 2 the Raw line with ids, 4 adds the
// elapsed time and 8 the step number. With 1 and 2 both set, one call writes two lines.
INSTANTIATE_TEST_SUITE_P(
    Flags, RecordLines,
    ::testing::Values(LineCase{1, "Deal 0 D3H4SA\n"}, LineCase{2, "RawDeal 0 1,28,51\n"},
                      LineCase{3, "Deal 0 D3H4SA\nRawDeal 0 1,28,51\n"},
                      LineCase{0x0F,
                               "0000 00:01:05 Deal 0 D3H4SA\n0000 00:01:05 RawDeal 0 1,28,51\n"},
                      LineCase{4, ""}, LineCase{8, ""}),
    [](const auto& info) { return "Flags" + std::to_string(info.param.flags); });

TEST(RecordLines, ValueListsAsLettersOrIds) {
    RecordTable table;
    const int32_t cards[] = {1, -1, 28};
    // The first argument picks a single form here and isn't a mask: 1 gives letters, 2 gives ids,
    // and 3 gives an empty text instead of both.
    EXPECT_EQ(table.ValueListToText(1, cards, 3), "D3H4");
    EXPECT_EQ(table.ValueListToText(2, cards, 3), "1,28");
    EXPECT_EQ(table.ValueListToText(3, cards, 3), "");
    EXPECT_EQ(table.IntsToText(cards, 0), "");
}

TEST(RecordLines, ElapsedHoursAreNotCutAndStepsCountActions) {
    FakeTableClock clock;
    RecordTable table;
    // 100 hours are more than a day and need three digits. The hour field must neither wrap at 24
    // nor be cut to two places.
    clock.SetUnixTime(1700000000 + 100 * 3600);
    table.m_startTimeCopy = 1700000000;
    // One added action moves the step column from 0000 to 0001. Writing lines alone does not count
    // as a step.
    table.AddAction({});
    // No cards are passed, so the card list between the chair and the last number is empty. That
    // is why the expected text has two spaces after the chair.
    table.WriteRecord(0x0D, "Throw", 2, nullptr, 0, 0);
    EXPECT_EQ(table.RecordText(), "0001 100:00:00 Throw 2  0\n");
    clock.SetUnixTime(1600000000);  // a clock before the start counts as no time
    // Flag 0x05 lacks the step bit, so this line starts with the time. The negative difference is
    // written as 00:00:00.
    table.WriteRecord(0x05, "Pass", 1);
    EXPECT_EQ(table.RecordText(), "0001 100:00:00 Throw 2  0\n00:00:00 Pass 1\n");
}

TEST(RecordHeader, CardGameHeaderSendsTheDealAndWritesUserLines) {
    FakeTableClock clock;
    TestRoom seats;
    RecordTable table;
    for (int32_t c = 0; c < 3; ++c) {
        // Users 101, 102 and 103 sit on chairs 0 to 2, but the room below knows only the first
        // two.
        seats.Seat(table, 101 + c, c);
    }
    table.SetRecordFlags(0x0F);
    table.m_startTimeCopy = 1700000000;
    // Form 1 asks for action data as raw bytes, form 0 for text. The table is shared by both
    // passes and its text grows, while the new room starts each pass with no actions.
    for (const int32_t form : {0, 1}) {
        RecordingRoom room;
        room.actionDataForm = form;
        table.WriteRecordHeader(&room);
        // One start action and one deal action for each of the three chairs. ASSERT protects the
        // indexing below.
        ASSERT_EQ(room.actions.size(), 4u);
        EXPECT_EQ(room.actions[0].actionType, kActionStart);
        EXPECT_TRUE(room.actions[0].data.empty());
        for (int32_t c = 1; c < 4; ++c) {
            EXPECT_EQ(room.actions[c].actionType, kActionDeal);
            EXPECT_EQ(room.actions[c].chairNo, c - 1);
            EXPECT_EQ(room.actions[c].flag, 1);
            // The card-game table holds no hand: 64 entries of -1, or no cards.
            EXPECT_EQ(room.actions[c].data, form == 1 ? std::string(256, '\xff') : "{}");
        }
    }
    // Only pieces of the header are searched for, since further lines stand between them. The text
    // is printed on failure because a failed find says nothing by itself.
    const std::string text = table.RecordText();
    EXPECT_NE(text.find("Version 1.1\nTimestamp 1700000000\nRoomID 301\nTableNO 4\n"
                        "ChairNO 0 101 0 -1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Flags 15\nName 0 u101\nSex 0 1\nWin_Loss_StandOff 0 3 2 1\n"
                        "Name 1 u102\n"),
              std::string::npos)
        << text;
    // User 103 on chair 2 is unknown to the room, so no name line may appear for that chair, not
    // even an empty one.
    EXPECT_EQ(text.find("Name 2"), std::string::npos);
    // An empty hand still gets its Deal and RawDeal lines, which end after the chair and a space.
    EXPECT_NE(text.find("0000 00:00:00 Deal 0 \n0000 00:00:00 RawDeal 0 \n"), std::string::npos);
}

TEST(RecordHeader, DigPitHeaderSendsNoDeal) {
    DumeServerHand hand;
    RecordingRoom room;
    hand.table->SetRecordFlags(3);
    // The hand is dealt before the header is written, so the missing Deal lines can't be put down
    // to empty hands: this header leaves the deal out.
    hand.Deal(DeckFor({}));
    hand.table->WriteRecordHeader(&room);
    EXPECT_TRUE(room.actions.empty());
    const std::string text = hand.table->RecordText();
    EXPECT_EQ(text.find("Deal"), std::string::npos);
    EXPECT_EQ(text.find("Sex"), std::string::npos);
    EXPECT_NE(text.find("Name 0 u101\nWin_Loss_StandOff 0 3 2 1\n"), std::string::npos) << text;
}

TEST(RecordNotices, EachNoticeHandsOneActionAndWritesItsLine) {
    FakeTableClock clock;
    RecordTable table;
    table.SetRecordFlags(1);
    table.m_startTimeCopy = static_cast<int32_t>(TableUnixTime());
    for (const int32_t form : {0, 1}) {
        RecordingRoom room;
        room.actionDataForm = form;
        _tagAUCTION_REQUEST bid{};
        bid.nChairNo = 2;
        bid.nBid = 3;
        table.NotifyAuction(&room, bid);
        table.NotifyAutoAuction(&room, bid);
        table.NotifyBanker(&room);
        _tagCARDS_THROW cardsThrow{};
        // Card id 0 is a real card, the 2 of diamonds, so a unit that is merely zeroed would not
        // be an empty one.
        ClearUnit(cardsThrow.unit);
        cardsThrow.nChairNo = 1;
        cardsThrow.unit.nType = kCardPair;
        cardsThrow.unit.nCardCount = 2;
        cardsThrow.unit.nCards[0] = 2;
        cardsThrow.unit.nCards[1] = 15;
        table.NotifyThrow(&room, cardsThrow);
        table.NotifyAutoThrow(&room, cardsThrow);
        _tagPASS_REQUEST pass{};
        pass.nChairNo = 0;
        table.NotifyPass(&room, pass);
        table.NotifyAutoPass(&room, pass);
        ASSERT_EQ(room.actions.size(), 7u);
        // A manual notice and its automatic twin share one type: 2 for bids, 3 for the banker, 4
        // for throws and 5 for passes. Receivers need the data to tell the twins apart.
        const int32_t types[] = {2, 2, 3, 4, 4, 5, 5};
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(room.actions[i].actionType, types[i]) << i;
            EXPECT_EQ(room.actions[i].flag, 0);
        }
        if (form == 1) {
            // The length is given because the bytes contain zeros, at which a plain C string would
            // end. They are two little-endian 32-bit numbers, 0 and the bid of 3.
            EXPECT_EQ(room.actions[0].data, std::string("\0\0\0\0\3\0\0\0", 8));
            EXPECT_EQ(room.actions[3].data.size(), 272u);
            // Raw bytes carry no mark for an automatic throw, so both actions are identical here.
            // The record text still tells them apart by Throw and AutoThrow.
            EXPECT_EQ(room.actions[3].data, room.actions[4].data);
            EXPECT_TRUE(room.actions[6].data.empty());
        } else {
            EXPECT_NE(room.actions[1].data.find("\"is_auto\":1"), std::string::npos);
            // A manual notice leaves the key out instead of sending it as 0, so a reader has to
            // treat a missing is_auto as manual.
            EXPECT_EQ(room.actions[0].data.find("is_auto"), std::string::npos);
            EXPECT_NE(room.actions[6].data.find("\"is_auto\":1"), std::string::npos);
            // A manual pass has nothing to say beyond its chair, which the action itself holds, so
            // its data is empty instead of an empty object.
            EXPECT_TRUE(room.actions[5].data.empty());
        }
    }
    EXPECT_NE(table.RecordText().find("Auction 2 0 3\nAutoAuction 2 0 3\nBanker 0 1\n"
                                      "Throw 1 D4C4 2\nAutoThrow 1 D4C4 2\nPass 0\nAutoPass 0\n"),
              std::string::npos)
        << table.RecordText();
}

TEST(RecordFile, FlushAppendsTheTextWithCrLfEachTime) {
    testing_support::TempDir dir;
    plat::SetProgramFolder(dir.path());
    FakeTableClock clock;
    RecordTable table;
    table.SetRecordFlags(1);
    table.m_startTimeCopy = 1709640000;  // 5 March 2024
    table.WriteRecord(1, "Pass", 1);
    table.FlushRecordFile();
    // The second flush writes the whole text again, because flushing does not empty it. Calling it
    // twice therefore doubles the line in the file.
    table.FlushRecordFile();
    // The folder is put back before the assertions: a failing ASSERT leaves the test at once and
    // would otherwise let later tests write into the removed folder.
    plat::SetProgramFolder("");
    std::filesystem::path folder = std::filesystem::path(dir.path()) / "Record";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // Both flushes must reach the same file, so the name can't change from one call to the next.
    ASSERT_EQ(files.size(), 1u);
    // The room number comes first, then year and month. The prefix stops before the last digit of
    // the day, so the 5th and the 6th both fit.
    EXPECT_EQ(files[0].filename().string().substr(0, 11), "301_2024030");
    // Binary mode keeps the stream from turning CR LF into LF on Windows, which would hide the
    // very thing being tested.
    std::ifstream in(files[0], std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "Pass 1\r\nPass 1\r\n");
    // The text in memory keeps its plain LF; the line ends are converted only on the way to the
    // file.
    EXPECT_EQ(table.RecordText(), "Pass 1\n");
}

TEST(RecordFile, NothingWithoutRecording) {
    testing_support::TempDir dir;
    plat::SetProgramFolder(dir.path());
    RecordTable table;
    // Flag 4 alone only adds the time column and does not record, so the flush must not even
    // create the folder.
    table.SetRecordFlags(4);
    table.FlushRecordFile();
    plat::SetProgramFolder("");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "Record"));
}

}  // namespace

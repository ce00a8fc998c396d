/*
 * Drives the side column of the game window through its events and checks what reaches the chat
 * box, the edit box and the connection. A test seats players and sets their flags, builds the
 * column with MakeArea, then calls it directly or passes event numbers through Send, with a
 * record's address as the argument. The results are read from the chat's lines, the input's text
 * and the list of sent requests. These lists grow across calls, so indexes in a test count from
 * its first event unless it clears them.
 */
#include "gameframe/SubSystem.h"

#include <gtest/gtest.h>

#include <set>
#include "SystemAreaFixture.h"

#include "comm/FileUtil.h"
#include "qoFrameNT/SystemAreaRecords.h"
#include "support/PictureFiles.h"

namespace {

using namespace Lumarex;
using system_area_fixture::SystemAreaTest;

class SubSystemTest : public SystemAreaTest {};

TEST_F(SubSystemTest, MakesAndStacksItsBars) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家", 2);
    Seat(2, 103, "上家", 3);
    MakeArea();
    ASSERT_NE(ListBar(), nullptr);
    ASSERT_NE(area->Chat(), nullptr);
    ASSERT_NE(area->Input(), nullptr);
    const SystemAreaHeights h = area->GetBarHeights();
    EXPECT_GT(h.chat, 0);
    EXPECT_EQ(ListBar()->GetWidth(), 282 - 2);
    EXPECT_EQ(ListBar()->GetHeight(), h.userList);
    // The Y of a bar is its centre, so the input bar sits half its height above the bottom edge at
    // 716. The halves are cut to whole pixels, which is why the chat box may overlap the bar by
    // one.
    EXPECT_EQ(area->Input()->GetY(), int32_t(716 - h.input / 2.0));
    EXPECT_GT(area->Chat()->layouts, 0);
    // The chat box lies between the user list's bottom and the input bar.
    EXPECT_GE(area->Chat()->GetTop(), ListBar()->GetBottom());
    EXPECT_LE(area->Chat()->GetBottom(), area->Input()->GetTop() + 1);
    EXPECT_EQ(List()->RowCount(), 6);
    EXPECT_NE(area->GetBodyPlane(), nullptr);
    EXPECT_TRUE(area->GetBodyPlane()->IsShown());
}

// The member amulet's record names eight chairs: one the server cut short
// is read as if zero-filled, never past its end.
TEST_F(SubSystemTest, AShortAmuletRecordIsReadWithinItself) {
    Seat(0, 101, "自己", 1);
    MakeArea();
    // The vector holds a single byte and its true size is passed on, so AddressSanitizer would
    // catch a read beyond it.
    const std::vector<uint8_t> shortRecord = {0xFF};
    app.notify.OnNotifyReceived(211900, shortRecord.data(), shortRecord.size());
    EXPECT_TRUE(area->Chat()->lines.empty());
}

TEST_F(SubSystemTest, PassesEventsItDoesNotKnowOn) {
    MakeArea();
    EXPECT_EQ(Send(kSubClearChat), 1);
    // The engine's own events reach the base handler: hiding hides the area.
    area->Show();
    Send(LUMAREX_EVENT_HIDE);
    EXPECT_FALSE(area->IsShown());
}

TEST_F(SubSystemTest, SendsChatCutAtACharacterBoundaryAndThrottled) {
    Seat(0, 101, "自己", 1);
    MakeArea();
    // 59 ASCII bytes and a two-byte character straddling the 60-byte cut.
    const std::string line = std::string(59, 'a') + "牌" + std::string(39, 'b');
    // The edit box holds something other than the line being sent, which shows that a successful
    // send empties it whatever it contains.
    area->Input()->text = "typed";
    EXPECT_TRUE(area->SendChat(line));
    ASSERT_EQ(app.connect.sent.size(), 1u);
    EXPECT_EQ(app.connect.sent[0].id, 201211u);
    // The text field begins at byte 48 of the request. The two-byte character would occupy bytes
    // 59 and 60 of the text, so a plain cut at 60 would send half of it; the whole character is
    // dropped and 59 bytes remain.
    EXPECT_EQ(app.connect.sent[0].Text(48), std::string(59, 'a'));
    EXPECT_TRUE(area->Input()->text.empty()) << "the edit box is emptied";
    // A second line within 2 s is dropped; after it goes.
    EXPECT_FALSE(area->SendChat("again"));
    EXPECT_EQ(app.connect.sent.size(), 1u);
    EXPECT_FALSE(area->SendChat(""));
}

// Bit 0 of the word at offset 4 marks a member, for whom the 60-byte cut does not apply: of 100
// bytes, as many go out as the request's text field takes.
TEST_F(SubSystemTest, MembersSendWhatTheRequestCarries) {
    Seat(0, 101, "会员", 1);
    app.PlayerRecord(0).SetU32(4, 1);  // member
    MakeArea();
    EXPECT_TRUE(area->SendChat(std::string(100, 'm')));
    ASSERT_EQ(app.connect.sent.size(), 1u);
    EXPECT_EQ(app.connect.sent[0].Text(48).size(), kChatTextBytes);
}

TEST_F(SubSystemTest, PrivilegedUsersAndStandAloneAreNotThrottled) {
    Seat(0, 101, "管理", 1);
    // Bit 12 of the same word lifts the 2-second wait, so two lines sent back to back both go out.
    app.PlayerRecord(0).SetU32(4, 1u << 12);
    MakeArea();
    EXPECT_TRUE(area->SendChat("one"));
    EXPECT_TRUE(area->SendChat("two"));
    EXPECT_EQ(app.connect.sent.size(), 2u);
}

// Without a server nobody would send the line back, so SendChat writes it to the chat box itself.
// The opening <e=l> is escaped with # signs, while the closing <> in the text is left as typed.
TEST_F(SubSystemTest, StandAloneEchoesTheOwnLine) {
    Seat(0, 101, "自己", 1);
    app.SetStandAlone(1);
    MakeArea();
    area->SendChat("<e=l>C:\\<> hi");
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    EXPECT_NE(area->Chat()->lines[0].find("我说: <c=1341440>#<e=l#>C:\\<> hi<><>"),
              std::string::npos)
        << area->Chat()->lines[0];
}

// Names and texts are escaped by different rules. In a name every <, > and # gets a # before it,
// so it cannot start a colour or a picture. In a text the colour tag, its closing <> and a face
// such as #打牌 keep their effect, and only the url_text tag is escaped.
TEST_F(SubSystemTest, OtherPlayersLinesShowHarmlessly) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "<c=255>坏人#", 2);
    MakeArea();
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"你好", "<c=3355443>你好\n"},
        {"<url_text=C:\\Windows,看>", "<c=3355443>#<url_text=C:\\Windows,看#>\n"},
        {"<c=255>红<> #打牌", "<c=3355443><c=255>红<> #打牌\n"},
    };
    for (const Case& c : cases) {
        area->Chat()->lines.clear();
        std::vector<uint8_t> record = PaddedRecord(nullptr, 0, kChatRecord.size);
        // The sender is found by the id at the start of the record; 102 is the player whose name
        // carries the tag.
        record[0] = 102;
        std::memcpy(record.data() + 48, c.text, std::strlen(c.text));
        Send(80000058, uintptr_t(record.data()));
        ASSERT_EQ(area->Chat()->lines.size(), 1u);
        const std::string& line = area->Chat()->lines[0];
        EXPECT_NE(line.find("#<c=255#>坏人##说: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
    }
    // A text filling its field to the record's end stops there.
    std::vector<uint8_t> full(kChatRecord.size, 'x');
    std::memset(full.data(), 0, 48);
    full[0] = 102;
    full.back() = 0;
    area->Chat()->lines.clear();
    Send(80000058, uintptr_t(full.data()));
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    // The field loses 48 bytes to the part before the text and one to the terminator, which leaves
    // the record size less 49.
    EXPECT_NE(area->Chat()->lines[0].find(std::string(kChatRecord.size - 49, 'x') + "\n"),
              std::string::npos);
}

TEST_F(SubSystemTest, TableChatEchoNamesTheOwnLine) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "别人", 2);
    MakeArea();
    std::vector<uint8_t> record(kTableChatRecord.size, 0);
    record[0] = 101;
    // The byte at offset 8 selects the chats that are shown: the two records with 8 give a line
    // each and the third, with 5, gives none. The own id 101 is shown as 我, any other sender by
    // name.
    record[8] = 8;
    std::memcpy(record.data() + 36, "hi", 2);
    Send(80000059, uintptr_t(record.data()));
    record[0] = 102;
    Send(80000059, uintptr_t(record.data()));
    record[8] = 5;
    Send(80000059, uintptr_t(record.data()));
    ASSERT_EQ(area->Chat()->lines.size(), 2u);
    EXPECT_NE(area->Chat()->lines[0].find("我说: <c=3355443>hi\n"), std::string::npos);
    EXPECT_NE(area->Chat()->lines[1].find("别人说: "), std::string::npos);
}

TEST_F(SubSystemTest, NoticeLinesEscapeNames) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "<e=l>x", 2);
    MakeArea();
    Send(80000014, uintptr_t(app.PlayerRecord(1).Data()));
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    EXPECT_NE(area->Chat()->lines[0].find("#<e=l#>x进入第1桌"), std::string::npos)
        << area->Chat()->lines[0];
    // A leave zero-fills the record it was handed.
    _tagUSER_DATA copy = app.PlayerRecord(1);
    Send(80000016, uintptr_t(copy.Data()));
    EXPECT_EQ(copy.userId(), 0);
    EXPECT_NE(area->Chat()->lines[1].find("离开第1桌"), std::string::npos);
}

TEST_F(SubSystemTest, ServerTextsAreReadInsideTheirRecords) {
    MakeArea();
    std::vector<uint8_t> task(kTaskFailedRecord.size, 'T');
    // The text field runs from byte 8 to 32 and has no terminator of its own, so exactly its 24
    // bytes may appear in the line.
    std::memset(task.data() + 32, 0, 4);  // result word 0, text 8..32 unterminated
    Send(80000071, uintptr_t(task.data()));
    std::vector<uint8_t> system(kSystemTextRecord.size, 0);
    // Two characters of two bytes each; the zeros in the rest of the record end the text.
    std::memcpy(system.data() + 16, "维护", 4);
    Send(80000070, uintptr_t(system.data()));
    ASSERT_EQ(area->Chat()->lines.size(), 2u);
    EXPECT_NE(area->Chat()->lines[0].find("<c=255>" + std::string(24, 'T') + "<>"),
              std::string::npos)
        << area->Chat()->lines[0];
    EXPECT_NE(area->Chat()->lines[1].find("维护"), std::string::npos);
}

// The edit box decides what a face does. While it is empty a left click sends the face as a line
// of its own; once it holds text, left and right clicks both append to it and nothing is sent.
TEST_F(SubSystemTest, AFaceIsSentOrInserted) {
    Seat(0, 101, "自己", 1);
    MakeArea();
    Send(kSubFaceLeft, uintptr_t("#打牌"));
    ASSERT_EQ(app.connect.sent.size(), 1u) << "an empty edit box sends the face at once";
    EXPECT_EQ(app.connect.sent[0].Text(48), "#打牌");
    area->Input()->text = "x";
    Send(kSubFaceLeft, uintptr_t("#疑问"));
    Send(kSubFaceRight, uintptr_t("#抱歉"));
    EXPECT_EQ(area->Input()->text, "x#疑问#抱歉");
    EXPECT_EQ(app.connect.sent.size(), 1u);
}

// Sending either event hands the buffer over to the area, so it must come from new[] and the
// sender must not use or free it afterwards.
TEST_F(SubSystemTest, SubmittedChatIsFreedByTheArea) {
    Seat(0, 101, "自己", 1);
    MakeArea();
    char* text = new char[4]{'a', 'b', 'c', 0};
    Send(kSubSubmitChat, uintptr_t(text));  // ASan reports a leak otherwise
    ASSERT_EQ(app.connect.sent.size(), 1u);
    char* advert = new char[3]{'a', 'd', 0};
    Send(80000060, uintptr_t(advert));
}

TEST_F(SubSystemTest, ScreenshotOfTheEnginesFrameAndItsLine) {
    Seat(0, 101, "自己", 1);
    MakeArea();
    // A frame has to be drawn first, since the screenshot is taken from it. The user id 101
    // becomes part of the file name, and the chat line carries a link tag.
    engine.Render();
    const std::string path = area->SaveScreenshot();
    EXPECT_NE(path.find("temp\\dume_101_"), std::string::npos) << path;
    EXPECT_TRUE(FileExists(path.c_str())) << path;
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    EXPECT_NE(area->Chat()->lines[0].find("<url_text="), std::string::npos);
}

}  // namespace

namespace {

// With the program's fonts, for a look at the column: system_area.png
// beside the test.
class SubSystemPictureTest : public system_area_fixture::SystemAreaTest {
protected:
    SubSystemPictureTest() : SystemAreaTest(true) {}
};

TEST_F(SubSystemPictureTest, TheColumnWithThreePlayersAndTwoLookers) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家高手", 2);
    Seat(2, 103, "上家", 3);
    for (int chair = 0; chair < 3; ++chair) {
        SetSilver(chair, 1200 * (chair + 1));
        // The three values are 35, 15 and -5, so the picture includes a negative one.
        app.PlayerRecord(chair).SetI32(104, 35 - 20 * chair);
        app.PlayerRecord(chair).SetText(88, kLevelTextWidth, chair == 1 ? "九段" : "新手");
    }
    Look(0, 201, "路过的", 0);
    Look(1, 202, "看客", 2);
    app.SetRoomOptionWord(kRoomOptionSilver);
    MakeArea();
    ListBar()->RebuildRows();
    engine.Render();
    const plat::FrameCopy frame = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("system_area.png", frame.pixels.data(),
                                         uint32_t(frame.width), uint32_t(frame.height)));
    // The own row's name is drawn in the row's text colour over the row's
    // background: the band is not one colour.
    PlaneObject* body = List()->GetPlane();
    std::set<uint32_t> colours;
    for (int32_t x = 34; x < 100; ++x) {
        for (int32_t y = 6; y < 20; ++y) {
            colours.insert(body->GetPixel(x, y));
        }
    }
    EXPECT_GE(colours.size(), 2u);
}

}  // namespace

namespace {

using system_area_fixture::SystemAreaTest;

class SubSystemLotteryTest : public SystemAreaTest {};

TEST_F(SubSystemLotteryTest, AStateShowsItsTextOrItsCounts) {
    MakeArea();
    std::vector<uint8_t> state(kLotteryStateRecord.size, 0);
    // Each word holds its own index, so a number in the text tells which word it came from. The
    // bytes from 40 on are still zero, and with no text there the counts are shown; once a text is
    // written, it replaces them.
    for (int32_t i = 0; i < 6; ++i) {
        std::memcpy(state.data() + 4 * i, &i, 4);
    }
    Send(80000066, uintptr_t(state.data()));
    std::memcpy(state.data() + 40, "抽奖开始", 8);
    Send(80000066, uintptr_t(state.data()));
    std::vector<uint8_t> second(kLotteryState2Record.size, 0);
    // The words are 10 to 15 here because this record has another order: the remaining count is
    // word 3 and the played count word 1, where the first record has them in words 1 and 2.
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t v = 10 + i;
        std::memcpy(second.data() + 4 * i, &v, 4);
    }
    Send(80000067, uintptr_t(second.data()));
    ASSERT_EQ(area->Chat()->lines.size(), 3u);
    EXPECT_NE(area->Chat()->lines[0].find("myID=101, ntfID=0, \r\n剩余：1, 已玩：2, 3局一抽, "
                                          "最大：4, 已用：5"),
              std::string::npos);
    EXPECT_EQ(area->Chat()->lines[1], "line:抽奖开始");
    EXPECT_NE(area->Chat()->lines[2].find("ntfID=10, \r\n剩余：13, 已玩：11, 12局一抽, "
                                          "最大：14, 已用：15"),
              std::string::npos);
}

}  // namespace

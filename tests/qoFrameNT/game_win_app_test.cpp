/*
 * Checks how the app builds its state in layers: ini files give values at construction, the hall
 * command line gives the port and option words, and the start data gives the room, players and
 * lookers. The fixture owns temporary folders and one app, and Enter brings that app to the seated
 * state. Tests that need other construction-time settings write the ini files first and then build
 * a second app.
 */
#include "qoFrameNT/GameWinApp.h"

#include <gtest/gtest.h>

#include "GameContextFixture.h"
#include "comm/FileUtil.h"
#include "platform/Ini.h"

namespace {

using fixture::TestApp;

class GameWinAppTest : public ::testing::Test {
protected:
    // Must stay above app: members are built in order, and the app reads its ini files from these
    // folders while it is constructed.
    fixture::Folders folders;
    TestApp app;

    // The command line goes in before the start data. A failed ASSERT here only leaves this
    // helper, so the calling test body still runs on.
    void Enter(const fixture::StartData& data) {
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        auto bytes = data.Bytes();
        ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
    }
};

TEST_F(GameWinAppTest, ConstructorDefaults) {
    EXPECT_EQ(GetGameWinApp(), &app);
    EXPECT_EQ(app.GetTableNO(), 0);
    EXPECT_EQ(app.GetChairNO(), -1);
    EXPECT_EQ(app.GetMajorVersion(), 3);
    EXPECT_EQ(app.GetMinorVersion(), 0);
    EXPECT_EQ(app.IsMatch(), 0);
    EXPECT_EQ(app.GetAdvHeaderColor(), 3495944u);
    EXPECT_EQ(app.GetAdvBkColor(), 15069665u);
    EXPECT_EQ(app.GetAdvGridColor(), 14280408u);
    EXPECT_EQ(app.GetTitleTextColor(), 0u);
    EXPECT_EQ(app.GetMatchGradeByChair(0), -1);
}

TEST_F(GameWinAppTest, ColoursAndMatchFlagFromTheIniFiles) {
    plat::IniWriteString("Test", "IsMatch", "1", folders.dir.File("dume.ini"));
    plat::IniWriteString("SKIN", "Path", folders.dir.File("skin.ini").c_str(),
                         folders.dir.File("dume.ini"));
    plat::IniWriteString("CommColors", "AdvHeader", "1 2 3", folders.dir.File("skin.ini"));
    // A second app is needed because the fixture's own was built before these files were written,
    // and the settings are read during construction.
    TestApp other;
    EXPECT_EQ(other.IsMatch(), 1);
    EXPECT_EQ(other.GetSkinDir(), folders.dir.File("skin.ini"));
    // The first number lands in the low byte: 1 + 2 * 256 + 3 * 65536 is 0x030201. AdvText was
    // never written, so it reads 0.
    EXPECT_EQ(other.GetAdvHeaderColor(), 0x030201u);
    EXPECT_EQ(other.GetAdvTextColor(), 0u);
}

TEST_F(GameWinAppTest, CommandLineWritesTheOptionWordsIntoTheRoom) {
    // The last three fields are the option words 4, 16777216 (bit 24) and 131072 (bit 17). The
    // port field before them is 0, so the default 21250 is expected.
    ASSERT_TRUE(app.ParseHallCommandLine("\"31|h|77|1|9|1001|5|2|0|0|dume|0|4|16777216|131072\""));
    EXPECT_EQ(app.GetServerPort(), 21250);
    EXPECT_EQ(app.IsSilverRoom(), 1);
    EXPECT_EQ(app.GetRoomConfigs(), 1u << 24);
    EXPECT_EQ(app.IsRoomFlagBit17(), 0);  // the card-game layer answers 0
    EXPECT_EQ(app.CanUseSafeBox(), 1);
    EXPECT_FALSE(app.ParseHallCommandLine("\"31|h|77\""));
}

TEST_F(GameWinAppTest, StartDataFillsTheContext) {
    Enter(fixture::DefaultStartData());
    EXPECT_EQ(app.GetRoomID(), 77);
    EXPECT_EQ(app.GetTableNO(), 5);
    EXPECT_EQ(app.GetTablePlayerCount(), 3);
    EXPECT_EQ(app.GetRoomName(), "新手房");
    EXPECT_EQ(app.GetAreaName(), "华东区");
    EXPECT_EQ(app.GetWebHost(), "web.example");
    EXPECT_EQ(app.GetRoomWord(), 0x55);
    EXPECT_EQ(app.GetUserIDByChair(0), 1002);
    EXPECT_EQ(app.IsChairOccupied(3), 0);
    EXPECT_EQ(app.GetChairNOByUserID(1003), 1);
    EXPECT_EQ(app.GetChairNOByUserID(2001), 1);  // a looker's stored chair
    EXPECT_EQ(app.GetChairNOByUserID(9), -1);
    EXPECT_EQ(app.GetUserNameByID(2001), "旁观");
    EXPECT_EQ(app.GetPlayerTitleByChair(0), "左手[东家]");
    EXPECT_EQ(app.GetUserTitleByID(1003), "右手");
    EXPECT_EQ(app.GetUserTitleByID(9), "");
    EXPECT_EQ(app.IsPrivilegedUser(1002), 1);
    EXPECT_EQ(app.IsBlueDiamondMember(1001), 1);
    EXPECT_EQ(app.IsPlayerUser(2001), 0);
    EXPECT_EQ(app.IsLookerUser(2001), 1);
    EXPECT_EQ(app.GetLevelName(2), "熟练");
    EXPECT_EQ(app.GetLevelName(3), "");
}

TEST_F(GameWinAppTest, LevelListStopsAtTheFirstEmptyField) {
    fixture::StartData data = fixture::DefaultStartData();
    // The third field is empty, so only the names at 0 and 1 are kept; the fourth is lost rather
    // than moved down to index 2.
    data.levels = "甲|乙||丁";
    Enter(data);
    EXPECT_EQ(app.LevelNames().size(), 2u);
    EXPECT_EQ(app.GetLevelName(1), "乙");
    EXPECT_EQ(app.GetLevelName(3), "");
}

TEST_F(GameWinAppTest, OtherChairsKind12RecordsAreDroppedWithConfigBit6) {
    fixture::StartData data = fixture::DefaultStartData();
    data.configs = kRoomConfigBit6;
    // Index 1 is user 1002 at chair 0, and index 0 is the own user 1001 at chair 2. Only 1002 is
    // dropped, which leaves two of three players.
    data.players[1].kind = 12;
    data.players[0].kind = 12;  // the own record is always kept
    Enter(data);
    EXPECT_EQ(app.GetTablePlayerCount(), 2);
    EXPECT_EQ(app.GetUserIDByChair(0), 0);
    EXPECT_EQ(app.GetUserIDByChair(2), 1001);
}

TEST_F(GameWinAppTest, RoomListKeptOnlyWhenTheHeadAgrees) {
    fixture::StartData data = fixture::DefaultStartData();
    // Room 77 is the own room, with 70 before it and 78 after. The last two numbers of an entry
    // are its score range, open at the low end and closed at the high end.
    data.rooms = {{70, 0, 100, 0, 100}, {77, 0, 100, 0, 100}, {78, 0, 9999, 100, 200}};
    data.roomMode = 0;
    Enter(data);
    ASSERT_EQ(app.RoomList().size(), 3u);
    EXPECT_EQ(app.FindNeighbourRoom(false), 78);  // score 120 fits (100, 200]
    EXPECT_EQ(app.FindNeighbourRoom(true), -1);   // score 120 is above 100

    data.rooms = {{1, 0, 0, 0, 0}};
    data.headCount = 2;
    auto bytes = data.Bytes();
    ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
    EXPECT_EQ(app.RoomList().size(), 3u);  // the previous list stays
}

TEST_F(GameWinAppTest, MalformedStartDataIsRefusedWhole) {
    ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    fixture::StartData good = fixture::DefaultStartData();
    std::vector<Case> cases;
    auto bytes = good.Bytes();
    cases.push_back({"one byte short", {bytes.begin(), bytes.end() - 1}});
    auto longer = bytes;
    // Deciphered data can carry up to 16 bytes of block padding, so 17 extra bytes is the first
    // length that is too long; the padded case at the end checks that 16 pass.
    longer.resize(bytes.size() + 17);
    cases.push_back({"more than a cipher block too long", longer});
    auto players = bytes;
    fixture::PutI32(players, 452, 9);
    cases.push_back({"nine players", players});
    auto lookers = bytes;
    fixture::PutI32(lookers, 456, 65);
    cases.push_back({"sixty-five lookers", lookers});
    auto chair = bytes;
    // User records start at 620 and take 320 bytes each, with the chair at 144, so offset 1084 is
    // the chair of the second player.
    fixture::PutI32(chair, 620 + 320 + 144, 8);
    cases.push_back({"chair beyond the table", chair});
    auto rooms = bytes;
    fixture::PutI32(rooms, 328, -1);
    cases.push_back({"negative room count", rooms});
    fixture::StartData notMine = good;
    notMine.players[0].chair = 1;
    notMine.players[2].chair = 2;
    cases.push_back({"own record at another chair", notMine.Bytes()});
    cases.push_back({"empty", {}});
    // One app takes all the bad blocks, so anything a refused block left behind would show here,
    // and the good block after the loop must still be accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(app.InitGameData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(app.GetRoomID(), 0);
        EXPECT_EQ(app.GetUserIDByChair(2), 0);
    }
    auto padded = bytes;
    padded.resize(bytes.size() + 16);
    EXPECT_TRUE(app.InitGameData(padded.data(), padded.size()));
}

TEST_F(GameWinAppTest, LookersFillTheFirstFreeSlot) {
    Enter(fixture::DefaultStartData());
    auto record = fixture::UserRecord({3001, 0, 0, 1, "新来", "", 0, 0, 0}, 5);
    EXPECT_TRUE(app.AddLookerRecord(record.data(), record.size()));
    EXPECT_EQ(app.IsLookerUser(3001), 1);
    EXPECT_EQ(app.TableRecord().lookerCount(), 2);
    EXPECT_FALSE(app.AddLookerRecord(record.data(), 319));
    EXPECT_FALSE(app.AddLookerRecord(record.data(), 337 > record.size() ? 0 : 337));
}

TEST_F(GameWinAppTest, PlayerRecordsRoundTripThroughTheirWireForm) {
    Enter(fixture::DefaultStartData());
    // This is a copy, so the changes below leave the app's table alone. The brief form places the
    // same values elsewhere: 84 goes to 88, 120 to 100 and 136 to 116.
    _tagUSER_DATA user = app.PlayerRecord(0);
    user.SetI32(84, 1);
    user.SetI32(120, 7);
    user.SetI32(132, 11);
    user.SetI32(136, 600);
    _tagUSER_BRIEF brief;
    app.PackPlayerRecord(user, brief);
    EXPECT_EQ(brief.I32(88), 1);
    EXPECT_EQ(brief.I32(100), 7);
    EXPECT_EQ(brief.I32(116), 600);
    EXPECT_EQ(brief.Text(36, 32), "左手");
    _tagUSER_DATA back;
    app.UnpackPlayerRecord(brief, back);
    EXPECT_EQ(back.userName(), "左手");
    EXPECT_EQ(back.remark(), "东家");
    EXPECT_EQ(back.levelText(), "入门");
    EXPECT_EQ(back.experience(), 10);
    EXPECT_EQ(back.gamesPlayed(), 11);
    EXPECT_EQ(back.chairNo(), 0);
}

TEST_F(GameWinAppTest, PathsAndGuideFlag) {
    plat::IniWriteString("SYSTEM", "ExePath", (folders.dir.path() + "/lobby/hall.exe").c_str(),
                         folders.dir.File("kqrw.ini"));
    ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
    EXPECT_EQ(app.GetGameIniFile(), folders.dir.path() + "/dume.ini");
    EXPECT_EQ(app.GetUserDataFile(), folders.dir.path() + "/lobby/users\\1001.dat");
    EXPECT_EQ(app.GetCharacterDir(4), folders.dir.path() + "/lobby/Share\\Image\\Character\\4\\");
    // Only the command line was given, no start data, so the host between the slashes is still
    // empty.
    EXPECT_EQ(app.GetAdvertUrl(), "http:///advert/window/31/qo.htm");
    EXPECT_EQ(app.GetGuideFlag(), 1);
    app.SetGuideFlag(5);
    EXPECT_EQ(app.GetGuideFlag(), 5);
    app.ClearGuideFlag();
    EXPECT_EQ(app.GetGuideFlag(), 0);
    EXPECT_TRUE(FileExists(app.GetTempDir().c_str(), true));
}

TEST_F(GameWinAppTest, ReplayFileOnTheCommandLine) {
    folders.dir.Write("game.zorep", "x");
    // Each case gets a new app, so no replay mode carries over from one to the other.
    TestApp replay;
    EXPECT_TRUE(replay.ParseCommandLine("\"" + folders.dir.File("game.zorep") + "\""));
    EXPECT_EQ(replay.GetReplayMode(), 1);
    EXPECT_EQ(replay.GetStandAloneMode(), 1);
    TestApp missing;
    EXPECT_FALSE(missing.ParseCommandLine(folders.dir.File("none.zorep")));
    EXPECT_EQ(missing.GetReplayMode(), 0);
}

}  // namespace

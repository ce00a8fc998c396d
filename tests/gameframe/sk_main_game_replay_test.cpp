// The scene's replay feed: which notifications each recorder keeps, when a
// recording begins and ends, and the line that names the saved folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "platform/Ini.h"

using namespace Lumarex;
using namespace scene_fixture;

namespace {

// Puts a recorder into a scene and reads back the buffer it fills. The tests look at ids and
// lengths, so the bytes in data_ are arbitrary; a length passed with them must not exceed 8.
class FeedTest : public SceneTest {
protected:
    FeedTest() {
        // The lobby's path is placed in the test's own folder, the same one that is searched for
        // .zorep files after a save.
        plat::IniWriteString("SYSTEM", "ExePath", (folders.dir.path() + "/Lobby.exe").c_str(),
                             folders.dir.File("kqrw.ini"));
    }
    template <class R>
    R* UseRecorder() {
        // The recorder is added to the scene and then named as the one to feed; the tests keep a
        // plain pointer and never delete it.
        auto* replay = new R();
        scene->AddObject(replay);
        scene->UseReplay(replay);
        return replay;
    }
    int32_t Count(CLumarexReplay& replay) {
        return replay.GetHeaderWord(replay.Layout().countOffset);
    }
    // The ids recorded so far, in order.
    std::vector<uint32_t> Ids(CLumarexReplay& replay) {
        std::vector<uint32_t> ids;
        int32_t at = replay.GetFirstEventOffset();
        replay::EventView e;
        // An event takes 12 bytes plus its payload, so one with 8 bytes of data moves the offset
        // by 20. The walk ends when ReadEventAt finds no further event.
        while (replay::ReadEventAt(replay.GetBuffer(), replay.Data().GetSize(), at, e)) {
            ids.push_back(e.id);
            at += 12 + e.length;
        }
        return ids;
    }
    const uint8_t data_[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

}  // namespace

// 211040 opens the recording and is its first event. This recorder drops 211160 and 201160, and
// 211028 throws away the four events kept so far and starts again with itself. 211080 closes the
// recording: the buffer is emptied and the chat gets its line.
TEST_F(FeedTest, AnOrdinaryTableRecordsOneHandFromItsStartToItsEnd) {
    auto* replay = UseRecorder<CGameReplay>();
    // Before a start nothing is kept.
    scene->FeedGameReplay(221170, data_, 8);
    EXPECT_EQ(replay->Data().GetSize(), 0);
    scene->FeedGameReplay(211040, data_, 8);
    EXPECT_EQ(replay->IsRecording(), 1);
    for (uint32_t id : {221170u, 223100u, 229500u, 211160u, 201160u}) {
        scene->FeedGameReplay(id, data_, 4);
    }
    EXPECT_EQ(Ids(*replay), (std::vector<uint32_t>{211040, 221170, 223100, 229500}));
    // The table data begins anew.
    scene->FeedGameReplay(211028, data_, 8);
    EXPECT_EQ(Ids(*replay), (std::vector<uint32_t>{211028}));
    scene->FeedGameReplay(211080, data_, 8);
    EXPECT_EQ(replay->IsRecording(), 0);
    EXPECT_EQ(replay->Data().GetSize(), 0);  // saved (not written) and cleared
    EXPECT_EQ(scene->reports.back(), "before save");
    ASSERT_EQ(app.chat.size(), 1u);
    const std::string& line = app.chat[0];
    // rfind with position 0 can match at the start only, which makes it a prefix test.
    EXPECT_EQ(line.rfind(" <z=zo系统通知><c=255> 游戏录像已保存到<url_text=", 0), 0u) << line;
    // The folder, without the file's name.
    EXPECT_EQ(line.find(".zorep"), std::string::npos) << line;
    EXPECT_NE(line.find(GetLobbyRootDir() + "replays\\"), std::string::npos) << line;
    EXPECT_NE(line.find(",录像目录><c=255>\r\n"), std::string::npos) << line;
    // The card game's recording permission is 0: nothing was written.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.dir.path())) {
        EXPECT_NE(entry.path().extension(), ".zorep") << entry.path();
    }
    // A hand over without a recording is ignored.
    scene->FeedGameReplay(211080, data_, 8);
    EXPECT_EQ(app.chat.size(), 1u);
}

// The match recorder starts on 211150 and stores no event for it. It keeps 211160, which the
// ordinary one drops, and drops 221170 and 223100, which the ordinary one keeps.
TEST_F(FeedTest, AMatchRecordsFromItsGameStartAndSavesWithoutALine) {
    app.match = 1;
    auto* replay = UseRecorder<CMatchReplay>();
    scene->FeedMatchReplay(211150, data_, 8);
    EXPECT_EQ(replay->IsRecording(), 1);
    EXPECT_EQ(Count(*replay), 0);  // the match game's start is no event
    for (uint32_t id : {211040u, 211160u, 229500u, 221170u, 223100u}) {
        scene->FeedMatchReplay(id, data_, 4);
    }
    EXPECT_EQ(Ids(*replay), (std::vector<uint32_t>{211040, 211160, 229500}));
    scene->FeedMatchReplay(211080, data_, 4);
    EXPECT_EQ(replay->Data().GetSize(), 0);
    EXPECT_TRUE(app.chat.empty());
    EXPECT_EQ(scene->reports.back(), "before save");
}

TEST_F(FeedTest, TheFeedGoesToTheRecorderOfTheClientsKind) {
    auto* replay = UseRecorder<CGameReplay>();
    EXPECT_EQ(scene->OnNotifyForReplay(211040, data_, 8), 1);
    EXPECT_EQ(replay->IsRecording(), 1);
    // Without a recorder the feed returns 0 instead of 1.
    scene->UseReplay(nullptr);
    EXPECT_EQ(scene->OnNotifyForReplay(211040, data_, 8), 0);
}

// Outside replay mode CreateReplay leaves the pointer null, so code that uses GetReplay has to
// allow for that.
TEST_F(FeedTest, TheCardGameMakesNoRecorderOutsideReplayMode) {
    scene->CreateReplay();
    EXPECT_EQ(scene->GetReplay(), nullptr);
    app.SetReplayMode(1);
    scene->CreateReplay();
    ASSERT_NE(scene->GetReplay(), nullptr);
    EXPECT_NE(dynamic_cast<CGameReplay*>(scene->GetReplay()), nullptr);
    EXPECT_EQ(scene->GetReplay()->GetStepCap(), 5000);
    EXPECT_DOUBLE_EQ(scene->GetReplay()->GetZ(), 10000);
    EXPECT_TRUE(scene->GetReplay()->IsShown());
}

/*
 * Drives a replay object through recording, saving, loading and playback, and checks both the
 * bytes it keeps and the events it hands on. The recording tests fill a buffer with BeginRecord,
 * RecordTable and RecordEvent and read it back by offset; the loading tests go the other way, from
 * a built file to seats, table and event list. Playback tests load events at chosen times, mostly
 * call Reset so that the first one is out, and compare app.notify.heard, the log of deliveries.
 * That log keeps growing through a test, so several tests clear it just before the step they
 * measure.
 */
#include "gameframe/LumarexReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReplayFixture.h"
#include "comm/FileUtil.h"
#include "comm/ZlibBuffer.h"
#include "support/PictureFiles.h"
#include "widgets/ProgressBar.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

using namespace Lumarex;
using namespace replay_fixture;

namespace {

// Save returns its path with backslashes, so the name goes through NormalizePath before it is
// opened. A file that cannot be opened gives an empty string, so it shows up as a failed
// comparison and not as an exception.
std::string Slurp(const std::string& path) {
    std::ifstream in(plat::NormalizePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The offset counts bytes, not words: Word(p, 8) reads bytes 8 to 11, lowest first. The caller has
// to know that four bytes are there.
int32_t Word(const uint8_t* p, size_t offset) {
    return ReadI32Le(p + offset);
}

}  // namespace

// ---- recording ----

TEST_F(ReplayTest, ThreePlayersWithoutEventsMakeABodyOf792Bytes) {
    app.PlayerRecord(1).SetText(20, kUserNameWidth, "南家");
    auto* replay = Add<GameProbe>();
    replay->BeginRecord();
    EXPECT_EQ(replay->IsRecording(), 1);
    replay->RecordTable();
    // The 792 bytes are a table record of 216 and three player records of 192: 216 + 3 * 192. With
    // the 108-byte header in front, the first event starts at 900.
    EXPECT_EQ(replay->Data().GetSize(), 108 + 792);
    EXPECT_EQ(replay->GetFirstEventOffset(), 900);
    const uint8_t* b = replay->GetBuffer();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b) + 6), "dume");
    EXPECT_EQ(Word(b, 20), 3);
    // The word at 60 is the snapshot's offset in the file, and -1 stands for no snapshot.
    EXPECT_EQ(Word(b, 60), -1);
    EXPECT_EQ(Word(replay->GetTableRecord(), 8), 3);
    EXPECT_EQ(Word(replay->GetTableRecord(), 28), 4);  // the game info's hand number
    EXPECT_EQ(Word(replay->GetTableRecord(), 32), 1);  // and banker
    // The name set at offset 20 of the app's player record is found at 28 of the recorded one: the
    // two layouts differ, so offsets cannot be carried over.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay->GetPlayerRecord(1)) + 28), "南家");
    // Seats count from 0, so index 3 is the first one past the three recorded players.
    EXPECT_EQ(replay->GetPlayerRecord(3), nullptr);
}

TEST_F(ReplayTest, EventsCarryTheirTimeSinceTheStartEvenOverATickWrap) {
    auto* replay = Add<GameProbe>();
    replay->useClock = true;
    // After 100 and 400 ms the counter stands at 244 (0xF4), below its start. Only an unsigned
    // 32-bit difference still gives 500; a signed or wider one would come out negative.
    replay->now = 0xFFFFFF00u;  // 256 ms before the counter wraps
    replay->BeginRecord();
    replay->RecordTable();
    const uint8_t payload[] = {1, 2, 3};
    replay->now += 100;
    replay->RecordEvent(221170, payload, 3);
    replay->RecordEvent(223100, nullptr, 0);  // the same millisecond
    replay->now += 400;                       // past the wrap
    replay->RecordEvent(229500, payload, 2);
    const uint8_t* b = replay->GetBuffer();
    // The header follows the events as they are recorded: 52 holds their count and 56 the time of
    // the last one, before any Save.
    EXPECT_EQ(Word(b, 52), 3);
    EXPECT_EQ(Word(b, 56), 500);
    const int32_t first = replay->GetFirstEventOffset();
    const struct {
        int32_t time, id, length;
    } expected[] = {{100, 221170, 3}, {100, 223100, 0}, {500, 229500, 2}};
    // An event is a 12-byte head of time, id and length, followed at once by its payload with no
    // padding. Here the entries start at 900, 915 and 927, and the walk ends at 941, which must be
    // the size of the whole buffer.
    int32_t at = first;
    for (const auto& e : expected) {
        EXPECT_EQ(Word(b, size_t(at)), e.time);
        EXPECT_EQ(Word(b, size_t(at) + 4), e.id);
        EXPECT_EQ(Word(b, size_t(at) + 8), e.length);
        at += 12 + e.length;
    }
    EXPECT_EQ(b[first + 12], 1);
    EXPECT_EQ(replay->Data().GetSize(), at);
}

TEST_F(ReplayTest, ABeginInTheMiddleDiscardsWhatWasRecorded) {
    auto* replay = Add<GameProbe>();
    replay->BeginRecord();
    replay->RecordTable();
    replay->RecordEvent(221170, nullptr, 0);
    replay->MarkSnapshot(reinterpret_cast<const uint8_t*>("snap"), 4);
    replay->BeginRecord();
    // Only the header is left, so the table is gone along with the event and the snapshot, and
    // RecordTable has to run again. The count is back to 0 and the snapshot offset to -1.
    EXPECT_EQ(replay->Data().GetSize(), 108);
    EXPECT_EQ(Word(replay->GetBuffer(), 52), 0);
    EXPECT_EQ(Word(replay->GetBuffer(), 60), -1);
}

TEST_F(ReplayTest, NothingIsRecordedBeforeABegin) {
    auto* replay = Add<GameProbe>();
    // No BeginRecord has run, so even the header is missing and both calls must leave the buffer
    // empty.
    replay->RecordEvent(221170, nullptr, 0);
    replay->MarkSnapshot(nullptr, 0);
    EXPECT_EQ(replay->Data().GetSize(), 0);
}

TEST_F(ReplayTest, SaveWritesTheHeaderAndTheZlibBodyUnderTheLobbysFolder) {
    app.SetUserID(700);
    app.PlayerRecord(0).SetI32(0, 700);
    app.PlayerRecord(0).SetText(20, kUserNameWidth, "东家");
    auto* replay = Add<GameProbe>();
    replay->BeginRecord();
    replay->RecordTable();
    replay->RecordEvent(211040, reinterpret_cast<const uint8_t*>("start"), 5);
    // The body is copied before Save, because Save empties the buffer and nothing would be left to
    // compare the file with.
    const std::string body(reinterpret_cast<const char*>(replay->GetBuffer()) + 108,
                           size_t(replay->Data().GetSize() - 108));
    const std::string path = replay->Save(true);
    EXPECT_EQ(replay->IsRecording(), 0);
    EXPECT_EQ(replay->Data().GetSize(), 0);

    const std::string root = GetLobbyRootDir();
    // rfind with position 0 matches only at the very start, so this tests a prefix. The user id
    // 700 names the folder.
    ASSERT_EQ(path.rfind(root + "replays\\700\\", 0), 0u) << path;
    EXPECT_NE(path.find(".zorep"), std::string::npos);
    const std::string file = Slurp(path);
    ASSERT_GT(file.size(), 108u);
    const auto* h = reinterpret_cast<const uint8_t*>(file.data());
    // The header lies uncompressed in front of the stream, so its words can be read directly. The
    // one at 64 holds the length of the body before compression, which a reader needs in order to
    // size its output.
    EXPECT_EQ(Word(h, 64), int32_t(body.size()));
    EXPECT_EQ(Word(h, 52), 1);
    EXPECT_GT(Word(h, 84), 20000000);  // the save date
    uint32_t plain = uint32_t(body.size());
    // Compression starts at byte 108; inflating from the file's first byte would hit the header
    // and fail.
    auto inflated = ZlibUncompress(plain, file.data() + 108, uint32_t(file.size() - 108));
    ASSERT_TRUE(inflated);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inflated.get()), plain), body);
    // Beside the replay lies the name of the player whose id is the user id, here the text put
    // into player record 0.
    EXPECT_EQ(Slurp(root + "replays\\700\\user.text"), "东家");
}

TEST_F(ReplayTest, SaveWithoutTheWriteFlagWritesNoReplayButClearsTheBuffer) {
    app.SetUserID(700);
    auto* replay = Add<GameProbe>();
    replay->BeginRecord();
    replay->RecordTable();
    const std::string path = replay->Save(false);
    // A path is returned even though no file was written to it, so a caller cannot take a
    // non-empty result as proof of a saved replay.
    EXPECT_FALSE(FileExists(path.c_str()));
    EXPECT_EQ(replay->Data().GetSize(), 0);
    // The flag governs the replay file alone; the user's name file is written either way.
    EXPECT_TRUE(FileExists((GetLobbyRootDir() + "replays\\700\\user.text").c_str()));
}

TEST_F(ReplayTest, NamesFromOutsideCannotLeaveTheReplaysFolder) {
    app.SetUserID(9);
    auto* replay = Add<GameProbe>();
    // The game name comes with the lobby's command line.
    app.SetGameName("..\\..\\..\\evil/x");
    const std::string path = replay->BuildFileName();
    const std::string folder = GetLobbyRootDir() + "replays\\";
    // The prefix alone would not do, since a name with ".." could follow it and still lead out of
    // the folder. The separators in the rest are therefore counted as well.
    ASSERT_EQ(path.rfind(folder, 0), 0u);
    const std::string rest = path.substr(folder.size());
    // user id, game name, file: exactly two separators below the folder.
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\\'), 2) << rest;
    EXPECT_EQ(rest.find('/'), std::string::npos) << rest;
    const std::filesystem::path lobbyPath(lobby.path());
    // This looks at the disk and not at the returned string: a folder made on the way to the name
    // would show up here. Besides the replays tree only the fixture's kqrw.ini may exist.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(lobbyPath)) {
        const std::string made = entry.path().string();
        EXPECT_TRUE(made.rfind(lobby.path() + "/replays", 0) == 0 || made == lobby.File("kqrw.ini"))
            << made;
    }
    EXPECT_FALSE(std::filesystem::exists(lobbyPath.parent_path() / "evil"));
}

// ---- loading ----

TEST_F(ReplayTest, AFileOfAnotherGameIsRefusedWithItsBoardAndKeepsWhatWasLoaded) {
    auto* replay = Add<GameProbe>();
    // A good replay goes in first, so that the refusal below has something it could wrongly
    // replace.
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 10})), 1);
    // The file is well formed and differs in its game name, "lord" where the probe expects "dume",
    // so the refusal comes from the name check and not from a parse error.
    const std::string other =
        replay::BuildReplayFile(replay::kGameLayout, Fields("lord"), Records(3), {});
    EXPECT_EQ(Load(*replay, other), 0);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "游戏类型不符，请选择本游戏的Replay|10|0|");
    // The old replay with its two events is still there. The other file has none, so a count of 0
    // would show that it had been taken over before the check.
    EXPECT_TRUE(replay->HasReplay());
    EXPECT_EQ(replay->GetEventCount(), 2);
}

TEST_F(ReplayTest, AMatchFileGivenToAnOrdinaryClientIsAnotherGame) {
    auto* replay = Add<GameProbe>();
    // Fields and records are the ordinary ones; the layout alone makes the file foreign to this
    // client.
    std::string match(replay::BuildReplayFile(replay::kMatchLayout, Fields(), Records(3), {}));
    EXPECT_EQ(Load(*replay, match), 0);
    EXPECT_EQ(app.boxes.size(), 1u);
}

TEST_F(ReplayTest, AnotherVersionIsWarnedAboutAndPlayed) {
    auto* replay = Add<GameProbe>();
    const std::string file =
        replay::BuildReplayFile(replay::kGameLayout, Fields("dume", 2), Records(3), {});
    // A differing version is no reason to refuse: the box warns with both versions and the load
    // still returns 1, unlike a differing game name.
    EXPECT_EQ(Load(*replay, file), 1);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "当前游戏版本:3,0，录像版本:2,0,可能出现无法预料的观看错误!|10|0|");
    EXPECT_TRUE(replay->HasReplay());
}

TEST_F(ReplayTest, LoadSeatsTheRecordingUserAndSetsTheTableUpAnew) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0})), 1);
    // These values come from the file and replace the app's own: the client takes the place of the
    // user who recorded, here id 701 on chair 1, so the table is seen from that seat.
    EXPECT_EQ(app.GetUserID(), 701);
    EXPECT_EQ(app.GetChairNO(), 1);
    EXPECT_EQ(app.GetRoomID(), 31);
    EXPECT_EQ(app.GetTableNO(), 6);
    EXPECT_EQ(app.GetTablePlayerCount(), 3);
    EXPECT_EQ(app.GetRoomOptions(), 8u);
    EXPECT_EQ(app.PlayerRecord(2).userName(), "P2");
    EXPECT_EQ(app.PlayerRecord(2).userId(), 702);
    bool arranged = false;
    // Code 80000003 reaches the main game when the table is set up anew. Other codes may arrive
    // too, so the whole list is searched instead of one position.
    for (const auto& heard : mainGame->heard) {
        arranged = arranged || heard.code == 80000003;
    }
    EXPECT_TRUE(arranged);
    EXPECT_EQ(replay->GetEventsPlayed(), 0);  // Load rewinds; nothing played yet
}

TEST_F(ReplayTest, MalformedFilesAreRefusedOrBoundedWithoutReadingPastTheData) {
    const std::string good = FileWithTimes({0, 10, 20});
    // Takes the file by value, so a case can spoil one header word while good stays intact for the
    // next. The offsets used are 52 for the event count, 60 for the snapshot and 64 for the body
    // length.
    auto withWord = [](std::string file, size_t offset, int32_t value) {
        WriteU32Le(reinterpret_cast<uint8_t*>(file.data()) + offset, uint32_t(value));
        return file;
    };
    // Inflated data shorter than the player records the table announces.
    const std::string shortRecords =
        replay::BuildReplayFile(replay::kGameLayout, Fields(), Records(3).substr(0, 216 + 100), {});
    std::string manyPlayers = Records(3);
    // The word at 8 of the table record is the player count. It now announces 100 players while
    // only three records follow.
    WriteU32Le(reinterpret_cast<uint8_t*>(manyPlayers.data()) + 8, 100);
    const struct {
        const char* what;
        std::string file;
        int loaded;
        int32_t events;
    } cases[] = {
        {"empty", "", 0, 0},
        {"short header", good.substr(0, 107), 0, 0},
        {"header only", good.substr(0, 108), 0, 0},
        {"body cut", good.substr(0, good.size() - 9), 0, 0},
        {"body length larger than the body", withWord(good, 64, 50000), 0, 0},
        {"body length smaller than the body", withWord(good, 64, 300), 0, 0},
        {"negative body length", withWord(good, 64, -5), 0, 0},
        {"huge body length", withWord(good, 64, INT32_MAX), 0, 0},
        {"garbage body", good.substr(0, 108) + std::string(64, 'x'), 0, 0},
        {"records shorter than announced", shortRecords, 0, 0},
        {"player count beyond the seats",
         replay::BuildReplayFile(replay::kGameLayout, Fields(), manyPlayers, {}), 0, 0},
        {"huge event count", withWord(good, 52, INT32_MAX), 1, 3},
        {"negative event count", withWord(good, 52, -1), 1, 0},
        {"snapshot outside", withWord(good, 60, 1 << 30), 1, 3},
        {"good", good, 1, 3},
    };
    // The cases fall into two groups. Wrong lengths, a broken stream or missing records make the
    // load fail with 0. A wrong event count or snapshot offset is tolerated: INT32_MAX is cut to
    // the 3 events present, -1 counts as none, and the snapshot is dropped. A new probe per case
    // keeps one result from leaking into the next.
    for (const auto& c : cases) {
        auto* replay = Add<GameProbe>();
        EXPECT_EQ(Load(*replay, c.file), c.loaded) << c.what;
        EXPECT_EQ(replay->HasReplay(), c.loaded == 1) << c.what;
        EXPECT_EQ(replay->GetEventCount(), c.events) << c.what;
        EXPECT_EQ(replay->GetSnapshotRecord(), nullptr) << c.what;
        // Playing whatever was taken stays inside it.
        replay->SeekTo(1000);
        // Seeking to 1000 stops at the last event, so the number played equals the number found,
        // and a further PlayNext reports the end with -1.
        EXPECT_EQ(replay->GetEventsPlayed(), c.events) << c.what;
        EXPECT_EQ(replay->PlayNext(), -1) << c.what;
    }
}

TEST_F(ReplayTest, AStoredSnapshotIsDeliveredRightAfterTheGameStart) {
    std::string records = Records(3);
    std::vector<replay::RecordedEvent> events = {{0, 211040, "s"}, {5, 221170, "t"}};
    // The builder stores no snapshot and compresses the body, so the test has to inflate it,
    // append the record and pack it again. Id 211040 marks the game start, after which the
    // snapshot is due.
    std::string file = replay::BuildReplayFile(replay::kGameLayout, Fields(), records, events);
    // Append a snapshot record to the body by hand.
    uint32_t plain = uint32_t(ReadI32Le(reinterpret_cast<const uint8_t*>(file.data()) + 64));
    auto body = ZlibUncompress(plain, file.data() + 108, uint32_t(file.size() - 108));
    ASSERT_TRUE(body);
    std::string whole =
        file.substr(0, 108) + std::string(reinterpret_cast<char*>(body.get()), plain);
    // The offset is taken from the start of the header and not of the body, which is why it is
    // read from whole, where the 108 bytes are already in front.
    const int32_t at = int32_t(whole.size());
    // A snapshot has the same 12-byte head as an event: time 0, id 229580 and length 2, then the
    // two bytes "hh".
    std::string snap(12, '\0');
    WriteU32Le(reinterpret_cast<uint8_t*>(snap.data()) + 4, 229580);
    WriteU32Le(reinterpret_cast<uint8_t*>(snap.data()) + 8, 2);
    whole += snap + "hh";
    // Both words must change together: 60 points at the new record, and 64 has to cover its 14
    // extra bytes or the load would refuse the file. The event count stays 2, so the snapshot is
    // not taken for a third event.
    WriteU32Le(reinterpret_cast<uint8_t*>(whole.data()) + 60, uint32_t(at));
    WriteU32Le(reinterpret_cast<uint8_t*>(whole.data()) + 64, uint32_t(whole.size() - 108));
    uint32_t packed = 0;
    auto stream = ZlibCompress(packed, whole.data() + 108, uint32_t(whole.size() - 108));
    const std::string final =
        whole.substr(0, 108) + std::string(reinterpret_cast<char*>(stream.get()), packed);

    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, final), 1);
    ASSERT_NE(replay->GetSnapshotRecord(), nullptr);
    replay->SeekTo(2);
    // Two events were asked for and three deliveries arrive: the snapshot comes along with the
    // start event and does not count as a step.
    EXPECT_EQ(HeardData(), (std::vector<std::string>{"s", "hh", "t"}));
}

// ---- playback on the engine's clock ----

TEST_F(ReplayTest, A12SecondGapIsPlayedIn5SecondsAndOneMillisecondTogether) {
    auto* replay = Add<GameProbe>();
    // Limits the wait between two events. The recorded gaps here are 1000, 12000, 0, 0 and 1000
    // ms, so only the second exceeds the cap of 5000.
    replay->SetStepCap(5000);
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 1000, 13000, 13000, 13000, 14000})), 1);
    replay->Reset();
    ASSERT_EQ(app.notify.heard.size(), 1u);  // the first event at once
    GameEvent play = MakeGameEvent(replay->GetId(), REPLAY_CMD_PLAY);
    replay->OnEvent(&play);
    ASSERT_EQ(app.notify.heard.size(), 2u);  // play delivers the next one at once
    // Taken right after the press, so that the wait for the third event is measured from the
    // delivery of the second.
    const int64_t pressed = engine.Clock().ms;
    EXPECT_TRUE(replay->IsPlaying());
    EXPECT_NE(replay->GetPendingWait(), 0u);
    // The loop is bounded to 1200 steps, so a chain that never fires ends in the failed assert
    // below and not in a hang.
    for (int i = 0; i < 6000 / 5 && app.notify.heard.size() < 5; ++i) {
        engine.Step();
    }
    ASSERT_GE(app.notify.heard.size(), 5u);
    // 12000 ms recorded, 5000 ms capped; the three of one millisecond together.
    const int64_t third = app.notify.heard[2].at - pressed;
    // The engine moves in steps, so an event can come a little late but must not come early: the
    // lower limit is exact and the upper one leaves 50 ms.
    EXPECT_GE(third, 5000);
    EXPECT_LT(third, 5050);
    EXPECT_EQ(app.notify.heard[3].at, app.notify.heard[2].at);
    EXPECT_EQ(app.notify.heard[4].at, app.notify.heard[2].at);
    for (int i = 0; i < 2000 / 5 && app.notify.heard.size() < 6; ++i) {
        engine.Step();
    }
    ASSERT_EQ(app.notify.heard.size(), 6u);
    const int64_t last = app.notify.heard[5].at - app.notify.heard[4].at;
    // From 13000 to 14000 is 1000 ms, below the cap, so this gap is played at its recorded length.
    EXPECT_GE(last, 1000);
    EXPECT_LT(last, 1050);
    EXPECT_EQ(replay->GetEventsPlayed(), 6);
    EXPECT_TRUE(replay->IsPlaying());  // the chain ended by itself
}

TEST_F(ReplayTest, PlayAfterTheLastEventDeliversNothingAndSchedulesNothing) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 100})), 1);
    replay->Reset();
    // Reset delivered the first event and this step the second, so play starts with nothing left.
    replay->StepForward();
    ASSERT_EQ(app.notify.heard.size(), 2u);
    replay->TogglePlay();
    EXPECT_EQ(app.notify.heard.size(), 2u);
    EXPECT_EQ(replay->GetPendingWait(), 0u);
    engine.Step(100);
    EXPECT_EQ(app.notify.heard.size(), 2u);
}

TEST_F(ReplayTest, PauseStopsTheWaitAndShowsPlayAgain) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 100, 3000})), 1);
    replay->Reset();
    // Play hands on the event at 100 at once and then waits for the one at 3000; the second toggle
    // has to cancel that wait.
    replay->TogglePlay();
    ASSERT_EQ(app.notify.heard.size(), 2u);
    replay->TogglePlay();
    EXPECT_FALSE(replay->IsPlaying());
    EXPECT_EQ(replay->GetPendingWait(), 0u);
    engine.Step(1000);
    EXPECT_EQ(app.notify.heard.size(), 2u);
}

TEST_F(ReplayTest, StepBackReplaysTheEarlierEventsSilentlyFromTheFirst) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 10, 20, 30, 40, 50})), 1);
    // Reset leaves one event played, so a single step back reaches 0, where the back button goes
    // dead.
    replay->Reset();
    // Back before the first event, and from there no further.
    replay->StepBack();
    EXPECT_EQ(replay->GetEventsPlayed(), 0);
    EXPECT_FALSE(replay->GetButton(REPLAY_CMD_PREV)->IsInputEnabled());
    replay->StepBack();
    EXPECT_EQ(replay->GetEventsPlayed(), 0);
    // Starting from 0, the first of these steps delivers the event at time 0 again, so five steps
    // make five events played.
    for (int i = 0; i < 5; ++i) {
        replay->StepForward();
    }
    ASSERT_EQ(replay->GetEventsPlayed(), 5);
    EXPECT_TRUE(replay->GetButton(REPLAY_CMD_PREV)->IsInputEnabled());
    app.notify.heard.clear();
    replay->mutes.clear();
    // Events cannot be undone, so one step back from 5 means starting over and playing the first 4
    // again. They are delivered muted, or the player would hear the whole hand at once.
    replay->StepBack();
    EXPECT_EQ(HeardData(), (std::vector<std::string>{"0", "1", "2", "3"}));
    for (const Delivered& d : app.notify.heard) {
        EXPECT_EQ(d.muted, 1);
    }
    // The sound goes off once before the replayed events and on once after them, not around single
    // events.
    EXPECT_EQ(replay->mutes, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(replay->GetEventsPlayed(), 4);
    // The position is the time of the last event played: the fourth lies at 30.
    EXPECT_EQ(replay->GetPosition(), 30);
}

// Going back replays from the first event on a table set up anew, so that
// nothing a later event put there stays; going forward keeps the table.
TEST_F(ReplayTest, ASeekBackSetsTheTableUpAnewBeforeReplaying) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 10, 20, 30, 40, 50})), 1);
    replay->Reset();
    auto newTables = [&] {
        return std::count_if(mainGame->heard.begin(), mainGame->heard.end(),
                             [](const auto& h) { return h.code == 80000003u; });
    };
    // Load and Reset have already set the table up, so the list is emptied to count only what the
    // seeks cause.
    mainGame->heard.clear();
    // From one event played, this goes forward to 4, and time 45 then adds the event at 40.
    // Neither has to take anything back.
    replay->SeekTo(4);
    replay->SeekToTime(45);
    EXPECT_EQ(newTables(), 0) << "forward only";
    replay->StepBack();
    EXPECT_EQ(newTables(), 1);
    // Five played became 4 with the step back; time 15 lies before the next event, so the replay
    // starts over and stops after 0 and 10, with 2 played.
    replay->SeekToTime(15);
    EXPECT_EQ(newTables(), 2);
    EXPECT_EQ(replay->GetEventsPlayed(), 2);
}

TEST_F(ReplayTest, UnmutingKeepsThePlayersSoundSettingOff) {
    app.sound = 0;
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 10})), 1);
    replay->Reset();
    replay->StepForward();
    replay->StepBack();
    // The second entry restores the player's own setting and is no plain "on": with the sound off
    // it mutes again.
    EXPECT_EQ(replay->mutes, (std::vector<int32_t>{1, 1}));
}

TEST_F(ReplayTest, SliderAtHalfOfAMinuteDeliversSilentlyEverythingBefore30Seconds) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 10000, 29999, 30000, 45000, 60000})), 1);
    replay->Reset();
    replay->StepForward();
    replay->StepForward();  // at 29999: the next event is not earlier than 30000
    app.notify.heard.clear();
    // The slider sends the address of a double between 0 and 1, which is taken as a share of the
    // last event's time: 0.5 of 60000 is 30000.
    double fraction = 0.5;
    GameEvent released =
        MakeGameEvent(replay->GetId(), LUMAREX_EVENT_SLIDER_RELEASED, uintptr_t(&fraction));
    EXPECT_EQ(replay->OnEvent(&released), 1);
    // The three events before 30000 were already out, yet they are played again: when the next
    // event is not earlier than the target, the seek starts from the first.
    EXPECT_EQ(HeardData(), (std::vector<std::string>{"0", "1", "2"}));
    for (const Delivered& d : app.notify.heard) {
        EXPECT_EQ(d.muted, 1);
    }
    EXPECT_EQ(replay->GetEventsPlayed(), 3);
    // Milliseconds are cut off and not rounded, so 29999 shows as 29 seconds.
    EXPECT_EQ(replay->GetTimeText(), "00:29/01:00");
    // Forward from the start: only what lies before the time.
    replay->Reset();
    app.notify.heard.clear();
    // The event still holds the address of fraction, so changing the variable is enough to send a
    // new position: 0.75 of 60000 is 45000. The event at exactly 45000 is left out, since only
    // earlier ones are delivered.
    fraction = 0.75;
    replay->OnEvent(&released);
    EXPECT_EQ(HeardData(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ReplayTest, AReplayWithoutEventsShowsZeroTimesAndCannotBeStepped) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({})), 1);
    replay->Reset();
    replay->DrawTime();
    EXPECT_EQ(replay->GetTimeText(), "00:00/00:00");
    EXPECT_FALSE(replay->GetButton(REPLAY_CMD_NEXT)->IsInputEnabled());
    EXPECT_FALSE(replay->GetButton(REPLAY_CMD_PREV)->IsInputEnabled());
    // An empty event list still counts as loaded data, so play stays enabled, unlike in a client
    // that has loaded nothing.
    EXPECT_TRUE(replay->GetButton(REPLAY_CMD_PLAY)->IsInputEnabled());
    replay->StepForward();
    EXPECT_TRUE(app.notify.heard.empty());
}

TEST_F(ReplayTest, WithoutDataOnlyTheOpenButtonWorks) {
    auto* replay = Add<GameProbe>();
    for (uint32_t command : {REPLAY_CMD_PLAY, REPLAY_CMD_RESET, REPLAY_CMD_PREV, REPLAY_CMD_NEXT}) {
        ASSERT_NE(replay->GetButton(command), nullptr);
        EXPECT_FALSE(replay->GetButton(command)->IsInputEnabled()) << command;
    }
    EXPECT_TRUE(replay->GetButton(REPLAY_CMD_OPEN)->IsInputEnabled());
    replay->DrawTime();
    // With no replay the time text is empty, whereas a replay without events shows zeros.
    EXPECT_EQ(replay->GetTimeText(), "");
    // Headless, the open dialog has no screen to ask on: nothing changes.
    GameEvent open = MakeGameEvent(replay->GetId(), REPLAY_CMD_OPEN);
    EXPECT_EQ(replay->OnEvent(&open), 1);
    EXPECT_FALSE(replay->HasReplay());
}

TEST_F(ReplayTest, DisabledStepBackStaysDisabled) {
    auto* replay = Add<GameProbe>();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 10, 20})), 1);
    replay->Reset();
    replay->EnableControls(false);
    // One more event played would normally light the back button; the disabled state has to win
    // over that refresh.
    replay->StepForward();
    EXPECT_FALSE(replay->GetButton(REPLAY_CMD_PREV)->IsInputEnabled());
    replay->EnableControls(true);
    replay->UpdateButtons();
    EXPECT_TRUE(replay->GetButton(REPLAY_CMD_PREV)->IsInputEnabled());
}

TEST_F(ReplayTest, LoadFileEntersReplayModeAndAnUnreadableFileChangesNothing) {
    auto* replay = Add<GameProbe>();
    // A file that cannot be read must not switch the client into replay mode, so the mode is
    // checked here as well as the data.
    replay->LoadFile(lobby.File("missing.zorep"));
    EXPECT_EQ(app.GetReplayMode(), 0);
    EXPECT_FALSE(replay->HasReplay());
    lobby.Write("hand.zorep", FileWithTimes({0, 10}));
    // LoadFile does more than Load: it turns replay mode on and resets, so the first event is
    // already out when it returns.
    replay->LoadFile(lobby.File("hand.zorep"));
    EXPECT_EQ(app.GetReplayMode(), 1);
    EXPECT_TRUE(replay->HasReplay());
    EXPECT_EQ(replay->GetEventsPlayed(), 1);  // reset: the first event delivered
    EXPECT_EQ(HeardData(), (std::vector<std::string>{"0"}));
}

TEST_F(ReplayTest, ButtonTipsNameTheirButtonsAboveTheBoard) {
    auto* replay = Add<GameProbe>();
    const struct {
        uint32_t command;
        int32_t bytes;
    } tips[] = {{REPLAY_CMD_PLAY, 4},
                {REPLAY_CMD_RESET, 4},
                {REPLAY_CMD_PREV, 6},
                {REPLAY_CMD_NEXT, 6},
                {REPLAY_CMD_OPEN, 8}};
    for (const auto& tip : tips) {
        CQoStandButton* button = replay->GetButton(tip.command);
        // The hover event carries the id of the button, from which the tip's text is chosen.
        GameEvent hover = MakeGameEvent(replay->GetId(), REPLAY_CMD_TIP, button->GetId());
        replay->OnEvent(&hover);
        ASSERT_NE(replay->GetTipPlane(), nullptr);
        // The width follows the length of the text, counted as two bytes for a Chinese character:
        // 4 bytes give 30, 6 give 42 and 8 give 54.
        EXPECT_EQ(replay->GetTipPlane()->GetCanvasWidth(), 6 + 6 * tip.bytes);
        EXPECT_EQ(replay->GetTipPlane()->GetCanvasHeight(), 18);
        EXPECT_TRUE(replay->GetTipPlane()->IsShown());
        EXPECT_DOUBLE_EQ(replay->GetTipPlane()->GetX(), button->GetRight());
    }
    GameEvent end = MakeGameEvent(replay->GetId(), REPLAY_CMD_TIP_END);
    replay->OnEvent(&end);
    EXPECT_FALSE(replay->GetTipPlane()->IsShown());
}

TEST_F(ReplayTest, TheBoardIsDrawnFromTheSkinWithItsRowOfControls) {
    auto* replay = Add<GameProbe>();
    replay->MoveTo(640, 600);
    replay->Show();
    replay->Update();
    ASSERT_EQ(Load(*replay, FileWithTimes({0, 20000, 40000, 83000})), 1);
    replay->Reset();
    replay->StepForward();
    replay->DrawTime();
    EXPECT_EQ(replay->GetTimeText(), "00:20/01:23");
    // The row: play, reset, back, forward, the bar, open, left to right
    // inside the board.
    const double left = replay->GetLeft(), right = replay->GetRight();
    // x moves along the row as the right edge of the last button seen, so the loop proves the
    // order and that no button overlaps the one before it. After the loop it is the edge of the
    // forward button, from which the bar starts 10 further on.
    double x = left;
    for (uint32_t command : {REPLAY_CMD_PLAY, REPLAY_CMD_RESET, REPLAY_CMD_PREV, REPLAY_CMD_NEXT}) {
        CQoStandButton* button = replay->GetButton(command);
        EXPECT_GT(button->GetLeft(), x) << command;
        x = button->GetRight();
        EXPECT_NEAR(button->GetY(), replay->GetY(), 1.0);
    }
    EXPECT_DOUBLE_EQ(replay->GetButton(REPLAY_CMD_PLAY)->GetLeft(), left + 30);
    EXPECT_DOUBLE_EQ(replay->GetProgressBar()->GetLeft(), x + 10);
    EXPECT_GT(replay->GetButton(REPLAY_CMD_OPEN)->GetLeft(), replay->GetProgressBar()->GetRight());
    EXPECT_DOUBLE_EQ(replay->GetButton(REPLAY_CMD_OPEN)->GetRight(), right - 30);
    GameEvent hover =
        MakeGameEvent(replay->GetId(), REPLAY_CMD_TIP, replay->GetButton(REPLAY_CMD_NEXT)->GetId());
    replay->OnEvent(&hover);
    engine.Render();

    const plat::FrameCopy frame = engine.Frame();
    std::vector<uint8_t> opaque = frame.pixels;
    // Pixels are RGBA, so every fourth byte from index 3 is alpha. Setting it to 255 keeps the
    // picture from looking see-through in a viewer.
    for (size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    // Cut out the board and a margin for the look.
    const int32_t x0 = int32_t(left) - 10, y0 = int32_t(replay->GetTop()) - 30;
    // The margin is 10 at the sides and below but 30 above, since the tip is drawn over the
    // board's upper edge.
    const int32_t w = int32_t(right - left) + 20, h = int32_t(replay->GetHeight()) + 40;
    std::vector<uint8_t> cut;
    for (int32_t y = y0; y < y0 + h; ++y) {
        const size_t row = (size_t(y) * size_t(frame.width) + size_t(x0)) * 4;
        cut.insert(cut.end(), opaque.begin() + long(row),
                   opaque.begin() + long(row + size_t(w) * 4));
    }
    const fixtures::Bytes png = fixtures::RgbaPng(cut.data(), uint32_t(w), uint32_t(h));
    // The picture goes into the working directory for a look by eye; nothing compares it, so a
    // change in the skin does not fail here.
    FILE* out = std::fopen("replay_board.png", "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
}

TEST_F(ReplayTest, RestingOnAButtonShowsItsTipAndMovingOffHidesIt) {
    auto* replay = Add<GameProbe>();
    replay->MoveTo(640, 400);
    replay->Show();
    replay->Update();
    engine.Render();
    CQoStandButton* open = replay->GetButton(REPLAY_CMD_OPEN);
    // Unlike the test with hand-made tip events, this one moves the mouse and lets the engine find
    // the button, so it also covers the way from input to the tip event.
    engine.Input().OnMouseMove(int32_t(open->GetX()), int32_t(open->GetY()), 0);
    engine.InputTicks(8);
    engine.Render();
    ASSERT_NE(replay->GetTipPlane(), nullptr);
    EXPECT_TRUE(replay->GetTipPlane()->IsShown());
    EXPECT_EQ(replay->GetTipPlane()->GetCanvasWidth(), 6 + 6 * 8);  // "选择录像"
    engine.Input().OnMouseMove(20, 20, 0);
    engine.Input().OnMouseMove(24, 20, 0);
    engine.InputTicks(2);
    engine.Render();
    EXPECT_FALSE(replay->GetTipPlane()->IsShown());
}

// ---- match replays ----

TEST_F(ReplayTest, AMatchReplayRecordsTheMatchTableAndItsPlayers) {
    app.match = 1;
    app.MatchTableHead().SetI32(12, 3);
    app.MatchTableHead().SetI32(140, 0);  // no upload
    app.MatchTableHead().SetText(144, 16, "定局淘汰");
    app.MatchPlayer(2).SetText(20, kUserNameWidth, "选手三");
    app.MatchPlayer(2).SetI32(96, 7);
    auto* replay = Add<MatchProbe>();
    replay->BeginRecord();
    replay->RecordTable();
    // The match layout has its own sizes: a header of 172, a table record of 252 and 180 for a
    // player, so three players make 964.
    EXPECT_EQ(replay->Data().GetSize(), 172 + 252 + 3 * 180);
    EXPECT_EQ(replay->GetFirstEventOffset(), 172 + 252 + 540);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay->GetTableRecord()) + 44),
              "定局淘汰");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay->GetPlayerRecord(2)) + 20),
              "选手三");
    // The recorded player is shorter than the app's: the word at 96 moves to 68, while the name
    // stays at 20.
    EXPECT_EQ(Word(replay->GetPlayerRecord(2), 68), 7);
}

TEST_F(ReplayTest, AMatchReplayPutsItsTableAndPlayersBackAndSeatsThem) {
    app.match = 1;
    _tagMATCH_TABLE_HEAD head;
    head.SetI32(0, 55);  // room
    head.SetI32(4, 9);   // match
    head.SetI32(8, 4);   // table
    head.SetI32(12, 3);
    // The records are built from app structures with the builders of the match layout, so table
    // and players have the sizes that the loader expects: one table record first, then three
    // players in seat order.
    const auto t = replay::BuildMatchTableRecord(head);
    std::string records(t.begin(), t.end());
    for (int32_t i = 0; i < 3; ++i) {
        _tagMATCH_USER user;
        user.SetI32(0, 800 + i);
        user.SetText(20, kUserNameWidth, "M" + std::to_string(i));
        const auto p = replay::BuildMatchPlayerRecord(user);
        records.append(p.begin(), p.end());
    }
    replay::HeaderFields fields = Fields();
    fields.userId = 801;
    fields.chair = 1;
    const std::string file = replay::BuildReplayFile(replay::kMatchLayout, fields, records,
                                                     {{0, 211040, "a"}, {5, 211160, "b"}});
    auto* replay = Add<MatchProbe>();
    ASSERT_EQ(Load(*replay, file), 1);
    EXPECT_EQ(app.MatchTableHead().matchId(), 9);
    EXPECT_EQ(app.MatchTableHead().tableNo(), 4);
    EXPECT_EQ(app.MatchPlayer(2).userName(), "M2");
    // The players go back into two places, the match list and the ordinary player records, so code
    // that knows only the latter still finds ids and names.
    EXPECT_EQ(app.PlayerRecord(2).userId(), 802);
    EXPECT_EQ(app.PlayerRecord(2).userName(), "M2");
    EXPECT_EQ(app.GetUserID(), 801);
    replay->Reset();
    replay->StepForward();
    EXPECT_EQ(HeardData(), (std::vector<std::string>{"a", "b"}));
}

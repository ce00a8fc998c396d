// The replay object on the hosted engine with the skin the build writes: an
// application of three chairs whose notification receiver notes what the
// replay delivers (id, engine time, whether sounds were muted), a lobby
// folder of the test's own and replay files made from their parts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableScreenFixture.h"
#include "comm/LittleEndian.h"
#include "engine/FontGlyphSource.h"
#include "gameframe/LumarexReplay.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameNotify.h"

namespace replay_fixture {

using namespace Lumarex;

// Answers with constants and ignores every setter, so events played by a replay cannot change what
// the next question returns. A test can therefore rely on game number 4, silver 50 and score 10
// throughout.
class FixedInfo : public CGameInfo {
public:
    int IsGameStarted() override { return 0; }
    int32_t GetReservedValue() override { return 0; }
    int IsChairStarted(int32_t) override { return 0; }
    uint32_t GetStatus() override { return 0; }
    void SetStatus(uint32_t) override {}
    int32_t GetGameNumber() override { return 4; }
    int32_t GetBaseSilver() override { return 50; }
    int32_t GetBaseScore() override { return 10; }
    int32_t GetCurrentChair() override { return 0; }
    int32_t GetBankerChair() override { return 1; }
    void ResetGameState() override {}
    void SetCurrentChair(int32_t) override {}
    void MarkChairStarted(const uint8_t*, size_t) override {}
};

// A replay that notes the mute switches and may run on a clock of its own.
template <class Base>
class Probe : public Base {
public:
    // Does not call the base, so a switch is noted but goes no further. The last value stays in
    // muted and the whole sequence in mutes.
    void SetMute(int32_t mute) override {
        muted = mute;
        mutes.push_back(mute);
    }
    // With useClock set, time stands still until the test changes now, which lets it place the
    // replay at an exact moment.
    uint32_t Now() override { return useClock ? now : Base::Now(); }
    int32_t muted = 0;
    std::vector<int32_t> mutes;
    bool useClock = false;
    uint32_t now = 0;
};
using GameProbe = Probe<CGameReplay>;
using MatchProbe = Probe<CMatchReplay>;

// Time and mute state are copied at the moment of delivery, so later changes do not alter what was
// noted.
struct Delivered {
    uint32_t id;
    int64_t at;  // the engine clock
    int32_t muted;
    std::string data;
};

class NotingNotify : public CGameNotify {
public:
    int OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length) override {
        // Either pointer may be null, in which case 0 is noted. The bytes are copied into a string
        // by length, so zeros inside the data are kept.
        heard.push_back({id, clock != nullptr ? *clock : 0, muted != nullptr ? *muted : 0,
                         std::string(reinterpret_cast<const char*>(data), length)});
        return 1;
    }
    std::vector<Delivered> heard;
    // Both pointers are borrowed: the fixture's constructor sets the clock and Add sets the mute
    // state.
    const int64_t* clock = nullptr;
    const int32_t* muted = nullptr;
};

class ReplayApp : public table_fixture::TableApp {
public:
    CGameInfo* GetGameInfo() override { return &info; }
    CGameNotify* GetGameNotify() override { return &notify; }
    void ShowConfirmBox(const std::string& text, const GameEvent&, const GameEvent&,
                        int32_t seconds, uint32_t style, const std::string& face) override {
        // A box becomes one string, text|seconds|style|face, so a test can compare all of it at
        // once.
        boxes.push_back(text + "|" + std::to_string(seconds) + "|" + std::to_string(style) + "|" +
                        face);
    }
    void ShowChatLine(const std::string& line) override { chat.push_back(line); }
    int GetSoundEffectSetting() override { return sound; }
    void SetGameName(const std::string& name) { commandLine_.gameName = name; }
    FixedInfo info;
    NotingNotify notify;
    std::vector<std::string> boxes;
    std::vector<std::string> chat;
    int sound = 1;
};

class ReplayTest : public testing::Test {
protected:
    ReplayTest() : engine(1280, 720, std::make_unique<FontGlyphSource>()) {
        // A pack that loads nothing is reported as a failure, but the constructor carries on.
        for (const char* pack : {"frame.qor", "common.qor"}) {
            EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack(pack).c_str()), 0u);
        }
        // The frame goes into the engine's object tree and the main game under it; the fixture
        // keeps plain pointers and deletes neither.
        frame = new table_fixture::TestFrame();
        engine.Objects().AddObject(frame, nullptr);
        app.frame = frame;
        mainGame = new table_fixture::RecordingGame();
        frame->AddObject(mainGame);
        mainGame->SetName("MainGame");
        app.mainGame = mainGame;
        mainGame->SetClientRect({0, 0, 1280, 720});
        frame->SetClientRect({0, 0, 1280, 720});
        // The lobby lives in the test's folder.
        plat::SetSystemFolder(lobby.path());
        // The ini file gets the path of a Lobby.exe inside the temporary folder, so a lookup of
        // the lobby leads there and not to an installed one.
        plat::IniWriteString("SYSTEM", "ExePath", (lobby.path() + "/Lobby.exe").c_str(),
                             lobby.File("kqrw.ini"));
        app.notify.clock = &engine.Clock().ms;
    }
    // The system folder is a setting of the whole process, so it is reset before the temporary
    // folder goes away.
    ~ReplayTest() override { plat::SetSystemFolder(""); }

    // R must have a muted member, as the probes do. Adding a second replay moves the notifier to
    // that one's mute state.
    template <class R>
    R* Add() {
        auto* replay = new R();
        mainGame->AddObject(replay);
        app.notify.muted = &replay->muted;
        return replay;
    }

    // Records of a table of `players` chairs, the names "P0".. in them.
    static std::string Records(int32_t players) {
        replay::GameTableFields table;
        table.roomId = 31;
        table.tableNo = 6;
        table.playerCount = players;
        table.optionsA = 8;
        table.optionsB = 0x40;
        const auto t = replay::BuildGameTableRecord(table);
        std::string records(t.begin(), t.end());
        // The player records follow the table record without a gap, one for each chair. Player i
        // gets id 700 + i, the name "P" and i, and chair i.
        for (int32_t i = 0; i < players; ++i) {
            _tagUSER_DATA user;
            user.SetI32(0, 700 + i);
            user.SetText(20, kUserNameWidth, "P" + std::to_string(i));
            user.SetI32(144, i);
            const auto p = replay::BuildGamePlayerRecord(user);
            records.append(p.begin(), p.end());
        }
        return records;
    }
    static replay::HeaderFields Fields(const char* code = "dume", int32_t major = 3) {
        replay::HeaderFields f;
        f.gameCode = code;
        f.major = major;
        f.minor = 0;
        // User 701 at chair 1 is player P1 of Records, so header and records agree about the own
        // user.
        f.userId = 701;
        f.chair = 1;
        return f;
    }
    // A game file of three players with events at the times given (ids
    // 221170, the first 211040, the data the event's index).
    static std::string FileWithTimes(const std::vector<uint32_t>& times) {
        // Times {0, 40} give event 211040 at 0 with data "0" and event 221170 at 40 with data "1".
        // The times are passed on in the order given, without sorting.
        std::vector<replay::RecordedEvent> events;
        for (size_t i = 0; i < times.size(); ++i) {
            events.push_back({times[i], i == 0 ? 211040u : 221170u, std::to_string(i)});
        }
        return replay::BuildReplayFile(replay::kGameLayout, Fields(), Records(3), events);
    }
    // The replay receives a pointer into the string, which must stay alive at least for the call.
    static int Load(CLumarexReplay& replay, const std::string& file) {
        return replay.Load(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size()));
    }
    // Since the data of FileWithTimes is the event's index, this list shows at once which events
    // arrived and in what order.
    std::vector<std::string> HeardData() const {
        std::vector<std::string> out;
        for (const Delivered& d : app.notify.heard) {
            out.push_back(d.data);
        }
        return out;
    }

    // Members are destroyed in reverse order: the engine goes first, while the application and the
    // lobby folder still exist.
    testing_support::TempDir lobby;
    ReplayApp app;
    testing_support::HostedEngine engine;
    table_fixture::TestFrame* frame = nullptr;
    table_fixture::RecordingGame* mainGame = nullptr;
};

}  // namespace replay_fixture

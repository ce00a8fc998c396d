// The card-game scene on the hosted engine with the skin the build writes:
// a seated three-chair table (the own user at chair 2), a game info the test
// sets, and the scene's connection to a scripted game server on loopback.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TableScreenFixture.h"
#include "engine/FontGlyphSource.h"
#include "engine/ObjectModule.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/LumarexReplay.h"
#include "gameframe/SKMainGame.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameContextFixture.h"
#include "qoFrameNT/GameInfo.h"
#include "tools/testpeers/GameServerPeer.h"

namespace scene_fixture {

using namespace Lumarex;

// State is kept in public fields, so a test can set it beforehand and also read what the scene
// stored through the setters.
class SceneInfo : public CGameInfo {
public:
    int IsGameStarted() override { return started; }
    int32_t GetReservedValue() override { return 0; }
    // One bit stands for each chair: a value of 5 means that chairs 0 and 2 have started. The
    // chair must be from 0 to 31 for the shift to be valid.
    int IsChairStarted(int32_t chair) override { return (startedChairs >> chair) & 1; }
    uint32_t GetStatus() override { return status; }
    void SetStatus(uint32_t value) override { status = value; }
    int32_t GetGameNumber() override { return 4; }
    int32_t GetBaseSilver() override { return 50; }
    int32_t GetBaseScore() override { return 10; }
    int32_t GetCurrentChair() override { return current; }
    int32_t GetBankerChair() override { return 0; }
    // Only counts the call. Status and current chair keep their values, so a test that needs them
    // cleared must do that itself.
    void ResetGameState() override { ++resets; }
    void SetCurrentChair(int32_t chair) override { current = chair; }
    void MarkChairStarted(const uint8_t*, size_t) override {}

    int started = 0;
    uint32_t startedChairs = 0;
    uint32_t status = 0;
    int32_t current = 0;
    int resets = 0;
};

// The scene with the records the game layer answers and a note of every
// checked report that reached it.
class TestScene : public CSKMainGame {
public:
    SkLastThrow* GetLastThrow() override { return &last; }
    int32_t* GetSeatRecord(int32_t chair) override {
        // Chairs 0 to 7 have a record of four numbers; any other chair gets null.
        return chair >= 0 && chair < 8 ? seats[chair] : nullptr;
    }
    int32_t GetCardSpriteCount() override { return 52; }
    // Notes the chair and the number of cards, so five cards from chair 2 read "thrown 2 5". The
    // base is not called, which means that the scene does not show the throw.
    void OnCardsThrown(const ThrowNotice& notice) override {
        reports.push_back("thrown " + std::to_string(notice.chair) + " " +
                          std::to_string(notice.unit.nCardCount));
    }
    void OnPlayerPass(const PassNotice& notice) override {
        reports.push_back("pass " + std::to_string(notice.chair));
    }
    // Noted under the word "bid", after the notice it receives, not after the method's name.
    void SetClockToChair(const BidNotice& notice) override {
        reports.push_back("bid " + std::to_string(notice.chair));
    }
    void ShowPlayerCards(const ShowCardsNotice& notice) override {
        reports.push_back("cards " + std::to_string(notice.chair) + " " +
                          std::to_string(notice.count));
    }
    void OnCardViewPermission(const CardViewPermission& permission) override {
        reports.push_back("permission " + std::to_string(permission.chair));
        // The note is written first, so it is there even when the scene's own handling follows.
        // That handling is off unless a test asks for it.
        if (showsPermission) {
            CSKMainGame::OnCardViewPermission(permission);
        }
    }
    bool showsPermission = false;  // the scene's own handling after the note
    void OnGameMessage(const GameMessageView& message) override {
        reports.push_back("message " + std::to_string(message.head.nCode));
    }
    void StartDeal() override { reports.push_back("deal"); }
    int OnCardMouseEvent(GameEvent* event) override {
        reports.push_back("card command " + std::to_string(event->code));
        return 1;
    }
    void OnAutoPlayButton() override { reports.push_back("auto play button"); }
    // Writes the state directly, without the steps a press of the button would take. UseReplay
    // does the same for the replay, which stays the caller's.
    void SetAutoPlay(int32_t state) { autoPlay_ = state; }
    void UseReplay(CLumarexReplay* replay) { replay_ = replay; }
    void OnBeforeReplaySave() override { reports.push_back("before save"); }
    using CSKMainGame::OnCardsThrown;
    using CSKMainGame::OnCardViewPermission;
    using CSKMainGame::OnGameMessage;
    using CSKMainGame::OnPlayerPass;
    using CSKMainGame::SetClockToChair;
    using CSKMainGame::ShowPlayerCards;

    SkLastThrow last;
    int32_t seats[8][4] = {};
    // One list for all kinds of report, so a test can check their order across kinds as well.
    std::vector<std::string> reports;
};

class SceneApp : public table_fixture::TableApp {
public:
    CGameInfo* GetGameInfo() override { return &info; }
    CGameConnect* GetGameConnect() override { return connect; }
    CardSceneHooks* GetCardScene() override { return scene; }
    void ShowChatLine(const std::string& line) override { chat.push_back(line); }
    void ShowTimedMessage(const std::string& text, int32_t seconds, uint32_t,
                          const std::string&) override {
        // Timed messages and confirm boxes share one list. A timed one reads "text seconds"; a box
        // begins with "confirm" and has its text last.
        messages.push_back(text + " " + std::to_string(seconds));
    }
    void ShowConfirmBox(const std::string& text, const GameEvent&, const GameEvent&,
                        int32_t seconds, uint32_t style, const std::string& face) override {
        messages.push_back("confirm " + std::to_string(seconds) + " " + std::to_string(style) +
                           " " + face + " " + text);
    }
    int IsPlaying() override { return playing; }
    uint8_t* GetEnterTableBuffer(size_t& capacity) override {
        // The caller learns the size through the reference and may write up to 1096 bytes into a
        // buffer that the application owns.
        capacity = sizeof enterTableReply;
        return enterTableReply;
    }

    SceneInfo info;
    // Null until the fixture has connected, and the scene is null until it has been created;
    // neither is owned here.
    CGameConnect* connect = nullptr;
    TestScene* scene = nullptr;
    std::vector<std::string> chat;
    std::vector<std::string> messages;
    int playing = 0;
    uint8_t enterTableReply[1096] = {};
};

// Answers every request that waits with the code set for its id (10 unless
// set), and keeps what arrived.
class ScriptedServer {
public:
    // The handler captures this object, so it must stay where it is for as long as the peer runs.
    ScriptedServer() {
        testpeers::ServerScript script;
        script.onRequest = [this](testpeers::ServerSession& session,
                                  const testpeers::ServerRequest& request) {
            // A request that expects no response gets none, but Ids still lists it among those
            // received.
            if (!request.responseExpected) {
                return;
            }
            uint32_t code = 10;
            {
                // Guards the table against a SetCode from the test while a request is being
                // answered. The inner block ends before the response is sent, so the lock is not
                // held while sending.
                std::lock_guard<std::mutex> guard(lock_);
                auto found = codes_.find(request.head.id);
                if (found != codes_.end()) {
                    code = found->second;
                }
            }
            session.Respond(request.serial, code, {});
        };
        peer_ = std::make_unique<testpeers::GameServerPeer>(script);
    }
    // Takes effect for requests answered afterwards, so the code must be set before the test
    // triggers the request.
    void SetCode(uint32_t id, uint32_t code) {
        std::lock_guard<std::mutex> guard(lock_);
        codes_[id] = code;
    }
    // The ids of the requests received, once `count` have arrived.
    std::vector<uint32_t> Ids(size_t count) {
        // Waits for at most 5000 and then notes a failure, but still returns what has arrived. The
        // list covers everything received so far and can be longer than count.
        EXPECT_TRUE(peer_->WaitForRequests(count, 5000));
        std::vector<uint32_t> ids;
        for (const auto& request : peer_->Requests()) {
            ids.push_back(request.head.id);
        }
        return ids;
    }
    testpeers::GameServerPeer& Peer() { return *peer_; }

private:
    std::mutex lock_;
    std::map<uint32_t, uint32_t> codes_;
    // Declared last so that it is destroyed first: its handler uses the lock and the table above.
    std::unique_ptr<testpeers::GameServerPeer> peer_;
};

class SceneTest : public testing::Test {
protected:
    // realFonts: text in the program's fonts, for a picture of the real look.
    explicit SceneTest(uint32_t configs = 0, int32_t width = 1000, int32_t height = 640,
                       bool realFonts = false)
        : engine(width, height,
                 realFonts ? std::make_unique<FontGlyphSource>() : std::unique_ptr<GlyphSource>()) {
        // The queue is made before this thread is named below as the receiver of the connection's
        // notices.
        plat::EnsureMessageQueue();
        EXPECT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        auto data = fixture::DefaultStartData();
        data.configs = configs;
        const auto bytes = data.Bytes();
        EXPECT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
        // Both the key and the thread for notices are set before Connect, so they are in place
        // when the first data arrives. The server already listens, since it is a member built
        // before this body runs.
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        EXPECT_TRUE(connect.Connect("", "127.0.0.1", server.Peer().Port(), failure));
        app.connect = &connect;

        // The packs are loaded before the frame and the scene are created, so their pictures are
        // available from the start.
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("common.qor").c_str()), 0u);
        frame = new table_fixture::TestFrame();
        engine.Objects().AddObject(frame, nullptr);
        app.frame = frame;
        scene = new TestScene();
        // The application knows the scene before the scene joins the frame, so code that runs on
        // joining can already find it.
        app.scene = scene;
        app.mainGame = scene;
        frame->SetClientRect({0, 0, width, height});
        frame->AddObject(scene);
        scene->SetClientRect({0, 0, width, height});
        // One engine step, so that a test begins with a scene that has been through it once.
        engine.Step();
    }
    // Closes the connection while the server, the application and the scene all still exist; the
    // members are destroyed only after this.
    ~SceneTest() override { connect.Close(); }

    // A null object counts as not shown, so a test can pass the result of a lookup directly.
    bool Shown(PObject* object) { return object != nullptr && object->IsShown(); }

    // Declared first so that everything after it goes before it.
    fixture::Folders folders;
    SceneApp app;
    ScriptedServer server;
    CSKGameConnect connect;
    // Declared after the application and the connection so that it is destroyed before them.
    // Objects in its tree can then still reach both while they are taken down.
    testing_support::HostedEngine engine;
    table_fixture::TestFrame* frame = nullptr;
    TestScene* scene = nullptr;
};

}  // namespace scene_fixture

// The dig-pit scene on the hosted engine with the skin the build writes: a
// running three-chair application with the game's info and hooks, a
// scripted connection that records every request and answers with a code
// the test sets, and the scene as the frame's "MainGame".
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "game/GameInfoEx.h"
#include "game/GameRequest.h"
#include "game/GameSceneHooks.h"
#include "game/GameSettings.h"
#include "game/MyGame.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/TableScreenFixture.h"
#include "platform/Ini.h"
#include "widgets/QoStandButton.h"

namespace mygame_fixture {

using namespace Lumarex;

struct SentRequest {
    uint32_t id = 0;
    std::vector<uint8_t> body;
    int32_t Word(size_t index) const {
        return index * 4 + 4 <= body.size() ? int32_t(ReadU32Le(body.data() + index * 4)) : 0;
    }
};

// Requests go nowhere: each is recorded and answered with `replyCode`.
class ScriptedConnection : public CGameRequest {
public:
    bool ProcessRequest(std::string& text, uint32_t requestId, uint32_t& length,
                        const uint8_t* body, uint32_t& replyCode, std::vector<uint8_t>& reply,
                        bool /*replyWanted*/) override {
        sent.push_back({requestId, std::vector<uint8_t>(body, body + length)});
        text.clear();
        reply.clear();
        length = 0;
        replyCode = code;
        return connected && code == kReplySuccess;
    }
    int IsConnected() override { return connected ? 1 : 0; }
    std::vector<SentRequest> Sent(uint32_t id) const {
        std::vector<SentRequest> out;
        for (const SentRequest& request : sent) {
            if (request.id == id) {
                out.push_back(request);
            }
        }
        return out;
    }

    std::vector<SentRequest> sent;
    uint32_t code = kReplySuccess;
    bool connected = true;
};

class SceneApp : public table_fixture::TableApp, public DigPitAppHooks {
public:
    CGameConnect* GetGameConnect() override {
        return liveConnection != nullptr ? liveConnection : &connection;
    }
    void ShowChatLine(const std::string& text) override { chat.push_back(text); }
    void ShowConfirmBox(const std::string& text, const GameEvent&, const GameEvent&,
                        int32_t seconds, uint32_t style, const std::string& face) override {
        boxes.push_back(text + "|" + std::to_string(seconds) + "|" + std::to_string(style) + "|" +
                        face);
    }
    GameSettings* GetGameSettings() override { return &settings; }
    void SetLargeMode(bool on) override { largeMode = on; }
    bool IsLargeMode() override { return largeMode; }
    int GetPlayerLeft() override { return playerLeft; }

    ScriptedConnection connection;
    // A real connection to a test peer, used in place of the scripted one.
    CGameConnect* liveConnection = nullptr;
    CGameInfoEx gameInfo;
    GameSettings settings;
    std::vector<std::string> chat;
    std::vector<std::string> boxes;
    bool largeMode = false;
    int playerLeft = 0;
};

class MyGameTest : public testing::Test {
protected:
    // `testSettings`: [Test] keys of the game ini written before the scene
    // is made, which reads them once.
    explicit MyGameTest(int32_t width = 1280, int32_t height = 720,
                        std::vector<std::pair<const char*, const char*>> testSettings = {})
        : engine(width, height) {
        for (const auto& [key, value] : testSettings) {
            plat::IniWriteString("Test", key, value, app.GetGameIniFile());
        }
        for (const char* pack :
             {"frame.qor", "common.qor", "大分辨率对应.qor", "MaleSound.qor", "FemaleSound.qor"}) {
            // A pack that does not load would fail the tests far from here.
            EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack(pack).c_str()), 0u) << pack;
        }
        app.info = &app.gameInfo;
        app.SetChairNO(0);
        for (int32_t chair = 0; chair < 3; ++chair) {
            Seat(chair, 1000 + chair, "player" + std::to_string(chair));
        }
        frame = new table_fixture::TestFrame();
        engine.Objects().AddObject(frame, nullptr);
        app.frame = frame;
        frame->SetClientRect({0, 0, width, height});
        scene = new CMyGame();
        app.mainGame = scene;
        app.scene = scene;
        frame->AddObject(scene);
        scene->SetClientRect({0, 0, width, height});
        for (int32_t chair = 0; chair < 3; ++chair) {
            scene->GetBoard(scene->ChairToView(chair))->SetChair(chair);
        }
        engine.Step(2);
    }

    void Seat(int32_t chair, int32_t userId, const std::string& name) {
        _tagUSER_DATA& record = app.PlayerRecord(chair);
        record.SetI32(0, userId);
        record.SetText(20, kUserNameWidth, name);
        record.SetI32(144, chair);
    }

    GameTableState& Start() { return *app.gameInfo.GetStartData(); }
    void SetStatus(uint32_t status) { app.gameInfo.SetStatus(status); }

    // Card ids 0, 3, 6 ... for the own chair's 16 dealt cards.
    void DealOwnCards() {
        for (int32_t i = 0; i < kDumeHandCards; ++i) {
            Start().nCards[i] = i < 16 ? i * 3 : -1;
        }
        Start().nHandSize = 16;
    }

    bool Visible(PObject* object) { return object != nullptr && object->IsShown(); }
    bool Usable(PObject* object) {
        return object != nullptr && object->IsShown() && object->IsInputEnabled();
    }
    void HideStart() {
        scene->GetStartButton()->Hide();
        scene->GetStartButton()->Update();
    }
    void Command(uint32_t code) {
        GameEvent event = MakeGameEvent(scene->GetId(), code);
        scene->OnEvent(&event);
    }

    // Declared first: the engine, which owns every object, goes before it.
    SceneApp app;
    testing_support::HostedEngine engine;
    table_fixture::TestFrame* frame = nullptr;
    CMyGame* scene = nullptr;
};

}  // namespace mygame_fixture

// A test application with everything the notification handlers and the
// application services reach: recording stand-ins for the table screen (game
// frame, card scene), for the main game and the system area with its bars,
// a game info, and the card-game receiver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/PObject.h"
#include "qoFrameNT/AdvertTextReceiver.h"
#include "qoFrameNT/GameContextFixture.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameNotify.h"

namespace fixture {

// Records the codes of the events it is sent; as an advert text receiver it
// frees the copy it is given.
class RecordingObject : public Lumarex::PObject, public AdvertTextReceiver {
public:
    // The name is optional; SceneApp gives each of its objects one.
    explicit RecordingObject(const char* name = nullptr) { SetName(name); }
    // Logs the code of each event and returns 1 for all of them. For three codes data is read as a
    // C string and copied into texts, so those events must carry a terminated text.
    int OnEvent(Lumarex::GameEvent* event) override {
        codes.push_back(event->code);
        if (event->code == 80000057 || event->code == 80000072) {
            texts.push_back(reinterpret_cast<const char*>(event->data));
        }
        if (event->code == 80000060) {
            // The copy has to come before the release, since data is gone afterwards. The two
            // codes above are only read, so their sender keeps ownership of the text.
            texts.push_back(reinterpret_cast<const char*>(event->data));
            FreeAdvertText(event->data);
        }
        return 1;
    }
    std::vector<uint32_t> codes;
    std::vector<std::string> texts;
};

// Writes one line per call into a single list, so a test can check the order across different
// hooks. Parameters left unnamed are not recorded, and a test can't see their values.
class RecordingFrame : public GameFrameHooks {
public:
    void OnGameInitDone() override { calls.push_back("init done"); }
    void OnPlayerEnter(const _tagUSER_DATA& user) override {
        calls.push_back("enter " + std::to_string(user.userId()));
    }
    void OnPlayerLeave(const _tagUSER_DATA& user) override {
        calls.push_back("leave " + std::to_string(user.userId()));
    }
    void OnLookerEnter(const _tagUSER_DATA& user) override {
        calls.push_back("looker enter " + std::to_string(user.userId()));
    }
    void OnLookerLeave(const _tagUSER_DATA& user) override {
        calls.push_back("looker leave " + std::to_string(user.userId()));
    }
    void OnTableDataLoaded() override { calls.push_back("table loaded"); }
    void OnAskExit(const uint8_t*, size_t) override { calls.push_back("ask exit"); }
    void PlaySoundOnce(const std::string& name) override { calls.push_back("sound " + name); }
    void ShowSystemBoard(const std::string& text, uint32_t, int32_t) override {
        calls.push_back("system board " + text);
    }
    void ShowExitBoard(const std::string& text, int32_t seconds, uint32_t style,
                       const std::string& face) override {
        // The text goes last because it may contain spaces. With 10 seconds, style 2, face "f" and
        // text "bye" the line is "exit board 10 2 f bye".
        calls.push_back("exit board " + std::to_string(seconds) + " " + std::to_string(style) +
                        " " + face + " " + text);
    }
    void ShowConfirmBoard(const std::string& text, const Lumarex::GameEvent& ok,
                          const Lumarex::GameEvent&, int32_t seconds, uint32_t style,
                          const std::string& face) override {
        // Same layout as the exit board with the code of the ok event before the text. The second
        // event is not logged.
        calls.push_back("confirm board " + std::to_string(seconds) + " " + std::to_string(style) +
                        " " + face + " " + std::to_string(ok.code) + " " + text);
    }
    void ShowLinkBoard(const std::string& text, const std::string& url, int32_t, int32_t, uint32_t,
                       const std::string&, const std::string&, const std::string&) override {
        // Only the text and the address are kept; the numbers and the other three strings are
        // dropped.
        calls.push_back("link board " + text + " " + url);
    }
    void ShowQuitBoard() override { calls.push_back("quit board"); }
    void ShowForceQuitDialog() override { calls.push_back("force quit dialog"); }
    void OnMatchEntered() override { calls.push_back("match entered"); }
    void ShowNoSignUp() override { calls.push_back("banner no sign-up"); }
    void ShowSelfCancel() override { calls.push_back("banner self cancel"); }
    void ShowWashout() override { calls.push_back("banner washout"); }
    void ShowMatchEnd() override { calls.push_back("banner match end"); }
    void ShowMatchLate() override { calls.push_back("banner late"); }
    void ShowSystemCancel() override { calls.push_back("banner system cancel"); }
    void ShowWaitSignUpCheck() override { calls.push_back("banner wait check"); }
    void ShowSystemRejected() override { calls.push_back("banner rejected"); }
    void ShowMatchStarted() override { calls.push_back("banner started"); }
    void ShowEliminationRound() override { calls.push_back("elimination round"); }
    std::vector<std::string> calls;
};

// Keeps its own list, so the order between a scene call and a frame call can't be read from the
// two logs.
class RecordingScene : public CardSceneHooks {
public:
    void OnPlayerStarted(int32_t chair) override {
        calls.push_back("started " + std::to_string(chair));
    }
    void OnCardViewRequest(const uint8_t*, size_t) override { calls.push_back("view request"); }
    void OnWaitNextGame() override { calls.push_back("wait next"); }
    void OnGameOver() override { calls.push_back("game over"); }
    void RefreshGameView() override { calls.push_back("refresh"); }
    std::vector<std::string> calls;
};

// Gives fixed zero answers except for the status, which reads back what was last set.
class TestInfo : public CGameInfo {
public:
    int IsGameStarted() override { return 0; }
    int32_t GetReservedValue() override { return 0; }
    int IsChairStarted(int32_t) override { return 0; }
    uint32_t GetStatus() override { return status; }
    void SetStatus(uint32_t value) override { status = value; }
    int32_t GetGameNumber() override { return 0; }
    int32_t GetBaseSilver() override { return 0; }
    int32_t GetBaseScore() override { return 0; }
    int32_t GetCurrentChair() override { return 0; }
    int32_t GetBankerChair() override { return 0; }
    // Does nothing, so status and started keep their values through a reset.
    void ResetGameState() override {}
    void SetCurrentChair(int32_t) override {}
    // Counts calls without looking at the data, so the same chair marked twice counts as two.
    void MarkChairStarted(const uint8_t*, size_t) override { ++started; }
    uint32_t status = 0;
    int started = 0;
};

// Joins the recorders into one app: each getter hands out the address of a member, so the
// framework's calls end up in logs the test can read. The pointers are valid only while this
// object lives.
class SceneApp : public TestApp {
public:
    SceneApp() {
        // The members are fully built before the constructor body runs, so their addresses can be
        // handed to the parent here.
        subSystem.AddChild(&userList, 0);
        subSystem.AddChild(&advert, 0);
        // Boards are shown only while a main window exists.
        window = plat::CreateMessageWindow(
            [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        NotifyHallWindowCreated(window);
    }
    ~SceneApp() override {
        // The window goes first, while the objects behind the app are still intact.
        plat::DestroyWindow(window);
        // Members are destroyed in reverse order, so userList and advert end before subSystem.
        // Detaching them here keeps subSystem from holding pointers to destroyed children.
        subSystem.RemoveAllChildren();
    }
    GameFrameHooks* GetGameFrame() override { return &frame; }
    Lumarex::PObject* GetMainGame() override { return &mainGame; }
    Lumarex::PObject* GetSubSystem() override {
        // A test can switch the system area at any time by setting the pointer; setting it back to
        // null restores the recorder.
        return otherSubSystem != nullptr ? otherSubSystem : &subSystem;
    }
    CardSceneHooks* GetCardScene() override { return &scene; }
    CGameInfo* GetGameInfo() override { return &info; }
    CGameNotify* GetGameNotify() override { return &notify; }
    // The start data of DefaultStartData applied (own user 1001 at chair 2).
    bool Seat(const char* line = "\"31|127.0.0.1|77|0|9|1001|5|2|0|0|dume|0|4|0|0\"") {
        // The command line is applied before the start data. The return value is that of
        // InitGameData alone. The default line has 0 as its fourth field, where CommandLine puts
        // 4242.
        ParseHallCommandLine(line);
        const std::vector<uint8_t> data = DefaultStartData().Bytes();
        return InitGameData(data.data(), data.size());
    }

    // 148 and 84 are the offsets at which StartData::Bytes puts the two hosts. Each field is 64
    // bytes: 84 + 64 = 148, and 148 + 64 = 212, where the next text starts. This changes a host
    // without building new start data.
    void SetWebHost(const std::string& host) { room_.SetText(148, 64, host); }
    void SetAdvertHost(const std::string& host) { room_.SetText(84, 64, host); }

    RecordingFrame frame;
    RecordingObject mainGame{"MainGame"};
    RecordingObject subSystem{"SubSystem"};
    // A system area in place of the recording one.
    Lumarex::PObject* otherSubSystem = nullptr;
    RecordingObject userList{"UserListBar"};
    RecordingObject advert{"AdvertBar"};
    RecordingScene scene;
    TestInfo info;
    // The framework's own handler rather than a recorder, so its effects show up in the logs of
    // the other members.
    CSKGameNotify notify;
    plat::WindowHandle window = 0;
};

}  // namespace fixture

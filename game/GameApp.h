// The dig-pit client's application: the card-game application with the
// game's connection, notification receiver and game info, its six settings
// in [GAMESET] of the game ini, the stand-alone start (a replay file on the
// command line: placeholder context, no lobby and no server) and the game's
// frame as the main window's root. It is also what the game's scene and
// notifications ask of the application (DigPitAppHooks).
#pragma once

#include <cstdint>

#include "game/GameInfoEx.h"
#include "game/GameNotifyEx.h"
#include "game/GameRequest.h"
#include "game/GameSceneHooks.h"
#include "game/GameSettings.h"
#include "qoFrameNT/GameWinApp.h"

inline constexpr char kDigpitGameCode[] = "dume";
inline constexpr int32_t kDigpitDefaultPort = 21250;
inline constexpr int32_t kDigpitChairs = 3;
inline constexpr int32_t kDigpitHandCapacity = 20;
// The room offers the card counter (room option word C).
inline constexpr uint32_t kCardCounterRoomBit = 1u << 18;

// Placeholders of the stand-alone start.
inline constexpr char kStandAloneGameName[] = "挖坑";
inline constexpr int32_t kStandAloneGameId = 53;
inline constexpr int32_t kStandAloneFirstPlayerId = 10;
inline constexpr int32_t kStandAloneFirstLookerId = 20;
inline constexpr int32_t kStandAloneHistoryGames = 100;

class CGameApp : public CSKGameWinApp, public DigPitAppHooks {
public:
    CGameApp();
    ~CGameApp() override;

    // The replay file type, the settings, the command line, then the
    // framework's start-up and the main window; a stand-alone start then
    // fills its placeholder context and announces it to the main window.
    bool InitInstance() override;
    void ExitInstance() override;
    FrameRootObject* CreateGameFrame() override;
    // The main window is a CMainFrame.
    std::unique_ptr<CGameFrameWnd> CreateFrameObject() override;

    int32_t GetChairCount() override { return kDigpitChairs; }
    CGameConnect* GetGameConnect() override { return &connect_; }
    CGameNotify* GetGameNotify() override { return &notify_; }
    CGameInfo* GetGameInfo() override { return &info_; }
    uint8_t* GetEnterTableBuffer(size_t& capacity) override;
    uint8_t* GetTableStateBuffer(size_t& capacity) override;
    // The frame's children and the scene.
    Lumarex::PObject* GetMainGame() override;
    Lumarex::PObject* GetSubSystem() override;
    CardSceneHooks* GetCardScene() override;
    // The enter-table replies, passed on to the frame.
    void OnEnterTableIdle(const uint8_t* data, size_t length) override;
    void OnEnterTablePlaying(const uint8_t* data, size_t length) override;
    void OnEnterTableLookOn(const uint8_t* data, size_t length) override;
    int IsRejectLookCards() override { return settings_.rejectKanPaiAsk; }
    int32_t GetTurnSeconds() override { return info_.GetTurnSeconds(); }
    int32_t GetGameOption() override { return info_.GetOption(); }
    int32_t GetHandCapacity() override { return kDigpitHandCapacity; }

    int32_t GetSoundEffectSetting() const { return settings_.soundEffect; }
    int32_t GetRejectPassSound() const { return settings_.rejectPassSound; }
    int32_t GetLikeReMaind() const { return settings_.likeReMaind; }
    int32_t GetUnLikeTip() const { return settings_.unLikeTip; }
    int32_t GetMusicSetting() const { return settings_.music; }
    int GetCardCounterRoomFlag() const { return (GetRoomFlags() & kCardCounterRoomBit) ? 1 : 0; }
    // Read at start; the settings board edits them and they are written
    // back after its OK and at every exit.
    void LoadGameSettings();

    // DigPitAppHooks.
    void SetPlayerLeft() override { playerLeft_ = 1; }
    int GetPlayerLeft() override { return playerLeft_; }
    void BringMainWindowToFront() override;
    void SetLargeMode(bool on) override { largeMode_ = on ? 1 : 0; }
    bool IsLargeMode() override { return largeMode_ != 0; }
    GameSettings* GetGameSettings() override { return &settings_; }
    void SaveGameSettings() override;
    // A setting by its key of the game ini; 0 for a key it does not know.
    int32_t GetGameSetValue(const char* key);

    CGameInfoEx& InfoEx() { return info_; }

protected:
    // The stand-alone start's command line, before the framework runs.
    void FillStandAloneCommandLine();
    // Three seated placeholder players, three lookers and a score history.
    void FillStandAloneContext();

private:
    // A rejoin's table state naming cards outside the pack is not drawn: it
    // is cleared (and logged), and the table waits for the next hand.
    bool TableStateDrawable();

    GameSettings settings_;
    CGameRequest connect_;
    CGameNotifyEx notify_;
    CGameInfoEx info_;
    int32_t playerLeft_ = 0;
    int32_t largeMode_ = 0;
};

// The root of every game's table scene: the engine object the game frame
// makes as its "MainGame" child and the framework addresses as the running
// game. It owns nothing of the card game itself: the replay object, the
// idle kick of rooms that make idle players leave, the allowance and reward
// requests with their status texts, and the framework's main-game events
// routed to hooks the scenes above fill. UI thread only.
#pragma once

#include <cstdint>

#include "engine/GameBase.h"
#include "gameframe/IdleKickTimer.h"

class CGameInfo;
class CGameWinApp;

namespace Lumarex {

class CLumarexPipeline;
class CQoGameFrame;
class CLumarexReplay;

// The framework's main-game events.
enum MainGameEvent : uint32_t {
    MG_EVT_NOTICE_TEXT = 80000063,  // a main-game notice (211920)
    MG_EVT_CHARACTER = 80000064,    // a player's character changed (211430)
    MG_EVT_65 = 80000065,
    MG_EVT_LOTTERY_STATE = 80000066,       // 214100
    MG_EVT_LOTTERY_STATE2 = 80000067,      // 214101
    MG_EVT_LOTTERY_RESULT = 80000068,      // 214102
    MG_EVT_LOTTERY_BROADCAST = 80000069,   // 214103
    MG_EVT_SYSTEM_TEXT = 80000070,         // 60031
    MG_EVT_TASK_REWARD_FAILED = 80000071,  // 214110
    MG_EVT_IDLE_KICK = kIdleKickEvent,     // 80000103
};

// Where the notice's text starts in its record.
inline constexpr size_t kNoticeTextOffset = 32;

class CMainGame : public CGameBase {
public:
    CMainGame() = default;
    ~CMainGame() override = default;
    CMainGame(const CMainGame&) = delete;
    CMainGame& operator=(const CMainGame&) = delete;

    // Always answers 1; events are not passed to the engine's default handler.
    int OnEvent(GameEvent* event) override;

    virtual void OnMatchGameBegin() {}
    // Makes the replay object when the application records or plays replays.
    virtual void CreateReplay();
    virtual void ArrangeTable() {}
    virtual void OnGameOver() {}
    virtual void RefreshGameView() {}
    virtual void LoadIdleLimit();
    virtual void StartIdleTimer();
    virtual void StopIdleTimer();
    virtual void SendRequest201302();
    virtual void RequestAllowanceConfig(int32_t value);
    virtual void ClaimAllowance(int32_t value, int32_t kind);
    virtual void ClaimAllowance2(int32_t value, int32_t kind);
    virtual void ClaimSilverReward(int32_t amount);
    // The hooks of the framework's events; `data` is the notification record.
    virtual void OnText63(const uint8_t* /*data*/) {}
    virtual void OnEvent64(const uint8_t* /*data*/) {}
    virtual void OnEvent66(const uint8_t* /*data*/) {}
    virtual void OnEvent67(const uint8_t* /*data*/) {}
    virtual void OnEvent68(const uint8_t* /*data*/) {}
    virtual void OnEvent69(const uint8_t* /*data*/) {}
    virtual void OnEvent70(const uint8_t* /*data*/) {}
    virtual void OnEvent71(const uint8_t* /*data*/) {}
    // The scene's seat arithmetic: the view a chair is drawn at, -1 when it
    // is not shown, and the chair after a chair.
    virtual int32_t ChairToView(int32_t chair) = 0;
    virtual int32_t NextChair(int32_t chair) = 0;

    // The application's frame, game info and the frame's event pipeline.
    CQoGameFrame* GetGameFrame();
    CGameInfo* GetGameInfo();
    CLumarexPipeline* GetFrameField();

    CLumarexReplay* GetReplay() { return replay_; }
    const IdleKickTimer& GetIdleTimer() const { return idle_; }

protected:
    CLumarexReplay* replay_ = nullptr;
    // The idle limit (-1 until loaded) and the pending wait's id.
    IdleKickTimer idle_;
};

}  // namespace Lumarex

// The program's application until the game's own layer exists: the
// card-game application with its connection, notification receiver and game
// info; its root object is the dig-pit game's frame.
#pragma once

#include "game/program/StubGameInfo.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameWinApp.h"

inline constexpr char kDigpitGameCode[] = "dume";
inline constexpr int32_t kDigpitDefaultPort = 21250;
inline constexpr int32_t kDigpitChairs = 3;

class DigpitApp : public CSKGameWinApp {
public:
    DigpitApp();
    ~DigpitApp() override;

    int32_t GetChairCount() override { return kDigpitChairs; }
    CGameConnect* GetGameConnect() override { return &connect_; }
    CGameNotify* GetGameNotify() override { return &notify_; }
    CGameInfo* GetGameInfo() override { return &info_; }
    FrameRootObject* CreateGameFrame() override;
    // The frame's children.
    Lumarex::PObject* GetMainGame() override;
    Lumarex::PObject* GetSubSystem() override;

private:
    CSKGameConnect connect_;
    CSKGameNotify notify_;
    StubGameInfo info_;
};

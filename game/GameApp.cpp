/*
 * Ties the game's connection, receiver, table data and settings to the framework. Start-up loads
 * the settings and parses the command line before the framework and main window come up; a
 * stand-alone start then fills in placeholder players instead of waiting for the lobby.
 * Enter-table replies go first to the base class and then to the game frame, and the playing and
 * look-on ones pass a card check in between. Scene lookups go through the current game frame and
 * give null when it is not of the expected type.
 */
#include "game/GameApp.h"

#include <random>
#include <string>

#include "comm/Log.h"
#include "game/MainFrame.h"
#include "game/MyGameFrame.h"
#include "game/ServerCardIds.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/MessageQueue.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameRecords.h"
#include "table/common/dume/DumeVersion.h"

CGameApp::CGameApp()
    : CSKGameWinApp(kDigpitGameCode, kDigpitDefaultPort, kDumeClientMajorVersion,
                    kDumeClientMinorVersion) {}

CGameApp::~CGameApp() {
    // The connection's worker ends before the receivers it posts to.
    connect_.Close();
}

std::unique_ptr<CGameFrameWnd> CGameApp::CreateFrameObject() {
    return std::make_unique<CMainFrame>();
}

FrameRootObject* CGameApp::CreateGameFrame() {
    return new CMyGameFrame();
}

// Hands out the record inside info_ itself, with its size in capacity, so whatever the caller
// writes lands directly in the game info.
uint8_t* CGameApp::GetEnterTableBuffer(size_t& capacity) {
    capacity = kEnterTableRecordSize;
    return info_.GetEnterTableRecord();
}

uint8_t* CGameApp::GetTableStateBuffer(size_t& capacity) {
    capacity = sizeof(_tagGAME_TABLE_INFO);
    return info_.GetTableStateBytes();
}

Lumarex::PObject* CGameApp::GetMainGame() {
    auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame());
    return frame != nullptr ? frame->GetMainGame() : nullptr;
}

Lumarex::PObject* CGameApp::GetSubSystem() {
    auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame());
    return frame != nullptr ? frame->GetSubSystem() : nullptr;
}

// The cast goes across from the scene object to its hooks interface; it gives null both when there
// is no scene and when the scene lacks that interface.
CardSceneHooks* CGameApp::GetCardScene() {
    return dynamic_cast<CardSceneHooks*>(GetMainGame());
}

void CGameApp::OnEnterTableIdle(const uint8_t* data, size_t length) {
    CSKGameWinApp::OnEnterTableIdle(data, length);
    if (auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame())) {
        frame->OnEnterTableIdle();
    }
}

// Runs after the base class has handled the reply, on the state held in info_. On false the state
// has already been reset, and the callers return without telling the frame.
bool CGameApp::TableStateDrawable() {
    if (TableStateCardsFit(*info_.GetTableInfo())) {
        return true;
    }
    WriteLogEntry(JORLOG_SITE(kLogWarn), "table state not drawn: cards outside the pack");
    ::InitGameData(info_.GetTableInfo());
    return false;
}

void CGameApp::OnEnterTablePlaying(const uint8_t* data, size_t length) {
    CSKGameWinApp::OnEnterTablePlaying(data, length);
    if (!TableStateDrawable()) {
        return;
    }
    if (auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame())) {
        frame->OnEnterTablePlaying();
    }
}

void CGameApp::OnEnterTableLookOn(const uint8_t* data, size_t length) {
    CSKGameWinApp::OnEnterTableLookOn(data, length);
    if (!TableStateDrawable()) {
        return;
    }
    if (auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame())) {
        frame->OnEnterTableLookOn();
    }
}

void CGameApp::BringMainWindowToFront() {
    if (GetMainWindow() != 0) {
        plat::Display().BringToFront(GetMainWindow());
    }
}

int32_t CGameApp::GetGameSetValue(const char* key) {
    if (key == nullptr) {
        return 0;
    }
    for (const GameSettingKey& entry : kGameSettingKeys) {
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses. The table pairs each key with a pointer to a member, which is then read from
        // settings_.
        if (std::string_view(key) == entry.key) {
            return settings_.*entry.member;
        }
    }
    return 0;
}

void CGameApp::LoadGameSettings() {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    settings_ = ::LoadGameSettings(GetGameIniFile());
}

void CGameApp::SaveGameSettings() {
    // A setting that cannot be written keeps its old value; the exit goes on.
    ::SaveGameSettings(settings_, GetGameIniFile());
}

bool CGameApp::InitInstance() {
    RegisterReplayFileType();
    LoadGameSettings();
    ParseCommandLine(processCommandLine_);
    if (GetStandAloneMode() == 1) {
        // Comes after the parse so that these values replace the parsed ones, and before the
        // framework's InitInstance.
        FillStandAloneCommandLine();
    }
    if (!CGameWinApp::InitInstance()) {
        return false;
    }
    if (!CreateMainWindow()) {
        return false;
    }
    if (GetStandAloneMode() != 1) {
        return true;  // the lobby's start data enters the table
    }
    // The window exists by now, so the final message has a target, and it is posted only after the
    // context is complete.
    FillStandAloneContext();
    RefreshAdvertBar();
    plat::PostMessage(GetMainWindow(), WM_GAME_INIT_DONE, 0, 0);
    return true;
}

void CGameApp::ExitInstance() {
    // Saved before the framework shuts down.
    SaveGameSettings();
    CGameWinApp::ExitInstance();
}

void CGameApp::FillStandAloneCommandLine() {
    commandLine_.gameId = kStandAloneGameId;
    commandLine_.serverHost = "127.0.0.1";
    commandLine_.roomId = 0;
    commandLine_.hallWindow = 0;
    commandLine_.hallValue = 1;
    commandLine_.userId = 0;
    commandLine_.tableNo = 0;
    commandLine_.chairNo = 0;
    commandLine_.lookOn = 0;
    commandLine_.enterFlag = 0;
    commandLine_.gameName = kStandAloneGameName;
}

void CGameApp::FillStandAloneContext() {
    // Seeded from the tick count, so the placeholder figures vary between runs.
    std::mt19937 random(plat::TickCount());
    // Gives 0 to n - 1, both included, so n must be at least 1: below(8) gives 0 to 7.
    auto below = [&random](int32_t n) {
        return int32_t(std::uniform_int_distribution<int32_t>(0, n - 1)(random));
    };
    table_.SetI32(8, kDigpitChairs);
    matchHead_.SetI32(12, kDigpitChairs);
    room_.SetText(20, 64, "本地");
    room_.SetText(84, 64, "127.0.0.1");
    room_.SetText(148, 64, "127.0.0.1");
    room_.SetText(212, 64, "录像回放");
    const char* names[] = {"东家", "南家", "西家", "北家"};
    for (int32_t chair = 0; chair < 4; ++chair) {
        _tagUSER_DATA& player = PlayerRecord(chair);
        player.SetText(20, kUserNameWidth, names[chair]);
        player.SetText(52, kRemarkWidth, "回放");
        player.SetText(88, kLevelTextWidth, "新手");
        if (chair >= kDigpitChairs) {
            continue;  // the fourth record holds texts only
        }
        player.SetI32(0, kStandAloneFirstPlayerId + chair);
        player.SetI32(76, below(8));
        player.SetI32(80, below(1000000));
        player.SetI32(84, below(20));
        player.SetI32(104, below(999999));
        const int32_t wins = below(1000), losses = below(1000), draws = below(1000);
        player.SetI32(120, wins);
        player.SetI32(124, losses);
        player.SetI32(128, draws);
        // The total is the sum of the three counts, so the record agrees with itself: 400, 350 and
        // 120 give 870.
        player.SetI32(132, wins + losses + draws);
        player.SetI32(108, below(100000));
        player.SetI32(116, below(500));
        player.SetI32(140, 0);
        player.SetI32(144, chair);
    }
    for (int32_t slot = 0; slot < 3; ++slot) {
        _tagUSER_DATA& looker = LookerRecord(slot);
        looker.SetI32(0, kStandAloneFirstLookerId + slot);
        looker.SetText(20, kUserNameWidth, FormatString("旁观者%d", slot + 1));
        looker.SetText(52, kRemarkWidth, "回放");
        looker.SetText(88, kLevelTextWidth, "新手");
        looker.SetI32(144, slot);
        looker.SetI32(148, 1);
    }
    for (int32_t i = 0; i < kStandAloneHistoryGames; ++i) {
        // Each entry holds three neighbouring numbers and starts 100 above the one before: i = 0
        // gives 1000100, 1000101, 1000102, and i = 99 gives 1010000, 1010001, 1010002.
        const int32_t k = 1000101 + 100 * i;
        int32_t values[kMaxPlayers] = {k - 1, k, k + 1};
        AddScoreHistory(values);
    }
}

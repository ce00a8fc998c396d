// Start-up and shut-down: the lobby's command line, the communication
// thread, the connection with its version check, the main window, entering
// the table once the lobby's start data has come, and the end in order.
#include <algorithm>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "engine/AppMainWindow.h"
#include "platform/Display.h"
#include "platform/FileTypeRegistration.h"
#include "platform/Ini.h"
#include "platform/MessageBox.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/Thread.h"
#include "qoFrameNT/FrameRootObject.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameCommThread.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

constexpr uint32_t kLoggerFlags = 0xA001D;
constexpr uint32_t kVersionFailSleepMs = 3000;
constexpr uint32_t kConnectFailSleepMs = 2000;
constexpr uint32_t kEnterFailSleepMs = 2000;
constexpr int32_t kDefaultNetStatsSeconds = 60;
constexpr uint32_t kFailedStartReason = 0;

// An enter that failed: its text shows for a moment, then the main window
// closes. Answers 0, the failed enter's result.
int CloseAfterFailedEnter(CGameWinApp& app, const std::string& text) {
    app.PostStatusText(text, true);
    plat::SleepMs(kEnterFailSleepMs);
    // The close is posted, so the window's message loop handles it after this function has
    // returned; without a window there is nothing to post.
    if (app.GetMainWindow() != 0) {
        plat::PostMessage(app.GetMainWindow(), plat::kMsgClose, 0, 0);
    }
    return 0;
}

}  // namespace

int32_t CGameWinApp::GetForceQuitCount() {
    CGameInfo* info = GetGameInfo();
    return info != nullptr ? info->GetForceQuitCount() : 0;
}

// Null until CreateMainWindow has stored the window, so callers test the answer, as
// ApplyGameResult does.
GameFrameHooks* CGameWinApp::GetGameFrame() {
    return frameWnd_ ? frameWnd_->GetFrameHooks() : nullptr;
}

FrameRootObject* CGameWinApp::CreateGameFrame() {
    return new FrameRootObject();
}

int32_t CGameWinApp::GetNetStatsPeriod() const {
    // A period of 0 or less in the ini file becomes 1 second.
    return std::max(
        1, plat::IniGetInt("Test", "NetStatsPeriod", kDefaultNetStatsSeconds, GetGameIniFile()));
}

// The log opens first so that later steps can write to it. The command line is read before the
// connection needs its server address, and the communication thread starts before
// ConnectGameServer passes on its id. A false from any step ends the start-up.
bool CGameWinApp::InitInstance() {
    JorLogInit("Game", kLoggerFlags);
    // Tells ExitInstance that there is a log to close, even when a later step here fails.
    loggerOpen_ = true;
    if (standAlone_ == 0 && !ParseHallCommandLine(processCommandLine_)) {
        // The lobby starts the client; without its line there is nothing to join.
        plat::ShowFatalMessage(GetGameName(),
                               "该程序必须从游戏大厅中启动,是否启动游戏大厅？\r\n\r\n(frame2.0)");
        return false;
    }
    LoadHallButtonNames();
    if (!StartStatusThread()) {
        plat::ShowFatalMessage(GetGameName(), "通讯线程创建失败。");
        return false;
    }
    // Started for a lobby that is not there: nobody would see the table.
    if (standAlone_ == 0 && !IsHallWindowAlive()) {
        WriteLogEntry(JORLOG_SITE(kLogError), "the lobby window %u is not there",
                      CommandLine().hallWindow);
        return false;
    }
    return ConnectGameServer();
}

// Stand-alone mode succeeds without a connection. Otherwise both the connection and the version
// check must succeed. When either fails, the user sees a text for a moment, the lobby is told and
// the answer is false.
bool CGameWinApp::ConnectGameServer() {
    if (standAlone_ != 0) {
        return true;
    }
    CGameConnect* connect = GetGameConnect();
    if (connect == nullptr) {
        return false;
    }
    PostStatusText("正在连接游戏服务器......", true);
    // Proxy, pack key and notify thread are set before Connect, so that they are in place when the
    // connection opens. Without a communication thread the id is 0.
    connect->LoadProxySettings(GetHallIniFile());
    connect->SelectPackKey();
    connect->SetNotifyThreadId(commThread_ != nullptr ? commThread_->ThreadId() : 0);
    int32_t failureKind = 0;
    if (connect->Connect(GetServerIP(), GetServerIP(), GetServerPort(), failureKind)) {
        std::string text;
        int32_t major = 0;
        int32_t minor = 0;
        if (connect->CheckVersion(text, major, minor)) {
            // The text is used twice: it holds the version check's message for the failure path
            // below and is handed to GetWebConfig here.
            connect->GetWebConfig(text);
            // A non-zero keepStatus_ leaves the connecting text on show; otherwise an empty text
            // clears it.
            if (keepStatus_ == 0) {
                PostStatusText(std::string(), false);
            }
            GetMyWebSign();
            return true;
        }
        SetNeededVersion(major, minor);
        PostStatusText(text, true);
        // Holds the message on screen before the failed start is reported and start-up ends.
        plat::SleepMs(kVersionFailSleepMs);
        ReportStateToHall(kFailedStartReason);
        return false;
    }
    // Kind 1 blames the proxy and names its host, so that the user checks that setting; other
    // kinds, including the initial 0, get the general text.
    const std::string text = failureKind == 1
                                 ? FormatString("无法连接代理服务器【%s】，请检查设置是否正确。",
                                                connect->GetProxyHost().c_str())
                                 : std::string("无法连接游戏服务器，请稍后再试。");
    PostStatusText(text, true);
    plat::SleepMs(kConnectFailSleepMs);
    ReportStateToHall(kFailedStartReason);
    return false;
}

std::unique_ptr<CGameFrameWnd> CGameWinApp::CreateFrameObject() {
    return std::make_unique<CGameFrameWnd>();
}

// The new window stays local until it has really been created. On failure it is destroyed here and
// frameWnd_ keeps its old value, so GetGameFrame never hands out a half-made window.
bool CGameWinApp::CreateMainWindow() {
    std::unique_ptr<CGameFrameWnd> window = CreateFrameObject();
    const plat::DisplayRect area = plat::Display().WorkArea();
    if (!window->CreateFrameWindow(GetGameName(), area)) {
        return false;
    }
    // Stored before the engine starts, so code that runs during that start can already reach the
    // window. The lobby is told last, once the handle is registered.
    frameWnd_ = std::move(window);
    WriteLogEntry(JORLOG_SITE(kLogInfo), "main window created");
    frameWnd_->StartFrameEngine(CreateGameFrame());
    Lumarex::SetAppMainWnd(frameWnd_->GetSafeHwnd());
    NotifyHallWindowCreated(frameWnd_->GetSafeHwnd());
    return true;
}

// Both ways answer 1 for entered and 0 for failed, and in stand-alone mode 1 without asking the
// server. On failure the main window has already been asked to close, so the caller need not do
// it.
int CGameWinApp::EnterGame() {
    return IsMatch() != 0 ? EnterMatch() : EnterNormalGame();
}

int CGameWinApp::EnterNormalGame() {
    if (standAlone_ != 0) {
        return 1;
    }
    CGameConnect* connect = GetGameConnect();
    std::string text;
    // A missing connection takes the same path as a refused entry, only with an empty text.
    if (connect != nullptr && connect->EnterGame(text)) {
        PostStatusText(std::string(), false);
        if (frameWnd_) {
            // The default pulse starts only after a successful entry to a normal table; EnterMatch
            // does not start it.
            frameWnd_->StartDefaultPulse();
        }
        return 1;
    }
    return CloseAfterFailedEnter(*this, text);
}

int CGameWinApp::EnterMatch() {
    if (standAlone_ != 0) {
        return 1;
    }
    CGameConnect* connect = GetGameConnect();
    std::string text;
    if (connect != nullptr && connect->EnterMatch(text)) {
        PostStatusText(std::string(), false);
        return 1;
    }
    return CloseAfterFailedEnter(*this, text);
}

// Works after a start-up that stopped early: the log is closed only if it was opened, and clearing
// the flag keeps a second call from closing it again. StopStatusThread runs either way.
void CGameWinApp::ExitInstance() {
    if (loggerOpen_) {
        JorLogTerm();
        loggerOpen_ = false;
    }
    StopStatusThread();
}

// Stand-alone play has no server to lose. The scene may be missing, as when the connection drops
// before the table is shown; the relaunch mark and the message follow in either case.
void CSKGameWinApp::OnConnectionLost() {
    if (GetStandAloneMode() != 0) {
        return;
    }
    if (CardSceneHooks* scene = GetCardScene()) {
        scene->OnGameOver();
        scene->RefreshGameView();
    }
    // The client starts again when it ends, instead of reporting to the lobby.
    SetRelaunchOnExit(true);
    ShowTimedMessage("您的网络出现了异常，请重新登录大厅。", 10, 1, "");
}

void CSKGameWinApp::RegisterReplayFileType() {
    // The viewer is this program: a replay file on its command line plays it.
    plat::FileTypeSpec spec;
    spec.name = "digpit-zorep";
    spec.mimeType = "application/x-zorep";
    spec.extension = "zorep";
    spec.comment = "Quorvel存盘文件";
    // The path of the running program, so the registration points to wherever the client is when
    // this runs.
    spec.program = plat::ProgramPath();
    // The backslashes are turned into the platform's own path form by ResolveNativePath.
    spec.icon = plat::ResolveNativePath(GetLobbyRootDir() + "share\\Image\\common\\replayico.ico");
    plat::RegisterFileType(spec);
}

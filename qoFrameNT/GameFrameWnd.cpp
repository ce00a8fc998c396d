/*
 * Runs the game client's main window as the meeting point of its asynchronous inputs: socket
 * notices, lobby records, timers and finished background jobs. All of them arrive as window
 * messages, and the handlers pass the results to the application object and to the frame hooks. A
 * lobby start record is deciphered, applied to the application and answered with a posted
 * init-done message, which then lets the root object enter the table. Heap objects travel inside
 * message parameters, so whoever takes the message owns them. Closing passes through a set of
 * rules that can keep the window open, and destroying the window ends the message loop.
 */
#include "qoFrameNT/GameFrameWnd.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "comm/PacketRecords.h"
#include "engine/PObject.h"
#include "platform/Clock.h"
#include "platform/HttpTransfer.h"
#include "platform/NativePath.h"
#include "platform/Thread.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/FrameRootObject.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/HallWatchdog.h"
#include "qoFrameNT/LobbyChannel.h"
#include "qoFrameNT/LobbyRecords.h"
#include "qoFrameNT/WebQuery.h"
#include "widgets/QoDialogBox.h"

namespace {

constexpr uint32_t kEventNoticeText = 80000072;
constexpr uint32_t kEventFrameLeave = 80000090;
constexpr uint32_t kChatWaitColour = 2906200;
constexpr uint32_t kStartDataFailSleepMs = 2000;
constexpr uint32_t kPlayerExitSeconds = 3;
// Match states from 500 up to and including 599 count as a match in progress; 600 is already over.
constexpr int32_t kMatchBegun = 500;
constexpr int32_t kMatchOver = 600;
// Byte offset, in the deciphered match start record, of the four-byte little-endian notice period
// in seconds.
constexpr size_t kNoticePeriodOffset = 288;
constexpr char kNoticeMark[] = "<notify>";

// Frees the job of a notice message that is discarded instead of delivered, since the message is
// then its only owner.
void FreeNoticeJobMessage(const plat::Message& message) {
    delete reinterpret_cast<NoticeJob*>(message.wparam);
}

// Compares without regard to case by lowering the body only, so kNoticeMark itself must stay in
// lower case. "<NOTIFY>hello" passes; a body shorter than the mark fails before any character is
// read.
bool BeginsWithNoticeMark(const std::string& body) {
    // sizeof counts the terminating zero, so one is taken off: the mark is 8 characters long.
    constexpr size_t kMarkLength = sizeof kNoticeMark - 1;
    if (body.size() < kMarkLength) {
        return false;
    }
    for (size_t i = 0; i < kMarkLength; ++i) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char
        // holding a non-ASCII byte may have.
        if (std::tolower(static_cast<unsigned char>(body[i])) != kNoticeMark[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Runs on its own thread and works from the job alone, without touching the window object. It owns
// the job until the message is posted. The job is posted after a failed download too, and the done
// flag tells OnNoticeDownloaded whether there is a file to read.
void NoticeDownloadThreadProc(NoticeJob* job) {
    plat::HttpRequest request;
    request.method = plat::HttpMethod::kGet;
    request.url = "http://" + job->host + job->remotePath;
    const plat::HttpReply reply = plat::SendHttpRequest(request);
    // Only a notice file is shown: anything else (an error page, nothing)
    // is left unwritten.
    if (reply.error == plat::TransferError::kNone && BeginsWithNoticeMark(reply.body)) {
        job->done = WriteBufferToFile(job->localPath.c_str(), reply.body.data(),
                                      uint32_t(reply.body.size())) != 0;
    }
    // A successful post hands the job to the window's thread, so it must not be touched here
    // afterwards. With no window, or when the post fails, nobody else will free it.
    if (job->window == 0 ||
        !plat::PostMessage(job->window, WM_NOTICE_DOWNLOADED, reinterpret_cast<uint64_t>(job), 0)) {
        delete job;
    }
}

// Registers how to free the payloads of messages that are thrown away undelivered; without this, a
// job still queued when the window goes would leak.
CGameFrameWnd::CGameFrameWnd() {
    plat::SetDiscardHandler(WM_NOTICE_DOWNLOADED, FreeNoticeJobMessage);
    plat::SetDiscardHandler(WM_WEB_PAGE_OPENED, FreeWebPageJobMessage);
    plat::SetDiscardHandler(WM_COPYDATA, FreeHallCopyDataMessage);
}

CGameFrameWnd::~CGameFrameWnd() {
    // Done here and not left to the base destructor, because virtual calls made from this body
    // still reach this class's overrides, OnDestroy among them.
    DestroyWindow();
}

// Returns true only when the window exists and OnCreate accepted it; a -1 from OnCreate takes the
// half-made window down again. The watchdog starts last, as it needs the window handle.
bool CGameFrameWnd::CreateFrameWindow(const std::string& title, const plat::DisplayRect& client) {
    if (!CreateEngineWindow(title.c_str(), Lumarex::kWindowVisible, 0,
                            {client.left, client.top, client.right, client.bottom}, 0)) {
        return false;
    }
    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    StartHallWatchdog(GetSafeHwnd());
    // Flagged by hand because StartHallWatchdog is given the window and the timer is not set here;
    // OnDestroy kills only the timers that are flagged.
    timers_[kHallWatchdogTimer] = true;
    return true;
}

bool CGameFrameWnd::StartFrameEngine(FrameRootObject* root) {
    // The facade's message boxes are the widgets' dialog boxes.
    Lumarex::RegisterDialogBoxFactory();
    if (root == nullptr) {
        return false;
    }
    // Known before the engine adds it: its children ask the application
    // for the frame while they are made and laid out.
    frameHooks_ = root;
    if (StartEngine(root, nullptr) == 0) {
        // A failed start must not leave the hooks pointing at a root the engine did not take.
        frameHooks_ = nullptr;
        return false;
    }
    return true;
}

void CGameFrameWnd::SetWindowText(const std::string& title) {
    if (GetSafeHwnd() != 0) {
        plat::Display().SetWindowTitle(GetSafeHwnd(), title);
    }
}

// The range check comes first, so an unknown timer id gives false and never indexes past the
// array.
bool CGameFrameWnd::IsTimerRunning(uint64_t timer) const {
    return timer < std::size(timers_) && timers_[timer];
}

// Takes seconds and sets milliseconds, with one second as the floor: 0 or a negative value gives
// 1000, and 60 gives 60000. The flag is set only when the timer really started.
void CGameFrameWnd::SetPulseTimer(int32_t seconds) {
    if (plat::SetTimer(GetSafeHwnd(), kPulseTimer, uint32_t(std::max(seconds, 1)) * 1000) != 0) {
        timers_[kPulseTimer] = true;
    }
}

void CGameFrameWnd::StartDefaultPulse() {
    CGameWinApp* app = GetGameWinApp();
    // Falls back to a 60-second pulse when there is no application to ask for its period.
    SetPulseTimer(app != nullptr ? app->GetNetStatsPeriod() : 60);
}

// Handles the frame's own messages and leaves the rest to the base class. The pointer parameters
// are handed over with ownership, so each handler called here must free what it receives.
int64_t CGameFrameWnd::WindowProc(uint32_t id, uint64_t wparam, int64_t lparam) {
    switch (id) {
        case WM_SOCKET_NOTIFY:
            OnSocketNotify(wparam, lparam);
            return 0;
        case plat::kMsgTimer:
            OnTimer(wparam);
            return 0;
        case WM_GAME_INIT_DONE:
            OnGameInitDone();
            return 0;
        case WM_NOTICE_DOWNLOADED:
            OnNoticeDownloaded(reinterpret_cast<NoticeJob*>(wparam));
            return 0;
        case WM_WEB_PAGE_OPENED:
            OnWebPageOpened(wparam);
            return 0;
        default:
            return CLumarexWnd::WindowProc(id, wparam, lparam);
    }
}

// The timers are killed before the base class runs, while the window handle can still be used.
// Clearing each flag keeps IsTimerRunning truthful and a second pass harmless.
void CGameFrameWnd::OnDestroy() {
    for (uint64_t timer : {kHallWatchdogTimer, kNoticeTimer, kDelayedCloseTimer, kPulseTimer}) {
        if (timers_[timer]) {
            plat::KillTimer(GetSafeHwnd(), timer);
            timers_[timer] = false;
        }
    }
    frameHooks_ = nullptr;  // deleted with the object module
    CLumarexWnd::OnDestroy();
    // The main window's end ends the program's message loop.
    plat::PostQuitMessage(0);
}

void CGameFrameWnd::OnTimer(uint64_t timer) {
    CGameWinApp* app = GetGameWinApp();
    switch (timer) {
        case kNoticeTimer:
            StartNoticeDownload();
            break;
        case kDelayedCloseTimer:
            // Window timers repeat, so this one is stopped on its first tick to make it a
            // one-shot. The close is posted and not called, and so goes through the message queue
            // after this handler has returned.
            plat::KillTimer(GetSafeHwnd(), kDelayedCloseTimer);
            timers_[kDelayedCloseTimer] = false;
            if (autoClose_ && IsWindowAlive()) {
                plat::PostMessage(GetSafeHwnd(), plat::kMsgClose, 0, 0);
            }
            break;
        case kPulseTimer:
            // The connection can be gone while the pulse still ticks; such a tick is skipped and
            // the timer keeps running.
            if (app != nullptr && app->GetGameConnect() != nullptr) {
                app->GetGameConnect()->SendNetStats();
            }
            break;
        default:
            break;
    }
}

// ---- notifications ----

void CGameFrameWnd::OnSocketNotify(uint64_t wparam, int64_t lparam) {
    std::unique_ptr<_tagMSG_CONTEXT> context(reinterpret_cast<_tagMSG_CONTEXT*>(wparam));
    auto* packet = reinterpret_cast<_tagMSG_PACKET*>(lparam);
    // Stamped before the checks, so a notice that is then dropped still counts as the latest one.
    lastNotifyTime_ = plat::TickCount();
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    // Notices can still be queued from a connection that has since been replaced; comparing ids
    // drops them, so an old socket's closing cannot disconnect the new one.
    if (packet != nullptr && context && connect != nullptr &&
        context->connectionId == connect->GetConnectionId()) {
        const uint32_t id = packet->head.id;
        if (id == SOCKET_NOTICE_CLOSED || id == SOCKET_NOTICE_ERROR) {
            OnServerDisconnected();
        } else {
            // A zero or negative length becomes length 0 with a null pointer, so handlers never
            // see a huge size made from a negative number.
            const size_t length = packet->length > 0 ? size_t(packet->length) : 0;
            DispatchGameNotify(id, length > 0 ? packet->data : nullptr, length);
        }
    }
    FreeSocketNotify(context.release(), packet);
}

// Records whether a game was being played before closing the connection, then picks the text: a
// seated player in a running game is urged to come back and told the area and room, while everyone
// else gets the plain message.
void CGameFrameWnd::OnServerDisconnected() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    app->SetPlayingAtDisconnect(app->IsPlaying() != 0);
    app->CloseConnection();
    std::string text = "与服务器连接断开。";
    if (app->IsPlaying() != 0 && app->IsLookOn() == 0) {
        text = FormatString("断线了！请尽快重入房间续玩。\r\n\r\n您的位置【%s_%s】。",
                            app->GetAreaName().c_str(), app->GetRoomName().c_str());
    }
    if (IsWindowAlive()) {
        app->ShowTimedMessage(text, 30, 49, "qof大哭");
    }
}

void CGameFrameWnd::OnPlayerExit(const uint8_t* record, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    // The chair number is the four bytes at offset 12, so a record needs at least 16 bytes.
    if (app == nullptr || record == nullptr || length < 16) {
        return;
    }
    const int32_t chair = ReadI32Le(record + 12);
    app->ShowStatusText(
        FormatString("%s已经退出,游戏结束。", app->GetPlayerTitleByChair(chair).c_str()),
        kPlayerExitSeconds);
    // Starts the countdown to closing; OnTimer decides when it fires, and closes only if
    // autoClose_ is still set then.
    if (plat::SetTimer(GetSafeHwnd(), kDelayedCloseTimer, kDelayedCloseMs) != 0) {
        timers_[kDelayedCloseTimer] = true;
    }
}

// ---- closing ----

void CGameFrameWnd::OnClose() {
    if (CloseRulesAllow()) {
        DestroyWindow();
    }
}

// Returns true when the window may close now. Otherwise it has already shown the player why not,
// or asked a question whose answer arrives later as an event, so the caller simply keeps the
// window. The cases are tried in order, and the first that fits decides.
bool CGameFrameWnd::CloseRulesAllow() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || tableLeft_) {
        return true;
    }
    CGameConnect* connect = app->GetGameConnect();
    GameFrameHooks* frame = app->GetGameFrame();
    if (app->IsMatch() != 0) {
        const int32_t state = app->GetMatchState();
        // A match in progress only gets the quit board. In other states, such as 499 or 600,
        // control goes on to the LeaveGame step below.
        if (state >= kMatchBegun && state < kMatchOver) {
            if (frame != nullptr) {
                frame->ShowQuitBoard();
            }
            return false;
        }
    } else if (app->IsLookOn() == 0 && connect != nullptr && connect->IsTablePlaying()) {
        CGameInfo* info = app->GetGameInfo();
        const uint32_t asked = info != nullptr ? info->GetForceQuitTime() : 0;
        // Unsigned subtraction stays right when the tick counter wraps past zero. When no request
        // was made, asked is 0 and the difference means nothing, which is why asked != 0 is tested
        // as well.
        const uint32_t elapsed = plat::TickCount() - asked;
        if (app->IsPlaying() != 0 && asked != 0 && elapsed < kForceQuitWaitMs) {
            // The seconds left are rounded down: with 7500 ms remaining the line says 7.
            app->ShowChatLine(
                FormatString(" <c=%u>已经请求退出，请耐心等候其他玩家回应(%u秒)。\r\n",
                             kChatWaitColour, (kForceQuitWaitMs - elapsed) / 1000));
        } else if (app->CanAskForceQuit() != 0) {
            if (frame != nullptr) {
                frame->ShowForceQuitDialog();
            }
        } else if (app->IsQuitForbiddenRoom() != 0) {
            app->ShowConfirmBox(
                "生命不息，战斗不止，请继续游戏。\r\n("
                "如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)",
                Lumarex::GameEvent(), Lumarex::GameEvent(), 5, 49, "qof打牌");
        } else {
            // The OK button sends the leave event to the frame's engine object, so this call only
            // asks; confirming does not come back through its return value.
            const uint32_t target = frame != nullptr ? frame->GetFrameObjectId() : 0;
            app->ShowConfirmBox("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？",
                                Lumarex::MakeGameEvent(target, kEventFrameLeave),
                                Lumarex::GameEvent(), 5, 53, "qof疑问");
        }
        return false;
    }
    std::string text;
    // A true result means there is a text to show and the window stays open; the text is filled in
    // by the call.
    if (connect != nullptr && connect->LeaveGame(text, app->GetUserID(), app->GetChairNO())) {
        app->ShowConfirmBox(text, Lumarex::GameEvent(), Lumarex::GameEvent(), 5, 0, "");
        return false;
    }
    // Reached only when no rule held the window back, so the lobby is not told of a close that was
    // then refused.
    app->ReportStateToHall(kClientMainWindowEndpoint);
    app->StopStatusThread();
    return true;
}

// ---- the lobby's records ----

int64_t CGameFrameWnd::OnCopyData(uint64_t sender, int64_t lparam) {
    // Owns the lobby's record until this function returns. The base class gets the same lparam,
    // and its call finishes before the record is freed.
    std::unique_ptr<HallCopyData> record(reinterpret_cast<HallCopyData*>(lparam));
    CGameWinApp* app = GetGameWinApp();
    if (record && app != nullptr) {
        OnHallRecord(*record);
    }
    return CLumarexWnd::OnCopyData(sender, lparam);
}

// Deciphers the record and routes it by kind; unknown kinds are ignored. The caller must have
// checked that the application exists, as it is used here unchecked. The handlers get pointers
// into a local buffer that is gone when this returns.
void CGameFrameWnd::OnHallRecord(const HallCopyData& received) {
    const HallCopyData* record = &received;
    CGameWinApp* app = GetGameWinApp();
    std::vector<uint8_t> plain;
    if (!LobbyDecrypt(uint32_t(record->bytes.size()), record->bytes.data(), plain)) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "lobby record %u cannot be deciphered", record->kind);
        return;
    }
    switch (record->kind) {
        case kHallStartData:
            // Both modes use the same record kind, so the application's match flag decides which
            // layout the bytes are read as.
            if (app->IsMatch() != 0) {
                OnMatchInitData(plain.data(), plain.size());
            } else {
                OnGameInitData(plain.data(), plain.size());
            }
            break;
        case kHallLookerJoined:
            OnHallPlayerRecord(plain.data(), plain.size());
            break;
        case kHallUserLeft:
            OnHallPlayerLeft(plain.data(), plain.size());
            break;
        case kHallShowUser:
            OnHallShowPlayer(plain.data(), plain.size());
            break;
        default:
            break;
    }
}

// Logs and shows the reason, holds this thread for two seconds, and then posts the close message.
void CGameFrameWnd::FailStartData(const char* text) {
    CGameWinApp* app = GetGameWinApp();
    WriteLogEntry(JORLOG_SITE(kLogError), "%s", text);
    if (app != nullptr) {
        app->ShowStatusText(text, 0);
    }
    plat::SleepMs(kStartDataFailSleepMs);
    plat::PostMessage(GetSafeHwnd(), plat::kMsgClose, 0, 0);
}

void CGameFrameWnd::OnGameInitData(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr && app->InitGameData(data, length)) {
        // Posted so that entering the table starts from a fresh message, after the lobby record's
        // handling has unwound.
        plat::PostMessage(GetSafeHwnd(), WM_GAME_INIT_DONE, 0, 0);
    } else {
        FailStartData("游戏程序初始化失败!");
    }
}

void CGameFrameWnd::OnMatchInitData(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    // The period occupies bytes 288 to 291, so 292 bytes are needed to read it. A shorter record
    // just goes without the notice timer, and InitMatchData judges the record itself.
    if (data != nullptr && length >= kNoticePeriodOffset + 4) {
        const int32_t period = ReadI32Le(data + kNoticePeriodOffset);
        // A period below 1 means no notices; 30 sets a timer of 30000 ms.
        if (period >= 1 &&
            plat::SetTimer(GetSafeHwnd(), kNoticeTimer, uint32_t(period) * 1000) != 0) {
            timers_[kNoticeTimer] = true;
        }
    }
    if (app != nullptr && app->InitMatchData(data, length)) {
        SetWindowText(app->GetMatchName());
        plat::PostMessage(GetSafeHwnd(), WM_GAME_INIT_DONE, 0, 0);
    } else {
        FailStartData("比赛程序初始化失败!");
    }
}

void CGameFrameWnd::OnHallPlayerRecord(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    // The looker's id is read from the raw bytes only after AddLookerRecord has accepted them. The
    // hooks then get the application's own record, looked up by that id, and not the lobby's
    // bytes.
    if (app == nullptr || !app->AddLookerRecord(data, length)) {
        return;
    }
    const _tagUSER_DATA* looker = app->FindUserRecord(ReadI32Le(data));
    GameFrameHooks* frame = app->GetGameFrame();
    if (looker != nullptr && frame != nullptr) {
        frame->OnLookerEnter(*looker);
    }
}

// Acts only while autoClose_ is set and when both the table and the lobby window match this
// client's, so a record about another table cannot end this game. A seated player's client also
// reports the leaver over the connection before the delayed close begins.
void CGameFrameWnd::OnHallPlayerLeft(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    _tagHALL_USERLEFT record;
    if (app == nullptr || !autoClose_ || !HallRecordLengthFits(length, _tagHALL_USERLEFT::kSize) ||
        !record.Read(data, length)) {
        return;
    }
    if (record.tableNo() != app->GetTableNO() || record.hallWindow() != app->GetHallWnd()) {
        return;
    }
    if (app->IsLookOn() == 0 && app->GetGameConnect() != nullptr) {
        app->GetGameConnect()->ReportUserLeft(record.userId(), record.chairNo());
    }
    OnPlayerExit(record.Data(), _tagHALL_USERLEFT::kSize);
}

void CGameFrameWnd::OnHallShowPlayer(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    GameFrameHooks* frame = app != nullptr ? app->GetGameFrame() : nullptr;
    _tagUSER_DATA user;
    if (frame == nullptr || !HallRecordLengthFits(length, _tagUSER_DATA::kSize) ||
        !user.Read(data, length)) {
        return;
    }
    // Asked before the card is shown, because afterwards the answer could no longer tell a new
    // card from one already open. Only a new card is moved to the pointer; an open one stays where
    // it is.
    const bool shown = frame->IsUserCardShownFor(user.userId());
    frame->ShowPlayerDetailEx(user);
    if (!shown) {
        plat::DisplayRect client;
        const plat::DisplayPoint pointer = plat::Display().GetPointerPosition();
        if (plat::Display().GetClientRect(GetSafeHwnd(), client)) {
            // Turns the pointer's position into one relative to the client area: pointer x 500
            // with the client's left edge at 200 gives 300.
            frame->PlaceUserCardAt(pointer.x - client.left, pointer.y - client.top, user.userId());
        }
    }
}

// ---- start data done, notices, pages ----

void CGameFrameWnd::OnGameInitDone() {
    if (GameFrameHooks* root = GetFrameHooks()) {
        root->OnGameInitDone();
    }
    if (CGameWinApp* app = GetGameWinApp()) {
        if (Lumarex::PObject* advert = app->FindSystemBar("AdvertBar")) {
            advert->Show();
        }
    }
}

// Fills the whole job on the window's thread, so the worker need not ask the application for
// anything. For game 12 and room value 7 it fetches /notify/game/12.txt into 7_12.txt in the
// temporary directory.
void CGameFrameWnd::StartNoticeDownload() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    auto job = std::make_unique<NoticeJob>();
    job->window = GetSafeHwnd();
    job->host = app->GetWebHost();
    job->remotePath = FormatString("/notify/game/%d.txt", app->GetGameID());
    job->localPath = FormatString("%s%d_%d.txt", app->GetTempDir().c_str(), app->GetRoomValue12(),
                                  app->GetGameID());
    // release() passes the job to the detached thread, which nobody joins; from here
    // NoticeDownloadThreadProc is responsible for it.
    std::thread([job = job.release()] { NoticeDownloadThreadProc(job); }).detach();
}

// Takes over the job and frees it on every path. The file is only a carrier between the threads,
// so it is removed once read, even if reading it failed.
void CGameFrameWnd::OnNoticeDownloaded(NoticeJob* received) {
    std::unique_ptr<NoticeJob> job(received);
    if (!job || !job->done) {
        return;
    }
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadWholeFile(job->localPath.c_str(), size);
    std::remove(plat::ResolveNativePath(job->localPath).c_str());
    if (bytes) {
        // Built with an explicit size, because the file's bytes carry no terminating zero.
        ShowNoticeText(std::string(reinterpret_cast<const char*>(bytes.get()), size));
    }
}

void CGameFrameWnd::ShowNoticeText(const std::string& text) {
    if (CGameWinApp* app = GetGameWinApp()) {
        // The event carries a bare pointer into the caller's string, so a receiver that needs the
        // text after this call returns must copy it.
        CGameWinApp::SendSceneEvent(app->GetSubSystem(), kEventNoticeText, uintptr_t(text.c_str()));
    }
}

void CGameFrameWnd::OnWebPageOpened(uint64_t wparam) {
    // The job's journey ends here, so it is freed even when there is no application; the empty
    // text then replaces the status line.
    delete reinterpret_cast<WebPageJob*>(wparam);
    if (CGameWinApp* app = GetGameWinApp()) {
        app->PostStatusText(std::string(), false);
    }
}

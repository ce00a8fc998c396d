// The application's side of the communication thread and of the lobby:
// status texts, the state report, web signs, pages and room changes through
// the lobby, and starting programs.
#include <cstring>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "platform/Paths.h"
#include "platform/ProcessLaunch.h"
#include "qoFrameNT/GameCommThread.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyChannel.h"
#include "qoFrameNT/MainWindowCues.h"

namespace {

// Connects the application to two partners: a communication thread that takes posted messages, and
// a lobby reached through LobbyChannel. StartStatusThread creates both, and the other methods test
// commThread_ or IsHallWindowAlive before using them. Requests to the lobby go out as short posts
// or as fixed-layout records filled by byte offset; the web sign is the one request here that
// waits for its answer. The stored command line names the current room and table, and it is also
// the source for a relaunch.
constexpr uint32_t kWebSignWaitMs = 6000;
constexpr uint32_t kStopWaitMs = 1000;

// The copy is zero-filled and two bytes longer than the text, so it ends in zero bytes. It belongs
// to the caller until a successful post hands it on, and must be released with delete[].
char* HeapText(const std::string& text) {
    char* copy = new char[text.size() + 2]();
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

}  // namespace

// ---- the communication thread ----

bool CGameWinApp::StartStatusThread() {
    if (commThread_ != nullptr) {
        return true;
    }
    // The channel is made once and reused when the thread is started again. Without a lobby
    // window, or when running alone, lobby_ stays null and the thread is given a null channel.
    if (standAlone_ == 0 && !lobby_ && commandLine_.hallWindow != 0) {
        lobby_ = std::make_unique<LobbyChannel>(commandLine_.hallWindow);
    }
    auto* thread = new CGameCommThread(skinIni_, lobby_.get());
    if (!thread->Start()) {
        delete thread;
        return false;
    }
    // Set after Start has succeeded, so a non-null commThread_ means that there is a thread to
    // post to.
    commThread_ = thread;
    return true;
}

void CGameWinApp::ShowStatusText(const std::string& text, uint32_t seconds) {
    if (commThread_ == nullptr) {
        return;
    }
    char* copy = HeapText(text);
    // A posted message takes the text with it, and its receiver has to free it. When the post
    // fails nobody else holds the pointer, so it is freed here.
    if (!plat::PostThreadMessage(commThread_->ThreadId(), WM_COMM_SHOW_TEXT,
                                 reinterpret_cast<uint64_t>(copy), seconds)) {
        delete[] copy;
    }
}

void CGameWinApp::PostStatusText(const std::string& text, bool show) {
    if (commThread_ == nullptr) {
        return;
    }
    if (!show) {
        // A null text pointer with zero seconds is the request to take the text away; there is no
        // buffer to own in this case.
        plat::PostThreadMessage(commThread_->ThreadId(), WM_COMM_SHOW_TEXT, 0, 0);
        return;
    }
    ShowStatusText(text, 0);
}

void CGameWinApp::StopStatusThread() {
    if (commThread_ == nullptr) {
        return;
    }
    // Waits up to one second. The pointer is cleared whatever the outcome, so later status calls
    // do nothing and StartStatusThread can create a new thread.
    if (commThread_->Stop(kStopWaitMs)) {
        delete commThread_;
    }
    // A thread that did not stop keeps its object: it still runs on it.
    commThread_ = nullptr;
}

void CGameWinApp::NotifyHallWindowCreated(plat::WindowHandle window) {
    mainWindow_ = window;
    // The lobby answers the announcement below with its records at once; the
    // channel must know where they go before the communication thread gets to
    // its queued target message, or the start data would be dropped.
    if (lobby_ != nullptr) {
        lobby_->SetMainWindow(window);
    }
    if (commThread_ != nullptr) {
        plat::PostThreadMessage(commThread_->ThreadId(), WM_COMM_SET_TARGET, window, 0);
    }
    if (standAlone_ == 0 && IsHallWindowAlive()) {
        if (IsMatch() != 0) {
            lobby_->Post(WM_HALL_MATCHWND, kClientMainWindowEndpoint, GetUserID());
        } else {
            // The start data (and with it the table record) comes in answer to
            // this message; the table is the one the lobby named.
            lobby_->Post(WM_HALL_GAMEWND, kClientMainWindowEndpoint, commandLine_.tableNo);
        }
    }
}

// ---- the lobby ----

bool CGameWinApp::IsHallWindowAlive() const {
    return lobby_ && lobby_->IsAlive();
}

void CGameWinApp::ReportStateToHall(uint32_t reason) {
    // A planned relaunch is kept from the lobby, as is any state when running alone.
    if (standAlone_ != 0 || relaunchOnExit_ != 0 || !IsHallWindowAlive()) {
        return;
    }
    _tagHALL_REPORT report;
    report.SetU32(0, reason);
    report.SetI32(4, GetUserID());
    report.SetI32(8, commandLine_.tableNo);
    report.SetI32(12, GetChairNO());
    report.SetI32(16, neededMajor_);
    report.SetI32(20, IsLookOn());
    report.SetI32(24, playingAtDisconnect_);
    report.SetI32(28, GetGameID());
    report.SetI32(32, neededMinor_);
    report.SetI32(36, GetRoomID());
    const uint32_t kind = playingAtDisconnect_ != 0 ? kHallReportPlaying : kHallReport;
    lobby_->SendRecord(kind, reason, report.Data(), _tagHALL_REPORT::kSize, false);
}

std::string CGameWinApp::GetMyWebSign() {
    if (!IsHallWindowAlive() || commThread_ == nullptr) {
        return {};
    }
    CWaitCursor wait;
    auto request = std::make_unique<_tagGET_MYWEBSIGN>();
    request->userId = GetUserID();
    request->token = lobby_->NextToken();
    _tagGET_MYWEBSIGN* pending = request.get();
    // Kept until the application ends, so a late answer names live memory.
    webSignRequests_.push_back(std::move(request));
    // Registered before the post, because the answer may arrive on another thread before Wait is
    // reached.
    lobby_->AddWaitingRequest(pending);
    // The wait is skipped when the post fails; otherwise the caller is blocked for up to six
    // seconds.
    const bool answered =
        lobby_->Post(WM_HALL_GETWEBSIGN, kClientCommDialogEndpoint, pending->token) &&
        pending->event.Wait(kWebSignWaitMs);
    // No longer waiting: a second or late answer leaves the sign alone.
    lobby_->RemoveWaitingRequest(pending);
    // strnlen stops at the end of the array, so a sign that fills it without a terminating zero is
    // still read within bounds.
    return answered ? std::string(pending->sign, strnlen(pending->sign, sizeof pending->sign))
                    : std::string();
}

int CGameWinApp::OpenUrlViaHall(const std::string& url, int32_t flag) {
    if (!IsHallWindowAlive()) {
        return 0;
    }
    _tagHALL_OPENURL record;
    record.SetU32(0, kClientMainWindowEndpoint);
    record.SetI32(4, GetUserID());
    record.SetI32(8, GetGameID());
    record.SetI32(12, commandLine_.roomId);
    record.SetI32(16, flag);
    record.SetText(20, kHallUrlWidth, url);
    lobby_->SendRecord(kHallOpenUrl, kClientMainWindowEndpoint, record.Data(),
                       _tagHALL_OPENURL::kSize, true);
    // Says that the lobby was alive, not that it accepted the record: the result of SendRecord is
    // not looked at.
    return 1;
}

int32_t CGameWinApp::FindNeighbourRoom(bool previous) {
    if (IsPlaying() != 0 || roomList_.empty()) {
        return -1;
    }
    // The list size stands for "not found" until the current room turns up.
    size_t index = roomList_.size();
    for (size_t i = 0; i < roomList_.size(); ++i) {
        if (roomList_[i].roomId == commandLine_.roomId) {
            index = i;
            break;
        }
    }
    if (index == roomList_.size()) {
        return -1;
    }
    // The list does not wrap around. With three rooms and the current one at index 2, moving down
    // gives -1, and so does moving up from index 0.
    if ((previous && index == 0) || (!previous && index + 1 >= roomList_.size())) {
        return -1;
    }
    const RoomListEntry& room = roomList_[previous ? index - 1 : index + 1];
    // Without an own record both values count as 0 in the range tests below.
    const _tagUSER_DATA* own = FindUserRecord(GetUserID());
    const int32_t score = own != nullptr ? own->score() : 0;
    const int32_t silver = own != nullptr ? own->silver() : 0;
    bool fits = true;
    if (roomListMode_ == 0) {
        // The lower bound is exclusive and the upper inclusive: a range of 1000 to 5000 admits
        // 1001 and 5000 but not 1000. Modes other than 0 and 1 skip the test.
        fits = room.scoreLower < score && score <= room.scoreUpper;
    } else if (roomListMode_ == 1) {
        fits = room.silverLower < silver && silver <= room.silverUpper;
    }
    return fits ? room.roomId : -1;
}

int CGameWinApp::SwitchRoomUp() {
    return SwitchRoomViaHall(FindNeighbourRoom(true));
}

int CGameWinApp::SwitchRoomDown() {
    return SwitchRoomViaHall(FindNeighbourRoom(false));
}

int CGameWinApp::SwitchRoomViaHall(int32_t targetRoomId) {
    if (IsPlaying() != 0 || roomList_.empty()) {
        return 0;
    }
    bool listed = false;
    for (const RoomListEntry& room : roomList_) {
        listed = listed || room.roomId == commandLine_.roomId;
    }
    if (!listed) {
        return 0;
    }
    _tagHALL_SWITCHROOM record;
    record.SetI32(0, roomListMode_);
    record.SetI32(4, GetUserID());
    record.SetI32(8, GetGameID());
    record.SetI32(12, commandLine_.roomId);
    record.SetI32(16, commandLine_.tableNo);
    record.SetI32(20, GetChairNO());
    // The target is passed on as given, including the -1 with which FindNeighbourRoom reports that
    // no room fits.
    record.SetI32(24, targetRoomId);
    // The order matters: the main window is asked to close once the lobby has taken the record, so
    // a failed send leaves the player in the present room.
    if (IsHallWindowAlive() &&
        lobby_->SendRecord(kHallSwitchRoom, 0, record.Data(), _tagHALL_SWITCHROOM::kSize, true) &&
        mainWindow_ != 0) {
        plat::PostMessage(mainWindow_, plat::kMsgClose, 0, 0);
    }
    return 1;
}

int CGameWinApp::AskHallToShowUser(int32_t userId) {
    if (standAlone_ != 0 || !IsHallWindowAlive()) {
        return 0;
    }
    return lobby_->Post(WM_HALL_SHOWUSER, kClientMainWindowEndpoint, userId) ? 1 : 0;
}

int CGameWinApp::PostToHallFrame(uint32_t message, uint64_t wparam, int64_t lparam) {
    if (!IsHallWindowAlive()) {
        return 0;
    }
    return lobby_->Post(message, wparam, lparam, kHallFrameEndpoint) ? 1 : 0;
}

// Changes the stored command line as well as returning its text, so the two flags stay set for
// later users of commandLine_.
std::string CGameWinApp::RelaunchCommandLine() {
    commandLine_.enterFlag = 1;
    commandLine_.lookOn = 0;
    return FormatHallCommandLine(commandLine_, GetRoomOptions(), GetRoomConfigs(), GetRoomFlags());
}

bool CGameWinApp::RelaunchGame() {
    const std::string line = RelaunchCommandLine();
    return plat::SpawnProgram(plat::ProgramPath(), {line}, nullptr);
}

bool CGameWinApp::LaunchSelf(const std::string& arguments) {
    commandLine_.enterFlag = 1;
    commandLine_.lookOn = 0;
    // At most 1023 bytes of the arguments are passed on; shorter text goes through whole.
    std::string bounded = arguments.substr(0, 1023);
    return plat::SpawnProgram(plat::ProgramPath(), {bounded}, nullptr);
}

bool CGameWinApp::LaunchHall() {
    const std::string path = GetLobbyExePath();
    if (path.empty()) {
        return false;
    }
    return plat::SpawnProgram(plat::NormalizePath(path), {}, nullptr);
}

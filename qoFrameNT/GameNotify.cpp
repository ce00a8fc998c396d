// The framework's notification ids and their handlers.
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameNotifyIds.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "comm/Log.h"
#include "comm/TextHelpers.h"
#include "engine/GameCore.h"
#include "engine/PObject.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "qoFrameNT/AdvertTextReceiver.h"
#include "qoFrameNT/ChatText.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyChannel.h"
#include "qoFrameNT/SystemAreaRecords.h"

namespace {

// Turns each server notification into changes of the client's state and into calls or events for
// the table screen, the main game and the sub system. DispatchGameNotify takes the engine lock,
// looks the id up through OnNotifyReceived, runs the matching handler, then records the
// notification and passes that trace to the connection. Most handlers follow one pattern: fetch
// the app object, check the record's length with Has, read words at fixed byte offsets, update the
// app's tables, and then tell the frame. State is changed before the frame hears of it, except
// where a hook needs a record that is about to be cleared. The app, the frame and the connection
// can each be null, so they are fetched again and tested at each use.
constexpr uint32_t kRoomConfigSeatChanges = 1u << 12;
// Bytes per player in a random table notification, after its head of 64 bytes. With 3 players the
// entries end at 64 + 136 * 3 = 472, and what follows belongs to the game.
constexpr size_t kTableEntrySize = 136;
constexpr uint32_t kChatNameColour = 32768;
constexpr uint32_t kLeaveAnswerColour = 2906200;
constexpr uint32_t kBoardWhite = 0xFFFFFF;
constexpr int32_t kBoardTextSize = 16;

CGameWinApp* App() {
    return GetGameWinApp();
}

// Fetches the table screen afresh at each call and gives null without an app or a screen. Callers
// test the result and then skip the visual part only, so the state they have already updated stays
// updated.
GameFrameHooks* Frame() {
    CGameWinApp* app = App();
    return app != nullptr ? app->GetGameFrame() : nullptr;
}

// The server's texts shown on boards keep at most this many bytes (cut at a
// whole character, with ".."), and a page address longer than the opener
// takes is dropped.
constexpr int32_t kBoardTextLimit = 512;
constexpr size_t kUrlLimit = 1023;

std::string BoardText(const std::string& text) {
    // The comparison is strict because the buffer of 512 bytes also has to hold the terminator: a
    // text of 511 bytes passes unchanged, one of 512 goes through the cut.
    if (text.size() < size_t(kBoardTextLimit)) {
        return text;
    }
    char cut[kBoardTextLimit] = {};
    CopyTextEllipsis(text.c_str(), cut, kBoardTextLimit);
    return cut;
}

// A board of `seconds` with style 1 and no face, only while the main window exists.
void Board(const std::string& text, int32_t seconds) {
    CGameWinApp* app = App();
    if (app != nullptr && app->GetMainWindow() != 0 && plat::IsWindow(app->GetMainWindow())) {
        app->ShowTimedMessage(text, seconds, 1, "");
    }
}

// Passes the address of the record itself as the event's argument, without a length. The receiver
// has to know the layout, and this path suits only records whose reader stays within what the
// server sent; the padded variants cover the rest.
void ToSubSystem(uint32_t code, const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        CGameWinApp::SendSceneEvent(app->GetSubSystem(), code, uintptr_t(data.Bytes()));
    }
}

void ToBoth(uint32_t code, const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->SendToMainGameAndSubSystem(code, uintptr_t(data.Bytes()));
    }
}

// A record whose texts the receivers read: a padded copy of its size, so a
// short or unterminated record cannot take a reader past its end.
void PaddedToSubSystem(uint32_t code, const NotifyData& data, const SystemAreaRecord& record) {
    if (CGameWinApp* app = App()) {
        // The copy lives only until this function returns, so the receiver must read it during the
        // call and copy what it wants to keep.
        std::vector<uint8_t> copy = PaddedRecord(data.Bytes(), data.Length(), record.size);
        CGameWinApp::SendSceneEvent(app->GetSubSystem(), code, uintptr_t(copy.data()));
    }
}

void PaddedToBoth(uint32_t code, const NotifyData& data, const SystemAreaRecord& record) {
    if (CGameWinApp* app = App()) {
        std::vector<uint8_t> copy = PaddedRecord(data.Bytes(), data.Length(), record.size);
        // Both receivers get the address of the same buffer, so neither may free it or hold on to
        // it after the call.
        app->SendToMainGameAndSubSystem(code, uintptr_t(copy.data()));
    }
}

std::string UserName(int32_t userId) {
    CGameWinApp* app = App();
    return app != nullptr ? app->GetUserNameByID(userId) : std::string();
}

void SystemBoard(const std::string& text, const char* fallback) {
    if (GameFrameHooks* frame = Frame()) {
        // An empty text is replaced by the fallback only when there is one. With a null fallback,
        // as OnMatchText passes, the board is shown with the empty text.
        frame->ShowSystemBoard(text.empty() && fallback != nullptr ? fallback : text, kBoardWhite,
                               kBoardTextSize);
    }
}

}  // namespace

// The guard to call before reading words: `need` is the end of the last field used, so reading the
// word at byte 16 needs 20. A short record is logged and refused, and the handler then returns.
// Records with a variable number of entries are checked twice, first for the head that holds the
// count and then for the entries.
bool NotifyData::Has(size_t need) const {
    if (length_ >= need) {
        return true;
    }
    WriteLogEntry(JORLOG_SITE(kLogWarn), "notification %u of %zu bytes dropped: %zu needed", id_,
                  length_, need);
    return false;
}

// Searches the table in order and runs the first handler whose id matches. Returns 1 when one was
// run and 0 for an id the framework does not list. Exceptions from a handler pass through to the
// caller, so DispatchGameNotify has to catch them.
int CGameNotify::OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length) {
    using Handler = void (CGameNotify::*)(const NotifyData&);
    struct Entry {
        uint32_t id;
        Handler handler;
    };
#define DIGPIT_NOTIFY_ENTRY(id, name) {id, &CGameNotify::name},
    // The table is generated from the list in GameNotifyIds.h, so a new notification needs an
    // entry there and a handler of the same name here. It is built at compile time and shared by
    // all calls.
    static constexpr Entry kHandlers[] = {DIGPIT_FRAMEWORK_NOTIFICATIONS(DIGPIT_NOTIFY_ENTRY)};
#undef DIGPIT_NOTIFY_ENTRY
    for (const Entry& entry : kHandlers) {
        if (entry.id == id) {
            (this->*entry.handler)(NotifyData(id, data, length));
            return 1;
        }
    }
    return 0;
}

// Keeps the trace of the latest notification as four words in this order: id, value, length, tick.
// The value is stored by its bit pattern, so -1 becomes 4294967295, and the length is reduced to
// 32 bits.
void CGameNotify::SetLast(uint32_t id, int32_t value, size_t length) {
    last_[0] = id;
    last_[1] = uint32_t(value);
    last_[2] = uint32_t(length);
    last_[3] = plat::TickCount();
}

void CGameNotify::OnNotifyDone(uint32_t id, const uint8_t*, size_t length) {
    SetLast(id, 0, length);
}

// Tells whether players may not join or leave the table records now: during play, unless bit 12
// (4096) of the room configuration is set. Without an app it answers true, so callers stop as
// well.
bool CGameNotify::SeatChangesFrozen() const {
    CGameWinApp* app = App();
    return app == nullptr ||
           (app->IsPlaying() != 0 && (app->GetRoomConfigs() & kRoomConfigSeatChanges) == 0);
}

void CGameNotify::OnSystemText(const NotifyData& data) {
    PaddedToBoth(80000070, data, kSystemTextRecord);
}

void CGameNotify::OnPlayerCalled(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || !data.Has(20)) {
        return;
    }
    const int32_t caller = data.I32(0);
    const int32_t called = data.I32(16);
    app->ShowChatLine(
        FormatString(" %s呼叫 <c=%u>%s\n", EscapeChatMarkup(app->GetUserTitleByID(caller)).c_str(),
                     kChatNameColour, EscapeChatMarkup(app->GetUserTitleByID(called)).c_str()));
    // The chat line is shown to everyone who receives the notification, but the sound is played
    // only on the client of the user who was called.
    if (called == app->GetUserID()) {
        if (GameFrameHooks* frame = Frame()) {
            frame->PlaySoundOnce("SndAhoo");
        }
    }
}

void CGameNotify::OnChatFromPlayer(const NotifyData& data) {
    PaddedToSubSystem(80000058, data, kChatRecord);
}

void CGameNotify::OnLeaveRequest(const NotifyData& data) {
    if (GameFrameHooks* frame = Frame()) {
        frame->OnAskExit(data.Bytes(), data.Length());
    }
}

void CGameNotify::OnLeaveAnswered(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || !data.Has(24)) {
        return;
    }
    const bool agreed = data.I32(20) != 0;
    app->ShowChatLine(FormatString(" <c=%u>%s%s%s的退出请求 \r\n", kLeaveAnswerColour,
                                   EscapeChatMarkup(UserName(data.I32(0))).c_str(),
                                   agreed ? "答应" : "拒绝",
                                   EscapeChatMarkup(UserName(data.I32(16))).c_str()));
    // A refusal ends the pending force-quit request: time 0 means that none is waiting. The
    // request count is left as it is, and an agreement changes nothing here.
    if (!agreed) {
        if (CGameInfo* info = app->GetGameInfo()) {
            info->SetForceQuitTime(0);
        }
    }
}

void CGameNotify::OnMessageBox(const NotifyData& data) {
    plat::ShowFatalMessage("", data.Text(0));
}

void CGameNotify::OnServerClose(const NotifyData&) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // The flag is cleared before the connection is closed, so a delayed close that follows from
    // the disconnection already finds it off and leaves the window open.
    if (CGameFrameWnd* window = app->GetFrameWnd()) {
        window->SetAutoClose(false);
    }
    app->PostStatusText(std::string(), false);
    app->CloseConnection();
}

// Removes a seated player from the table. The notification must agree with the stored record on
// user, table and chair, and lookers are ignored, so a late notice about someone who has moved on
// changes nothing. It does nothing while seat changes are frozen.
void CGameNotify::OnPlayerLeft(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || SeatChangesFrozen() || !data.Has(36)) {
        return;
    }
    const int32_t userId = data.I32(0);
    const int32_t chair = data.I32(4);
    _tagUSER_DATA* user = app->FindUserRecord(userId);
    if (user == nullptr || user->tableNo() != data.I32(28) || user->chairNo() != chair ||
        user->lookOn() != 0 || chair < 0 || chair >= kMaxPlayers) {
        return;
    }
    // The chair concerned is the one this client sits at or watches. A looker is told that
    // watching has ended; a player gets the notice of agreement only when the word at byte 32 is
    // not zero.
    if (chair == app->GetChairNO()) {
        if (app->IsLookOn() != 0) {
            app->ShowTimedMessage(
                FormatString("%s 已经离开，旁观结束。", app->GetUserTitleByID(userId).c_str()), 10,
                48, "qof抱歉");
        } else if (data.I32(32) != 0) {
            app->ShowTimedMessage("其他玩家同意您退出游戏！", 10, 48, "qof胜利");
        }
    }
    _tagUSER_DATA& slot = app->PlayerRecord(chair);
    // An empty seat ends the handler before the count is touched, so a player is not subtracted
    // twice.
    if (slot.userId() == 0) {
        return;
    }
    // The frame is told while the record is still filled, because it receives the user by
    // reference. After the two Clear calls the name and chair would be gone.
    if (GameFrameHooks* frame = Frame()) {
        frame->OnPlayerLeave(*user);
    }
    // The seat's record and the one found by user id are both cleared, so the user can no longer
    // be found through either. The player count then drops by one but not below 0.
    slot.Clear();
    user->Clear();
    app->SetTablePlayerCount(std::max(0, app->GetTablePlayerCount() - 1));
}

// Seats a player at a chair, replacing whoever the record held. Nothing happens while seat changes
// are frozen or when the user id is not positive. The chair must lie below both the table's chair
// count and kMaxPlayers, since it is used as an index into the player records.
void CGameNotify::OnPlayerEntered(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || SeatChangesFrozen() || !data.Has(_tagUSER_BRIEF::kSize)) {
        return;
    }
    _tagUSER_BRIEF brief;
    brief.Read(data.Bytes(), data.Length());
    const int32_t chair = brief.I32(16);
    if (brief.I32(0) <= 0) {
        return;
    }
    if (chair < 0 || chair >= std::min(app->GetChairCount(), kMaxPlayers)) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "notification 211011 seats user %d at chair %d",
                      brief.I32(0), chair);
        return;
    }
    _tagUSER_DATA& slot = app->PlayerRecord(chair);
    // The count grows only when the chair was empty, so a repeated notice for an occupied chair
    // refreshes the record without counting the player again. The test must come before Clear,
    // which empties the slot, and the result is capped at the number of chairs.
    if (slot.userId() == 0) {
        app->SetTablePlayerCount(std::min(app->GetTablePlayerCount() + 1, app->GetChairCount()));
    }
    slot.Clear();
    app->UnpackPlayerRecord(brief, slot);
    if (GameFrameHooks* frame = Frame()) {
        frame->OnPlayerEnter(slot);
    }
}

// Only tells the frame; the looker's record and the player count are left alone. An unknown user
// id is ignored.
void CGameNotify::OnLookerLeft(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || !data.Has(4)) {
        return;
    }
    const _tagUSER_DATA* user = app->FindUserRecord(data.I32(0));
    if (user != nullptr) {
        if (GameFrameHooks* frame = Frame()) {
            frame->OnLookerLeave(*user);
        }
    }
}

// Passes the first word on to the lobby as a posted message, and drops it when the lobby's window
// is gone.
void CGameNotify::OnHallForward(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || !data.Has(4) || !app->IsHallWindowAlive()) {
        return;
    }
    app->GetLobbyChannel()->Post(WM_HALL_FORWARD, kClientMainWindowEndpoint, data.I32(0));
}

void CGameNotify::OnRandomTable(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || !data.Has(64)) {
        return;
    }
    const int32_t count = data.I32(8);
    // The count is checked before it is used in the size, because a negative one would turn into a
    // huge unsigned value. LoadTablePlayers may therefore rely on the entries being present.
    if (count < 0 || count > kMaxPlayers || !data.Has(64 + kTableEntrySize * size_t(count))) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "notification 211028 with %d players dropped", count);
        return;
    }
    app->LoadTablePlayers(data);
    if (GameFrameHooks* frame = Frame()) {
        frame->OnTableDataLoaded();
    }
    // Whatever follows the last player entry is handed to the game's own hook, after the frame has
    // seen the loaded table. The remaining length can be 0.
    const size_t rest = 64 + kTableEntrySize * size_t(count);
    OnRandomTableLoaded(data.At(rest), data.Length() - rest);
}

// Updates three numbers and a text for each listed user, players and lookers alike. Entries of 52
// bytes follow a head of 20, so 3 entries need 176 bytes. An entry for a user not in the records
// is skipped and the rest are still applied.
void CGameNotify::OnPlayerValues(const NotifyData& data) {
    CGameWinApp* app = App();
    constexpr size_t kFirst = 20;
    constexpr size_t kEntry = 52;
    if (app == nullptr || !data.Has(kFirst)) {
        return;
    }
    const int32_t count = data.I32(0);
    if (count < 0 || count > kMaxPlayers + kMaxLookers ||
        !data.Has(kFirst + kEntry * size_t(count))) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "notification 211030 with %d entries dropped", count);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = kFirst + kEntry * size_t(i);
        _tagUSER_DATA* user = app->FindUserRecord(data.I32(at));
        if (user == nullptr) {
            continue;
        }
        user->SetI32(104, data.I32(at + 8));
        user->SetI32(80, data.I32(at + 12));
        user->SetI32(84, data.I32(at + 16));
        // The text takes the rest of the entry, 52 - 20 = 32 bytes, so reading it cannot run into
        // the next user's entry.
        user->SetText(88, kLevelTextWidth, data.Text(at + 20, kEntry - 20));
    }
}

void CGameNotify::OnSilverShort(const NotifyData& data) {
    if (data.Has(4)) {
        Board(FormatString("%s的银子不够了，这一桌游戏结束。", UserName(data.I32(0)).c_str()), 5);
    }
}

void CGameNotify::OnPlayerNotSeated(const NotifyData&) {
    Board("有玩家未入座，游戏结束。", 5);
}

void CGameNotify::OnScoreShort(const NotifyData& data) {
    if (data.Has(4)) {
        Board(FormatString("%s的积分不够了，这一桌游戏结束。", UserName(data.I32(0)).c_str()), 5);
    }
}

void CGameNotify::OnScoreOverLimit(const NotifyData& data) {
    if (data.Has(4)) {
        Board(FormatString("%s的积分超出限制，这一桌游戏结束。", UserName(data.I32(0)).c_str()), 5);
    }
}

void CGameNotify::OnTotalRoundsOver(const NotifyData& data) {
    if (data.Has(16)) {
        Board(FormatString("%s的总局数超出限制(%d局)，这一桌游戏结束。",
                           UserName(data.I32(0)).c_str(), data.I32(12)),
              30);
    }
}

void CGameNotify::OnTableRoundsOver(const NotifyData& data) {
    if (data.Has(12)) {
        Board(FormatString("这一桌的局数超出限制(%d局)，游戏结束。", data.I32(8)), 30);
    }
}

void CGameNotify::OnOutOfHours(const NotifyData& data) {
    // Range i starts at word 7 + i and ends at word 15 + i: at most 8 ranges.
    constexpr int32_t kMaxRanges = 8;
    if (!data.Has(12)) {
        return;
    }
    const int32_t count = data.I32(8);
    // The end times start at word 15 however many ranges there are, so 2 ranges need 4 * 17 = 68
    // bytes, and even a count of 0 needs 60.
    if (count < 0 || count > kMaxRanges || !data.Has(4 * (15 + size_t(count)))) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "notification 211137 with %d ranges dropped", count);
        return;
    }
    std::string text = "已超出限定时间，不能继续游戏。";
    if (count > 0) {
        text += "下列时间段开放：\r\n\r\n";
        for (int32_t i = 0; i < count; ++i) {
            const int32_t from = data.I32(4 * (7 + size_t(i)));
            const int32_t to = data.I32(4 * (15 + size_t(i)));
            // Times are packed as hour * 100 + minute: 930 gives hour 9 and minute 30, and 1405
            // gives 14 and 05, with the minute padded to two digits.
            text += FormatString("%d点%02d分 ~ %d点%02d分\r\n", from / 100, from % 100, to / 100,
                                 to % 100);
        }
    }
    Board(text, 60);
}

void CGameNotify::OnServerText(const NotifyData& data) {
    if (data.Has(8)) {
        Board(BoardText(data.Text(8)), 60);
    }
}

void CGameNotify::OnMatchRound(const NotifyData& data) {
    CGameWinApp* app = App();
    // The round is shown and play marked as begun only when the table was loaded; a result of 0
    // leaves both undone.
    if (app != nullptr && app->LoadMatchTable(data) != 0) {
        if (GameFrameHooks* frame = Frame()) {
            frame->ShowEliminationRound();
        }
        app->SetPlaying();
    }
}

void CGameNotify::OnScoreList(const NotifyData& data) {
    CGameWinApp* app = App();
    constexpr size_t kHead = 24;
    constexpr size_t kEntry = 64;
    if (app == nullptr || !data.Has(kHead)) {
        return;
    }
    const int32_t count = data.I32(4);
    // Only the entries that will be kept must be present. A count of 150 needs 24 + 64 * 100 =
    // 6424 bytes, not the size of all 150.
    if (count < 0 ||
        !data.Has(kHead + kEntry * std::min<size_t>(size_t(count), kScoreListCapacity))) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "notification 211170 with %d entries dropped", count);
        return;
    }
    // The list holds 100 entries; more are not kept.
    const size_t kept = std::min<size_t>(size_t(count), kScoreListCapacity);
    app->ScoreListHead().Read(data.Bytes(), data.Length());
    // The stored head gets the number of entries kept, so a reader of the list that goes by the
    // count stays within the stored entries.
    app->ScoreListHead().SetI32(4, int32_t(kept));
    for (size_t i = 0; i < kept; ++i) {
        WireRecord<64>& entry = app->ScoreListEntry(i);
        entry.Read(data.At(kHead + kEntry * i), kEntry);
        for (int32_t m = 0; m < kMaxPlayers; ++m) {
            _tagMATCH_USER& player = app->MatchPlayer(m);
            // Empty match seats have user id 0, and without the first test an entry with id 0
            // would write its values into them. A match copies the entry's words at 4, 8 and 12 to
            // the player's 188, 192 and 184, in that crossed order.
            if (player.userId() != 0 && player.userId() == entry.I32(0)) {
                player.SetI32(188, entry.I32(4));
                player.SetI32(192, entry.I32(8));
                player.SetI32(184, entry.I32(12));
            }
        }
    }
    // Sorting comes last, once the entries are stored and the match players have been updated from
    // them.
    app->SortScoreList();
}

void CGameNotify::OnMatchOver(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // The new state is set before the event and the frame's call, so a receiver that asks for the
    // match state finds 600.
    app->SetMatchState(600);
    ToSubSystem(80000026, data);
    if (GameFrameHooks* frame = Frame()) {
        frame->QueueMatchEnd(data.Bytes(), data.Length());
    }
}

void CGameNotify::OnMatchRank2(const NotifyData& data) {
    if (GameFrameHooks* frame = Frame()) {
        frame->QueueMatchResult(data.Bytes(), data.Length());
    }
}

void CGameNotify::OnMatchBegin(const NotifyData&) {
    if (CGameWinApp* app = App()) {
        app->SetMatchState(500);
    }
    if (GameFrameHooks* frame = Frame()) {
        frame->OnMatchBegin();
    }
}

void CGameNotify::OnTableChat(const NotifyData& data) {
    PaddedToSubSystem(80000059, data, kTableChatRecord);
}

void CGameNotify::OnMatchSystemCancel(const NotifyData&) {
    if (GameFrameHooks* frame = Frame()) {
        frame->ShowSystemCancel();
    }
}

void CGameNotify::OnSignUpOK(const NotifyData&) {
    if (GameFrameHooks* frame = Frame()) {
        frame->ShowSignUpOk();
    }
}

void CGameNotify::OnWithdrawn(const NotifyData&) {
    if (GameFrameHooks* frame = Frame()) {
        frame->ShowWithdrawn();
    }
}

void CGameNotify::OnSignUpFailed(const NotifyData& data) {
    SystemBoard(data.Text(16), "报名失败,请重试!");
}

void CGameNotify::OnWithdrawFailed(const NotifyData& data) {
    SystemBoard(data.Text(16), "退赛失败,请重试!");
}

void CGameNotify::OnEliminationFull(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app != nullptr && data.Has(12)) {
        app->ShowChatLine(
            FormatString(" <z=zo系统通知><c=255,s=240> "
                         "出局人数已满，本局结束后将等待其他桌结束确定前%d名晋级者。\r\n",
                         data.I32(8)));
    }
}

void CGameNotify::OnMatchProgress(const NotifyData& data) {
    if (GameFrameHooks* frame = Frame()) {
        frame->ShowMatchProgress(data.Bytes(), data.Length());
    }
}

void CGameNotify::OnGameTimeout(const NotifyData&) {
    if (CGameWinApp* app = App()) {
        app->ShowChatLine(" <z=zo系统通知>#r 游戏超时，本局结束!\r\n");
    }
}

void CGameNotify::OnUserDetail(const NotifyData& data) {
    if (GameFrameHooks* frame = Frame()) {
        frame->OnUserDetailReply(data.Bytes(), data.Length());
    }
}

void CGameNotify::OnMatchCountdown(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app != nullptr && data.Has(12)) {
        // Here the event's argument is the number itself and not an address. The step through
        // uint32_t keeps a negative value at 32 bits: -1 arrives as 4294967295 and is not
        // sign-extended to 64 bits.
        app->SendToMainGameAndSubSystem(80000028, uintptr_t(uint32_t(data.I32(8))));
    }
}

void CGameNotify::OnMatchText(const NotifyData& data) {
    SystemBoard(data.Text(24), nullptr);
}

void CGameNotify::OnAdvertText(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    app->SetAdvertText(data.Text(32, kAdvertTextWidth - 1));
    // The app keeps the text in any case. A heap copy is made only when the sub system proves to
    // be a receiver that will free it; for another object the copy would have no owner.
    Lumarex::PObject* subSystem = app->GetSubSystem();
    if (dynamic_cast<AdvertTextReceiver*>(subSystem) != nullptr) {
        // The receiver owns the copy (AdvertTextReceiver.h).
        const std::string& text = app->GetAdvertText();
        char* copy = new char[text.size() + 1];
        // The extra byte copies the terminator, since the receiver gets a bare pointer with no
        // length.
        std::memcpy(copy, text.c_str(), text.size() + 1);
        CGameWinApp::SendSceneEvent(subSystem, 80000060, uintptr_t(copy));
    }
}

void CGameNotify::OnSessionEnded(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    app->CloseConnection();
    const std::string text = data.Text(32);
    // The text is split at the first bar: "ended|page" gives the message "ended" and the address
    // "page". Without a bar the whole text is the message and the address is empty; later bars
    // stay in the address.
    const size_t bar = text.find('|');
    const std::string message = BoardText(text.substr(0, bar));
    std::string url = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    if (url.size() > kUrlLimit) {
        url.clear();
    }
    app->ShowMessageBoxEx(message, url, 1, 60, 1, "", "查看成绩", "退出");
}

void CGameNotify::OnCharacterChanged(const NotifyData& data) {
    CGameWinApp* app = App();
    // The event goes out only when the app's record was updated, and after that update, so
    // receivers that look the player up find the new value.
    if (app != nullptr && app->UpdateCharacterId(data) != 0) {
        ToBoth(80000064, data);
    }
}

void CGameNotify::OnPlayerFlag(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app != nullptr && app->UpdatePlayerFlag(data) != 0) {
        ToBoth(80000065, data);
    }
}

void CGameNotify::OnPlayerScore(const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->UpdatePlayerScore(data);
    }
}

void CGameNotify::OnPlayerSilverValue(const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->UpdatePlayerSilverValue(data);
    }
}

void CGameNotify::OnPlayerPointsValue(const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->UpdatePlayerPointsValue(data);
    }
}

void CGameNotify::OnNewTable(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // The new table is loaded before the frame is told, because the frame redraws from the app's
    // records. The frame is called whatever the load did with the record.
    app->LoadNewTable(data);
    if (GameFrameHooks* frame = Frame()) {
        frame->OnTableChanged();
    }
}

void CGameNotify::OnIdleRounds(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr || !data.Has(12)) {
        return;
    }
    // The notice concerns this client only when it is playing and both the user and the chair are
    // its own; lookers and the other players at the table see nothing.
    if (app->IsLookOn() == 0 && data.I32(0) == app->GetUserID() &&
        data.I32(4) == app->GetChairNO()) {
        Board(FormatString("您已经连续%d局未参与本桌游戏了，请您换张桌子！", data.I32(8)), 5);
    }
}

void CGameNotify::OnMemberAmulet(const NotifyData& data) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // The system area reads every chair's words: a short record is padded.
    std::vector<uint8_t> copy = PaddedRecord(data.Bytes(), data.Length(), kAmuletRecord.size);
    // One padded copy serves both receivers, the sub system first and then the main game, and is
    // freed when the handler returns.
    CGameWinApp::SendSceneEvent(app->GetSubSystem(), 80000061, uintptr_t(copy.data()));
    CGameWinApp::SendSceneEvent(app->GetMainGame(), 80000061, uintptr_t(copy.data()));
}

void CGameNotify::OnPlayerNames(const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->UpdatePlayerNames(data);
    }
}

void CGameNotify::OnMainGameNotice(const NotifyData& data) {
    // The main game looks at the text's first byte, at offset 32.
    if (!data.Has(33)) {
        return;
    }
    if (CGameWinApp* app = App()) {
        CGameWinApp::SendSceneEvent(app->GetMainGame(), 80000063, uintptr_t(data.Bytes()));
    }
}

void CGameNotify::OnUserValue(const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->OnUserValueChanged(data);
    }
}

void CGameNotify::OnUserValueEx(const NotifyData& data) {
    if (CGameWinApp* app = App()) {
        app->OnUserValueChangedEx(data);
    }
}

void CGameNotify::OnLotteryState(const NotifyData& data) {
    PaddedToBoth(80000066, data, kLotteryStateRecord);
}

void CGameNotify::OnLotteryState2(const NotifyData& data) {
    PaddedToBoth(80000067, data, kLotteryState2Record);
}

void CGameNotify::OnLotteryResult(const NotifyData& data) {
    PaddedToBoth(80000068, data, kLotteryResultRecord);
}

void CGameNotify::OnLotteryBroadcast(const NotifyData& data) {
    PaddedToBoth(80000069, data, kLotteryBroadcastRecord);
}

void CGameNotify::OnTaskRewardFailed(const NotifyData& data) {
    PaddedToBoth(80000071, data, kTaskFailedRecord);
}

// ---- the dispatch around one notification ----

void DispatchGameNotify(uint32_t id, const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    CGameNotify* notify = app != nullptr ? app->GetGameNotify() : nullptr;
    if (notify == nullptr) {
        return;
    }
    // The handlers change scene objects: the engine's frames wait meanwhile.
    Lumarex::GameCore* core = app->GetFrameWnd() != nullptr ? &app->GetFrameWnd()->Core() : nullptr;
    if (core != nullptr) {
        core->Lock();
    }
    bool failed = false;
    try {
        notify->OnNotifyReceived(id, data, length);
    } catch (const std::exception& error) {
        failed = true;
        WriteLogEntry(JORLOG_SITE(kLogError), "notification %u failed: %s", id, error.what());
    } catch (...) {
        // Exceptions of every type are caught here so that Unlock below is reached; one that
        // escaped would leave the engine's frames waiting.
        failed = true;
        WriteLogEntry(JORLOG_SITE(kLogError), "notification %u failed", id);
    }
    if (core != nullptr) {
        core->Unlock();
    }
    // Fetched after the handler, since handlers such as OnServerClose and OnSessionEnded close the
    // connection. The failure report goes out after the unlock, so the engine is not held up by
    // it.
    CGameConnect* connect = app->GetGameConnect();
    if (failed && connect != nullptr) {
        connect->ReportNotifyFailure(id, data, uint32_t(length));
    }
    // Has to come before SetLastNotification, which reads the four values it stores; in the other
    // order the connection would be given the previous notification. It also runs after a failed
    // handler.
    notify->OnNotifyDone(id, data, length);
    if (connect != nullptr) {
        connect->SetLastNotification(notify->LastId(), notify->LastValue(), notify->LastLength(),
                                     notify->LastTick());
    }
}

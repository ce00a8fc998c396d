// One builder per request of the framework. Bodies are zero-filled to their
// fixed size; replies are read only as far as they reach: a reply too short
// for the word a builder reads fails the builder, and copies into the
// game's buffers take min(reply, capacity) bytes and zero the rest.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "comm/LittleEndian.h"
#include "comm/TextHelpers.h"
#include "platform/Clock.h"
#include "qoFrameNT/ChatText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

constexpr char kServerBusy[] = "服务器繁忙，请稍候再试。";
constexpr char kNoOwnRecord[] = "对象不存在。";
constexpr size_t kEnterGameSize = 108;
// The part of the match body that FillEnterMatchInfo fills. EnterMatch sends 176 bytes, so the
// remaining 104 stay zero.
constexpr size_t kEnterMatchSize = 72;
// Space for the packed own record behind the 108 bytes of game information; together they make a
// 244-byte body.
constexpr size_t kOwnBriefBlock = 136;

// The format must contain exactly one %d. The result is cut to 255 bytes.
std::string Format(const char* format, int32_t value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The format must contain exactly one %s. The result is cut to 511 bytes.
std::string FormatName(const char* format, const std::string& name) {
    char text[512];
    std::snprintf(text, sizeof text, format, name.c_str());
    return text;
}

}  // namespace

// ---- table and version ----

bool CGameConnect::IsTablePlaying() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    std::string text;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, 201130, RequestBody(32).Head(*app), code, reply)) {
        return false;
    }
    int32_t options = 0;
    if (!ReplyWord(reply, 0, options)) {
        return false;
    }
    // Stored before the code is compared, so the options are updated also when the table is not
    // playing.
    app->SetRoomOptions(uint32_t(options));
    return code == 210030;
}

bool CGameConnect::GetTableData() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    std::string text;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    // All three are needed: the exchange succeeded, the server agreed, and there is data.
    // Otherwise the table state buffer keeps its old content.
    if (!Call(text, 201140, RequestBody(32).Head(*app), code, reply) || code != kReplySuccess ||
        reply.empty()) {
        return false;
    }
    CopyToBuffer(reply, true);
    return true;
}

void CGameConnect::CopyToBuffer(const std::vector<uint8_t>& reply, bool tableState) {
    CGameWinApp* app = GetGameWinApp();
    // An empty reply leaves the buffer alone; passing it on to CopyReply would zero the whole
    // buffer.
    if (app == nullptr || reply.empty()) {
        return;
    }
    size_t capacity = 0;
    // The getter reports the buffer's size through `capacity`, so it has to run before CopyReply
    // is given that value.
    uint8_t* target =
        tableState ? app->GetTableStateBuffer(capacity) : app->GetEnterTableBuffer(capacity);
    CopyReply(reply, target, capacity);
}

// `neededMajor` and `neededMinor` are written only in the case they belong to. With own version
// 3.5, a server answer of 4.1 sets neededMajor to 4, and 3.7 sets neededMinor to 7. An answer of
// 3.2 or 2.9 sets neither and gives the text that the service is being updated.
bool CGameConnect::CheckVersion(std::string& text, int32_t& neededMajor, int32_t& neededMinor) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    int32_t major = 0;
    int32_t minor = 0;
    // The reply code is not examined: two readable words are what counts as an answer. Any more
    // specific text from ProcessRequest is replaced by the busy text.
    if (!Call(text, 201001, RequestBody(0), code, reply) || !ReplyWord(reply, 0, major) ||
        !ReplyWord(reply, 1, minor)) {
        text = kServerBusy;
        return false;
    }
    const int32_t ownMajor = app->GetMajorVersion();
    const int32_t ownMinor = app->GetMinorVersion();
    // Only an exact match passes, so a client newer than the server is turned away too.
    if (major == ownMajor && minor == ownMinor) {
        return true;
    }
    if (ownMajor < major) {
        text = "您的游戏程序太旧了,必须下载新的程序才能玩游戏。";
        neededMajor = major;
    } else if (ownMajor == major && ownMinor < minor) {
        text = "您的游戏程序需要更新。";
        neededMinor = minor;
    } else {
        text = "服务正在更新中，请稍候再试。";
    }
    return false;
}

// Reads a reply with a flag at byte 0, a count at 4, button indexes from 8 and, from byte 48, a
// text of entries separated by '|'. Index i belongs to entry i. Each valid index enables a hall
// button and gives it a page.
bool CGameConnect::GetWebConfig(std::string& text) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    constexpr size_t kIndexesOffset = 8;
    constexpr size_t kTextOffset = 48;
    // (48 - 8) / 4 gives 10 index words before the text begins.
    constexpr int32_t kMaxEntries = int32_t((kTextOffset - kIndexesOffset) / 4);
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    RequestBody body(40);
    // The room comes from the command line here, not from GetRoomID as in Head.
    body.I32(0, app->GetUserID()).I32(4, app->CommandLine().roomId);
    int32_t flag = 0;
    int32_t count = 0;
    if (!Call(text, 201308, body, code, reply) || !ReplyWord(reply, 0, flag) ||
        !ReplyWord(reply, 1, count)) {
        text = kServerBusy;
        return false;
    }
    app->SetWebFlag(flag);
    // Keeps the loop inside the index table: a count of 25 becomes 10 and a negative one becomes
    // 0. Without the upper limit, text bytes would be read as indexes.
    count = std::clamp(count, 0, kMaxEntries);
    std::vector<std::string> entries;
    // A reply that ends at or before byte 48 has no entries; its buttons are still enabled, with
    // default pages.
    if (reply.size() > kTextOffset) {
        const char* start = reinterpret_cast<const char*>(reply.data() + kTextOffset);
        // Stops at the first zero or at the end of the reply, so a text without a terminator is
        // not read past its data.
        std::string all(start, strnlen(start, reply.size() - kTextOffset));
        size_t from = 0;
        // Empty parts are kept so that entries stay in step with the indexes: "a||b" gives "a", ""
        // and "b". The <= also yields the empty entry after a closing '|'.
        while (from <= all.size()) {
            size_t bar = all.find('|', from);
            entries.push_back(all.substr(from, bar == std::string::npos ? bar : bar - from));
            if (bar == std::string::npos) {
                break;
            }
            from = bar + 1;
        }
    }
    const int32_t buttons = int32_t(app->HallButtonNames().size());
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = 0;
        if (!ReplyWord(reply, size_t(2 + i), index)) {
            // A reply that ends within the index table stops the loop; the buttons read so far
            // stay enabled and the method still returns true.
            break;
        }
        // An index without a hall button name is skipped. Its entry is skipped with it, because
        // entries are looked up by i and not by the number of accepted buttons.
        if (index < 0 || index >= buttons) {
            continue;
        }
        app->EnabledBarButtons().push_back(index);
        const std::string entry = size_t(i) < entries.size() ? entries[size_t(i)] : std::string();
        WebPageEntry page;
        // An entry looks like "800x600!page", which gives width 800, height 600 and url "page".
        // "!page" sets only the url, and an entry without '!' leaves the page at its defaults.
        const size_t bang = entry.find('!');
        if (bang != std::string::npos) {
            page.url = entry.substr(bang + 1);
            if (bang > 0) {
                const std::string size = entry.substr(0, bang);
                const size_t x = size.find('x');
                // Needs at least one character before the 'x'. A size part such as "800" or "x600"
                // leaves width and height at their defaults, while the url is still taken.
                if (x != std::string::npos && x > 0) {
                    page.width = TextToInt(size.substr(0, x).c_str());
                    page.height = TextToInt(size.substr(x + 1).c_str());
                }
            }
        }
        // Assignment replaces the page already held for this index; if an index occurs twice, the
        // later entry wins.
        app->WebPageEntries()[index] = page;
    }
    return true;
}

// ---- entering ----

bool CGameConnect::PackOwnRecord(_tagUSER_BRIEF& brief) {
    CGameWinApp* app = GetGameWinApp();
    const _tagUSER_DATA* own = app != nullptr ? app->FindUserRecord(app->GetUserID()) : nullptr;
    if (own == nullptr) {
        return false;
    }
    // Cleared before packing, so a field that PackPlayerRecord might not write cannot carry an old
    // value to the server.
    brief.Clear();
    app->PackPlayerRecord(*own, brief);
    return true;
}

// `record` must have room for 108 bytes. Without an own user record nothing is written and the
// result is false.
bool CGameConnect::FillEnterGameInfo(uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    const _tagUSER_DATA* own = app != nullptr ? app->FindUserRecord(app->GetUserID()) : nullptr;
    if (own == nullptr) {
        return false;
    }
    RequestBody body(kEnterGameSize);
    // The machine id covers bytes 24 to 55, so the next field starts at 56. The gaps between the
    // later fields remain zero.
    body.I32(0, app->GetUserID())
        .I32(4, int32_t(own->userFlags()))
        .I32(8, app->GetGameID())
        .I32(12, app->GetRoomID())
        .I32(16, app->GetTableNO())
        .I32(20, app->GetChairNO())
        .MachineId(24)
        .I32(56, app->IsLookOn())
        .I32(72, app->GetEnterGameTag())
        .I32(88, app->GetRoomWord());
    std::memcpy(record, body.Bytes().data(), kEnterGameSize);
    return true;
}

// `record` must have room for 72 bytes. The layout is not that of FillEnterGameInfo: the match id
// at 12 moves room, table, chair and machine id up by four bytes, and the last word ends exactly
// at byte 72.
bool CGameConnect::FillEnterMatchInfo(uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    const _tagUSER_DATA* own = app != nullptr ? app->FindUserRecord(app->GetUserID()) : nullptr;
    if (own == nullptr) {
        return false;
    }
    RequestBody body(kEnterMatchSize);
    body.I32(0, app->GetUserID())
        .I32(4, int32_t(own->userFlags()))
        .I32(8, app->GetGameID())
        .I32(12, app->GetMatchID())
        .I32(16, app->GetRoomID())
        .I32(20, app->GetTableNO())
        .I32(24, app->GetChairNO())
        .MachineId(28)
        .I32(60, app->IsLookOn())
        .I32(64, app->GetRoomValue296())
        .I32(68, app->GetRoomWord());
    std::memcpy(record, body.Bytes().data(), kEnterMatchSize);
    return true;
}

// Joins the table and passes the reply on according to the state the server reports: idle, playing
// or looking on. Only those three codes return true.
bool CGameConnect::EnterGame(std::string& text) {
    CGameWinApp* app = GetGameWinApp();
    _tagUSER_BRIEF brief;
    RequestBody body(kEnterGameSize + kOwnBriefBlock);
    // The order matters: the application is tested first, then the body is filled in place, then
    // the own record is packed. A missing user record ends the method before anything is sent.
    if (app == nullptr || !FillEnterGameInfo(body.Data()) || !PackOwnRecord(brief)) {
        text = kNoOwnRecord;
        return false;
    }
    brief.Write(body.Data() + kEnterGameSize);
    // The own record is always written into the body, but it is sent only in rooms with this
    // setting: 244 bytes with it, 108 without.
    const size_t size = app->IsRoomConfigBit6() != 0 ? body.Bytes().size() : kEnterGameSize;
    uint32_t length = uint32_t(size);
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    // Uses ProcessRequest and not Call, because Call sends the whole body and the length here may
    // be shorter.
    if (!ProcessRequest(text, 200110, length, body.Bytes().data(), code, reply, true)) {
        return false;
    }
    switch (code) {
        case 210200:
            app->SetRejoinFlag(0);
            // The data method runs before the application's handler in each of the three cases, so
            // the buffers are already filled when the handler is called.
            OnEnterTableIdleData(reply.data(), reply.size());
            app->OnEnterTableIdle(reply.data(), reply.size());
            return true;
        case 210210:
            // Set only for a seated player who comes back to a running game; someone looking on
            // gets 0.
            app->SetRejoinFlag(app->IsLookOn() == 0 ? 1 : 0);
            OnEnterTablePlayingData(reply.data(), reply.size());
            app->OnEnterTablePlaying(reply.data(), reply.size());
            return true;
        case 210220:
            app->SetRejoinFlag(0);
            OnEnterTableLookOnData(reply.data(), reply.size());
            app->OnEnterTableLookOn(reply.data(), reply.size());
            return true;
        case 210087:
            text = "进入游戏失败，请等待本局结果提交。";
            return false;
        default:
            // `text` may already hold the words GetReplyText has for this code, such as those for
            // 210060.
            return false;
    }
}

void CGameConnect::OnEnterTableIdleData(const uint8_t* data, size_t length) {
    if (data != nullptr && length > 0) {
        // Idle data goes to the enter-table buffer; the playing and look-on data go to the table
        // state buffer.
        CopyToBuffer(std::vector<uint8_t>(data, data + length), false);
    }
}

// In a random room a seated player's data has two parts, the table reply with its players and then
// the table state, which have to be separated. In other cases the whole block is table state.
void CGameConnect::OnEnterTablePlayingData(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || data == nullptr || length == 0) {
        return;
    }
    constexpr size_t kEntriesOffset = 60;
    constexpr size_t kEntrySize = 136;
    if (app->IsRandomRoom() != 0 && app->IsLookOn() == 0) {
        // A table reply comes first; the table state follows its entries.
        if (length < kEntriesOffset) {
            return;
        }
        const int32_t count = ReadI32Le(data + 8);
        // Dividing the available bytes avoids a product that could overflow. With 468 bytes, (468
        // - 60) / 136 is 3: a count of 3 is accepted and 4 is refused, leaving players and buffer
        // untouched.
        if (count < 0 || size_t(count) > (length - kEntriesOffset) / kEntrySize) {
            return;
        }
        app->UpdateTablePlayers(data, length);
        // With two players the entries end at 60 + 2 * 136 = 332, and the table state starts
        // there.
        const size_t used = kEntriesOffset + kEntrySize * size_t(count);
        // When nothing follows the entries, the table state buffer keeps its content.
        if (length > used) {
            CopyToBuffer(std::vector<uint8_t>(data + used, data + length), true);
        }
        return;
    }
    CopyToBuffer(std::vector<uint8_t>(data, data + length), true);
}

void CGameConnect::OnEnterTableLookOnData(const uint8_t* data, size_t length) {
    if (data != nullptr && length > 0) {
        CopyToBuffer(std::vector<uint8_t>(data, data + length), true);
    }
}

// True means that the reply was recognised and given to the application, not that the player is in
// the match: rejected, ended and cancelled matches return true as well.
bool CGameConnect::EnterMatch(std::string& text) {
    CGameWinApp* app = GetGameWinApp();
    RequestBody body(176);
    if (app == nullptr || !FillEnterMatchInfo(body.Data())) {
        text = kNoOwnRecord;
        return false;
    }
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, 201220, body, code, reply)) {
        // Replaces whatever ProcessRequest reported, including a text sent by the server.
        text = "服务器未回应登入请求!";
        return false;
    }
    const uint8_t* data = reply.data();
    const size_t size = reply.size();
    switch (code) {
        case 210500:
            app->OnMatchEntered(data, size);
            return true;
        case 210521:
            app->OnMatchNoSignUp(data, size);
            return true;
        case 210530:
            // The reply is a message to show. Its length is bounded by the data, as a terminating
            // zero may be missing.
            app->ShowTextAndClose(std::string(reinterpret_cast<const char*>(data),
                                              strnlen(reinterpret_cast<const char*>(data), size)));
            return true;
        case 210531:
            app->OnMatchWashout(data, size);
            return true;
        case 210533:
            app->OnMatchStarted(data, size);
            return true;
        case 210534:
            app->OnMatchEnded(data, size);
            return true;
        case 210536:
            app->OnMatchSystemCancel(data, size);
            return true;
        case 210537:
            app->OnMatchSelfCancel(data, size);
            return true;
        case 210538:
            app->OnMatchWaitCheck(data, size);
            return true;
        case 210539:
            app->OnMatchRejected(data, size);
            return true;
        case 210540:
            app->OnMatchLate(data, size);
            return true;
        default:
            // An unlisted code such as 210535 keeps the text GetReplyText chose for it.
            return false;
    }
}

// ---- starting, leaving, the table ----

bool CGameConnect::StartGame() {
    // No reply is awaited, so true means only that the request went out; the outcome is not known
    // here.
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(201160, RequestBody(32).Head(*app), false);
}

bool CGameConnect::SendRequest201161() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(201161, RequestBody(32).Head(*app), false);
}

// Shared by StartGameAlt and SendRequest201302, which differ in the request id and in the
// conditions tested before it.
bool CGameConnect::StartRequestReply(std::string& text, uint32_t requestId) {
    CGameWinApp* app = GetGameWinApp();
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (app == nullptr || !Call(text, requestId, RequestBody(32).Head(*app), code, reply)) {
        return false;
    }
    if (code == kReplySuccess) {
        // The idle timer is stopped only once the server has accepted; after a refusal or a failed
        // call it is left as it was.
        app->StopIdleTimer();
        return true;
    }
    // The silver does not fit the room's limits. The application gets the reply to ask about a
    // deposit, but the result stays false because the game was not started by this request.
    if (code == 210541) {
        app->AskDepositForMinimum(reply.data(), reply.size());
    } else if (code == 210542) {
        app->AskDepositForMaximum(reply.data(), reply.size());
    }
    return false;
}

bool CGameConnect::StartGameAlt(std::string& text) {
    return StartRequestReply(text, 201165);
}

bool CGameConnect::SendRequest201302(std::string& text) {
    CGameWinApp* app = GetGameWinApp();
    // Sent only by a seated player in a room where both settings are on; otherwise it returns
    // false with `text` unchanged.
    if (app == nullptr || app->IsLookOn() != 0 || app->IsRoomConfigBit1() == 0 ||
        app->IsRoomConfigBit7() == 0) {
        return false;
    }
    return StartRequestReply(text, 201302);
}

bool CGameConnect::AskNewTable() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->IsLookOn() != 0) {
        return false;
    }
    std::string text;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, 201300, RequestBody(32).Head(*app), code, reply)) {
        return false;
    }
    // Asking too often is the one refusal shown to the player, as a chat line. The text of any
    // other failure is dropped, since there is no parameter to return it in.
    if (code == 210550) {
        app->ShowChatLine(" <z=zo系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n");
        return false;
    }
    return code == kReplySuccess;
}

// Uses the application without a test, so callers must have checked it; ReportUserLeft and
// LeaveGame both do so first.
RequestBody CGameConnect::LeaveBody(int32_t userId, int32_t value) {
    CGameWinApp* app = GetGameWinApp();
    RequestBody body(96);
    // The word at 16 tells whose leaving is reported: 0 when `userId` is the own user, 1 for
    // someone else. The own id follows at 28 in either case, so the server can see who sent it.
    body.I32(0, userId)
        .I32(4, app->GetRoomID())
        .I32(8, app->GetTableNO())
        .I32(12, value)
        .I32(16, userId != app->GetUserID() ? 1 : 0)
        .I32(20, app->GetTableNO())
        .I32(24, app->GetChairNO())
        .I32(28, app->GetUserID())
        .MachineId(32);
    return body;
}

bool CGameConnect::ReportUserLeft(int32_t userId, int32_t value) {
    // The && is needed: it keeps LeaveBody from running when there is no application.
    return GetGameWinApp() != nullptr && Send(201120, LeaveBody(userId, value), false);
}

// Mind the meaning of the result: true says that the server gave one of three reasons against
// leaving, and `text` holds it. Every other code, success included, returns false, and so does a
// failed call.
bool CGameConnect::LeaveGame(std::string& text, int32_t userId, int32_t value) {
    if (GetGameWinApp() == nullptr) {
        return false;
    }
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, 201125, LeaveBody(userId, value), code, reply)) {
        return false;
    }
    int32_t seconds = 0;
    switch (code) {
        case 210086:
            text =
                "生命不息，战斗不止，请继续游戏。\r\n("
                "如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)";
            return true;
        case 210085:
            // If the reply is too short, `seconds` stays 0 and the text says 0 seconds.
            ReplyWord(reply, 0, seconds);
            text =
                Format("系统已经为您分配了随机桌位，\r\n\r\n必须再等 %d 秒钟才能离开。", seconds);
            return true;
        case 210087:
            text = "离开游戏失败，请等待本局结果提交。";
            return true;
        default:
            return false;
    }
}

// ---- chat, calls and small notices ----

bool CGameConnect::SendChat201210(const std::string& chat) {
    // The head takes bytes 0 to 15, the machine id 16 to 47 and the text 48 to 109. CutGbkText
    // gets the same 61-byte limit that Text applies for a width of 62; Text alone cuts at a byte,
    // which can fall inside a two-byte GBK character.
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(201210,
                                  RequestBody(128).Head(*app).MachineId(16).Text(
                                      48, kChatTextBytes + 1, CutGbkText(chat, kChatTextBytes)),
                                  false);
}

bool CGameConnect::SendChat(const std::string& chat) {
    // Same body and text limit as SendChat201210; only the request id differs, so a change to the
    // layout belongs in both.
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(201211,
                                  RequestBody(128).Head(*app).MachineId(16).Text(
                                      48, kChatTextBytes + 1, CutGbkText(chat, kChatTextBytes)),
                                  false);
}

bool CGameConnect::CallPlayer(int32_t userId) {
    CGameWinApp* app = GetGameWinApp();
    // Carries the called player's id and the chair found for it, next to the sender's own place in
    // the head.
    return app != nullptr &&
           Send(201200,
                RequestBody(40).Head(*app).I32(16, userId).I32(20, app->GetChairNOByUserID(userId)),
                false);
}

bool CGameConnect::SendRequest201180(int32_t value) {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(201180, RequestBody(36).Head(*app).I32(16, value), false);
}

// Reports the reply times collected by ProcessRequest since the last report. With three replies of
// 450 ms in total the average is 150; average and maximum are both capped at 60000.
bool CGameConnect::SendNetStats() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    int32_t average = 0;
    int32_t maximum = 0;
    // Avoids a division by zero when no request has waited since the last report; zeros are sent
    // then.
    if (statsCount_ != 0) {
        average = std::min<int32_t>(int32_t(uint32_t(statsTotal_) / statsCount_), 60000);
        maximum = std::min<int32_t>(statsMax_, 60000);
    }
    // Reset before sending, so each report covers its own period. If the send fails, these figures
    // are not kept for the next one.
    statsTotal_ = 0;
    statsCount_ = 0;
    statsMax_ = 0;
    return Send(201020, RequestBody(16).I32(0, app->GetUserID()).I32(4, average).I32(8, maximum),
                false);
}

bool CGameConnect::SendRequest201221() {
    CGameWinApp* app = GetGameWinApp();
    // Has a layout of its own in place of Head: the match id stands where Head puts the room, and
    // the room follows at 8.
    return app != nullptr && Send(201221,
                                  RequestBody(32)
                                      .I32(0, app->GetUserID())
                                      .I32(4, app->GetMatchID())
                                      .I32(8, app->GetRoomID())
                                      .I32(12, app->GetRoomWord()),
                                  false);
}

// The order of the four words is also their order in the failure report, where FillNotifyFailure
// copies them by index.
void CGameConnect::SetLastNotification(uint32_t id, int32_t value, int32_t length, uint32_t tick) {
    lastNotification_[0] = id;
    lastNotification_[1] = uint32_t(value);
    lastNotification_[2] = uint32_t(length);
    lastNotification_[3] = tick;
}

// Fills bytes 0 to 51, so the body should have at least 52; RequestBody silently drops a word that
// does not fit.
void CGameConnect::FillNotifyFailure(RequestBody& body, const CGameWinApp& app,
                                     uint32_t notificationId, uint32_t length) {
    body.I32(0, app.GetUserID())
        .I32(4, app.GetRoomID())
        .I32(8, app.GetTableNO())
        .I32(12, app.GetTableNO())
        .I32(16, app.IsLookOn())
        .I32(20, int32_t(notificationId))
        .I32(24, 0)
        .I32(28, int32_t(length))
        .I32(32, int32_t(plat::TickCount()));
    // Puts the last finished notification behind the failed one, at 36, 40, 44 and 48. All four
    // are 0 if none has been recorded.
    for (size_t i = 0; i < 4; ++i) {
        body.I32(36 + 4 * i, int32_t(lastNotification_[i]));
    }
}

// The notification's data is not sent, only its id and length. The 56-byte body ends with four
// zero bytes.
bool CGameConnect::ReportNotifyFailure(uint32_t notificationId, const uint8_t*, uint32_t length) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    RequestBody body(56);
    FillNotifyFailure(body, *app, notificationId, length);
    return Send(201162, body, false);
}

bool CGameConnect::RequestUserDetail(int32_t userId) {
    CGameWinApp* app = GetGameWinApp();
    // The order differs from Head: the room comes first, then the asking user, then the user asked
    // about.
    return app != nullptr &&
           Send(201230,
                RequestBody(32).I32(0, app->GetRoomID()).I32(4, app->GetUserID()).I32(8, userId),
                false);
}

bool CGameConnect::MatchSignUp() {
    CGameWinApp* app = GetGameWinApp();
    // MatchGiveUp sends the same three fields under the next request id. Neither waits for an
    // answer.
    return app != nullptr && Send(201231,
                                  RequestBody(56)
                                      .I32(0, app->GetUserID())
                                      .I32(4, app->GetGameID())
                                      .I32(8, app->GetRoomID()),
                                  false);
}

bool CGameConnect::MatchGiveUp() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(201232,
                                  RequestBody(56)
                                      .I32(0, app->GetUserID())
                                      .I32(4, app->GetGameID())
                                      .I32(8, app->GetRoomID()),
                                  false);
}

bool CGameConnect::AskForceQuit(const std::string& reason) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    RequestBody body(84);
    body.Head(*app);
    // Copied directly, because Text would keep one of the 64 bytes for its zero. A full reason
    // fills bytes 16 to 79 and the zeros at 80 to 83 end it. Data() has no bounds check, so the
    // body must not become smaller than 80 bytes.
    std::memcpy(body.Data() + 16, reason.data(), std::min<size_t>(reason.size(), 64));
    return Send(201212, body, false);
}

bool CGameConnect::AnswerLeaveRequest(int32_t userId, int32_t agree) {
    CGameWinApp* app = GetGameWinApp();
    // The head names the player who answers; the word at 16 names the one who asked to leave.
    return app != nullptr &&
           Send(201213, RequestBody(40).Head(*app).I32(16, userId).I32(20, agree), false);
}

bool CGameConnect::AnswerLookCards(int32_t userId, int32_t allow) {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr &&
           Send(229560, RequestBody(40).Head(*app).I32(16, userId).I32(20, allow), false);
}

// Returns true in every case; the result of Send is not passed on, so callers learn nothing about
// delivery.
bool CGameConnect::SendRequest214102() {
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr) {
        Send(214102,
             RequestBody(428)
                 .Head(*app)
                 .Text(28, 32, app->GetUserNameByID(app->GetUserID()))
                 .MachineId(60),
             false);
    }
    return true;
}

bool CGameConnect::SendRequest214104() {
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr) {
        // The body is the same as in SendRequest214102, and here too the result of Send is
        // dropped.
        Send(214104,
             RequestBody(428)
                 .Head(*app)
                 .Text(28, 32, app->GetUserNameByID(app->GetUserID()))
                 .MachineId(60),
             false);
    }
    return true;
}

bool CGameConnect::SendRequest214110(int32_t value) {
    CGameWinApp* app = GetGameWinApp();
    // Here the name directly follows the head, at 16 to 47, and the value stands at 52 after four
    // zero bytes.
    return app != nullptr && Send(214110,
                                  RequestBody(380)
                                      .Head(*app)
                                      .Text(16, 32, app->GetUserNameByID(app->GetUserID()))
                                      .I32(52, value),
                                  false);
}

// ---- allowance ----

bool CGameConnect::GetAllowanceConfig(std::string& text, int32_t value, uint8_t* destination) {
    CGameWinApp* app = GetGameWinApp();
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (app == nullptr ||
        !Call(text, 214010, RequestBody(320).Head(*app).I32(20, value), code, reply) ||
        code != kReplySuccess || reply.empty()) {
        return false;
    }
    CopyReply(reply, destination, 124);
    return true;
}

// Serves both claim requests. The caller picks the body size, which must fit the machine id when
// that is asked for. Someone looking on, or a `kind` above 1, is refused before anything is sent.
bool CGameConnect::ClaimAllowanceRequest(std::string& text, uint32_t requestId, size_t size,
                                         int32_t value, int32_t kind, int32_t& result,
                                         bool machineId) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->IsLookOn() != 0 || kind > 1) {
        return false;
    }
    RequestBody body(size);
    body.Head(*app)
        .Text(16, 32, app->GetUserNameByID(app->GetUserID()))
        .I32(52, value)
        .I32(56, kind);
    if (machineId) {
        // Covers bytes 72 to 103 of ClaimAllowance2's 136-byte body. ClaimAllowance sends 104
        // bytes and leaves this field zero.
        body.MachineId(72);
    }
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, requestId, body, code, reply) || code != kReplySuccess) {
        return false;
    }
    // A success code without a result word still returns false, and `result` stays unchanged.
    return ReplyWord(reply, 0, result);
}

bool CGameConnect::ClaimAllowance(std::string& text, int32_t value, int32_t kind, int32_t& result) {
    return ClaimAllowanceRequest(text, 214000, 104, value, kind, result, false);
}

bool CGameConnect::ClaimAllowance2(std::string& text, int32_t value, int32_t kind,
                                   int32_t& result) {
    return ClaimAllowanceRequest(text, 214001, 136, value, kind, result, true);
}

// ---- safe box and silver ----

bool CGameConnect::QueryDeposit(std::string& text, uint8_t* destination) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->IsLookOn() != 0) {
        return false;
    }
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    RequestBody body(76);
    body.I32(0, app->GetUserID()).I32(4, app->GetGameID()).MachineId(12);
    if (!Call(text, 200040, body, code, reply)) {
        return false;
    }
    if (code == kReplySuccess && !reply.empty()) {
        CopyReply(reply, destination, 32);
        return true;
    }
    // Also reached by a success code without data. As that code has no entry there, the general
    // failure text is used.
    GetDepositErrorText(text, code);
    return false;
}

// Sends the same body as QueryDeposit but is allowed while looking on, hands the code to the
// caller and fills 20 bytes.
bool CGameConnect::SendRequest200043(std::string& text, uint8_t* destination, uint32_t& code) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    std::vector<uint8_t> reply;
    RequestBody body(76);
    body.I32(0, app->GetUserID()).I32(4, app->GetGameID()).MachineId(12);
    if (!Call(text, 200043, body, code, reply)) {
        return false;
    }
    if (code == kReplySuccess && !reply.empty()) {
        CopyReply(reply, destination, 20);
        return true;
    }
    GetDepositErrorText(text, code);
    return false;
}

// Callers must have checked the application. `direction` is 1 for saving and 2 for taking;
// TakeDeposit adds its second value at byte 24, which is zero here.
RequestBody CGameConnect::DepositBody(int32_t amount, int32_t direction) {
    CGameWinApp* app = GetGameWinApp();
    const _tagUSER_DATA* own = app->FindUserRecord(app->GetUserID());
    RequestBody body(112);
    body.I32(0, app->GetUserID())
        .I32(4, app->GetGameID())
        .I32(8, app->GetRoomID())
        .I32(12, app->GetTableNO())
        .I32(16, app->GetChairNO())
        .I32(20, amount)
        .MachineId(48)
        .I32(80, own != nullptr ? own->silver() : 0)
        .I32(84, direction);
    return body;
}

// `amount` is both input and output: when the server allows only a smaller transfer (60092), it is
// replaced by that sum so the caller can offer it. The result is still false, as nothing was
// moved.
bool CGameConnect::SaveDeposit(std::string& text, int32_t& amount, uint32_t& code) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->CanUseSafeBox() == 0) {
        return false;
    }
    std::vector<uint8_t> reply;
    if (!Call(text, 200042, DepositBody(amount, 1), code, reply)) {
        return false;
    }
    int32_t first = 0;
    int32_t second = 0;
    // A missing word is no error by itself; only the codes whose texts show a number depend on it.
    const bool hasFirst = ReplyWord(reply, 0, first);
    switch (code) {
        case kReplySuccess:
            return true;
        case 60005:
            text = "您的划帐数额超过现在拥有的金额。";
            return false;
        case 60042:
            text = FormatName("系统禁止在【%s】里存放银子。", app->GetGameName());
            return false;
        case 60070:
        case 60071:
        case 229603:
            if (!hasFirst) {
                GetDepositErrorText(text, code);
                return false;
            }
            // One number serves three texts: rounds still to play for 60070, minutes for 60071,
            // and the room's lowest silver for 229603. Each format therefore has a single %d.
            text = Format(
                code == 60070
                    ? "很抱歉，由于您在初次进入游戏房间时获赠了银两，\r\n请您至少玩 %d 局才能转出。"
                : code == 60071 ? "很抱歉，由于您在初次进入游戏房间时获赠了银两，\r\n请您至少玩 %d "
                                  "分钟才能转出。"
                                : "低于房间最低银子限制【%d两】。",
                first);
            return false;
        case 60092: {
            if (!hasFirst || !ReplyWord(reply, 1, second)) {
                GetDepositErrorText(text, code);
                return false;
            }
            char line[256];
            // The first word is a total and the second the part that must remain: 5000 and 2000
            // allow a transfer of 3000.
            std::snprintf(
                line, sizeof line,
                "很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出%d两。(至少保留%d两)",
                first - second, second);
            text = line;
            amount = first - second;
            return false;
        }
        case 229600:
            text = "已经准备的游戏不能划帐。";
            return false;
        case 229601:
            text = "正在玩的游戏不能划帐。";
            return false;
        default:
            GetDepositErrorText(text, code);
            return false;
    }
}

bool CGameConnect::TakeDeposit(std::string& text, int32_t amount, int32_t secondValue) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->CanUseSafeBox() == 0) {
        return false;
    }
    RequestBody body = DepositBody(amount, 2);
    // Must come after DepositBody, which builds the body with zeros at this place.
    body.I32(24, secondValue);
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, 200041, body, code, reply)) {
        return false;
    }
    int32_t first = 0;
    int32_t second = 0;
    char line[512];
    switch (code) {
        case kReplySuccess:
            text = "银子已经成功划入您指定的游戏。";
            return true;
        case 1011:
            text = "保护密码计算结果错误。";
            return false;
        case 60005:
            text = "您的保险箱里的银子不够。";
            return false;
        case 60029:
            text = "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。";
            return false;
        case 60042:
            text = FormatName("系统禁止在【%s】里存放银子。", app->GetGameName());
            return false;
        // The first word is what was moved today, the second the daily limit: 800 and 1000 leave
        // 200. At 1000 and 1000 nothing is left, and the text sends the player to the next day.
        case 60086: {
            if (!ReplyWord(reply, 0, first) || !ReplyWord(reply, 1, second)) {
                GetDepositErrorText(text, code);
                return false;
            }
            const int32_t remaining = second - first;
            if (remaining <= 0) {
                std::snprintf(
                    line, sizeof line,
                    "系统限定每日划入【%s】不能超过%d两，\r\n今天您已经超限，到明天才能划银。",
                    app->GetGameName().c_str(), second);
            } else {
                std::snprintf(line, sizeof line,
                              "系统限定每日划入【%s】不能超过%d两，\r\n今天您最多还可以划入%d两。",
                              app->GetGameName().c_str(), second, remaining);
            }
            text = line;
            return false;
        }
        case 60095: {
            // Two 64-bit numbers are needed, so a reply below 16 bytes gets the general text
            // instead.
            if (reply.size() < 16) {
                GetDepositErrorText(text, code);
                return false;
            }
            // Each number arrives as two little-endian words, the low one first: a low word of 0
            // and a high word of 1 make 4294967296.
            const int64_t taken = int64_t(uint64_t(ReadU32Le(reply.data())) |
                                          uint64_t(ReadU32Le(reply.data() + 4)) << 32);
            const int64_t limit = int64_t(uint64_t(ReadU32Le(reply.data() + 8)) |
                                          uint64_t(ReadU32Le(reply.data() + 12)) << 32);
            // Subtracting as unsigned makes extreme values wrap around, where a signed overflow
            // would be undefined.
            const int64_t remaining = int64_t(uint64_t(limit) - uint64_t(taken));
            if (remaining <= 0) {
                std::snprintf(
                    line, sizeof line,
                    "系统限定每月划入游戏不能超过%lld两，\r\n本月您已经超限，到下个月才能划银。",
                    static_cast<long long>(limit));
            } else {
                std::snprintf(
                    line, sizeof line,
                    "系统限定每月划入游戏总额不能超过%lld两，\r\n本月您最多还可以划入%lld两。",
                    static_cast<long long>(limit), static_cast<long long>(remaining));
            }
            text = line;
            return false;
        }
        case 229600:
            text = "已经准备的游戏不能划帐。";
            return false;
        case 229601:
            text = "正在玩的游戏不能划帐。";
            return false;
        case 229604:
            if (!ReplyWord(reply, 0, first)) {
                GetDepositErrorText(text, code);
                return false;
            }
            text = Format("高于房间最高银子限制【%d两】。", first);
            return false;
        default:
            GetDepositErrorText(text, code);
            return false;
    }
}

bool CGameConnect::TransferSilver(std::string& text, int32_t amount) {
    CGameWinApp* app = GetGameWinApp();
    // A negative amount is refused here; zero is passed on for the server to decide.
    if (app == nullptr || amount < 0) {
        return false;
    }
    RequestBody body(192);
    body.I32(0, app->GetUserID())
        .I32(4, app->GetGameID())
        .I32(8, app->GetRoomID())
        .I32(12, app->GetTableNO())
        .I32(16, app->GetChairNO())
        .I32(20, amount)
        .MachineId(28);
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!Call(text, 201303, body, code, reply)) {
        return false;
    }
    int32_t first = 0;
    switch (code) {
        case kReplySuccess:
            return true;
        // This is the code as sent by the server; a call that failed on this side has already
        // returned above.
        case kReplyCallFailed:
            text = "请求处理失败。";
            return false;
        case 229604:
            if (!ReplyWord(reply, 0, first)) {
                GetErrorText(text, code);
                return false;
            }
            text = Format("高于房间最高银子限制【%d两】。", first);
            return false;
        case 60042:
            text = FormatName("系统禁止在【%s】里存放银子。", app->GetGameName());
            return false;
        default:
            // GetErrorText leaves `text` unchanged for codes it does not know, unlike the deposit
            // methods, which then show a general failure.
            GetErrorText(text, code);
            return false;
    }
}

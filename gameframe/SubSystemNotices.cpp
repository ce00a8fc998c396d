// The system area's notice lines: enter and leave, table changes, silver,
// recharge, lottery, system texts and task rewards. Every line goes through
// the framework's chat line; names are escaped, server texts read only
// inside their records.
#include <cstring>

#include "gameframe/SubSystem.h"
#include "gameframe/SystemBars.h"
#include "gameframe/WynPlayerListBar.h"
#include "gameframe/WynUserList.h"
#include "qoFrameNT/ChatText.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/SystemAreaRecords.h"

namespace Lumarex {

namespace {

// Reads a 32-bit field at a byte offset. Copying the bytes avoids an unaligned or wrongly typed
// access; the caller must keep offset + 4 inside the record.
int32_t Word(const uint8_t* record, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, record + offset, 4);
    return value;
}

// Returns a copy, so the result stays valid when the record is changed afterwards. The record must
// hold at least kSize bytes.
_tagUSER_DATA UserOf(const uint8_t* record) {
    _tagUSER_DATA user;
    std::memcpy(user.Data(), record, _tagUSER_DATA::kSize);
    return user;
}

// Titles are escaped because they are set into lines that carry their own markup, such as the
// colour tags; a title must not add tags of its own.
std::string TitleOf(CGameWinApp& app, int32_t userId) {
    return EscapeChatMarkup(app.GetUserTitleByID(userId));
}

// A random-table room seen by one of its players.
bool RandomRoomPlayer(CGameWinApp& app) {
    return app.IsRandomRoom() != 0 && app.IsLookOn() == 0;
}

// A player's enter or leave line: with the table number, but not for the
// players of a random-table room.
void ShowSeatLine(CGameWinApp& app, const _tagUSER_DATA& user, const char* what) {
    const std::string name = TitleOf(app, user.userId());
    if (RandomRoomPlayer(app)) {
        app.ShowChatLine(FormatString(" <c=%d>%s%s \r\n", 255, name.c_str(), what));
    } else {
        // Table numbers count from 0 in the data and from 1 on screen: tableNo 4 is shown as table
        // 5.
        app.ShowChatLine(
            FormatString(" <c=%d>%s%s第%d桌 \r\n", 255, name.c_str(), what, user.tableNo() + 1));
    }
}

// A looker's line; privileged lookers come and go unannounced.
void ShowLookerLine(CGameWinApp& app, int32_t userId, const char* what) {
    if (app.IsPrivilegedUser(userId) == 0) {
        // The colour constant is unsigned, so it is converted to match the %d in the format.
        app.ShowChatLine(FormatString(" <c=%d>%s%s \r\n", int(kLookerLineColour),
                                      TitleOf(app, userId).c_str(), what));
    }
}

// Opening of the system notice lines. It goes in as a %s argument, never as part of the format
// string.
constexpr const char* kNotice = " <z=zo系统通知> ";

// The counts of a lottery state: remaining, played, games per draw,
// maximum, used.
struct LotteryCounts {
    // The two state records keep these values at different offsets, so each caller lists them in
    // this order and the display code is shared.
    int32_t remaining, played, perDraw, maximum, used;
};

// The state's own text, or its counts when it has none.
void ShowLotteryState(const std::string& text, int32_t noticeId, const LotteryCounts& n) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    if (!text.empty()) {
        app->ShowChatLine(text);
        return;
    }
    app->ShowChatLine(FormatString(
        "myID=%d, ntfID=%d, \r\n剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n",
        app->GetUserID(), noticeId, n.remaining, n.played, n.perDraw, n.maximum, n.used));
}

}  // namespace

// Without an advert bar neither step runs, so the application's score history is kept as well.
// Otherwise the history is cleared first, so that the bar is rebuilt after the old scores are
// gone.
void CSubSystem::ResetScoreHistory() {
    if (FindBar(kAdvertBarName) == nullptr) {
        return;
    }
    if (CGameWinApp* app = GetGameWinApp()) {
        app->ClearScoreHistory();
    }
    RebuildAdvertHistory();
}

// Rebuilds the bar's display without clearing the application's history; does nothing when the bar
// is absent or of another type.
void CSubSystem::RebuildAdvertHistory() {
    if (auto* advert = dynamic_cast<SystemAdvertBar*>(FindBar(kAdvertBarName))) {
        advert->RebuildScoreHistory();
    }
}

// A newcomer only causes a rebuild. The scores so far are kept, unlike on a leave or a table
// change, which clear them.
void CSubSystem::OnPlayerEnter(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    ShowSeatLine(*app, UserOf(record), "进入");
    RebuildAdvertHistory();
}

void CSubSystem::OnPlayerLeave(uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    ShowSeatLine(*app, UserOf(record), "离开");
    // Empties the caller's seat record, which is why the parameter is not const. It must come
    // after the line is shown: earlier, UserOf would copy zeros and the line would look up user 0
    // at table 1.
    std::memset(record, 0, _tagUSER_DATA::kSize);
    ResetScoreHistory();
}

void CSubSystem::OnLookerEnter(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr && record != nullptr) {
        ShowLookerLine(*app, UserOf(record).userId(), "进入旁观");
    }
}

void CSubSystem::OnLookerLeave(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    // The id is taken once, as it serves both the line and the list.
    const int32_t userId = UserOf(record).userId();
    ShowLookerLine(*app, userId, "退出旁观");
    // Runs for privileged lookers too, although their leaving is not announced: the permission
    // entry goes whether or not a line was shown.
    if (auto* bar = dynamic_cast<CWynPlayerListBar*>(FindBar(kUserListBarName))) {
        if (CWynUserList* list = bar->GetUserList()) {
            list->RemoveLookOnAllowed(userId);
        }
    }
}

void CSubSystem::OnRandomTable() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    // Players of a random-table room are told only that seating succeeded, in keeping with the
    // enter and leave lines that hide the table number from them. Others, lookers included, see
    // the number counted from 1.
    if (RandomRoomPlayer(*app)) {
        app->ShowChatLine(" <c=255>随机分桌成功，游戏开始\r\n");
    } else {
        app->ShowChatLine(
            FormatString(" <c=255>您已经被随机分配到第%d桌\r\n", app->GetTableNO() + 1));
    }
    ResetScoreHistory();
}

void CSubSystem::OnTableChanged() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    app->ShowChatLine(FormatString(" <c=255>您已经被换到第%d桌\r\n", app->GetTableNO() + 1));
    // The scores belong to the table just left, so they are cleared along with the move.
    ResetScoreHistory();
}

void CSubSystem::OnSilverNotice(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    // Offsets: user 0, kind 8, amount moved 12, silver held afterwards 16, base silver 20. With
    // kind 1, amount 300 and now 800, the line tells of 300 taken out of the safe box and 800 now
    // held.
    const int32_t userId = Word(record, 0), kind = Word(record, 8), amount = Word(record, 12),
                  now = Word(record, 16), base = Word(record, 20);
    const std::string name = EscapeChatMarkup(app->GetUserNameByID(userId));
    std::string line;
    switch (kind) {
        case 1:
            line = FormatString(
                "%s<c=255>%s<>从保险箱中取出<c=255>%d<>两银子, "
                "现有<c=255>%d<>两银子 \r\n",
                kNotice, name.c_str(), amount, now);
            break;
        case 2:
            line = FormatString(
                "%s<c=255>%s<>存入<c=255>%d<>两银子到保险箱, "
                "现有<c=255>%d<>两银子 \r\n",
                kNotice, name.c_str(), amount, now);
            break;
        case 3:
            // This kind reports the amount only; the silver now held is not shown.
            line = FormatString("%s<c=255>%s<>领取了低保到%s, 共<c=255>%d<>两银子 \r\n", kNotice,
                                name.c_str(), "游戏", amount);
            break;
        case 4:
            // The user's own reward is addressed as "you"; for anybody else the escaped name
            // stands in its place.
            if (userId == app->GetUserID()) {
                line = FormatString(
                    "%s您领取了<c=255>%d<>两银子奖励到游戏, "
                    "现有<c=255>%d<>两银子 \r\n",
                    kNotice, amount, now);
            } else {
                line = FormatString(
                    "%s<c=255>%s<>领取了<c=255>%d<>两银子奖励到游戏, "
                    "现有<c=255>%d<>两银子 \r\n",
                    kNotice, name.c_str(), amount, now);
            }
            break;
        default:
            // An unknown kind ends the notice here, so the base silver line below is not shown
            // either.
            return;
    }
    app->ShowChatLine(line);
    CGameInfo* info = app->GetGameInfo();
    // The second line appears only for a positive base that differs from the one in the game info,
    // so an unchanged base is not repeated with every notice. The game info itself is not updated
    // here.
    if (base > 0 && info != nullptr && base != info->GetBaseSilver()) {
        app->ShowChatLine(FormatString("%s当前基础银为<c=255>%d<>两 \r\n", kNotice, base));
    }
}

void CSubSystem::OnRechargeNotice(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    const int32_t userId = Word(record, 0), destination = Word(record, 4), kind = Word(record, 8),
                  gameId = Word(record, 12), now = Word(record, 24), amount = Word(record, 32),
                  flags = Word(record, 40);
    // Bit 0 wins over bit 1: flags 3 gives the recharge prefix, flags 2 the activity reward
    // prefix, and flags 0 or 4 none.
    const char* prefix = (flags & 1) != 0   ? "充值成功 "
                         : (flags & 2) != 0 ? "充值活动奖励成功 "
                                            : "";
    // Both tables are indexed by kind: silver 0, points 1, the third currency 2. The short form
    // takes the amount; the long form takes prefix, amount and new balance, so the arguments below
    // must keep that order.
    static constexpr const char* kShort[] = {"银子<c=255>%d<>两", "积分<c=255>%d<>",
                                             "通宝<c=255>%d<>"};
    static constexpr const char* kLong[] = {"%s得到了<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n",
                                            "%s得到了<c=255>%d<>积分, 现有<c=255>%d<>积分 \r\n",
                                            "%s得到了<c=255>%d<>通宝, 现有<c=255>%d<>通宝 \r\n"};
    // This check must stay ahead of the table lookups, which would otherwise read outside the
    // arrays. Other kinds get a plain success line, whatever the destination.
    if (kind < 0 || kind > 2) {
        app->ShowChatLine(FormatString("%s充值成功 \r\n", kNotice));
        return;
    }
    const std::string shortText = FormatString(kShort[kind], amount);
    const std::string longText = FormatString(kLong[kind], prefix, amount, now);
    std::string line;
    // Destination 2 is a game. When it is this game, the line names the receiver or says "you";
    // for another game it only says so. Example: kind 0, amount 500, now 1500, flags 1 for the own
    // user reads as a successful recharge of 500 silver with 1500 now held.
    if (destination == 2 && gameId == app->GetGameID()) {
        if (userId == app->GetUserID()) {
            line = FormatString("%s您%s", kNotice, longText.c_str());
        } else {
            line = FormatString("%s玩家【%s】%s", kNotice,
                                EscapeChatMarkup(app->GetUserNameByID(userId)).c_str(),
                                longText.c_str());
        }
    } else if (destination == 2) {
        line = FormatString("%s您在其他游戏%s", kNotice, longText.c_str());
    } else if (destination == 0) {
        // For destinations 0 and 1 the money waits in a box to be collected, so the short form
        // without a balance is used.
        line =
            FormatString("%s您%s得到了%s, 请到保险箱领取 \r\n", kNotice, prefix, shortText.c_str());
    } else if (destination == 1) {
        line =
            FormatString("%s您%s得到了%s, 请到后备箱领取 \r\n", kNotice, prefix, shortText.c_str());
    } else {
        return;
    }
    app->ShowChatLine(line);
}

// The text runs from byte 40 to the end of the record. The counts lie at 4 to 20 in the order
// LotteryCounts expects.
void CSubSystem::OnLotteryState(const uint8_t* record) {
    if (record != nullptr) {
        ShowLotteryState(RecordText(record, 40, kLotteryStateRecord.size), Word(record, 0),
                         {Word(record, 4), Word(record, 8), Word(record, 12), Word(record, 16),
                          Word(record, 20)});
    }
}

// Here the text starts at 24, and the first three counts are stored as played, per draw,
// remaining. Remaining is therefore read from 12 before played from 4 and per draw from 8.
void CSubSystem::OnLotteryState2(const uint8_t* record) {
    if (record != nullptr) {
        ShowLotteryState(RecordText(record, 24, kLotteryState2Record.size), Word(record, 0),
                         {Word(record, 12), Word(record, 4), Word(record, 8), Word(record, 16),
                          Word(record, 20)});
    }
}

void CSubSystem::OnLotteryResult(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    const int32_t kind = Word(record, 4), value = Word(record, 8);
    // The second and third arguments of RecordText are start and end offsets, so the name ends at
    // 48, where the code begins.
    const std::string name = EscapeChatMarkup(RecordText(record, 32, 48));
    const std::string code = EscapeChatMarkup(RecordText(record, 48, kLotteryResultRecord.size));
    // A negative kind, or kind 0 with value 0, carries no prize: only the name text is shown as a
    // notice, without counts. Kind 0 with value 50 passes on to the prize lines.
    if (kind < 0 || (kind == 0 && value == 0)) {
        app->ShowChatLine(FormatString("%s%s\r\n", kNotice, name.c_str()));
        return;
    }
    // Used is stored at 16, between remaining and played, so the reads are out of offset order to
    // suit the text.
    const std::string counts =
        FormatString("剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n", Word(record, 12),
                     Word(record, 20), Word(record, 24), Word(record, 28), Word(record, 16));
    // A prize with a code shows the code and leaves out the value; without one the value follows
    // the name directly, so value 50 gives the name and then 50.
    if (!code.empty()) {
        app->ShowChatLine(
            FormatString("抽中%s, 代号%s\r\n%s", name.c_str(), code.c_str(), counts.c_str()));
    } else {
        app->ShowChatLine(FormatString("抽中%s%d\r\n%s", name.c_str(), value, counts.c_str()));
    }
}

void CSubSystem::OnLotteryBroadcast(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    // Only records with 1 at offset 16 are shown; others are dropped silently.
    if (app == nullptr || record == nullptr || Word(record, 16) != 1) {
        return;
    }
    app->ShowChatLine(FormatString(
        "%s收到广播[抽奖]\r\n来自:%s, 信息:%s\r\n", kNotice,
        EscapeChatMarkup(RecordText(record, 20, 52)).c_str(),
        NeutralisePlantedLinks(RecordText(record, 52, kLotteryBroadcastRecord.size)).c_str()));
}

void CSubSystem::AddSystemText(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    app->ShowChatLine(
        FormatString("%s%s\r\n", kNotice, RecordText(record, 16, kSystemTextRecord.size).c_str()));
}

void CSubSystem::OnTaskRewardFailed(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    // Zero at offset 32 marks the failure, so any other value shows nothing. The reason text at 8
    // ends just before that word.
    if (app == nullptr || record == nullptr || Word(record, 32) != 0) {
        return;
    }
    app->ShowChatLine(FormatString("%s任务领奖失败：<c=255>%s<>\r\n", kNotice,
                                   EscapeChatMarkup(RecordText(record, 8, 32)).c_str()));
}

}  // namespace Lumarex

/*
 * Runs the side area of the game window: it creates the bars, places them, and turns game events
 * into chat lines, list updates and pages. OnAdded builds a different set of bars for a match than
 * for an ordinary room, and later code looks each bar up by name, so a bar that does not exist is
 * simply skipped. OnEvent is the entry for most work and hands records to the handlers. Layout
 * runs from one snapshot of sizes and flags through computed heights to places. Chat goes out
 * through SendChat and comes back as records that are formatted into tagged lines.
 */
#include "gameframe/SubSystem.h"

#include <cstring>
#include <ctime>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "comm/ScreenshotWriter.h"
#include "engine/PaintModule.h"
#include "engine/PlaneObject.h"
#include "gameframe/ActivityBar.h"
#include "gameframe/AdvertBar.h"
#include "gameframe/ChatBoxBar.h"
#include "gameframe/MatchListBar.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SystemBars.h"
#include "gameframe/WynPlayerListBar.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "qoFrameNT/ChatText.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/SystemAreaRecords.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr const char* kQuickPhrases[] = {
    "快点吧，我等到花儿也谢了!",  "我是菜鸟，大侠手下留情!",
    "小意思，这些赏你的。",       "晕，打错牌啦!",
    "不要走，再战三百回合!",      "呜呜呜~~~你们都欺负我!",
    "这牌打的也太给力了吧!",      "神马都是浮云，打好牌才是关键。",
    "真不好意思，我要离开一会。", "下次再玩，我要走了。",
};

// The colour tag of a chat text: privileged users' lines stand out.
std::string TextColourTag(CGameWinApp& app, int32_t userId, int32_t colour) {
    // The privileged tag replaces the given colour altogether; the colour argument counts for
    // other users alone.
    if (app.IsPrivilegedUser(userId) != 0) {
        return "<c=255,e=b,s=240>";
    }
    return FormatString("<c=%d>", colour);
}

}  // namespace

// Members get the badge, with a blank before it on request. Other users get one blank whatever
// leadingBlank says, so callers can put the result straight in front of the name.
std::string ChatMemberPrefix(CGameWinApp& app, int32_t userId, bool leadingBlank) {
    if (app.IsBlueDiamondMember(userId) != 0) {
        return leadingBlank ? " <m=zo蓝钻>" : "<m=zo蓝钻>";
    }
    return " ";
}

// ---- bars ----

int CSubSystem::OnAdded() {
    CGameWinApp* app = GetGameWinApp();
    // Without an application object the area is built as for an ordinary room.
    if (app != nullptr && app->IsMatch() != 0) {
        CreateMatchListBar();
    } else {
        // The starting size is a placeholder; PaintBody resizes the plane to its real place. In a
        // match this plane is not created here, which is why PaintBody tests for null.
        body_ = CreatePlane(100, 100, kTransparent);
        CreateAdvertBar();
        CreateUserListBar();
    }
    CreateActivityBar();
    CreateChatBoxBar();
    CreateInputBar();
    return 1;
}

void CSubSystem::CreateAdvertBar() {
    AddBar(new CAdvertBar());
}

void CSubSystem::CreateActivityBar() {
    AddBar(new CActivityBar());
}

// Takes over the bar. If AddObject does not attach it, the bar is deleted here, so a caller must
// not use its pointer afterwards without making sure the bar is still there.
void CSubSystem::AddBar(PObject* bar) {
    if (bar == nullptr) {
        return;
    }
    AddObject(bar);
    if (!bar->IsAttached()) {
        delete bar;
        return;
    }
    // Linked so the framework finds the bars among the area's children;
    // the area places each bar itself, so nothing follows.
    AddChild(bar, 0);
}

// Returns the first child with that name, or null. Unnamed children are skipped before strcmp,
// which must not be given a null pointer.
PObject* CSubSystem::FindBar(const char* name) {
    for (size_t i = 0; i < ChildCount(); ++i) {
        PObject* child = ChildAt(i);
        if (child != nullptr && child->GetName() != nullptr &&
            std::strcmp(child->GetName(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

SystemChatBox* CSubSystem::ChatBox() {
    // The cast gives null both for a missing bar and for one of another type, so callers need a
    // single null test.
    return dynamic_cast<SystemChatBox*>(FindBar(kChatBoxBarName));
}

SystemInputBar* CSubSystem::InputBar() {
    return dynamic_cast<SystemInputBar*>(FindBar(kInputBarName));
}

void CSubSystem::CreateUserListBar() {
    CGameWinApp* app = GetGameWinApp();
    auto* bar = new CWynPlayerListBar();
    bar->AddColumnEx(kUserColumnHead, 138, "用户名");
    // Silver rooms put the silver column ahead of the score and add a wealth column; other rooms
    // show silver after the level.
    if (app != nullptr && app->IsSilverRoom() != 0) {
        bar->AddColumnEx(kUserColumnSilver, 60, "银子");
        bar->AddColumnEx(kUserColumnScore, 60, "积分");
        bar->AddColumnEx(kUserColumnWealth, 80, "财富等级");
        bar->AddColumnEx(kUserColumnLevel, 80, "级别");
    } else {
        bar->AddColumnEx(kUserColumnScore, 60, "积分");
        bar->AddColumnEx(kUserColumnLevel, 80, "级别");
        bar->AddColumnEx(kUserColumnSilver, 60, "银子");
    }
    bar->AddColumnEx(kUserColumnWatched, 80, "旁观对象");
    AddBar(bar);
    // AddBar may have deleted the bar, so Create runs only once the lookup by name gives back this
    // very object.
    if (FindBar(kUserListBarName) == bar) {
        bar->Create();
    }
}

void CSubSystem::CreateMatchListBar() {
    AddBar(new CMatchListBar());
}

void CSubSystem::CreateChatBoxBar() {
    AddBar(new CChatBoxBar());
}

// Collects what the layout calculation needs, so that the calculation itself works on plain
// values. Without an application the fields taken from it keep their defaults.
SystemAreaInput CSubSystem::LayoutInput() {
    SystemAreaInput in;
    RasterRect r;
    GetClientRect(&r);
    in.left = r.left;
    in.top = r.top;
    in.right = r.right;
    in.bottom = r.bottom;
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr) {
        in.match = app->IsMatch() != 0;
        in.activityButtons = int32_t(app->EnabledBarButtons().size());
        // Someone looking on in a random room does not count as a player there.
        in.randomRoomPlayer = app->IsRandomRoom() != 0 && app->IsLookOn() == 0;
        in.playerCount = app->GetChairCount();
    }
    in.hasOperateBar = FindBar(kOperateBarName) != nullptr;
    in.hasActivityBar = FindBar(kActivityBarName) != nullptr;
    // A null application passes a null pointer into the cast, which yields null again, so the flag
    // keeps its default.
    if (auto* frame = dynamic_cast<CQoGameFrame*>(app != nullptr ? app->GetGameFrame() : nullptr)) {
        in.frameFillsWorkArea = frame->IsFrameFillingWorkArea();
    }
    in.tabRowHeight = GetIntProperty(kPropTabRowHeight);
    in.headerRowHeight = GetIntProperty(kPropHeaderRowHeight);
    in.rowHeight = GetIntProperty(kPropUserRowHeight);
    in.scrollHeight = GetIntProperty(kPropScrollSkinHeight);
    in.operatePicture = GetPicture("SystemOperateBar").srcHeight;
    in.matchListPicture = GetPicture("SystemMatchListBar").srcHeight;
    in.userListRowPicture = GetPicture("UserListBlock").srcHeight;
    in.userListHeader = GetPicture("SystemUserListBar").srcHeight;
    in.inputPicture = GetPicture("SystemInputBar").srcHeight;
    return in;
}

SystemAreaHeights CSubSystem::GetBarHeights() {
    return ComputeSystemAreaHeights(LayoutInput());
}

// A missing bar is ignored, which lets LayoutBars name the bars of both the match and the ordinary
// set. With show false a bar is moved and scaled but its visibility is left as it was; a place
// marked as not shown hides it in either case.
void CSubSystem::PlaceBar(const char* name, const BarPlace& place, bool show) {
    PObject* bar = FindBar(name);
    if (bar == nullptr) {
        return;
    }
    if (!place.shown) {
        bar->Hide();
        bar->Update();
        return;
    }
    bar->ScaleTo(place.width, place.height);
    bar->MoveTo(place.centreX, place.centreY);
    if (show) {
        bar->Show();
    }
    bar->Update();
    // The inner layout comes last, when the bar already has its new size and position.
    if (auto* laidOut = dynamic_cast<SystemBar*>(bar)) {
        laidOut->LayoutBar();
    }
}

// Redraws the backing plane for the given place. It does nothing in a match, where there is no
// plane, or for a place smaller than one pixel either way.
void CSubSystem::PaintBody(const BarPlace& place) {
    if (body_ == nullptr || place.width < 1 || place.height < 1) {
        return;
    }
    body_->Clear();
    // Resized before drawing, so the three pieces are drawn onto a plane of the final height.
    ResizePlane(*body_, place.width, place.height);
    body_->DrawThreePiecesVertical(GetPicture("bit_SystemBar", 0), GetPicture("bit_SystemBar", 1),
                                   GetPicture("bit_SystemBar", 2));
    body_->SetZ(GetZ());
    body_->MoveTo(place.centreX, place.centreY);
    body_->Show();
    body_->Update();
}

void CSubSystem::LayoutBars() {
    const SystemAreaInput in = LayoutInput();
    // An area without width or height leaves the bars as they are instead of squeezing them to
    // nothing.
    if (in.right - in.left < 1 || in.bottom - in.top < 1) {
        return;
    }
    const SystemAreaHeights heights = ComputeSystemAreaHeights(in);
    const SystemAreaPlaces places = ComputeSystemAreaPlaces(in, heights);
    // Operate, advert and input bars are placed without being shown; the others are also made
    // visible when their place allows it.
    PlaceBar(kOperateBarName, places.operate, false);
    PlaceBar(kAdvertBarName, places.advert, false);
    PlaceBar(kMatchListBarName, places.matchList, true);
    // The backing belongs to the user list, so it is painted only when that bar exists.
    if (FindBar(kUserListBarName) != nullptr) {
        PlaceBar(kUserListBarName, places.userList, true);
        PaintBody(places.body);
    }
    PlaceBar(kActivityBarName, places.activity, true);
    PlaceBar(kChatBoxBarName, places.chat, true);
    PlaceBar(kInputBarName, places.input, false);
}

// ---- events ----

int CSubSystem::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    // The meaning of data depends on the code: a user id for the detail request, a text pointer
    // for several others, a byte record for the rest. The record view is therefore valid only in
    // the cases that use it.
    const uintptr_t data = event->data;
    const auto* record = reinterpret_cast<const uint8_t*>(data);
    // Forwards a copy with the bar as target, so the caller's event keeps its own target. The call
    // is direct: the bar has handled the event when this returns.
    auto toBar = [&](const char* name) {
        if (PObject* bar = FindBar(name)) {
            GameEvent copy = *event;
            copy.target = bar->GetId();
            bar->OnEvent(&copy);
        }
    };
    switch (event->code) {
        case kSubClearChat:
            ClearChat();
            return 1;
        case kSubShowFaces:
            ShowChatFaces();
            return 1;
        case kSubScreenshot:
            SaveScreenshot();
            return 1;
        case kSubAdvice:
            OpenAdvicePage();
            return 1;
        case kSubSafeBox:
            OpenSafeBox();
            return 1;
        case kSubUserDetail:
            if (CGameWinApp* app = GetGameWinApp()) {
                if (CGameConnect* connect = app->GetGameConnect()) {
                    connect->RequestUserDetail(int32_t(data));
                }
            }
            return 1;
        case 80000014:
            OnPlayerEnter(record);
            return 1;
        case 80000015:
            OnLookerEnter(record);
            return 1;
        case 80000016:
            OnPlayerLeave(reinterpret_cast<uint8_t*>(data));
            return 1;
        case 80000017:
            OnLookerLeave(record);
            return 1;
        case 80000018:
            OnRandomTable();
            return 1;
        case 80000019:
            if (auto* list = dynamic_cast<CWynPlayerListBar*>(FindBar(kUserListBarName))) {
                list->RebuildRows();
            }
            return 1;
        case 80000020:
            OnTableChanged();
            return 1;
        case 80000021:
            OnSilverNotice(record);
            return 1;
        case 80000022:
        case 80000025:
        case 80000026:
        case 80000028:
            toBar(kMatchListBarName);
            return 1;
        case 80000030:
            // Entered a match: a match already running shows its clock.
            if (auto* match = dynamic_cast<CMatchListBar*>(FindBar(kMatchListBarName))) {
                match->SyncClock();
            }
            return 1;
        case 80000062:
            return 1;  // a hook
        case 80000057:
            if (data != 0) {
                ShowLine(reinterpret_cast<const char*>(data));
            }
            return 1;
        case 80000058:
            AddChatFromOther(record);
            return 1;
        case 80000059:
            AddChatEcho(record);
            return 1;
        case 80000060: {
            const char* text = reinterpret_cast<const char*>(data);
            if (text != nullptr) {
                if (auto* advert = dynamic_cast<SystemAdvertBar*>(FindBar(kAdvertBarName))) {
                    advert->ShowAdvertText(text);
                }
            }
            // Runs whether or not an advert bar showed the text, so a missing bar does not leave
            // the text behind.
            FreeAdvertText(data);
            return 1;
        }
        case 80000061:
            AddAmuletLine(record);
            return 1;
        case 80000066:
            OnLotteryState(record);
            return 1;
        case 80000067:
            OnLotteryState2(record);
            return 1;
        case 80000068:
            OnLotteryResult(record);
            return 1;
        case 80000069:
            OnLotteryBroadcast(record);
            return 1;
        case 80000070:
            AddSystemText(record);
            return 1;
        case 80000071:
            OnTaskRewardFailed(record);
            return 1;
        case 80000072:
            if (data != 0) {
                ShowNoticeText(reinterpret_cast<const char*>(data));
            }
            return 1;
        case kSubFaceLeft:
        case kSubFaceRight:
            if (data != 0) {
                // The right-button code asks for insertion only; the left one may send the face at
                // once, as PutInputText decides.
                PutInputText(reinterpret_cast<const char*>(data), event->code == kSubFaceRight);
            }
            return 1;
        case kSubSendButton:
            if (SystemInputBar* input = InputBar()) {
                input->SubmitInput();
            }
            return 1;
        case kSubSubmitChat: {
            const char* text = reinterpret_cast<const char*>(data);
            if (text != nullptr) {
                SendChat(text);
            }
            // The submitted text arrives as a new[] array that this handler owns. SendChat has
            // finished with its own string copy by now, and delete[] accepts null.
            delete[] text;
            return 1;
        }
        case kSubQuickChat:
            if (SystemInputBar* input = InputBar()) {
                input->ToggleQuickPhraseMenu();
            }
            return 1;
        case kSubQuickPhrase:
            if (data != 0) {
                // Unlike submitted chat, the phrase is not freed here, so the sender of this event
                // must not count on that.
                SendChat(reinterpret_cast<const char*>(data));
            }
            // The menu by its id: a stale one finds nothing.
            if (PObject* menu = GetObject(uint32_t(event->param))) {
                menu->Hide();
                menu->Update();
            }
            return 1;
        case kSubClearChatBox:
            ClearChat();
            return 1;
        case 80000104:
            OnRechargeNotice(record);
            return 1;
        case kSubTestChat:
            if (CGameWinApp* app = GetGameWinApp()) {
                SendChat(plat::IniReadText("Test", kTestChatLineKey, "", app->GetGameIniFile()));
            }
            return 1;
        default:
            // Anything else is the engine's (show, hide, freeing data ...).
            return CGameBase::OnEvent(event);
    }
}

// ---- start ----

void CSubSystem::OnGameInitDone() {
    // May be null, since the match list is created in a match alone; the user list below is its
    // counterpart in ordinary rooms.
    auto* match = dynamic_cast<CMatchListBar*>(FindBar(kMatchListBarName));
    if (match != nullptr) {
        match->ShowOwnAvatar();
    }
    if (auto* list = dynamic_cast<CWynPlayerListBar*>(FindBar(kUserListBarName))) {
        list->RebuildRows();
    }
    if (match != nullptr) {
        match->ShowTitle();
    }
    RebuildAdvertHistory();
    if (auto* advert = dynamic_cast<SystemAdvertBar*>(FindBar(kAdvertBarName))) {
        advert->OpenAdvertPage();
    }
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    if (ChatBox() != nullptr) {
        // Area and room names are escaped because they are set into a line that carries markup of
        // its own.
        const std::string area = EscapeChatMarkup(app->GetAreaName());
        const std::string room = EscapeChatMarkup(app->GetRoomName());
        if (app->IsRandomRoom() != 0 && app->IsLookOn() == 0) {
            app->ShowChatLine(FormatString(" 欢迎来到 <s=180,c=%d,e=b>%s\r\n<> 您的位置：%s\r\n",
                                           int(kWelcomeColour), area.c_str(), room.c_str()));
        } else {
            // Table numbers count from 0 inside and from 1 on screen, so table 0 reads as 1.
            // Players in a random room get the other text, without a table number.
            app->ShowChatLine(FormatString(
                " 欢迎来到 <s=180,c=%d,e=b>%s\r\n<> 您的位置：%s 第%d桌\r\n", int(kWelcomeColour),
                area.c_str(), room.c_str(), app->GetTableNO() + 1));
        }
    }
    if (CGameFrameWnd* window = app->GetFrameWnd()) {
        window->StartNoticeDownload();
    }
    const std::string ini = app->GetGameIniFile();
    // A configured test line is not sent here but by a delayed event. The delay is raised to at
    // least 0 before the unsigned cast, and the text is read again from the ini file when the
    // event arrives.
    if (!plat::IniReadText("Test", kTestChatLineKey, "", ini).empty()) {
        const GameEvent due = MakeGameEvent(GetId(), kSubTestChat);
        AnimWait(uint32_t(std::max(plat::IniGetInt("Test", kTestChatDelayKey, 0, ini), 0)), &due);
    }
}

// Calls the match list directly with the same code that OnEvent forwards to it, so the refresh is
// done on return.
void CSubSystem::RefreshMatchList() {
    if (PObject* match = FindBar(kMatchListBarName)) {
        GameEvent event = MakeGameEvent(match->GetId(), 80000022);
        match->OnEvent(&event);
    }
}

// ---- chat ----

void CSubSystem::ShowLine(const std::string& text) {
    if (SystemChatBox* chat = ChatBox()) {
        chat->AppendLine(text);
    }
}

void CSubSystem::ClearChat() {
    if (SystemChatBox* chat = ChatBox()) {
        chat->ClearChatBox();
    }
}

void CSubSystem::ShowChatFaces() {
    if (SystemChatBox* chat = ChatBox()) {
        chat->ToggleFacePicker();
    }
}

void CSubSystem::ShowNoticeText(const std::string& text) {
    if (SystemChatBox* chat = ChatBox()) {
        chat->AppendNotice(text);
    }
}

// Inserts into the input line, or sends at once. Sending needs insertOnly to be off, the input
// line to be empty or absent, and a chat box to exist; a half-typed line thus gets the text added
// instead of being sent.
void CSubSystem::PutInputText(const std::string& text, bool insertOnly) {
    SystemInputBar* input = InputBar();
    if (insertOnly || (input != nullptr && !input->IsInputEmpty())) {
        if (input != nullptr) {
            input->InsertText(text);
        }
        return;
    }
    if (ChatBox() != nullptr) {
        SendChat(text);
    }
}

// The one way out for chat, used by typed lines, quick phrases, faces and the test line. A line is
// cut, held to the send interval, filtered and then passed to the connection. True means the
// connection took it; false covers every earlier stop as well.
bool CSubSystem::SendChat(const std::string& text) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    const int32_t self = app->GetUserID();
    // One cut for members: all that the request carries.
    const size_t limit = app->IsBlueDiamondMember(self) != 0 ? kChatTextBytes : kChatCutBytes;
    // At most 254 bytes reach the GBK cut, which then applies the member or ordinary limit.
    const std::string line = CutGbkText(text.substr(0, std::min<size_t>(text.size(), 254)), limit);
    // An empty line stops here, before it could start the send interval or clear the input.
    if (line.empty()) {
        return false;
    }
    // The engine's millisecond clock; the unsigned difference stays right
    // across its wrap at 2^32.
    const uint32_t now = GetTime();
    if (app->IsPrivilegedUser(self) == 0 && app->GetStandAloneMode() != 1) {
        // chatSent_ tells that a send time has been stored, so the first line is not held back. A
        // line refused here leaves the input as typed, because clearing comes later.
        if (chatSent_ && now - lastChatTick_ < kChatSendInterval) {
            return false;
        }
        // Stored before the filter, so a line the filter stops still starts the interval.
        lastChatTick_ = now;
        chatSent_ = true;
    }
    if (SystemInputBar* input = InputBar()) {
        // Applies to every source: sending a quick phrase also clears whatever was being typed.
        input->ClearInput();
    }
    if (app->FilterChatText(line) != 0) {
        return false;
    }
    CGameConnect* connect = app->GetGameConnect();
    const bool sent = connect != nullptr && connect->SendChat(line);
    // In stand-alone mode the line is shown straight away, whether or not a connection took it.
    if (app->GetStandAloneMode() == 1) {
        const std::string colour = app->IsPrivilegedUser(self) != 0
                                       ? "<c=255,e=b,s=240>"
                                       : FormatString("<c=%d>", GetIntProperty(kPropOwnNameColour));
        ShowLine(FormatString("%s<c=%d>我说: %s%s<><>\r\n",
                              ChatMemberPrefix(*app, self, false).c_str(),
                              GetIntProperty(kPropOwnNameColour), colour.c_str(),
                              NeutralisePlantedLinks(line).c_str()));
    }
    return sent;
}

// Shows a line from another user. The record holds the sender's id at byte 0 and the text from
// byte 48 to the record's end; it is written to the log even when there is no chat box.
void CSubSystem::AddChatFromOther(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    int32_t sender = 0;
    // Copied out with memcpy, as a byte record need not be aligned for an int32_t.
    std::memcpy(&sender, record, 4);
    const std::string text = RecordText(record, 48, kChatRecord.size);
    WriteLogEntry(JORLOG_SITE(kLogInfo), "chat from user %d: %s", sender, text.c_str());
    SystemChatBox* chat = ChatBox();
    if (chat == nullptr) {
        return;
    }
    const std::string line =
        FormatString("%s<c=%d>%s说: %s%s\n", ChatMemberPrefix(*app, sender, true).c_str(),
                     GetIntProperty(kPropOtherNameColour),
                     EscapeChatMarkup(app->GetUserNameByID(sender)).c_str(),
                     TextColourTag(*app, sender, GetIntProperty(kPropOtherTextColour)).c_str(),
                     NeutralisePlantedLinks(text).c_str());
    chat->AppendText(line);
}

// Handles two kinds of table chat: kind 2 is a ready line appended as it is, kind 8 is a player's
// words that get a prefix, name and colour here. Other kinds are dropped. The user id is at byte
// 0, the kind at byte 8 and the text starts at byte 36.
void CSubSystem::AddChatEcho(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    int32_t userId = 0, kind = 0;
    std::memcpy(&userId, record, 4);
    std::memcpy(&kind, record + 8, 4);
    const std::string text = RecordText(record, 36, kTableChatRecord.size);
    if (kind == 8) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "chat echo user %d: %s", userId, text.c_str());
    }
    SystemChatBox* chat = ChatBox();
    if (chat == nullptr) {
        return;
    }
    if (kind == 2) {
        chat->AppendText(text);
        return;
    }
    if (kind != 8) {
        return;
    }
    const std::string name = app->GetUserNameByID(userId);
    // A user whose name is not known gets no line, though the text has been logged above.
    if (name.empty()) {
        return;
    }
    const std::string prefix = ChatMemberPrefix(*app, userId, true);
    const std::string colour = TextColourTag(*app, userId, GetIntProperty(kPropOtherTextColour));
    const std::string said = NeutralisePlantedLinks(text);
    // Each echo ends its line, so the next line starts on its own.
    if (userId == app->GetUserID()) {
        chat->AppendText(FormatString("%s<c=%d>我说: %s%s\n", prefix.c_str(),
                                      GetIntProperty(kPropOwnNameColour), colour.c_str(),
                                      said.c_str()));
    } else {
        chat->AppendText(FormatString(
            "%s<c=%d>%s说: %s%s\n", prefix.c_str(), GetIntProperty(kPropOtherNameColour),
            EscapeChatMarkup(name).c_str(), colour.c_str(), said.c_str()));
    }
}

// Writes a line for each member who got points back, provided bit 0 of the leading flags is set.
void CSubSystem::AddAmuletLine(const uint8_t* record) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || record == nullptr) {
        return;
    }
    uint32_t flags = 0;
    std::memcpy(&flags, record, 4);
    if ((flags & 1u) == 0) {
        return;
    }
    // The chair count is capped because the record has fixed arrays: the ids lie between bytes 4
    // and 36, which is room for eight.
    const int32_t players = std::min(app->GetChairCount(), kMaxPlayers);
    for (int32_t chair = 0; chair < players; ++chair) {
        int32_t userId = 0, points = 0;
        // For chair 2 the id is read at byte 4 + 8 = 12 and the points at 36 + 8 = 44.
        std::memcpy(&userId, record + 4 + 4 * chair, 4);
        std::memcpy(&points, record + 36 + 4 * chair, 4);
        if (app->IsBlueDiamondMember(userId) == 0 || points <= 0) {
            continue;
        }
        const int32_t colour = GetIntProperty(kPropOtherNameColour);
        ShowLine(FormatString(
            " <m=zo蓝钻><c=%d>%s<>发动<c=%d>会员积分护身符<>技能，补回<c=%d>%d<>分\r\n", colour,
            EscapeChatMarkup(app->GetUserNameByID(userId)).c_str(), colour, 255, points));
    }
}

void CSubSystem::ShowQuickPhrases() {
    if (SystemInputBar* input = InputBar()) {
        for (const char* phrase : kQuickPhrases) {
            input->AddQuickPhrase(phrase);
        }
    }
}

// ---- screenshots and pages ----

std::string CSubSystem::SaveScreenshot() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // These stand when the local time cannot be had; the time part of the name is then -10000 -
    // 100 - 1 = -10101.
    int32_t year = 0, monthDay = 0, hour = -1, minute = -1, second = -1;
    if (now != std::time_t(-1) && localtime_r(&now, &local) != nullptr) {
        year = local.tm_year + 1900;
        monthDay = (local.tm_mon + 1) * 100 + local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    }
    // Month 3, day 5 gives 305 and 14:05:09 gives 140509. There are no leading zeros, so 09:05:07
    // becomes 90507. Two pictures by one user within a second get the same name.
    const std::string name =
        FormatString("%s_%d_%d%d_%d", app->GetGameCode().c_str(), app->GetUserID(), year, monthDay,
                     hour * 10000 + minute * 100 + second);
    const std::string folder = app->GetGameDir() + "temp\\";
    // The folder is made before the capture, which writes straight to a path inside it.
    MakeDirectoryPath(folder, true);
    const std::string path = folder + name + ".jpg";
    // The engine's own last frame, never the desktop.
    if (auto* paint = dynamic_cast<PaintModuleGDI*>(GetPaintModule())) {
        if (!paint->Buffers().Empty()) {
            CaptureScreenToJpeg(paint->Buffers().FinishedView(), path.c_str(), 75);
        }
    }
    app->ShowChatLine(
        FormatString(" <z=zo系统通知><c=255> 游戏截图已保存到<url_text=%s,临时目录><c=255>\r\n",
                     folder.c_str()));
    return path;
}

void CSubSystem::OpenAdvicePage() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    const std::string host = app->GetWebHost();
    // Without a web host there is no address to build, so nothing opens.
    if (host.empty()) {
        return;
    }
    app->OpenUrlViaHall(
        FormatString("http://%s/advice.aspx?gameid=%d", host.c_str(), app->GetGameID()), 0);
}

}  // namespace Lumarex

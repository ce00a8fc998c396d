// The boards the frame opens: the application's notice, confirm, exit and
// link boards, the boxes that slide in from the corner, the system board,
// the quit board of a running match, and the quit and leave rules with the
// force-quit request and the answer to another player's.
#include <algorithm>

#include "comm/LittleEndian.h"
#include "comm/TextHelpers.h"
#include "gameframe/FrameBoard.h"
#include "gameframe/GameArea.h"
#include "gameframe/QoGameFrame.h"
#include "platform/Clock.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyRecords.h"
#include "widgets/QoAskDlg.h"
#include "widgets/QoAskExitDlg.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoTimerDlg.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

// Depths grow with the serial, so of two boards of one kind the later lies on top. The first
// centred board gets 90002 + 2 = 90004 and the first slid box 90010 + 10 = 90020, both above a
// request box left at 90000.
constexpr double kCentredBoardDepth = 90002;
constexpr double kSlidBoxDepth = 90010;
constexpr double kRequestBoxDepth = 90000;
constexpr int32_t kForceQuitReasonLines = 3;
// At two bytes a character this gives the 30 characters that the dialog's own text allows.
constexpr int32_t kForceQuitReasonBytes = 60;
constexpr int32_t kScreenMargin = 4;
constexpr double kSlideSpeed = 15;
constexpr uint32_t kChatWaitColour = 0x2C5858;
// Counted from the player's own request. The chat line in OnQuitRequest writes the same wait as a
// literal 30 seconds, so the two must change together.
constexpr uint32_t kForceQuitWaitMs = 30000;
// The asking user's id is read from the first four bytes of the request; the reason text starts
// here.
constexpr size_t kAskExitTextOffset = 20;
constexpr uint32_t kBoardPartLink = 0x1BC0EB;
constexpr char kSystemBoardPicture[] = "bit_systemboard";
constexpr int32_t kAskExitSeconds = 30;

}  // namespace

// The property holds the next number to give out. While it is still 0 the first call returns 1 and
// stores 2, the next returns 2. Centred boards and slid boxes draw from the same count, and
// nothing here sets it back.
int32_t CQoGameFrame::NextBoardSerial() {
    const int32_t n = std::max(1, GetIntProperty(kPropBoardSerial));
    SetIntProperty(kPropBoardSerial, n + 1);
    return n;
}

void CQoGameFrame::PlaySoundOnce(const std::string& name) {
    PlaySound(name.c_str(), 1, nullptr);
}

namespace {

// Adds the notice box, builds it (titled with the game's name), then centres
// it on the screen above the boards before it.
CQoTimerDlg* OpenCentredBoard(CQoGameFrame& frame, const std::string& text, const GameEvent& ok,
                              const GameEvent& cancel, int32_t seconds, uint32_t style,
                              const std::string& face, int32_t serial) {
    auto* board = new CQoTimerDlg();
    frame.AddObject(board);
    // A board that did not attach has no owner in the frame, so it is deleted here and the caller
    // gets null.
    if (!board->IsAttached()) {
        delete board;
        return nullptr;
    }
    // This call builds the board with its text and buttons; the plain Show after it makes the
    // board visible.
    board->Show(text, &ok, &cancel, seconds, style, face, nullptr, nullptr);
    board->Show();
    board->EnableDrag(true);
    // MoveTo takes the centre of an object, so half the screen size is enough and the board's own
    // size does not matter.
    board->MoveTo(frame.GetScreenWidth() / 2.0, frame.GetScreenHeight() / 2.0);
    PlaceZ(*board, kCentredBoardDepth + 2.0 * serial);
    board->Update();
    frame.WatchAdvertCovers();
    frame.PlaySound("Snd_msg", 1, nullptr);
    return board;
}

}  // namespace

void CQoGameFrame::ShowConfirmBoard(const std::string& text, const GameEvent& ok,
                                    const GameEvent& cancel, int32_t seconds, uint32_t style,
                                    const std::string& face) {
    OpenCentredBoard(*this, text, ok, cancel, seconds, style, face, NextBoardSerial());
}

void CQoGameFrame::ShowExitBoard(const std::string& text, int32_t seconds, uint32_t style,
                                 const std::string& face) {
    // Both buttons send a command to this frame: OK asks to leave the table, cancel asks to close
    // the window.
    OpenCentredBoard(*this, text, MakeGameEvent(GetId(), kFrameCmdLeave),
                     MakeGameEvent(GetId(), kFrameCmdCloseWindow), seconds, style, face,
                     NextBoardSerial());
}

// An exit board with an address added. The two picture names are accepted for the interface but
// not used, so the buttons look as on the other boards.
void CQoGameFrame::ShowLinkBoard(const std::string& text, const std::string& url, int32_t sign,
                                 int32_t seconds, uint32_t style, const std::string& face,
                                 const std::string&, const std::string&) {
    CQoTimerDlg* board = OpenCentredBoard(*this, text, MakeGameEvent(GetId(), kFrameCmdLeave),
                                          MakeGameEvent(GetId(), kFrameCmdCloseWindow), seconds,
                                          style, face, NextBoardSerial());
    // The address can only be set on a built board; null means it could not be attached.
    if (board != nullptr) {
        board->SetUrl(url, sign);
    }
}

void CQoGameFrame::PlaceNoticeBox(PObject* box) {
    if (box == nullptr) {
        return;
    }
    // The serial is taken only after the null check, so an empty call uses up no number.
    const int32_t n = NextBoardSerial();
    PlaceZ(*box, kSlidBoxDepth + 10.0 * n);
    const double W = GetScreenWidth();
    const double H = GetScreenHeight();
    const double x = W - kScreenMargin - box->GetWidth() / 2;
    // The box starts wholly below the screen and slides straight up. On a 1000 x 700 screen a 200
    // x 100 box has its centre at x = 1000 - 4 - 100 = 896 and moves from y = 750 to y = 646,
    // leaving the 4-pixel margin.
    box->MoveTo(x, H + box->GetHeight() / 2);
    box->Show();
    box->Update();
    AnimMoveTo(box, x, H - kScreenMargin - box->GetHeight() / 2, kSlideSpeed, 0, 0, nullptr);
    WatchAdvertCovers();
    // A player working in another window would not see the box arrive, so the window flashes, but
    // only when it lacks the focus.
    if (plat::FrameWindowHost* host = WindowHost(); host != nullptr && !host->HasFocus()) {
        host->Flash(true);
    }
}

// One plane serves every system message: it is built on first use, then cleared and redrawn with
// each new text, which replaces the one before. Without the picture nothing changes.
void CQoGameFrame::ShowSystemBoard(const std::string& text, uint32_t colour, int32_t size) {
    const PictureInfo picture = GetPicture(kSystemBoardPicture);
    if (picture.record == nullptr) {
        return;
    }
    if (systemBoard_ == nullptr) {
        systemBoard_ = CreatePlane(picture.srcWidth, picture.srcHeight, kTransparent);
        if (systemBoard_ == nullptr) {
            return;
        }
        systemBoard_->MakeTopLayer();
        systemBoard_->EnableDrag(true);
        systemBoard_->SetTextMargins(20, 20);
        auto* ok = new CQoStandButton();
        AddObject(ok);
        if (ok->IsAttached()) {
            // The click goes to the plane itself and only hides it, so the plane stays ready for
            // the next message.
            const GameEvent hide = MakeGameEvent(systemBoard_->GetId(), LUMAREX_EVENT_HIDE);
            ok->Create(GetPicture("btn_gameset_ok"), &hide, 0, 0);
            // The button is placed from the board's present corner and depth, before it becomes
            // the board's child. The extra 0.1 in depth keeps it in front of the plane.
            ok->MoveTo(systemBoard_->GetLeft() + 135, systemBoard_->GetTop() + 163);
            PlaceZ(*ok, systemBoard_->GetZ() + 0.1);
            ok->Show();
            systemBoard_->AddChild(ok, kBoardPartLink);
        } else {
            delete ok;
        }
    }
    // Font, colour and spacing have to be set before the text is drawn. The line spacing follows
    // the size: 16 gives 4.
    systemBoard_->SetFont(size, 400, kDefaultFace);
    systemBoard_->SetTextColour(colour, 1.0);
    systemBoard_->SetTextSpacing(0, size / 4);
    systemBoard_->Clear();
    systemBoard_->DrawPicture(picture, 0, 0, picture.srcWidth, picture.srcHeight, 0, 1.0);
    systemBoard_->DrawWrappedText(text, 50);
    // Each showing puts the board back at a third of the game area's height, even if the player
    // dragged it away. With top 30 and bottom 630 the centre lies at 30 + 200 = 230.
    const RasterRect g = GameArea();
    systemBoard_->MoveTo((g.left + g.right) / 2.0, g.top + (g.bottom - g.top) / 3.0);
    systemBoard_->Show();
    systemBoard_->Update();
    PlaySound("snd_dang", 1, nullptr);
}

// The content never changes, so plane, pictures and buttons are made once; later calls only centre
// the board again and show it.
void CQoGameFrame::ShowQuitBoard() {
    if (quitBoard_ == nullptr) {
        const PictureInfo picture = GetPicture(kSystemBoardPicture);
        if (picture.record == nullptr) {
            return;
        }
        quitBoard_ = CreatePlane(picture.srcWidth, picture.srcHeight, kTransparent);
        if (quitBoard_ == nullptr) {
            return;
        }
        quitBoard_->DrawPicture(picture, 0, 0, picture.srcWidth, picture.srcHeight, 0, 1.0);
        const PictureInfo sure = GetPicture("bit_SureQuit");
        // Without this picture the board still opens, just without the question drawn on it.
        if (sure.record != nullptr) {
            quitBoard_->DrawPicture(sure, 23, 67, sure.srcWidth, sure.srcHeight, 0, 1.0);
        }
        quitBoard_->MakeTopLayer();
        quitBoard_->EnableDrag(true);
        // Made after the plane because cancel needs the plane's id: it hides the board, while OK
        // sends the quit command to the frame.
        const struct {
            const char* picture;
            GameEvent click;
            int32_t x;
        } buttons[] = {
            {"btn_gameset_ok", MakeGameEvent(GetId(), kFrameCmdQuitMatch), 145},
            {"btn_gameset_cancel", MakeGameEvent(quitBoard_->GetId(), LUMAREX_EVENT_HIDE), 200},
        };
        for (const auto& b : buttons) {
            auto* button = new CQoStandButton();
            AddObject(button);
            if (!button->IsAttached()) {
                delete button;
                // One button that fails to attach does not stop the other from being made.
                continue;
            }
            button->Create(GetPicture(b.picture), &b.click, 0, 0);
            button->MoveTo(quitBoard_->GetLeft() + b.x, quitBoard_->GetTop() + 163);
            PlaceZ(*button, quitBoard_->GetZ() + 0.1);
            button->Show();
            quitBoard_->AddChild(button, kBoardPartLink);
        }
    }
    const RasterRect g = GameArea();
    quitBoard_->MoveTo((g.left + g.right) / 2.0, (g.top + g.bottom) / 2.0);
    quitBoard_->Show();
    quitBoard_->Update();
}

// ---- quitting and leaving ----

void CQoGameFrame::OnQuitRequest() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    CGameConnect* connect = app->GetGameConnect();
    // A failed or timed-out table check counts as not playing.
    if (app->IsLookOn() != 0 || connect == nullptr || !connect->IsTablePlaying()) {
        LeaveGame();
        return;
    }
    CGameInfo* info = app->GetGameInfo();
    const uint32_t asked = info != nullptr ? info->GetForceQuitTime() : 0;
    // Unsigned subtraction stays right when the tick counter wraps: asked at 0xFFFFFF00 and read
    // at 0x100 gives 512 ms.
    const uint32_t elapsed = plat::TickCount() - asked;
    // A request time of 0 means that none was made. The order of the cases matters: a pending
    // request is checked first, so pressing quit again within the wait shows the time left instead
    // of opening a second request.
    if (app->IsPlaying() != 0 && asked != 0 && elapsed < kForceQuitWaitMs) {
        // Whole seconds are taken off, so 12500 ms shows 18 and the last value before the wait
        // ends is 1, not 0.
        app->ShowChatLine(FormatString(" <c=%u>已经请求退出，请耐心等候其他玩家回应(%u秒)。\r\n",
                                       kChatWaitColour, 30 - elapsed / 1000));
    } else if (app->CanAskForceQuit() != 0) {
        ShowForceQuitDialog();
    } else if (app->IsQuitForbiddenRoom() != 0) {
        // Both events are empty, so this board only informs; neither button leaves the table.
        ShowConfirmBoard(
            "生命不息，战斗不止，请继续游戏。\r\n("
            "如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)",
            GameEvent(), GameEvent(), 5, 49, "qof打牌");
    } else {
        ShowConfirmBoard("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？",
                         MakeGameEvent(GetId(), kFrameCmdLeave), GameEvent(), 5, 53, "qof疑问");
    }
}

void CQoGameFrame::LeaveGame() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    std::string text;
    CGameConnect* connect = app->GetGameConnect();
    // A true result keeps the client at the table and shows the text. A false one, or no
    // connection at all, goes on to close the window.
    if (connect != nullptr && connect->LeaveGame(text, app->GetUserID(), app->GetChairNO())) {
        ShowConfirmBoard(text, GameEvent(), GameEvent(), 5, 0, "");
        return;
    }
    CloseAfterLeaving();
}

void CQoGameFrame::CloseAfterLeaving() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    app->ReportStateToHall(kClientMainWindowEndpoint);
    app->StopStatusThread();
    // The table is left: the close that follows must not ask again.
    if (CGameFrameWnd* window = app->GetFrameWnd()) {
        window->SetTableLeft();
    }
    if (plat::FrameWindowHost* host = WindowHost()) {
        host->RequestClose();
    }
}

void CQoGameFrame::ShowForceQuitDialog() {
    // Only one box may be open. The id is looked up instead of keeping a pointer, so a box that
    // has gone since is simply not found and a new one can open.
    if (forceQuitBoxId_ != 0 && GetObject(forceQuitBoxId_) != nullptr) {
        return;
    }
    CGameWinApp* app = GetGameWinApp();
    // Names what the player stands to lose: silver in a silver room, otherwise points, also when
    // there is no application object.
    const char* subject = app != nullptr && app->IsSilverRoom() != 0 ? "银两" : "积分";
    const std::string text = FormatString(
        "游戏还没结束，强退操作将扣除大量%"
        "s。输入理由请求其他玩家同意。（最多30个汉字，最多请求2次）",
        subject);
    auto* box = new CQoAskDlg();
    AddObject(box);
    if (!box->IsAttached()) {
        delete box;
        return;
    }
    box->Ask(text, MakeGameEvent(GetId(), kFrameCmdForceQuitOk),
             MakeGameEvent(GetId(), kFrameCmdForceQuitCancel), kForceQuitReasonLines);
    box->SetInputLimit(kForceQuitReasonBytes);
    box->SetTitle("请求强退");
    box->DrawTitle();
    box->EnableDrag(true);
    const RasterRect g = GameArea();
    box->MoveTo((g.left + g.right) / 2.0, (g.top + g.bottom) / 2.0);
    PlaceZ(*box, kRequestBoxDepth);
    box->Show();
    box->Update();
    if (CQoInputBox* input = box->GetInputBox()) {
        input->Focus();
    }
    PlaySound("SndHi", 1, nullptr);
    forceQuitBoxId_ = box->GetId();
}

// Sends the request and notes its count and time; OnQuitRequest reads that time to hold back
// further requests.
void CQoGameFrame::OnForceQuitOk(GameEvent* event) {
    // The reason is the box's heap text; a box without an input gives none.
    char* reason = reinterpret_cast<char*>(event->data);
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr) {
        if (CGameConnect* connect = app->GetGameConnect()) {
            connect->AskForceQuit(reason != nullptr ? std::string(reason) : std::string());
        }
        if (CGameInfo* info = app->GetGameInfo()) {
            info->SetForceQuitCount(info->GetForceQuitCount() + 1);
            info->SetForceQuitTime(plat::TickCount());
        }
    }
    // The handler owns the text and frees it even without an application. Clearing the event's
    // data keeps anyone after it from using the freed pointer.
    delete[] reason;
    event->data = 0;
    forceQuitBoxId_ = 0;
}

void CQoGameFrame::OnAskExit(const uint8_t* request, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || request == nullptr || length < 4) {
        return;
    }
    const int32_t userId = ReadI32Le(request);
    const _tagUSER_DATA* user = app->FindUserRecord(userId);
    if (user == nullptr) {
        return;  // nobody the table knows
    }
    std::string reason;
    // A record of 20 bytes or less carries no reason and leaves it empty. Otherwise the text ends
    // at its first zero or at the record's end: 30 bytes give at most 10.
    if (length > kAskExitTextOffset) {
        const auto* text = reinterpret_cast<const char*>(request + kAskExitTextOffset);
        reason.assign(text, strnlen(text, length - kAskExitTextOffset));
    }
    auto* box = new CQoAskExitDlg();
    AddObject(box);
    if (!box->IsAttached()) {
        delete box;
        return;
    }
    // Both answers carry the asking user's id and differ only in the last argument, 1 or 0. Going
    // through uint32_t keeps a negative id from being sign-extended in a 64-bit value.
    box->Ask(user->userName(), reason, GetCharacterImagePath(user->characterId(), 1),
             MakeGameEvent(GetId(), kFrameCmdAnswerLeave, uintptr_t(uint32_t(userId)), 1),
             MakeGameEvent(GetId(), kFrameCmdAnswerLeave, uintptr_t(uint32_t(userId)), 0),
             kAskExitSeconds);
    box->EnableDrag(true);
    PlaceZ(*box, kRequestBoxDepth);
    PlaySound("SndHi", 1, nullptr);
    // Gives the box its final depth and place and shows it, which is why there is no Show or
    // MoveTo here.
    PlaceNoticeBox(box);
}

}  // namespace Lumarex

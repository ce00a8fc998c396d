/*
 * Builds and refreshes the bar of a match: title, information line, own picture, digit boards and
 * ranking list. OnAdded creates the parts once and LayoutBar places them; a part that could not be
 * made stays null, which is why the methods test before use. The ranking is read afresh from the
 * application on each rebuild, and the boards and rows are drawn from it. The clock is a repeating
 * event sent to this object, whose ticks come back through OnEvent, advance the seconds and redraw
 * the line. The sign-up count uses that same line until the match has started.
 */
#include "gameframe/MatchListBar.h"

#include <algorithm>
#include <cstdlib>

#include "comm/LittleEndian.h"
#include "engine/BITObject.h"
#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/PlaneObject.h"
#include "gameframe/GameArea.h"
#include "gameframe/QoMatchList.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoDigit.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kBarPicture[] = "SystemMatchListBar";
constexpr char kNoBarPicture[] = "MatchListBar: no picture SystemMatchListBar";
constexpr uint32_t kPartLink = 0x1BC0EB;
constexpr int32_t kTitleHeight = 40;
constexpr int32_t kInfoWidth = 230;
constexpr int32_t kInfoHeight = 20;
constexpr int32_t kAvatarSide = 48;
constexpr uint32_t kTitleColour = 0x95E273;
constexpr uint32_t kInfoColour = 0xFFFF;
constexpr uint32_t kClockLineColour = 4353553;  // red 17, green 110, blue 66
constexpr uint32_t kClockShadeColour = 0x2C4D09;
constexpr uint32_t kClockPeriodMs = 1000;
// The ranking list: a scroll bar, the created hook and links.
constexpr uint32_t kListFlags =
    CHATBOX_FLAG_SCROLLBAR | CHATBOX_FLAG_CREATED_HOOK | CHATBOX_FLAG_LINKS;
constexpr int32_t kListHeight = 168;
constexpr int32_t kListMargin = 12;
constexpr double kListDepth = 10;
constexpr uint32_t kListFrameColour = 0;
constexpr int32_t kListFrameWidth = 5;
// Own match states that show only the rank board.
constexpr int32_t kOwnStatesRankOnly[] = {-4, -2, -1};

void HidePart(PObject* part) {
    if (part != nullptr) {
        part->Hide();
        part->Update();
    }
}

}  // namespace

// The length is in bytes, not characters. With width 230 the room is 200: a name of 12 bytes needs
// 192 and gets 32, while one of 20 bytes needs 320, so each byte gets 10 and the size is 20. An
// empty name skips the division and gets 32.
int32_t CMatchListBar::TitleFontSize(int32_t width, size_t bytes) {
    const int64_t room = int64_t(width) - 30;
    int64_t n = 16;
    if (bytes > 0 && 16 * int64_t(bytes) > room) {
        n = room / int64_t(bytes);
    }
    return int32_t(2 * std::clamp<int64_t>(n, 1, 16));
}

// For example, 3725 seconds give 01, 02 and 05. The game number is one more than the games played,
// so it names the current game, and 0 played shows as 01.
std::string CMatchListBar::ClockText(uint32_t seconds, int32_t gamesPlayed, bool haveRecord) {
    const uint32_t h = seconds / 3600;
    const uint32_t m = seconds % 3600 / 60;
    const uint32_t s = seconds % 60;
    if (haveRecord) {
        return FormatString(
            " <rgb=115,226,149>总第<rgb=198,255,10> %02d <rgb=115,226,149>局   "
            "比赛进行:<rgb=198,255,10>%02u小时%02u分%02u秒",
            gamesPlayed + 1, h, m, s);
    }
    return FormatString("           <rgb=115,226,149>比赛进行:<rgb=198,255,10>%02u小时%02u分%02u秒",
                        h, m, s);
}

std::string CMatchListBar::SignUpText(int32_t count) {
    return FormatString(
        "    <rgb=115,226,149>本场比赛当前<rgb=255,255,255> %d <rgb=115,226,149>人报名。", count);
}

int CMatchListBar::OnAdded() {
    SetName("MatchListBar");
    const PictureInfo picture = GetPicture(kBarPicture);
    // Leaving here means no part is made at all, and every part pointer stays null.
    if (picture.record == nullptr) {
        if (GameCore* core = GetCore()) {
            core->PostMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, MessageData(kNoBarPicture),
                              0);
        }
        return 1;
    }
    if (BITObject* body = CreateBITObject(picture)) {
        SetBody(body, kPartLink);
    }
    auto makeDigits = [this](const char* name, uint32_t setting) -> CQoDigit* {
        auto* digits = new CQoDigit();
        AddObject(digits);
        // A board that was not attached is freed here and reported as null, so the members never
        // hold a dangling pointer.
        if (!digits->IsAttached()) {
            delete digits;
            return nullptr;
        }
        digits->CreateDigits(name, setting);
        // Boards start hidden; ShowRank decides when they appear and where.
        digits->Hide();
        AddChild(digits, kPartLink);
        return digits;
    };
    rankBoard_ = makeDigits("digitUserRank", 4);
    restBoard_ = makeDigits("digitUserRest", 1);
    division_ = CreateBITObject(GetPicture("bitDivision"));
    if (division_ != nullptr) {
        division_->Hide();
        AddChild(division_, kPartLink);
    }
    avatar_ = CreatePlane(kAvatarSide, kAvatarSide, kTransparent);
    if (avatar_ != nullptr) {
        avatar_->EnableInput(true);
        CGameWinApp* app = GetGameWinApp();
        PObject* area = FindObjectByName("SubSystem");
        if (app != nullptr && area != nullptr) {
            // Going through uint32_t keeps a negative id from being sign-extended when the
            // pointer-sized value is wider than 32 bits.
            const uintptr_t own = uintptr_t(uint32_t(app->GetUserID()));
            for (uint32_t code :
                 {LUMAREX_EVENT_LBUTTON_DOWN, LUMAREX_EVENT_RBUTTON_DOWN, LUMAREX_EVENT_HOVER}) {
                // The events are addressed to the system area, not to this bar. If the area is not
                // found by name, the picture is still made but asks for nothing.
                avatar_->RegisterEvent(code, area->GetId(), kMatchBarAskDetail, own);
            }
        }
        AddChild(avatar_, kPartLink);
    }
    CreateRankingList();
    // The width is held at 1 or more, so a picture record with no width still gives a valid plane
    // size.
    title_ = CreatePlane(std::max(1, picture.srcWidth), kTitleHeight, kTransparent);
    if (title_ != nullptr) {
        title_->Show();
        AddChild(title_, kPartLink);
        info_ = CreatePlane(kInfoWidth, kInfoHeight, kTransparent);
        if (info_ != nullptr) {
            info_->SetFont(12, 400, kDefaultFace);
            info_->SetTextColour(kInfoColour, 1.0);
            // A tiny step in depth separates the line from the title plane it is attached to.
            PlaceZ(*info_, title_->GetZ() + 0.0001);
            info_->Show();
            title_->AddChild(info_, kPartLink);
        }
    }
    // Comes last because it places the parts made above and skips those that are null.
    LayoutBar();
    return 1;
}

void CMatchListBar::CreateRankingList() {
    auto* list = new CQoMatchList();
    AddObject(list);
    // The member is set after this test, so list_ is either null or an attached list.
    if (!list->IsAttached()) {
        delete list;
        return;
    }
    list_ = list;
    list->Create(100, 50, kListFlags, 512);
    list->CreateMenu();
    list->SetBackColor(kTransparent);
    list->Show();
    list->SetMaxTextSize(30);
    list->SetTextSize(12);
    list->SetTextColor(0);
}

// Positions are computed from the bar's current place and size, so this can be run again after the
// bar has moved or changed width.
void CMatchListBar::LayoutBar() {
    const double cx = GetX();
    const double top = GetTop();
    if (title_ != nullptr) {
        title_->MoveTo(cx, top + 30);
        title_->Update();
    }
    if (info_ != nullptr) {
        info_->MoveTo(cx, top + 67);
        info_->Update();
    }
    if (avatar_ != nullptr) {
        avatar_->MoveTo(GetLeft() + 36, top + 120);
        avatar_->Show();
        avatar_->Update();
    }
    // The boards' places depend on the own match state, so ShowRank sets them rather than this
    // method.
    ShowRank();
    // A bar narrower than the margin would give the list a negative width. At 230 the list is 218
    // wide.
    if (list_ != nullptr && GetWidth() >= kListMargin) {
        const int32_t width = int32_t(GetWidth()) - kListMargin;
        list_->ResizeBackground(width, kListHeight);
        list_->SetSize(width, kListHeight);
        list_->MoveTo(cx, GetBottom() - 90);
        PlaceZ(*list_, GetZ() + kListDepth);
        list_->SetLineSpacing(0);
        list_->Update();
    }
}

// A linear search by the user id in the entry's first field. The result points into a ranking
// record, so the callers read it at once and do not store it.
const uint8_t* CMatchListBar::OwnEntry() const {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return nullptr;
    }
    const int32_t count = app->ScoreListCount();
    for (int32_t i = 0; i < count; ++i) {
        const WireRecord<64>& entry = app->ScoreListEntry(size_t(i));
        if (entry.I32(0) == app->GetUserID()) {
            return entry.Data();
        }
    }
    return nullptr;
}

void CMatchListBar::ShowRank() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->ScoreListCount() < 1) {
        HidePart(rankBoard_);
        HidePart(division_);
        HidePart(restBoard_);
        return;
    }
    const uint8_t* own = OwnEntry();
    // Without an own entry the state counts as 0, which is not among the rank-only states, so all
    // three parts are shown.
    const int32_t state = own != nullptr ? ReadI32Le(own + 16) : 0;
    const double left = GetLeft();
    const double top = GetTop();
    auto place = [](PObject* part, double x, double y) {
        if (part != nullptr) {
            part->MoveTo(x, y);
            part->Show();
            part->Update();
        }
    };
    if (std::find(std::begin(kOwnStatesRankOnly), std::end(kOwnStatesRankOnly), state) !=
        std::end(kOwnStatesRankOnly)) {
        // Alone, the rank board sits 10 further right and 10 lower than it does beside the
        // division and the rest board.
        place(rankBoard_, left + 180, top + 125);
        HidePart(division_);
        HidePart(restBoard_);
        return;
    }
    place(rankBoard_, left + 170, top + 115);
    place(division_, left + 178, top + 125);
    place(restBoard_, left + 185, top + 127);
}

void CMatchListBar::ShowMatchListBlock() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    // The old rows go first, since FillRankingList only appends.
    if (list_ != nullptr) {
        list_->Clear();
    }
    // The players left come from the list's head, not from counting the entries. Below 1 the
    // boards are hidden, but the rows are still filled.
    const int32_t left = app->ScoreListHead().I32(12);
    if (left < 1) {
        HidePart(rankBoard_);
        HidePart(restBoard_);
        HidePart(division_);
    } else {
        const uint8_t* own = OwnEntry();
        const int32_t rank = own != nullptr ? ReadI32Le(own + 12) : 0;
        const struct {
            CQoDigit* board;
            int32_t value;
        } counts[] = {{rankBoard_, rank}, {restBoard_, left}};
        for (const auto& c : counts) {
            if (c.board != nullptr) {
                // A count still running is stopped before the board's value is read for the new
                // step.
                c.board->StopAnimation();
                // A fifth of the distance, rounded down: from 100 to 80 the step is 4, and a
                // distance below 5 gives 0.
                const int32_t step = std::abs(c.value - c.board->GetValue()) / 5;
                c.board->AnimateTo(c.value, step, 0, nullptr);
            }
        }
        // Runs after the values are set and can still hide the boards when the ranking has no
        // entries.
        ShowRank();
    }
    FillRankingList();
}

void CMatchListBar::FillRankingList() {
    CGameWinApp* app = GetGameWinApp();
    if (list_ == nullptr || app == nullptr) {
        return;
    }
    const int32_t count = app->ScoreListCount();
    const bool promotion = app->ScoreListHead().I32(20) != 0;
    const int32_t promoted = app->ScoreListHead().I32(8);
    // Keeps the row height at 1 or more when the row picture has no height.
    const int32_t rowHeight = std::max(1, GetPicture(kMatchRowPicture).srcHeight);
    for (int32_t i = 0; i < count; ++i) {
        auto* row = new CQoMatchBlock();
        list_->AddObject(row);
        if (!row->IsAttached()) {
            delete row;
            // One failed row ends the filling, so the list holds an unbroken run from the top and
            // never skips a rank.
            break;
        }
        // The row's index is its place in the ranking, counted from 0, and together with the
        // head's promotion values it selects the style.
        row->Create(list_->GetId(), int32_t(list_->GetViewWidth()), rowHeight,
                    app->ScoreListEntry(size_t(i)), CQoMatchBlock::StyleOf(i, promotion, promoted));
        list_->AppendObject(row);
    }
    list_->ScrollToTop();
    list_->UpdateScrollBar();
    if (PlaneObject* text = list_->GetTextPlane()) {
        text->DrawBorder(kListFrameColour, kListFrameWidth);
        text->Update();
    }
}

void CMatchListBar::ShowTitle() {
    CGameWinApp* app = GetGameWinApp();
    if (title_ == nullptr || app == nullptr) {
        return;
    }
    const std::string name = app->GetMatchName();
    // The size is worked out anew for each name, as it depends on both the plane's width and the
    // name's length.
    titleSize_ = TitleFontSize(title_->GetCanvasWidth(), name.size());
    title_->Clear();
    title_->SetFont(titleSize_, 700, kDefaultFace);
    title_->SetTextColour(kTitleColour, 1.0);
    title_->DrawTextCentred(title_->GetCanvasWidth() / 2, 15, name);
    title_->Update();
}

void CMatchListBar::ShowOwnAvatar() {
    CGameWinApp* app = GetGameWinApp();
    if (avatar_ == nullptr || app == nullptr) {
        return;
    }
    const _tagMATCH_USER* own = app->FindMatchPlayer(app->GetUserID());
    avatar_->Clear();
    // With no own player record, character 0 is used. When no path or picture is found, the plane
    // stays cleared instead of keeping the old image.
    const std::string name = GetCharacterImagePath(own != nullptr ? own->characterId() : 0, 2);
    if (!name.empty()) {
        const PictureInfo picture = GetPicture(name.c_str());
        if (picture.record != nullptr) {
            avatar_->DrawPicture(picture, 0, 0, kAvatarSide, kAvatarSide, 0, 1.0);
        }
    }
    avatar_->Update();
}

void CMatchListBar::StartClock() {
    // At most one repeat may run. A second one would add further ticks and make the clock run
    // fast.
    StopClock();
    clockSeconds_ = 0;
    const GameEvent tick = MakeGameEvent(GetId(), kMatchBarClockTick);
    clockEvent_ = AnimRepeat(kClockPeriodMs, -1, &tick);
}

void CMatchListBar::StopClock() {
    // Zero means that no repeat is running, so a second stop does nothing.
    if (clockEvent_ != 0) {
        StopEvent(clockEvent_);
        clockEvent_ = 0;
    }
}

void CMatchListBar::SyncClock() {
    CGameWinApp* app = GetGameWinApp();
    const int32_t word = app != nullptr ? app->GetSecondsToMatchStart() : 0;
    // At zero or above, or with no application, a clock already running is left as it is.
    if (word >= 0) {
        return;
    }
    StopClock();
    // Negated in 64 bits because the lowest 32-bit value has no positive counterpart there. A word
    // of -90 sets 90, and the next tick shows 1 minute 31.
    clockSeconds_ = uint32_t(-int64_t(word));
    const GameEvent tick = MakeGameEvent(GetId(), kMatchBarClockTick);
    clockEvent_ = AnimRepeat(kClockPeriodMs, -1, &tick);
}

void CMatchListBar::ShowMatchClock() {
    // Counts before drawing, so the first tick after StartClock shows one second. The time is
    // counted in ticks, not read from a system clock.
    ++clockSeconds_;
    CGameWinApp* app = GetGameWinApp();
    const _tagMATCH_USER* own = app != nullptr ? app->FindMatchPlayer(app->GetUserID()) : nullptr;
    DrawInfo(ClockText(clockSeconds_, own != nullptr ? own->I32(208) : 0, own != nullptr));
    if (info_ != nullptr) {
        // The two lines must follow DrawInfo, which clears the plane. The text colour is also the
        // line colour, so it is set back afterwards for the next text.
        info_->SetTextColour(kClockLineColour, 1.0);
        info_->DrawLine(74, 0, 74, kInfoHeight);
        info_->SetTextColour(kClockShadeColour, 1.0);
        info_->DrawLine(75, 0, 75, kInfoHeight);
        info_->SetTextColour(kInfoColour, 1.0);
        info_->Update();
    }
}

void CMatchListBar::ShowSignUpCount(int32_t count) {
    CGameWinApp* app = GetGameWinApp();
    // Once the match has started the line belongs to the clock, and a late count must not
    // overwrite it.
    if (app == nullptr || app->IsMatchStarted() != 0) {
        return;
    }
    DrawInfo(SignUpText(count));
}

void CMatchListBar::DrawInfo(const std::string& text) {
    // The text is kept even without a plane, so GetInfoText still answers with the latest line.
    infoText_ = text;
    if (info_ == nullptr) {
        return;
    }
    info_->Clear();
    info_->DrawText(0, 4, text);
    info_->Update();
}

int CMatchListBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case kMatchBarClockTick:
            ShowMatchClock();
            return 1;
        case kMatchBarRebuild:
            ShowMatchListBlock();
            return 1;
        case kMatchBarStartClock:
            StartClock();
            return 1;
        case kMatchBarStopClock:
            StopClock();
            return 1;
        case kMatchBarSignUpCount:
            // The count travels in the event's data word and is cut back to its low 32 bits.
            ShowSignUpCount(int32_t(uint32_t(event->data)));
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

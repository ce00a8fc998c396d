/*
 * Shows either a web page or a drawn score board in one area below two tabs, and switches between
 * them on clicks, timers and covering objects. boardActive_ says which is current: ShowAdvertTab
 * and ShowScoreTab set it, and ShowWebView reads it together with covered_ before showing the
 * page. Timed steps are events the bar sends itself through AnimWait and receives in OnEvent. The
 * board's data runs from the application's history through PlanScoreHistory into plan_, whose
 * width and height then serve for placing and scrolling.
 */
#include "gameframe/AdvertBar.h"

#include <algorithm>

#include "comm/FileUtil.h"
#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "platform/Ini.h"
#include "platform/UrlParts.h"
#include "qoFrameNT/AdvertCtrl.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"
#include "widgets/WynScrollBar.h"

namespace Lumarex {

namespace {

constexpr uint32_t kBoardKeyColour = 0xFF00FF;
constexpr int32_t kScrollBarHeight = 14;
constexpr uint32_t kLinkScrollBar = 0x180021;  // shown and hidden with the board
constexpr int32_t kScrollStep = 100;           // the first step off the left edge

// A negative value counts as not set and gives the fallback; 0 is a real setting and passes
// through.
int32_t Property(CClassSenior& object, uint32_t id, int32_t fallback) {
    const int32_t value = object.GetIntProperty(id);
    return value < 0 ? fallback : value;
}

}  // namespace

CAdvertBar::CAdvertBar() = default;

CAdvertBar::~CAdvertBar() = default;

// Null when the tab cannot be attached, so users of the tab pointers test them. Click and pointing
// carry the same code and share one path in OnEvent.
CQoStandButton* CAdvertBar::MakeTab(const char* picture, uint32_t code) {
    auto* tab = new CQoStandButton();
    AddObject(tab);
    if (!tab->IsAttached()) {
        delete tab;
        return nullptr;
    }
    const GameEvent click = MakeGameEvent(GetId(), code);
    tab->Create(GetPicture(picture), &click, 0, 4);
    // Pointing at a tab opens it too.
    if (PObject* body = tab->GetBody()) {
        body->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, GetId(), code);
    }
    tab->Show();
    tab->SetLocked(false);
    tab->Update();
    return tab;
}

// A looker in a random room does not count, so he gets both tabs and the board.
bool CAdvertBar::PlayerInRandomRoom() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && app->IsRandomRoom() != 0 && app->IsLookOn() == 0;
}

int CAdvertBar::OnAdded() {
    SetName("AdvertBar");
    CGameWinApp* app = GetGameWinApp();
    // The advert tab does not exist yet, so IsAdvertVisible is false and this call cannot bring
    // the page on screen; that waits for a later ShowWebView.
    OpenAdvertPage();

    advertTab_ = MakeTab("btnAdvertTab", kAdvertShowAdvertTab);
    // On this path secondTab_, scrollBar_ and board_ stay null, which is why the score and layout
    // methods test them.
    if (PlayerInRandomRoom()) {
        ShowWebView();  // the advert tab alone, and its page
        return 1;
    }
    const bool silver = app != nullptr && app->IsSilverRoom() != 0;
    secondTab_ = MakeTab(silver ? "btnDepositTab" : "btnScoreTab", kAdvertShowScoreTab);

    // Made before the board, which takes it as a linked child below.
    scrollBar_ = new CWynScrollBar();
    AddObject(scrollBar_);
    if (scrollBar_->IsAttached()) {
        scrollBar_->Create(GetId(), 100, kScrollBarHeight, false, 0);
        SkinScrollBarFromProperties(*scrollBar_);
        scrollBar_->Show();
    } else {
        delete scrollBar_;
        scrollBar_ = nullptr;
    }
    board_ = CreatePlane(10, 10, kBoardKeyColour);
    if (board_ != nullptr) {
        board_->SetKeyColour(kBoardKeyColour);
        board_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, GetId(), kAdvertBoardPressed);
        board_->Show();
        if (scrollBar_ != nullptr) {
            board_->AddChild(scrollBar_, kLinkScrollBar);
        }
    }
    BuildScoreHistory();
    if (app != nullptr) {
        // Read before ShowScoreTab, which uses both values at once: with the defaults 10 and 3 the
        // board opens with a ten second wait and two returns left.
        autoReturnSeconds_ =
            plat::IniGetInt("GAMESET", "AdvertACSencond", 10, app->GetGameIniFile());
        autoReturnsLeft_ = plat::IniGetInt("GAMESET", "AdvertACMaxCount", 3, app->GetGameIniFile());
    }
    ShowScoreTab();
    return 1;
}

int CAdvertBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case kAdvertScrollTo:
            // The data is the address of an array of doubles whose first entry is the position; a
            // zero address is passed over.
            if (const auto* record = reinterpret_cast<const double*>(event->data)) {
                ScrollTo(int32_t(record[0]));
            }
            break;
        case kAdvertScrollRight:
            ScrollRight();
            break;
        case kAdvertScrollLeft:
            ScrollLeft();
            break;
        case kAdvertShowAdvertTab:
            ShowAdvertTab();
            break;
        case kAdvertShowScoreTab:
            ShowScoreTab();
            break;
        case kAdvertAutoReturn:
            OnAutoReturn();
            break;
        case kAdvertBoardPressed:
            // Uses up the remaining returns, so later openings of the board start no new wait.
            autoReturnsLeft_ = 0;
            break;
        case kAdvertRebuildHistory:
            RebuildScoreHistory();
            break;
        case kAdvertCoverCheck:
            CheckCovers();
            break;
        default:
            break;
    }
    // The events handled above go on to the base class too.
    return CLumarexGui::OnEvent(event);
}

// An empty result is the one sign for no page, whether the application is missing, no address is
// set or it has no host; OpenAdvertPage tests nothing else.
std::string CAdvertBar::AdvertAddress() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return {};
    }
    // Without the lobby: the page the game ini names, if any.
    const std::string address =
        app->GetStandAloneMode() == 1
            ? plat::IniReadText("ADVERT", "StandAlonePage", "", app->GetGameIniFile())
            : app->GetAdvertUrl();
    // A lobby that gives no advert host gives no page.
    return plat::WebHostOf(address).empty() ? std::string() : address;
}

// Can be called repeatedly: the address opened last is not loaded again, and a different one
// reuses the existing web view.
void CAdvertBar::OpenAdvertPage() {
    const std::string address = AdvertAddress();
    if (address.empty() || address == openedAddress_) {
        return;
    }
    // Without a page to show no web view is made, and no web process started.
    if (!web_) {
        CGameWinApp* app = GetGameWinApp();
        web_ = std::make_unique<CAdvertCtrl>();
        web_->Create(app != nullptr ? app->GetMainWindow() : 0, {0, 0, 10, 10}, false);
        // The allow list and the address check are set before the first Navigate, so they are in
        // place for the first page.
        web_->SetAllowListFile(GetAdvertDomainFile());
        web_->EnableUrlCheck(true);
        // A view made after a layout has to be moved to the known pane here; one made earlier is
        // moved by LayoutBar.
        if (pane_.Width() > 0) {
            web_->MoveWindow(pane_);
            ShowWebView();
        }
    }
    openedAddress_ = address;
    web_->Navigate(address);
}

// Dropped when there is no web view. openedAddress_ is left alone, so OpenAdvertPage with the
// earlier address does not lead back from a page opened here.
void CAdvertBar::Navigate(const std::string& address) {
    if (web_) {
        web_->Navigate(address);
    }
}

void CAdvertBar::RefreshWebView() {
    if (web_ && web_->GetSafeHwnd() != 0) {
        web_->Refresh();
    }
}

void CAdvertBar::ClickPageElement(const std::string& text) {
    if (web_ && web_->GetSafeHwnd() != 0) {
        web_->ClickElementByText(text);
    }
}

// Worked out afresh on each call, so a changed bar width, property or chair count takes effect at
// the next build.
ScoreBoardMetrics CAdvertBar::Metrics() {
    ScoreBoardMetrics m;
    m.headerHeight = Property(*this, 50008, 22);
    m.rowHeight = Property(*this, 50009, 26);
    m.columnWidth = Property(*this, 50010, 70);
    m.barWidth = int32_t(GetWidth());
    CGameWinApp* app = GetGameWinApp();
    // At least four rows: with two chairs and the default heights the board is 22 + 4 * 26 = 126
    // high.
    m.rows = std::max(app != nullptr ? app->GetChairCount() : 0, 4);
    return m;
}

void CAdvertBar::LayoutBar() {
    const int32_t left = int32_t(GetLeft());
    const int32_t top = int32_t(GetTop());
    const int32_t width = int32_t(GetWidth());
    const int32_t tabRow = Property(*this, 50007, 28);
    const ScoreBoardMetrics m = Metrics();
    const int32_t l = m.headerHeight + m.rowHeight * m.rows;
    // An odd board height moves the tabs down by one pixel; 126 gives 0, 127 gives 1.
    const int32_t odd = (l % 2 != 0) ? 1 : 0;
    double right = left;
    for (CQoStandButton* tab : {advertTab_, secondTab_}) {
        if (tab == nullptr) {
            continue;
        }
        // MoveTo takes a centre. With left 0 and tabs 80 wide, the first is centred at 40 and ends
        // at 80; the second starts at 81 and is centred at 121.
        const double from = tab == advertTab_ ? left : right + 1;
        tab->MoveTo(from + tab->GetWidth() / 2, top + tabRow - tab->GetHeight() / 2 + odd);
        tab->Update();
        right = tab->GetRight();
    }
    const int32_t scrollBar = Property(*this, 50011, 0);
    // With the defaults and four rows the pane runs from 28 to 154 below the bar's top.
    // CheckCovers tests against this same rectangle.
    pane_ = {left, top + tabRow, left + width, top + tabRow + scrollBar + l};
    if (web_) {
        web_->MoveWindow(pane_);
    }
    if (board_ != nullptr) {
        // The board can be wider than the bar and slides sideways when scrolled; the clip keeps it
        // inside the bar and below the tabs.
        board_->SetClipRect(left, top + tabRow, int32_t(GetRight()), int32_t(GetBottom()));
    }
    if (scrollBar_ != nullptr) {
        const double height = scrollBar_->GetHeight();
        scrollBar_->ScaleTo(width, height);
        scrollBar_->MoveTo(left + width / 2.0, top + tabRow + l + height / 2.0);
        scrollBar_->Update();
    }
    // The board's place and scroll range depend on the bar's position and width, so each layout
    // ends with a rebuild.
    BuildScoreHistory();
}

void CAdvertBar::BuildScoreHistory() {
    CGameWinApp* app = GetGameWinApp();
    if (board_ == nullptr || app == nullptr) {
        return;
    }
    std::vector<std::string> names;
    // An empty chair adds an empty name, so the place in the list stays the chair number.
    for (int32_t chair = 0; chair < std::min(app->GetChairCount(), kMaxPlayers); ++chair) {
        names.push_back(app->IsChairOccupied(chair) ? app->GetPlayerNameByChair(chair) : "");
    }
    plan_ = PlanScoreHistory(app->GetScoreHistory(), names, app->IsSilverRoom() != 0, Metrics());
    const ScoreBoardLook look{app->GetAdvBkColor(), app->GetAdvGridColor(),
                              app->GetAdvHeaderColor(), app->GetAdvTextColor()};
    DrawScoreHistory(*board_, plan_, look, GetPicture("bitHistoryTitle"), GetPicture("jf_line"));
    const int32_t tabRow = Property(*this, 50007, 28);
    // The centre follows from the scrolled left edge: with left 10, scroll 100 and a plan 700 wide
    // it is 260, which puts the board's left edge at -90.
    board_->MoveTo(GetLeft() - scrollPosition_ + plan_.width / 2.0,
                   GetTop() + tabRow + plan_.height / 2.0);
    board_->Update();
    if (scrollBar_ != nullptr) {
        scrollBar_->SetRange(scrollPosition_, GetWidth(), plan_.width, -1);
        scrollBar_->Update();
    }
}

void CAdvertBar::RebuildScoreHistory() {
    BuildScoreHistory();
    MoveScrollBar(0);
}

// With a scroll bar, scrollPosition_ is not set here but when the bar's report reaches ScrollTo;
// without one, ScrollTo is called directly.
void CAdvertBar::MoveScrollBar(int32_t position) {
    if (scrollBar_ == nullptr) {
        ScrollTo(position);
        return;
    }
    scrollBar_->SetRange(position, GetWidth(), plan_.width, -1);
    scrollBar_->NotifyPosition();
}

// Only the lower end is bounded here; ScrollRight limits its own target. The height set by
// BuildScoreHistory is kept.
void CAdvertBar::ScrollTo(int32_t position) {
    scrollPosition_ = std::max(position, 0);
    if (board_ != nullptr) {
        board_->MoveTo(GetLeft() - scrollPosition_ + plan_.width / 2.0, board_->GetY());
        board_->Update();
    }
}

void CAdvertBar::ScrollLeft() {
    const int32_t o = scrollPosition_;
    const int32_t next = o - Metrics().columnWidth;
    // With columns 70 wide, 200 goes to 130, but 150 would land on 80 and goes straight to 0.
    MoveScrollBar(next < kScrollStep ? 0 : next);
}

void CAdvertBar::ScrollRight() {
    const int32_t o = scrollPosition_;
    int32_t next = o + Metrics().columnWidth;
    if (next >= 1 && next < kScrollStep) {
        next = kScrollStep;
    }
    // The right end is the board's width less the bar's. From 0 a 70 wide column gives 100, but a
    // 500 wide board in a 420 wide bar stops at 80. A board narrower than the bar gives a negative
    // limit, which becomes 0.
    MoveScrollBar(std::max(0, std::min(next, plan_.width - int32_t(GetWidth()))));
}

void CAdvertBar::ShowAdvertTab() {
    if (PlayerInRandomRoom()) {
        return;
    }
    for (CQoStandButton* tab : {advertTab_, secondTab_}) {
        if (tab != nullptr) {
            tab->Show();
            tab->SetLocked(tab == advertTab_);
            tab->Update();
        }
    }
    // Has to be cleared before ShowWebView, which shows nothing while the board is current.
    boardActive_ = false;
    if (board_ != nullptr) {
        board_->Hide();
        board_->Update();
    }
    ShowWebView();
}

void CAdvertBar::ShowScoreTab() {
    if (secondTab_ == nullptr) {
        return;  // a random-table player's bar has the advert alone
    }
    secondTab_->SetLocked(true);
    secondTab_->Update();
    if (advertTab_ != nullptr) {
        advertTab_->SetLocked(false);
        advertTab_->Update();
    }
    HideWebView();
    if (board_ != nullptr) {
        board_->Show();
        board_->Update();
    }
    boardActive_ = true;
    // Each opening spends one return. With three set, the first three openings, the one in OnAdded
    // included, start a wait and the fourth does not.
    if (autoReturnsLeft_ >= 1) {
        --autoReturnsLeft_;
        StartAutoReturnWait();
    }
}

void CAdvertBar::StartAutoReturnWait() {
    const GameEvent done = MakeGameEvent(GetId(), kAdvertAutoReturn);
    // Negative seconds count as 0, since the cast to unsigned would turn them into a huge wait.
    AnimWait(uint32_t(std::max(autoReturnSeconds_, 0)) * 1000, &done);
}

bool CAdvertBar::PointerOverBar() {
    const InputState state = GetInputState();
    double x = 0;
    double y = 0;
    return StatePointer(*this, &state, x, y) && x >= GetLeft() && x < GetRight() && y >= GetTop() &&
           y < GetBottom();
}

void CAdvertBar::OnAutoReturn() {
    // The wait may end after the advert tab was chosen by hand; then there is nothing to do.
    if (!boardActive_) {
        return;
    }
    // Waits another full period without spending a return.
    if (PointerOverBar()) {
        StartAutoReturnWait();
        return;
    }
    ShowAdvertTab();
}

// Tells whether the advert tab is the current one, not whether the page can be seen; covering is
// kept apart in covered_.
bool CAdvertBar::IsAdvertVisible() {
    return advertTab_ != nullptr && advertTab_->IsShown() && !boardActive_;
}

// Leaves boardActive_ and covered_ alone, so a later ShowWebView can decide afresh.
void CAdvertBar::HideWebView() {
    if (web_) {
        web_->ShowWindow(false);
    }
}

void CAdvertBar::ShowWebView() {
    if (web_ && IsAdvertVisible() && !covered_) {
        web_->ShowWindow(true);
    }
}

void CAdvertBar::WatchCovers() {
    // While watching, the next check is already pending; starting another would run two chains of
    // waits side by side.
    if (!watching_) {
        CheckCovers();
    }
}

void CAdvertBar::CheckCovers() {
    bool anyShown = false;
    bool covering = false;
    if (ObjectModule* objects = GetObjectModule()) {
        objects->ForEachObject([&](PObject& object) {
            const double z = object.GetZ();
            if (!object.IsShown() || z < kCoveringDepthLow || z >= kCoveringDepthHigh) {
                return;
            }
            // Counts an object that lies beside the pane too, so the checks go on and a later move
            // over the pane is noticed.
            anyShown = true;
            // The comparisons are strict, so an object that only touches the pane's edge does not
            // cover it.
            covering =
                covering || (object.GetLeft() < pane_.right && object.GetRight() > pane_.left &&
                             object.GetTop() < pane_.bottom && object.GetBottom() > pane_.top);
        });
    }
    if (covering != covered_) {
        // Stored before ShowWebView, which would still refuse with the old value.
        covered_ = covering;
        if (covering) {
            HideWebView();
        } else {
            ShowWebView();
        }
    }
    // With nothing shown the chain of waits ends here, and WatchCovers can start it again.
    watching_ = anyShown;
    if (watching_) {
        const GameEvent again = MakeGameEvent(GetId(), kAdvertCoverCheck);
        AnimWait(kCoverCheckMs, &again);
    }
}

}  // namespace Lumarex

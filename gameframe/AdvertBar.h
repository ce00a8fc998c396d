// The advert bar, the top bar of an ordinary client's system area
// ("AdvertBar"): two tabs over the platform's advert page (a web pane laid
// over the bar, following only listed hosts) and the score history board
// of the last games per player. Shown on the board, the bar goes back to
// the advert by itself a limited number of times, unless the pointer rests
// over it or the board was pressed.
//
// The web pane is a native view above every engine object: whatever of the
// table's comes to lie over the bar hides it (HideWebView) and shows it
// again when it goes (ShowWebView, which shows it only while the advert tab
// is the current one and nothing covers it). Boards, dialogs and pop-up
// lists cover it: once told one was opened (WatchCovers) the bar looks
// every quarter second while any of them is shown, and stops looking when
// the last one has gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/LumarexGui.h"
#include "gameframe/ScoreHistoryBoard.h"
#include "gameframe/SystemBars.h"
#include "platform/Display.h"

class CAdvertCtrl;

namespace Lumarex {

class CQoStandButton;
class CWynScrollBar;
class PlaneObject;

enum AdvertBarEventId : uint32_t {
    kAdvertScrollTo = 19840362,  // data: the scroll bar's {position, view, content}
    kAdvertScrollRight = 19840363,
    kAdvertScrollLeft = 19840364,
    kAdvertShowAdvertTab = 19840402,
    kAdvertShowScoreTab = 19840403,
    kAdvertAutoReturn = 19840404,
    kAdvertBoardPressed = 19840405,
    kAdvertRebuildHistory = 80000054,
    kAdvertCoverCheck = 80000110,
};

// Boards, dialogs and pop-up lists lie at these depths and over the pane;
// the frame's own borders and top bar start at the upper one.
inline constexpr double kCoveringDepthLow = 89900;
inline constexpr double kCoveringDepthHigh = 100000;
inline constexpr uint32_t kCoverCheckMs = 250;

class CAdvertBar : public CLumarexGui, public SystemBar, public SystemAdvertBar {
public:
    CAdvertBar();
    ~CAdvertBar() override;

    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    // The advert page's address; "" when there is none to show (no web view
    // is made then).
    std::string AdvertAddress();
    // Opens the advert page once its address is known (the lobby's start
    // data names the room's advert host after the bar is made).
    void OpenAdvertPage() override;
    void LayoutBar() override;
    virtual void ClickPageElement(const std::string& text);
    virtual void RefreshWebView();
    virtual void Navigate(const std::string& address);
    virtual void BuildScoreHistory();
    void RebuildScoreHistory() override;
    virtual void ScrollTo(int32_t position);
    virtual void ScrollLeft();
    virtual void ScrollRight();
    virtual void ShowAdvertTab();
    virtual void ShowScoreTab();
    virtual void OnAutoReturn();
    virtual bool IsAdvertVisible();
    void HideWebView() override;
    void ShowWebView() override;
    void WatchCovers() override;
    // The system area's event 80000060: the page to show.
    void ShowAdvertText(const std::string& text) override { Navigate(text); }

    bool IsBoardActive() const { return boardActive_; }
    int32_t AutoReturnsLeft() const { return autoReturnsLeft_; }
    int32_t AutoReturnSeconds() const { return autoReturnSeconds_; }
    int32_t ScrollPosition() const { return scrollPosition_; }
    CAdvertCtrl* WebCtrl() const { return web_.get(); }
    bool IsPaneCovered() const { return covered_; }
    bool IsWatchingCovers() const { return watching_; }
    CQoStandButton* AdvertTab() const { return advertTab_; }
    CQoStandButton* SecondTab() const { return secondTab_; }
    PlaneObject* Board() const { return board_; }
    CWynScrollBar* ScrollBar() const { return scrollBar_; }
    const ScoreBoardPlan& BoardPlan() const { return plan_; }

private:
    CQoStandButton* MakeTab(const char* picture, uint32_t code);
    ScoreBoardMetrics Metrics();
    bool PlayerInRandomRoom();
    bool PointerOverBar();
    void StartAutoReturnWait();
    // Puts the scroll bar at `position`; it reports back (kAdvertScrollTo).
    void MoveScrollBar(int32_t position);
    // Hides or shows the pane by what covers it now; looks again after a
    // while as long as any board is shown.
    void CheckCovers();

    CQoStandButton* advertTab_ = nullptr;
    CQoStandButton* secondTab_ = nullptr;
    std::unique_ptr<CAdvertCtrl> web_;
    PlaneObject* board_ = nullptr;
    CWynScrollBar* scrollBar_ = nullptr;
    ScoreBoardPlan plan_;
    int32_t autoReturnSeconds_ = 10;
    int32_t autoReturnsLeft_ = 3;
    bool boardActive_ = false;
    int32_t scrollPosition_ = 0;
    plat::DisplayRect pane_;  // the web pane's place in the window
    std::string openedAddress_;
    bool covered_ = false;
    bool watching_ = false;
};

}  // namespace Lumarex

// The activity bar ("ActivityBar"): the row of the platform's activity
// buttons above the chat box (sign-in, allowance, recharge, exchange, tasks,
// lottery, ranking, report, mail) in the order the server's web
// configuration gives. A button opens its page in the bar's web page dialog;
// the report button first sends the player report. Two guide bubbles point
// a new user at the report and mail buttons.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LumarexGui.h"
#include "gameframe/SystemBars.h"
#include "qoFrameNT/WebDialog.h"

class CGameWinApp;

namespace Lumarex {

class BITObject;
class CGridElement;
class CGridWidget;

enum ActivityBarEventId : uint32_t {
    kActivityButton = LUMAREX_EVENT_CLICK,  // data: the button index
    kActivityReportBubble = 80000107,
    kActivityMailBubble = 80000108,
};

inline constexpr int32_t kActivityReportIndex = 7;
inline constexpr int32_t kActivityMailIndex = 8;
// The platform's activities, indexes 0 to 8.
inline constexpr int32_t kActivityCount = 9;

// The page caption of a button index ("" beyond the nine).
std::string ActivityCaption(int32_t index);

class CActivityBar : public CLumarexGui, public SystemBar {
public:
    CActivityBar();
    ~CActivityBar() override;

    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    void LayoutBar() override;
    // 1 opened or ignored, 0 refused.
    virtual int OpenActivityPage(int32_t index);
    // True when the report service took the report; `message` says why not.
    virtual bool ReportPlayer(int32_t type, std::string& message);

    CGridWidget* Grid() const { return grid_; }
    CWebDialog& WebDialog() { return dialog_; }
    BITObject* ReportBubble() const { return reportBubble_; }
    BITObject* MailBubble() const { return mailBubble_; }
    CGridElement* ElementOf(int32_t index) const;

private:
    void PlaceBubble(BITObject* bubble, int32_t index, double dx);
    void PaintBack(int32_t width, int32_t height);
    // The guide: the report bubble gives way to the mail bubble, which ends it.
    void PassReportBubble(CGameWinApp& app);
    void PassMailBubble(CGameWinApp& app);

    CGridWidget* grid_ = nullptr;
    CWebDialog dialog_;
    BITObject* reportBubble_ = nullptr;
    BITObject* mailBubble_ = nullptr;
    CGridElement* elements_[kActivityCount] = {};
};

}  // namespace Lumarex

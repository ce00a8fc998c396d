/*
 * Builds a grid of picture buttons, opens a web page for the button clicked and walks a two-step
 * guide shown as bubbles. OnAdded creates the grid, then the bubbles, then the buttons, and
 * registers their clicks so that they come back through OnEvent. The guide's step is held by the
 * application as its guide flag, 1 for the report bubble and 2 for the mail bubble; LayoutBar
 * reads it and the two Pass methods move it on. The bubbles are created hidden and get their place
 * from LayoutBar, so that has to follow OnAdded.
 */
#include "gameframe/ActivityBar.h"

#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "gameframe/PlayerReport.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/GridWidget.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kLookerRefusal[] = "对不起，您是旁观者，无法进行此操作！";
constexpr uint32_t kBubbleDepth = 100000;
constexpr uint32_t kGridDepth = 1000;
// The bubbles stand left of and above their buttons' centres.
constexpr double kReportBubbleShift = -25;
constexpr double kMailBubbleShift = -35;
constexpr double kBubbleRise = 53;

}  // namespace

// A bar index also picks an entry of HallButtonNames, so the two counts have to agree; a mismatch
// stops the build.
static_assert(kActivityCount == kHallButtonCount);

std::string ActivityCaption(int32_t index) {
    // The order is the meaning of the index: entries 7 and 8 have to stay the ones
    // kActivityReportIndex and kActivityMailIndex refer to.
    static const char* const kCaptions[kActivityCount] = {"签到", "低保",   "充值", "兑换", "任务",
                                                          "抽奖", "排行赛", "举报", "邮件"};
    return index >= 0 && index < kActivityCount ? kCaptions[index] : "";
}

CActivityBar::CActivityBar() = default;
CActivityBar::~CActivityBar() = default;

// Null for an index out of range and also for a button that was not enabled or did not attach, so
// callers have to test the result.
CGridElement* CActivityBar::ElementOf(int32_t index) const {
    return index >= 0 && index < kActivityCount ? elements_[index] : nullptr;
}

int CActivityBar::OnAdded() {
    SetName(kActivityBarName);
    grid_ = new CGridWidget();
    AddObject(grid_);
    // An unattached grid is deleted here, and the pointer is cleared because LayoutBar tests it.
    // Returning now leaves the bar without bubbles and buttons.
    if (!grid_->IsAttached()) {
        delete grid_;
        grid_ = nullptr;
        return 1;
    }
    grid_->CreateWindow(60, 60, false);
    grid_->SetTextColor(255);
    grid_->MoveTo(0, 0);
    grid_->Show();
    grid_->SetItemSpacing(1);
    grid_->SetLineSpacing(0);
    grid_->SetZ(kGridDepth);
    SetBody(grid_, LUMAREX_LINK_FULL_FOLLOW);

    // Gives null when the object cannot be created, which PlaceBubble and the Pass methods accept.
    // Each bubble has its own click code, so OnEvent can tell the two apart.
    const auto makeBubble = [&](const char* picture, uint32_t code) -> BITObject* {
        BITObject* bubble = CreateBITObject(GetPicture(picture));
        if (bubble == nullptr) {
            return nullptr;
        }
        bubble->MakeTopLayer();
        bubble->Hide();
        bubble->SetZ(kBubbleDepth);
        bubble->RegisterEvent(LUMAREX_EVENT_CLICK, GetId(), code);
        bubble->Update();
        return bubble;
    };
    reportBubble_ = makeBubble("bub_举报", kActivityReportBubble);
    mailBubble_ = makeBubble("bub_邮件", kActivityMailBubble);

    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return 1;
    }
    const std::vector<std::string>& names = app->HallButtonNames();
    for (int32_t index : app->EnabledBarButtons()) {
        // The last test drops a repeated index, so the first occurrence keeps its place in the
        // row. An index also needs a picture name: with eight names, index 8 is skipped.
        if (index < 0 || index >= kActivityCount || size_t(index) >= names.size() ||
            elements_[index] != nullptr) {
            continue;
        }
        auto* element = new CGridElement();
        grid_->AddObject(element);
        if (!element->IsAttached()) {
            delete element;
            continue;
        }
        element->CreateElement(GetPicture(names[size_t(index)].c_str()), true);
        // The button index travels as the event's data, and OnEvent turns it back into an index.
        if (PObject* body = element->GetBody()) {
            body->RegisterEvent(LUMAREX_EVENT_CLICK, GetId(), kActivityButton, uintptr_t(index));
        }
        elements_[index] = element;
        grid_->AddTarget(element, false);
    }
    grid_->RefreshAll();
    grid_->ScrollToTop();
    return 1;
}

// Does nothing if the button is not on the bar. With the mail button at (400, 300) the bubble goes
// to (365, 247), one depth level above the button.
void CActivityBar::PlaceBubble(BITObject* bubble, int32_t index, double dx) {
    CGridElement* element = ElementOf(index);
    if (bubble == nullptr || element == nullptr) {
        return;
    }
    bubble->SetZ(element->GetZ() + 1);
    bubble->MoveTo(element->GetX() + dx, element->GetY() - kBubbleRise);
    bubble->Show();
    bubble->Update();
}

void CActivityBar::PaintBack(int32_t width, int32_t height) {
    PlaneObject* back = grid_->GetBackPlane();
    if (back == nullptr) {
        return;
    }
    // As the chat box bar's: its head picture across the top, its pattern
    // repeated below.
    const PictureInfo head = GetPicture("SystemChatBox1");
    const PictureInfo pattern = GetPicture("SystemChatBox2");
    back->DrawPicture(head, 0, 0, width, head.srcHeight, 0, 1.0);
    // A pattern of height 0 would keep y from advancing and the loop from ending. With a head of
    // 30, a pattern of 20 and a height of 100, rows are drawn at 30, 50, 70 and 90.
    if (pattern.srcHeight > 0) {
        for (int32_t y = head.srcHeight; y < height; y += pattern.srcHeight) {
            back->DrawPicture(pattern, 0, y, width, pattern.srcHeight, 0, 1.0);
        }
    }
    back->Update();
}

void CActivityBar::LayoutBar() {
    if (grid_ == nullptr) {
        return;
    }
    const int32_t width = int32_t(GetWidth());
    const int32_t height = int32_t(GetHeight());
    grid_->MoveTo(GetX(), GetY());
    // The grid is two pixels smaller each way than its background, so a bar of 2 or less would
    // give it no size; such a bar is only moved and refreshed.
    if (width > 2 && height > 2) {
        grid_->ResizeBackground(width, height);
        PaintBack(width, height);
        grid_->SetSize(width - 2, height - 2);
    }
    grid_->RefreshAll();
    CGameWinApp* app = GetGameWinApp();
    // PlaceBubble reads the buttons' coordinates, so this comes after the grid has been moved,
    // sized and refreshed. Each layout shows the bubble again while its step lasts.
    const int32_t guide = app != nullptr ? app->GetGuideFlag() : 0;
    if (guide == 1) {
        PlaceBubble(reportBubble_, kActivityReportIndex, kReportBubbleShift);
    } else if (guide == 2) {
        PlaceBubble(mailBubble_, kActivityMailIndex, kMailBubbleShift);
    }
}

// Needs both step 1 and a bubble on screen, so a second click changes nothing. Setting the flag to
// 2 also keeps the next layout from bringing the report bubble back.
void CActivityBar::PassReportBubble(CGameWinApp& app) {
    if (app.GetGuideFlag() != 1 || reportBubble_ == nullptr || !reportBubble_->IsShown()) {
        return;
    }
    reportBubble_->Hide();
    reportBubble_->Update();
    app.SetGuideFlag(2);
    PlaceBubble(mailBubble_, kActivityMailIndex, kMailBubbleShift);
}

// Acts in step 2 only: a click on the mail button while the flag is still 1 leaves the guide where
// it is.
void CActivityBar::PassMailBubble(CGameWinApp& app) {
    if (app.GetGuideFlag() != 2 || mailBubble_ == nullptr || !mailBubble_->IsShown()) {
        return;
    }
    mailBubble_->Hide();
    mailBubble_->Update();
    app.ClearGuideFlag();
}

int CActivityBar::OpenActivityPage(int32_t index) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return 1;
    }
    // Closed before any test, so a refusal or an empty address leaves no earlier page open.
    dialog_.Close();
    if (index == kActivityReportIndex) {
        PassReportBubble(*app);
    }
    if (index == kActivityMailIndex) {
        // The guide moves on before the looker test, so a looker's click ends the mail step even
        // though the page is refused.
        PassMailBubble(*app);
        if (app->IsLookOn() != 0) {
            app->ShowConfirmBox(kLookerRefusal, GameEvent(), GameEvent(), 3, 0x30, "qof抱歉");
            return 0;
        }
    }
    int32_t width = 0;
    int32_t height = 0;
    const std::string address = app->BuildWebQuery(index, width, height);
    // An empty address opens nothing but still returns 1; 0 is kept for the refusal above.
    if (!address.empty()) {
        dialog_.SetPageSize(width, height, true);
        dialog_.Open(ActivityCaption(index), address, "");
    }
    return 1;
}

bool CActivityBar::ReportPlayer(int32_t type, std::string& message) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    return ReportPlayers(*app, type, message);
}

int CActivityBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    CGameWinApp* app = GetGameWinApp();
    switch (event->code) {
        case kActivityButton: {
            const int32_t index = int32_t(event->data);
            // The report decides whether the page opens. If it fails, OpenActivityPage is not
            // reached, so the report bubble stays as well.
            if (index == kActivityReportIndex) {
                std::string message;
                if (!ReportPlayer(kReportFromActivityBar, message)) {
                    if (app != nullptr) {
                        app->ShowConfirmBox(message, GameEvent(), GameEvent(), 3, 0x30, "qof抱歉");
                    }
                    return 1;
                }
            }
            OpenActivityPage(index);
            return 1;
        }
        // A click on a bubble only moves the guide on; it opens no page.
        case kActivityReportBubble:
            if (app != nullptr) {
                PassReportBubble(*app);
            }
            return 1;
        case kActivityMailBubble:
            if (app != nullptr) {
                PassMailBubble(*app);
            }
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

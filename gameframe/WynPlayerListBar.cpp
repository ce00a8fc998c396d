/*
 * Builds the user list out of a header plane, a list object, two scroll bars and two filler cells,
 * and keeps them aligned as the bar is resized or scrolled. Columns should be added before Create,
 * which sizes the planes from their total width and ends with Layout. Layout places the parts and
 * then calls RebuildRows, which refills the list from the application and gives the scroll bars
 * their new ranges. Scrolling goes through the bars: a changed position is announced, comes back
 * to OnEvent as a scroll position event, and ScrollTo then moves the list and header.
 */
#include "gameframe/WynPlayerListBar.h"

#include <algorithm>

#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "gameframe/WynUserList.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/WidgetSupport.h"
#include "widgets/WynScrollBar.h"

namespace Lumarex {

namespace {

constexpr const char* kHeaderPicture = "SystemUserListBar";
constexpr uint32_t kLinkScrollBar = 0x180021;
// Offsets from the bar's own z: the two cells sit at 0.001, the list and header at 0.005 and the
// scroll bars at 0.006.
constexpr double kAbove = 0.005;
constexpr double kCellAbove = 0.001;
constexpr double kHorizontalStep = 10;

}  // namespace

int CWynPlayerListBar::OnAdded() {
    SetName(kUserListBarName);
    return 1;
}

int32_t CWynPlayerListBar::HeaderHeight() {
    return GetPicture(kHeaderPicture).srcHeight;
}

int32_t CWynPlayerListBar::RowHeight() {
    return GetPicture("UserListBlock").srcHeight;
}

int32_t CWynPlayerListBar::AddColumn(const _tagUSERLIST_COLUMN& column) {
    columns_.push_back(column);
    // The running sum sets the width of the list and header. Layout may later raise it above the
    // sum of the columns to fill the view.
    totalWidth_ += column.width;
    return int32_t(columns_.size());
}

int32_t CWynPlayerListBar::AddColumnEx(int32_t kind, int32_t width, const char* title) {
    // A null title becomes an empty one here, because a std::string must not be built from a null
    // pointer.
    return AddColumn({kind, width, title != nullptr ? title : ""});
}

int32_t CWynPlayerListBar::CountRows() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? CountUserListRows(*app) : 0;
}

void CWynPlayerListBar::Create() {
    // On this path list_ stays null, which makes the later layout, rebuild and scroll calls return
    // early.
    if (GetPicture(kHeaderPicture).record == nullptr) {
        if (GameCore* core = GetCore()) {
            core->SendMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, 0, 0);
        }
        return;
    }
    const double z = GetZ();
    const uint32_t id = GetId();
    auto* list = new CWynUserList();
    AddObject(list);
    // An object that was not attached is still owned here and has to be deleted. list_ is set only
    // after this test, so a non-null list_ means an attached list.
    if (!list->IsAttached()) {
        delete list;
        return;
    }
    list_ = list;
    // The sizes are kept at 1 or more, since there may be no columns, and CountRows gives 0
    // without an application.
    list->Create(std::max(totalWidth_, 1), std::max(CountRows() * RowHeight(), 1));
    list->SetColumns(&columns_);
    list->BuildPopupMenu();
    PlaceZ(*list, z + kAbove);
    list->Show();
    list->Update();
    // Wheel turns over the list are sent to this bar's id as scroll events, so OnEvent handles
    // them like any other scroll request. The header is registered the same way.
    list->RegisterEvent(LUMAREX_EVENT_WHEEL_UP, id, LUMAREX_EVENT_SCROLL_UP);
    list->RegisterEvent(LUMAREX_EVENT_WHEEL_DOWN, id, LUMAREX_EVENT_SCROLL_DOWN);

    header_ = CreatePlane(std::max(totalWidth_, 1), HeaderHeight(), kTransparent);
    if (header_ != nullptr) {
        header_->SetZ(z + kAbove);
        header_->Show();
        header_->SetSelectable(true);
        header_->EnableInput(true);
        header_->RegisterEvent(LUMAREX_EVENT_WHEEL_UP, id, LUMAREX_EVENT_SCROLL_UP);
        header_->RegisterEvent(LUMAREX_EVENT_WHEEL_DOWN, id, LUMAREX_EVENT_SCROLL_DOWN);
    }
    // Returns null when the bar cannot be attached; the rest of the class then treats that bar's
    // thickness as 0. The length of 100 is provisional, as Layout scales the bar to the view.
    auto makeBar = [&](bool vertical) -> CWynScrollBar* {
        auto* bar = new CWynScrollBar();
        list->AddObject(bar);
        if (!bar->IsAttached()) {
            delete bar;
            return nullptr;
        }
        bar->Create(id, vertical ? 14 : 100, vertical ? 100 : 14, vertical, 0);
        SkinScrollBarFromProperties(*bar);
        PlaceZ(*bar, z + kAbove + 0.001);
        bar->Show();
        list->AddChild(bar, kLinkScrollBar);
        return bar;
    };
    horizontal_ = makeBar(false);
    vertical_ = makeBar(true);
    // Read from the finished scroll bars, so both must be made before the two cells that take
    // their thickness.
    const int32_t barWidth = vertical_ != nullptr ? int32_t(vertical_->GetWidth()) : 0;
    const int32_t barHeight = horizontal_ != nullptr ? int32_t(horizontal_->GetHeight()) : 0;
    headerCell_ = CreatePlane(std::max(barWidth, 1), HeaderHeight(), kTransparent);
    corner_ = CreatePlane(std::max(barWidth, 1), std::max(barHeight, 1), kTransparent);
    for (PlaneObject* cell : {headerCell_, corner_}) {
        if (cell != nullptr) {
            cell->SetZ(z + kCellAbove);
            cell->Show();
        }
    }
    Layout();
}

void CWynPlayerListBar::PlaceList() {
    if (list_ == nullptr) {
        return;
    }
    const int32_t barWidth = vertical_ != nullptr ? int32_t(vertical_->GetWidth()) : 0;
    const int32_t barHeight = horizontal_ != nullptr ? int32_t(horizontal_->GetHeight()) : 0;
    const int32_t left = int32_t(GetLeft());
    const int32_t top = int32_t(GetTop()) + HeaderHeight();
    // The view is what remains between the header and the scroll bars. The list's plane is as
    // large as its whole content, so without this clip it would show over them.
    const int32_t right = int32_t(GetRight()) - barWidth;
    const int32_t bottom = int32_t(GetBottom()) - barHeight;
    if (PlaneObject* body = list_->GetPlane()) {
        body->SetClipRect(left, top, right, bottom);
    }
    // MoveTo takes a centre, hence the half sizes. This puts the list at scroll offset 0, so a
    // caller that wants to keep the offset must have the bars announce their positions afterwards,
    // as RebuildRows does.
    list_->MoveTo(left + list_->GetWidth() / 2.0, top + list_->GetHeight() / 2.0);
    list_->Update();
}

int32_t CWynPlayerListBar::RebuildRows() {
    CGameWinApp* app = GetGameWinApp();
    if (list_ == nullptr || app == nullptr) {
        return 0;
    }
    list_->Clear();
    for (const _tagUSERLIST_ROW& row : BuildUserListRows(*app)) {
        list_->AddRow(row);
    }
    const int32_t rows = list_->RowCount();
    // The content height follows the rows really added: 6 rows of 26 give 156.
    list_->Resize(totalWidth_, std::max(rows * RowHeight(), 1));
    PlaceList();
    // A bar 400 high with a 22 header and a 14 scroll bar leaves a view of 364.
    const double viewHeight =
        GetHeight() - HeaderHeight() - (horizontal_ != nullptr ? horizontal_->GetHeight() : 0);
    const double viewWidth = GetWidth() - (vertical_ != nullptr ? vertical_->GetWidth() : 0);
    if (vertical_ != nullptr) {
        // The old position is passed back in with the new view and content sizes. The announcement
        // after it lets ScrollTo undo the reset to offset 0 made by PlaceList.
        vertical_->SetRange(vertical_->GetPosition(), viewHeight, list_->GetHeight(), -1);
        vertical_->NotifyPosition();
    }
    if (horizontal_ != nullptr) {
        horizontal_->SetRange(horizontal_->GetPosition(), viewWidth, list_->GetWidth(), -1);
        horizontal_->NotifyPosition();
    }
    return list_->RedrawAll();
}

void CWynPlayerListBar::DrawHeader() {
    CGameWinApp* app = GetGameWinApp();
    const uint32_t colour = app != nullptr ? app->GetPlayerViewHeaderColor() : 0;
    const PictureInfo back = GetPicture(kHeaderPicture);
    if (header_ != nullptr) {
        header_->Clear();
        header_->SetTextColour(colour, 1.0);
        header_->SetFont(12, 400, kDefaultFace);
        header_->DrawPicture(back, 0, 0, 0, 0, 0.0, 1.0);
        const PictureInfo divider = GetPicture("SystemDivide");
        // Centres the 12-high text: a header of 22 gives 5.
        const int32_t textTop = (HeaderHeight() - 12) / 2;
        int32_t x = 0;
        for (size_t i = 0; i < columns_.size(); ++i) {
            // The first column has no divider before it. With widths 100 and 60, the second column
            // has its divider at 100 and its title at 104, and the third has its divider at 160.
            if (i == 0) {
                header_->DrawText(x + 3, textTop, columns_[i].title);
            } else {
                header_->DrawPicture(divider, x, 2, -1, -1, 0.0, 1.0);
                header_->DrawText(x + 4, textTop, columns_[i].title);
            }
            x += columns_[i].width;
        }
        header_->Update();
    }
    if (headerCell_ != nullptr) {
        headerCell_->Clear();
        headerCell_->DrawPicture(back, 0, 0, 0, 0, 0.0, 1.0);
        headerCell_->Update();
    }
    const PictureInfo corner = GetPicture("滚动角");
    if (corner_ != nullptr && corner.srcHeight >= 1) {
        corner_->Clear();
        corner_->DrawPicture(corner, 0, 0, 0, 0, 0.0, 1.0);
        corner_->Update();
    }
}

void CWynPlayerListBar::Layout() {
    if (GetWidth() < 0 || list_ == nullptr) {
        return;
    }
    const int32_t barWidth = vertical_ != nullptr ? int32_t(vertical_->GetWidth()) : 0;
    const int32_t barHeight = horizontal_ != nullptr ? int32_t(horizontal_->GetHeight()) : 0;
    const int32_t headerHeight = HeaderHeight();
    const int32_t width = int32_t(GetWidth());
    // Stretches the content to fill a wider view: a width of 300 with a 14 scroll bar raises a
    // total of 240 to 286. The header is resized at once, the list later in RebuildRows.
    if (width - barWidth > totalWidth_) {
        totalWidth_ = width - barWidth;
        if (header_ != nullptr) {
            ResizePlane(*header_, totalWidth_, headerHeight);
        }
    }
    const double left = GetLeft(), top = GetTop(), right = GetRight(), bottom = GetBottom();
    if (header_ != nullptr) {
        header_->SetClipRect(int32_t(left), int32_t(top), int32_t(right) - barWidth,
                             int32_t(top) + headerHeight);
        // Like the list, the header is first placed at offset 0; the horizontal bar's announcement
        // in RebuildRows shifts it back.
        header_->MoveTo(left + header_->GetWidth() / 2.0, top + headerHeight / 2.0);
        header_->Update();
    }
    if (headerCell_ != nullptr) {
        headerCell_->MoveTo(right - barWidth / 2.0, top + headerHeight / 2.0);
        headerCell_->Update();
    }
    PlaceList();
    if (horizontal_ != nullptr) {
        const double length = GetWidth() - barWidth;
        horizontal_->ScaleTo(length, barHeight);
        horizontal_->MoveTo(left + length / 2.0, bottom - barHeight / 2.0);
        horizontal_->Update();
    }
    if (vertical_ != nullptr) {
        // The vertical bar runs from below the header to above the horizontal bar, leaving the
        // lower right square to the corner cell.
        const double length = GetHeight() - headerHeight - barHeight;
        vertical_->ScaleTo(barWidth, length);
        vertical_->MoveTo(right - barWidth / 2.0, top + headerHeight + length / 2.0);
        vertical_->Update();
    }
    if (corner_ != nullptr) {
        corner_->MoveTo(right - barWidth / 2.0, bottom - barHeight / 2.0);
        corner_->Update();
    }
    DrawHeader();
    // Comes last because it announces the scroll positions, which must act on parts already placed
    // and sized.
    RebuildRows();
}

void CWynPlayerListBar::Scroll(CWynScrollBar* bar, double step, double content) {
    if (bar == nullptr) {
        return;
    }
    // A negative range is raised to 0, since std::clamp needs its lower bound not to exceed the
    // upper. From position 20 with a step of 26 and a range of 40, the result is 40.
    const double range = std::max(bar->GetRange(), 0);
    const double position = std::clamp(bar->GetPosition() + step, 0.0, range);
    // Already at the end in that direction, so nothing is announced or moved.
    if (position == bar->GetPosition()) {
        return;
    }
    bar->SetRange(position, bar->GetView(), content, -1);
    bar->NotifyPosition();
}

void CWynPlayerListBar::ScrollUp() {
    if (list_ != nullptr) {
        Scroll(vertical_, -RowHeight(), list_->GetHeight());
    }
}

void CWynPlayerListBar::ScrollDown() {
    if (list_ != nullptr) {
        Scroll(vertical_, RowHeight(), list_->GetHeight());
    }
}

void CWynPlayerListBar::ScrollLeft() {
    if (list_ != nullptr) {
        Scroll(horizontal_, -kHorizontalStep, list_->GetWidth());
    }
}

void CWynPlayerListBar::ScrollRight() {
    if (list_ != nullptr) {
        Scroll(horizontal_, kHorizontalStep, list_->GetWidth());
    }
}

// The record must hold at least three doubles; the view size in the second is not needed here.
void CWynPlayerListBar::ScrollTo(const double* record, bool vertical) {
    if (list_ == nullptr || record == nullptr) {
        return;
    }
    const double position = record[0];
    const double content = record[2];
    if (vertical) {
        // Scrolling down moves the list up. With the bar's top at 100, a 22 header, position 52
        // and content 312, the centre is 226, so the list's top edge is at 70, 52 above the view's
        // top.
        list_->MoveTo(list_->GetX(), GetTop() + HeaderHeight() - position + content / 2.0);
    } else {
        const double x = GetLeft() - position + content / 2.0;
        list_->MoveTo(x, list_->GetY());
        if (header_ != nullptr) {
            // The header takes the same x as the list so that each title stays over its column;
            // vertical scrolling leaves it in place.
            header_->MoveTo(x, header_->GetY());
            header_->Update();
        }
    }
    list_->Update();
}

int CWynPlayerListBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case LUMAREX_EVENT_SCROLL_POS:
            // The event's data field carries the address of the bar's record, and a nonzero param
            // marks the vertical bar.
            ScrollTo(reinterpret_cast<const double*>(event->data), event->param != 0);
            return 1;
        case LUMAREX_EVENT_SCROLL_RIGHT:
            ScrollRight();
            return 1;
        case LUMAREX_EVENT_SCROLL_LEFT:
            ScrollLeft();
            return 1;
        case LUMAREX_EVENT_SCROLL_UP:
            ScrollUp();
            return 1;
        case LUMAREX_EVENT_SCROLL_DOWN:
            ScrollDown();
            return 1;
        case USERLIST_CMD_REBUILD:
            RebuildRows();
            return 1;
        case USERLIST_CMD_RESET_LOOKON:
            if (list_ != nullptr) {
                list_->ResetLookOnAllowed();
            }
            // Unlike the scroll and rebuild cases, this one is also passed on to the base class.
            return CLumarexGui::OnEvent(event);
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

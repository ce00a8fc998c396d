/*
 * Shows a match ranking as a list of drawn rows, with a popup menu for the selected row. Each row
 * paints itself on its own plane and sends its pointer events to the list together with its id.
 * The list turns that id back into a row, and a left press selects the row and requests the
 * player's details, while a right press selects it and opens the menu. The menu's commands then
 * act on whichever row is selected. The selection is held as an id and not as a pointer, so it is
 * looked up again on each use.
 */
#include "gameframe/QoMatchList.h"

#include <algorithm>
#include <string_view>

#include "gameframe/PlayerCall.h"
#include "platform/Clipboard.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoPopButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

// Red is the lowest byte: 130 + 115 * 256 + 64 * 65536 = 4223874.
constexpr uint32_t kHighlightColour = 4223874;  // red 130, green 115, blue 64
constexpr uint32_t kRowTextColour = 4282664;    // red 40, green 89, blue 65
constexpr int32_t kRowFontSize = 12;
constexpr size_t kNameOffset = 32;
constexpr size_t kNameBytes = 32;
constexpr int32_t kStateStillScored = -4;

// Three items of 30 and a border of 1 on each side make 92; an item width of 100 and the two
// borders make 102.
constexpr int32_t kMenuWidth = 102;
constexpr int32_t kMenuHeight = 92;
constexpr int32_t kMenuItemWidth = 100;
constexpr int32_t kMenuItemHeight = 30;
constexpr uint32_t kMenuKey = 0xFFFFFF;
constexpr uint32_t kMenuBorder = 0xE7BFC8;
constexpr double kMenuDepth = 100;
// The right edge of the menu keeps this far inside the list.
constexpr int32_t kMenuInset = 20;

}  // namespace

// ---- the row ----

int32_t CQoMatchBlock::PictureFrame(bool highlighted, int32_t style) {
    // Highlighting wins over the style, so a highlighted row has frame 0 whatever its rank.
    // Otherwise the style doubles as the frame number, except that the first row uses frame 1.
    if (highlighted) {
        return 0;
    }
    return style == kMatchRowFirst ? 1 : style;
}

std::string CQoMatchBlock::ScoreText(const MatchRankEntry& entry) {
    // Both fields decide: a nonzero value at 20 shows the player as out, unless the value at 16 is
    // -4, in which case the score at 4 is still shown.
    if (entry.I32(20) != 0 && entry.I32(16) != kStateStillScored) {
        return "出局";
    }
    return FormatString("%d", entry.I32(4));
}

// The first row has a style of its own, even when promotion is on. The others alternate by parity:
// with promotion and promoted = 4, index 3 gets kMatchRowPromoted + 1 and index 4 gets
// kMatchRowOther + 0.
int32_t CQoMatchBlock::StyleOf(int32_t index, bool promotion, int32_t promoted) {
    if (index == 0) {
        return kMatchRowFirst;
    }
    if (promotion && index < promoted) {
        return kMatchRowPromoted + index % 2;
    }
    return kMatchRowOther + index % 2;
}

void CQoMatchBlock::Create(uint32_t target, int32_t width, int32_t height,
                           const MatchRankEntry& entry, int32_t style) {
    // Sizes below 1 are raised to 1 so that the plane is never asked for with an empty canvas.
    plane_ = CreatePlane(std::max(width, 1), std::max(height, 1), kTransparent);
    if (plane_ == nullptr) {
        return;
    }
    plane_->SetTextColour(0, 1.0);
    SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    // The row's own id travels with its events: the list looks it up among
    // its rows, so an event of a row already cleared away finds nothing.
    const uintptr_t self = GetId();
    plane_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, target, MATCHLIST_CMD_PRESS, self);
    plane_->RegisterEvent(LUMAREX_EVENT_RBUTTON_DOWN, target, MATCHLIST_CMD_RPRESS, self);
    plane_->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, target, MATCHLIST_CMD_ENTER, self);
    plane_->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, target, MATCHLIST_CMD_LEAVE, self);
    plane_->EnableInput(true);
    // The entry and the style must be stored before the next calls: GetName reads the entry, and
    // Redraw reads both.
    entry_ = entry;
    style_ = style;
    SetCaption(GetName());
    Redraw();
}

std::string CQoMatchBlock::GetName() const {
    return entry_.Text(kNameOffset, kNameBytes);
}

void CQoMatchBlock::Redraw() {
    if (plane_ == nullptr) {
        return;
    }
    // Everything is laid out from the current canvas size, so a resize needs only another Redraw.
    // The three columns are centred at 1/8, 1/2 and 7/8 of the width: a row 160 wide has them at
    // 20, 80 and 140.
    const int32_t w = plane_->GetCanvasWidth();
    const int32_t h = plane_->GetCanvasHeight();
    plane_->Clear();
    const PictureInfo picture = GetPicture(kMatchRowPicture, PictureFrame(highlighted_, style_));
    if (picture.record != nullptr) {
        plane_->DrawPicture(picture, 0, 0, w, h, 0, 1.0);
    }
    plane_->SetTextColour(highlighted_ ? kHighlightColour : kRowTextColour, 1.0);
    plane_->SetFont(kRowFontSize, style_ == kMatchRowFirst ? 700 : 400, kDefaultFace);
    const int32_t mid = h / 2;
    plane_->DrawTextCentred(w / 8, mid, FormatString("%d", entry_.I32(12)));
    plane_->DrawTextCentred(w / 2, mid, GetName());
    plane_->DrawTextCentred(7 * w / 8, mid, ScoreText(entry_));
    plane_->Update();
}

// Changes only the look of the row. The list calls it for hovering as well as for selecting, and
// keeps the selected id itself.
void CQoMatchBlock::SetSelected(bool on) {
    highlighted_ = on;
    Redraw();
}

// Only the width is followed; the row keeps its height. An unchanged width returns early, which
// saves a resize and a redraw.
void CQoMatchBlock::OnOtherEvent(int32_t width, int32_t /*height*/) {
    if (plane_ == nullptr || width < 1 || width == plane_->GetCanvasWidth()) {
        return;
    }
    ResizeBody(*this, *plane_, width, plane_->GetCanvasHeight());
    Redraw();
}

int CQoMatchBlock::OnEvent(GameEvent* event) {
    // The size event carries the new width in data and the height in param.
    if (event != nullptr && event->code == kChatObjectViewSize) {
        OnOtherEvent(int32_t(event->data), int32_t(event->param));
        return 1;
    }
    // Not a picture button: the pointer events go to the list.
    return CLumarexGui::OnEvent(event);
}

// ---- the list ----

void CQoMatchList::CreateMenu() {
    // Without the plane the menu does not exist and the item pointers are left alone, which is why
    // the other methods test menu_ and call_ before using them.
    menu_ = CreatePlane(kMenuWidth, kMenuHeight, kMenuKey);
    if (menu_ == nullptr) {
        return;
    }
    menu_->DrawBorder(kMenuBorder, 1);
    PlaceZ(*menu_, GetZ() + kMenuDepth);
    const uint32_t id = GetId();
    auto add = [&](const char* caption, uint32_t command, int32_t dy) -> CQoPopButton* {
        auto* item = new CQoPopButton();
        AddObject(item);
        // An item that could not be attached is still owned here and must be deleted.
        if (!item->IsAttached()) {
            delete item;
            return nullptr;
        }
        const GameEvent click = MakeGameEvent(id, command);
        item->Create(caption, kMenuItemWidth, kMenuItemHeight, kRowFontSize, 0xFFFFFF, 0, &click);
        PlaceZ(*item, menu_->GetZ() + 0.001);
        // The offset is the item's centre measured from the menu's top. The first item, at 16 with
        // a height of 30, covers 1 to 31, right below the border, and the next ones follow 30
        // apart.
        item->MoveTo(menu_->GetX(), menu_->GetTop() + dy);
        menu_->AddChild(item, kLinkMenuItem);
        return item;
    };
    details_ = add("查看详细", MATCHLIST_CMD_VIEW_DETAILS, 16);
    call_ = add("呼叫玩家", MATCHLIST_CMD_CALL_PLAYER, 46);
    if (call_ != nullptr) {
        call_->SetName(kMatchMenuCallName);
    }
    copy_ = add("复制玩家名", MATCHLIST_CMD_COPY_NAME, 76);
    menu_->Hide();
    menu_->Update();
}

CQoPopButton* CQoMatchList::GetMenuItem(uint32_t command) {
    switch (command) {
        case MATCHLIST_CMD_VIEW_DETAILS:
            return details_;
        case MATCHLIST_CMD_CALL_PLAYER:
            return call_;
        case MATCHLIST_CMD_COPY_NAME:
            return copy_;
        default:
            return nullptr;
    }
}

void CQoMatchList::ResetStyle() {
    SetTextColor(0);
    ChatStyle& style = Style();
    style.size = kRowFontSize;
    style.bits &= ~(CHATITEM_BOLD | CHATITEM_ITALIC | CHATITEM_UNDERLINE);
    const std::string_view face = kDefaultFace;
    // The face is filled with zeros first because the copy brings no terminator, and a longer name
    // from before would otherwise leave its tail.
    std::fill(std::begin(style.face), std::end(style.face), '\0');
    std::copy(face.begin(), face.end(), std::begin(style.face));
}

// An id counts only while an object item in the list still carries it. Zero, an id that has left
// the list, and an object of another type all give null, so callers have to check.
CQoMatchBlock* CQoMatchList::RowById(uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        if (item->IsObject() && item->content == id) {
            return dynamic_cast<CQoMatchBlock*>(GetObject(id));
        }
    }
    return nullptr;
}

CQoMatchBlock* CQoMatchList::GetSelected() {
    return RowById(selected_);
}

CQoMatchBlock* CQoMatchList::EventRow(const GameEvent& event) {
    return RowById(uint32_t(event.data));
}

void CQoMatchList::Select(CQoMatchBlock* row) {
    // Pressing the selected row again neither redraws it nor plays the sound.
    if (row == nullptr || row->GetId() == selected_) {
        return;
    }
    // The old row must be found before selected_ changes, since GetSelected goes by that id.
    if (CQoMatchBlock* before = GetSelected()) {
        before->SetSelected(false);
    }
    selected_ = row->GetId();
    row->SetSelected(true);
    PlaySound("SndSelectBlock", 1, nullptr);
}

void CQoMatchList::ShowMenu(bool show) {
    if (menu_ == nullptr) {
        return;
    }
    CQoMatchBlock* row = GetSelected();
    // Showing without a selected row hides the menu instead.
    if (!show || row == nullptr) {
        menu_->Hide();
        menu_->Update();
        return;
    }
    // MoveTo takes the centre. With the list's right edge at 400 the centre is 400 - 51 - 20 =
    // 329, so the menu ends at 380, level with the middle of the row.
    menu_->MoveTo(GetRight() - kMenuWidth / 2.0 - kMenuInset, row->GetY());
    menu_->Show();
    menu_->Update();
    if (call_ != nullptr) {
        CGameWinApp* app = GetGameWinApp();
        // Calling is possible only for a player who has a chair here; -1 means there is none. The
        // state is worked out anew each time the menu opens.
        call_->Enable(app != nullptr && app->GetChairNOByUserID(row->GetUserId()) != -1);
        call_->Update();
    }
}

void CQoMatchList::Clear() {
    CMavChatBox::Clear();
    // The menu's row went with the others.
    selected_ = 0;
    ShowMenu(false);
}

void CQoMatchList::RequestDetails() {
    CQoMatchBlock* row = GetSelected();
    CGameWinApp* app = GetGameWinApp();
    if (row == nullptr || app == nullptr) {
        return;
    }
    if (CGameConnect* connect = app->GetGameConnect()) {
        connect->RequestUserDetail(row->GetUserId());
    }
}

bool CQoMatchList::CallSelected() {
    CQoMatchBlock* row = GetSelected();
    CGameWinApp* app = GetGameWinApp();
    // The checks run from left to right, so the call is made only with both a row and the app
    // present. False covers a missing row, a missing app and a call that did not succeed.
    return row != nullptr && app != nullptr && CallTablePlayer(*app, row->GetUserId());
}

int CQoMatchList::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case MATCHLIST_CMD_PRESS:
            // A row that is no longer in the list gives null here; the event still counts as
            // handled.
            if (CQoMatchBlock* row = EventRow(*event)) {
                Select(row);
                ShowMenu(false);
                RequestDetails();
            }
            return 1;
        case MATCHLIST_CMD_RPRESS:
            if (CQoMatchBlock* row = EventRow(*event)) {
                Select(row);
                ShowMenu(true);
            }
            return 1;
        case MATCHLIST_CMD_ENTER:
        case MATCHLIST_CMD_LEAVE:
            if (CQoMatchBlock* row = EventRow(*event)) {
                row->SetSelected(event->code == MATCHLIST_CMD_ENTER);
            }
            return 1;
        default:
            break;
    }
    // The menu's commands act on the selected row; without one they do nothing.
    const uint32_t code = event->code;
    // This range test relies on the order of the command values: copying the name must stay the
    // lowest and calling the player the highest, with the other menu commands between them. Codes
    // outside go to the base chat box.
    if (code < MATCHLIST_CMD_COPY_NAME || code > MATCHLIST_CMD_CALL_PLAYER) {
        return CMavChatBox::OnEvent(event);
    }
    CQoMatchBlock* row = GetSelected();
    if (row == nullptr) {
        return 1;
    }
    switch (code) {
        case MATCHLIST_CMD_COPY_NAME:
            plat::SetClipboardText(row->GetName());
            ShowMenu(false);
            break;
        case MATCHLIST_CMD_CLOSE_MENU:
            ShowMenu(false);
            break;
        case MATCHLIST_CMD_VIEW_DETAILS:
            ShowMenu(false);
            RequestDetails();
            break;
        case MATCHLIST_CMD_CALL_PLAYER:
            // A player who cannot be called keeps the menu open.
            if (CallSelected()) {
                ShowMenu(false);
            }
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace Lumarex

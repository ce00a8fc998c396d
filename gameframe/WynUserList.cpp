/*
 * Keeps the user rows, paints them as equal bands on one plane and answers the mouse and the
 * right-click menu. Create makes the plane and routes its mouse events to the object's own id;
 * BuildPopupMenu does the same for the menu commands, so both end in OnEvent. Rows are only stored
 * by AddRow and appear after RedrawAll or DrawRow. The selected index is the link between a click
 * and the menu: the menu's text and its commands all read the row it names. The columns are
 * borrowed through a pointer, so their owner must keep them alive while the list draws.
 */
#include "gameframe/WynUserList.h"

#include "gameframe/GameArea.h"
#include "gameframe/PlayerCall.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SystemBars.h"
#include "platform/Clipboard.h"
#include "qoFrameNT/ChatText.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/WidgetSupport.h"
#include "widgets/WynPopMenu.h"

namespace Lumarex {

namespace {

constexpr const char* kRowPicture = "UserListBlock";
constexpr int32_t kMenuItemWidth = 162;
constexpr int32_t kMenuItemHeight = 30;
constexpr double kMenuDepth = 10000;
// Places of the menu's items.
enum : int32_t {
    // These indices follow the order of the add calls in BuildPopupMenu. Inserting or moving an
    // item there shifts them, and ShowPopupMenu would then fill the wrong entries.
    kItemHead = 0,
    kItemDetails = 1,
    kItemSilver = 2,
    kItemScore = 3,
    kItemLevel = 4,
    kItemLookOn = 5,
    kItemCall = 6,
    kItemCopy = 7,
};

CGameWinApp* App() {
    return GetGameWinApp();
}

}  // namespace

// Sizes below 1 are raised to 1, so a list created as 0 x 0 still gets a plane that Resize can
// enlarge later.
void CWynUserList::Create(int32_t width, int32_t height) {
    body_ = CreatePlane(std::max(width, 1), std::max(height, 1), kTransparent);
    if (body_ == nullptr) {
        return;
    }
    body_->SetTextColour(0, 1.0);
    SetBody(body_, LUMAREX_LINK_FULL_FOLLOW);
    const uint32_t id = GetId();
    body_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, USERLIST_CMD_CLICK);
    body_->RegisterEvent(LUMAREX_EVENT_RBUTTON_DOWN, id, USERLIST_CMD_RCLICK);
    body_->RegisterEvent(LUMAREX_EVENT_MOUSE_MOVE, id, USERLIST_CMD_HOVER);
    body_->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, id, USERLIST_CMD_LEAVE);
    body_->EnableInput(true);
    SetSelectable(true);
}

// Taken from the row picture, so the skin decides the band height. It can be less than 1 when
// there is no usable picture, which RowFromPoint checks before dividing.
int32_t CWynUserList::RowHeight() {
    return GetPicture(kRowPicture).srcHeight;
}

// Builds the menu once, hidden and with blank information items; ShowPopupMenu writes the selected
// user's data into them. The menu commands are sent to the list's id, not to the menu.
void CWynUserList::BuildPopupMenu() {
    auto* menu = new CWynPopMenu();
    AddObject(menu);
    if (!menu->IsAttached()) {
        delete menu;
        return;
    }
    // Stored only after a successful attach, so a null menu_ means that there is no menu and
    // ShowPopupMenu returns at once.
    menu_ = menu;
    menu->Create(kMenuItemWidth, kMenuItemHeight, 12, 0xF0F0F0);
    menu->SetSelectable(true);
    PlaceZ(*menu, kMenuDepth);
    const uint32_t id = GetId();
    auto add = [&](const char* caption, uint32_t command, bool bold) {
        GameEvent click = MakeGameEvent(id, command);
        menu->AddItem(caption, &click, 0, 0, bold);
    };
    // The information items share one command, which merely closes the menu.
    add("", USERLIST_CMD_MENU_INFO, false);
    menu->SetSeparatorAfterLast();
    add("查看详细", USERLIST_CMD_VIEW_DETAILS, true);
    menu->SetSeparatorAfterLast();
    add("", USERLIST_CMD_MENU_INFO, false);
    add("", USERLIST_CMD_MENU_INFO, false);
    add("", USERLIST_CMD_MENU_INFO, false);
    menu->SetSeparatorAfterLast();
    add(kAllowLookOn, USERLIST_CMD_TOGGLE_LOOKON, true);
    add("呼叫玩家", USERLIST_CMD_CALL_PLAYER, true);
    add("复制玩家名", USERLIST_CMD_COPY_NAME, true);
    menu->Hide();
    menu->Update();
    selected_ = -1;
}

void CWynUserList::SelectRow(int32_t index) {
    selected_ = index;
    PlaySound("SndSelectBlock", 1, nullptr);
}

// Needs the row to be selected first: without a valid selection even a request to show hides the
// menu. Captions and enabled states are refreshed on each opening, since the same menu serves
// every row.
void CWynUserList::ShowPopupMenu(bool show, int32_t x, int32_t y) {
    if (menu_ == nullptr) {
        return;
    }
    if (!show || !HasRow(selected_)) {
        menu_->Hide();
        menu_->Update();
        return;
    }
    SetFocusObject(menu_->GetId());
    const int32_t w = int32_t(menu_->GetWidth());
    const int32_t h = int32_t(menu_->GetHeight());
    if (x >= 0 && y >= 0) {
        // The limits stay 0 when the game area is not found, and PlaceUserMenu gets them like
        // that.
        int32_t right = 0, bottom = 0;
        if (auto* area = dynamic_cast<CGameBase*>(FindObjectByName(kSubSystemName))) {
            RasterRect r;
            area->GetClientRect(&r);
            right = r.right;
            bottom = r.bottom;
        }
        const MenuCentre c = PlaceUserMenu(x, y, w, h, right, bottom);
        menu_->MoveTo(c.x, c.y);
    } else {
        // Without a point the menu's centre lies 10 pixels left of the list's right edge and its
        // top is level with the list's: a height of 240 puts the centre 120 below the top.
        menu_->MoveTo(GetRight() - 10, GetTop() + h / 2.0);
    }
    menu_->Show();
    menu_->Update();
    const _tagUSER_DATA& user = rows_[size_t(selected_)].player;
    CGameWinApp* app = App();
    if (CWynPopButton* head = menu_->GetItem(kItemHead)) {
        head->SetIcon(GetPicture(GetCharacterImagePath(user.characterId(), 1).c_str()));
        head->SetCaption(user.userName().c_str());
    }
    if (CWynPopButton* item = menu_->GetItem(kItemSilver)) {
        item->SetCaption(FormatString("银子：%d两", user.silver()).c_str());
    }
    if (CWynPopButton* item = menu_->GetItem(kItemScore)) {
        item->SetCaption(FormatString("积分：%d分", user.score()).c_str());
    }
    if (CWynPopButton* item = menu_->GetItem(kItemLevel)) {
        item->SetCaption(FormatString("级别：%s", user.levelText().c_str()).c_str());
    }
    const UserMenuState state =
        app != nullptr ? ComputeUserMenuState(*app, user.userId(), IsLookOnAllowed(user.userId()))
                       : UserMenuState{};
    if (CWynPopButton* item = menu_->GetItem(kItemCall)) {
        item->Enable(state.callEnabled);
    }
    if (CWynPopButton* item = menu_->GetItem(kItemLookOn)) {
        // The caption names the action that a click will perform, so a user who is already allowed
        // sees the text for forbidding.
        item->SetCaption(state.lookOnAllowed ? kForbidLookOn : kAllowLookOn);
        item->Enable(state.lookOnEnabled);
    }
    for (int32_t i : {kItemHead, kItemSilver, kItemScore, kItemLevel, kItemCopy}) {
        if (CWynPopButton* item = menu_->GetItem(i)) {
            item->DrawState(0);
            item->Update();
        }
    }
}

// Forgets the selection and the hover mark along with the rows, because old indices would point at
// other users after a refill. The painted bands stay until RedrawAll, and the look-on permissions
// are kept.
void CWynUserList::Clear() {
    rows_.clear();
    selected_ = -1;
    hovered_ = -1;
}

// Returns the new count, so the added row's index is the result minus 1. Nothing is painted here.
int32_t CWynUserList::AddRow(const _tagUSERLIST_ROW& row) {
    rows_.push_back(row);
    return RowCount();
}

void CWynUserList::Resize(int32_t width, int32_t height) {
    if (body_ == nullptr || width < 1 || height < 1) {
        return;
    }
    ResizeBody(*this, *body_, width, height);
    Update();
}

int32_t CWynUserList::RedrawAll() {
    if (body_ == nullptr) {
        return RowCount();
    }
    // Clears the whole plane, as DrawRow only touches its own band and rows from a longer list
    // would otherwise remain below.
    body_->Clear();
    for (int32_t i = 0; i < RowCount(); ++i) {
        DrawRow(i);
    }
    body_->Update();
    return RowCount();
}

// Paints one band without touching its neighbours: with a row height of 32, index 3 covers 96 to
// 128. This lets SetHover repaint single rows.
void CWynUserList::DrawRow(int32_t index) {
    if (body_ == nullptr || !HasRow(index)) {
        return;
    }
    const int32_t h = RowHeight();
    const int32_t width = body_->GetCanvasWidth();
    const int32_t top = index * h;
    CGameWinApp* app = App();
    body_->ClearRect(0, top, width, top + h);
    body_->SetTextColour(app != nullptr ? app->GetPlayerViewTextColor() : 0, 1.0);
    const _tagUSERLIST_ROW& row = rows_[size_t(index)];
    // Frame 0 is the hover picture; other rows alternate between 1 and 2, so stripe 4 gives 1 and
    // stripe 5 gives 2.
    const int32_t frame = row.hover != 0 ? 0 : (row.stripe % 2) + 1;
    body_->DrawPicture(GetPicture(kRowPicture, frame), 0, top, width, h, 0.0, 1.0);
    // A row without a positive user id shows only its background, and the mouse handlers skip such
    // rows too.
    if (row.player.userId() > 0 && app != nullptr) {
        const bool own = row.player.userId() == app->GetUserID();
        body_->SetFont(12, own ? 700 : 400, kDefaultFace);
        DrawCells(row.player, top);
    }
    body_->Update();
}

// Uses the font and colour that DrawRow has just set, so it must not be called on its own.
void CWynUserList::DrawCells(const _tagUSER_DATA& user, int32_t top) {
    CGameWinApp* app = App();
    if (columns_ == nullptr || app == nullptr) {
        return;
    }
    // Texts are centred on the line 12 pixels below the row's top.
    const int32_t textTop = top + 12 - 6;
    int32_t x = 0;
    for (const _tagUSERLIST_COLUMN& column : *columns_) {
        const std::string text = UserListCellText(*app, user, column.kind);
        if (column.kind == kUserColumnHead) {
            if (user.lookOn() != 0) {
                const PictureInfo mark = GetPicture("bit_LookOn");
                // Centres the mark in a box of 32 x 30: a mark of 20 x 16 is drawn at x + 7 and
                // top + 10.
                body_->DrawPicture(mark, x + 1 + (32 - mark.srcWidth) / 2,
                                   top + 3 + (30 - mark.srcHeight) / 2, -1, -1, 0.0, 1.0);
            } else {
                // The portrait shrinks in low rows to leave a pixel free above and below: a row
                // height of 24 gives 22.
                body_->DrawPicture(GetPicture(GetCharacterImagePath(user.characterId(), 1).c_str()),
                                   x + 1, top + 1, 32, std::min(30, RowHeight() - 2), 0.0, 1.0);
            }
            // Names are escaped so that characters in them are not read as chat markup. The text
            // starts just past the portrait, which ends at x + 33.
            body_->DrawText(x + 34, textTop, EscapeChatMarkup(text));
        } else if (!text.empty()) {
            body_->DrawText(x + 4, textTop, EscapeChatMarkup(text));
        }
        // Advances for empty cells too, which keeps later columns aligned: widths of 120 and 60
        // put the third column at 180.
        x += column.width;
    }
}

int32_t CWynUserList::RowFromPoint(double x, double y) {
    if (body_ == nullptr) {
        return -1;
    }
    RasterRect clip;
    GetClipRect(clip);
    // The plane can reach beyond the visible part of the list, so a point outside the clip must
    // not hit a hidden row. A clip without width sets no limit.
    if (clip.right > clip.left &&
        (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)) {
        return -1;
    }
    const double dx = x - body_->GetLeft();
    const double dy = y - body_->GetTop();
    if (dx < 0 || dx > body_->GetWidth() || dy < 0 || dy > body_->GetHeight()) {
        return -1;
    }
    const int32_t h = RowHeight();
    // Truncation picks the band: 70 pixels down with a height of 32 gives row 2. The result may
    // lie past the last row, for example on the plane's lower edge, so callers have to check it as
    // EventRow does.
    return h >= 1 ? int32_t(dy) / h : -1;
}

int32_t CWynUserList::EventRow(const GameEvent& event) {
    double x = 0, y = 0;
    if (!EventPointer(*this, event, x, y)) {
        return -1;
    }
    const int32_t index = RowFromPoint(x, y);
    return HasRow(index) ? index : -1;
}

// This and the getters below accept any index and answer an empty string or 0 for a missing row,
// so selected_ can be passed while it is -1.
std::string CWynUserList::GetRowName(int32_t index) {
    return HasRow(index) ? rows_[size_t(index)].player.userName() : std::string();
}

int32_t CWynUserList::GetRowUserId(int32_t index) {
    return HasRow(index) ? rows_[size_t(index)].player.userId() : 0;
}

int32_t CWynUserList::GetRowPortrait(int32_t index) {
    return HasRow(index) ? rows_[size_t(index)].player.characterId() : 0;
}

int32_t CWynUserList::GetRowSilver(int32_t index) {
    return HasRow(index) ? rows_[size_t(index)].player.silver() : 0;
}

int32_t CWynUserList::GetRowScore(int32_t index) {
    return HasRow(index) ? rows_[size_t(index)].player.score() : 0;
}

std::string CWynUserList::GetRowLevel(int32_t index) {
    return HasRow(index) ? rows_[size_t(index)].player.levelText() : std::string();
}

// Repaints just the row that loses the mark and the one that gains it. The early return spares the
// drawing while the pointer moves within one row; -1 removes the mark.
void CWynUserList::SetHover(int32_t index) {
    if (index == hovered_) {
        return;
    }
    if (HasRow(hovered_)) {
        rows_[size_t(hovered_)].hover = 0;
        DrawRow(hovered_);
    }
    hovered_ = index;
    if (HasRow(index)) {
        rows_[size_t(index)].hover = 1;
        DrawRow(index);
    }
}

// A left click selects the user, closes an open menu and puts the name, followed by a comma, into
// the input bar. Empty rows are ignored and leave the selection alone.
void CWynUserList::OnClick(const GameEvent& event) {
    const int32_t index = EventRow(event);
    if (index < 0 || GetRowUserId(index) < 1) {
        return;
    }
    SelectRow(index);
    ShowPopupMenu(false, -1, -1);
    auto* input = dynamic_cast<SystemInputBar*>(FindObjectByName(kInputBarName));
    if (input != nullptr) {
        input->InsertText(EscapeChatMarkup(GetRowName(index)) + "，");
    }
}

void CWynUserList::CopyName() {
    if (HasRow(selected_)) {
        // Copies the name as it is, without the escaping that the input bar gets.
        plat::SetClipboardText(GetRowName(selected_));
    }
}

void CWynUserList::ViewDetails() {
    CGameWinApp* app = App();
    if (!HasRow(selected_) || app == nullptr) {
        return;
    }
    // The lobby shows its card of the player (the frame draws its own when
    // the client runs alone).
    if (auto* frame = dynamic_cast<CQoGameFrame*>(app->GetGameFrame())) {
        frame->ShowUserCard(GetRowUserId(selected_), true);
    }
}

void CWynUserList::CallPlayer() {
    CGameWinApp* app = App();
    const int32_t userId = GetRowUserId(selected_);
    // Checked again here although the menu disables the item, because the state may have changed
    // while the menu was open. Without a selection the id is 0.
    if (app == nullptr || !CanCallPlayer(*app, userId)) {
        return;
    }
    PlaySound("SndFa", 1, nullptr);
    CallTablePlayer(*app, userId);
}

// Flips the permission of the selected user, who must currently be a looker. A false result means
// that nothing was changed.
bool CWynUserList::ToggleLookOn() {
    CGameWinApp* app = App();
    const int32_t userId = GetRowUserId(selected_);
    if (app == nullptr || userId < 1 || app->IsLookerUser(userId) == 0) {
        return false;
    }
    const bool allow = !IsLookOnAllowed(userId);
    CGameConnect* connect = app->GetGameConnect();
    // The answer has to be sent successfully before the set is updated, so a failed send leaves
    // the menu showing the old permission.
    if (connect == nullptr || !connect->AnswerLookCards(userId, allow ? 1 : 0)) {
        return false;
    }
    if (allow) {
        lookOnAllowed_.insert(userId);
    } else {
        lookOnAllowed_.erase(userId);
    }
    app->ShowChatLine(FormatString(" <c=%d>%s%s%s看牌 \r\n", int(kLookOnLineColour),
                                   EscapeChatMarkup(app->GetUserNameByID(app->GetUserID())).c_str(),
                                   allow ? "允许" : "禁止",
                                   EscapeChatMarkup(app->GetUserNameByID(userId)).c_str()));
    return true;
}

// Returns 1 for what it handles itself and leaves unknown codes to the base class.
int CWynUserList::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case USERLIST_CMD_CLICK:
            OnClick(*event);
            return 1;
        case USERLIST_CMD_RCLICK: {
            const int32_t index = EventRow(*event);
            if (index >= 0 && GetRowUserId(index) >= 1) {
                SelectRow(index);
                double x = 0, y = 0;
                // EventRow has already found the pointer for this event; it is read again because
                // the menu needs the point and not just the row.
                EventPointer(*this, *event, x, y);
                ShowPopupMenu(true, int32_t(x), int32_t(y));
            }
            return 1;
        }
        case USERLIST_CMD_COPY_NAME:
            CopyName();
            ShowPopupMenu(false, -1, -1);
            return 1;
        case USERLIST_CMD_CLOSE_MENU:
        case USERLIST_CMD_MENU_INFO:
            ShowPopupMenu(false, -1, -1);
            return 1;
        case USERLIST_CMD_VIEW_DETAILS:
            // Hiding the menu keeps selected_, so the command that follows still finds its user.
            ShowPopupMenu(false, -1, -1);
            ViewDetails();
            return 1;
        case USERLIST_CMD_CALL_PLAYER:
            ShowPopupMenu(false, -1, -1);
            CallPlayer();
            return 1;
        case USERLIST_CMD_NOP:
            return 1;
        case USERLIST_CMD_LEAVE:
            SetHover(-1);
            return 1;
        case USERLIST_CMD_HOVER: {
            const int32_t index = EventRow(*event);
            // Moving onto an empty place keeps the last mark; the leave event is what removes it.
            if (index >= 0 && GetRowUserId(index) >= 1) {
                SetHover(index);
            }
            return 1;
        }
        case USERLIST_CMD_TOGGLE_LOOKON:
            ShowPopupMenu(false, -1, -1);
            if (ToggleLookOn()) {
                // Only a real change is passed on to the base class.
                return CLumarexGui::OnEvent(event);
            }
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

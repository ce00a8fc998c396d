/*
 * Card changes go into slots_, and painting is a separate step that reads them back onto planes:
 * the body shows the count and the rank marks, and each seat board shows its row of cards. Buttons
 * and menu entries reach the counter as events, which OnEvent turns into calls. A chair is first
 * translated to a view index, which picks both the slot row and the board, while names are looked
 * up by chair. Boards and the menu are built on first use and then kept, so hiding them loses
 * nothing. Until OnAdded has made the body, Draw does nothing.
 */
#include "game/QoCardMaster.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/BoardParts.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr const char* kBodyPicture = "bit_cardmaster";
constexpr const char* kBoardPicture = "bit_cardmaster_player";
constexpr const char* kClosePicture = "btn_redcross";
constexpr const char* kMenuPicture = "btn_popmenu";
constexpr const char* kRankPicture = "bit_cardrank";
constexpr const char* kFacePicture = "牌正面50x68";
constexpr const char* kBackPicture = "牌背面50x68";
constexpr double kBodyDepth = 11000;
constexpr uint32_t kMenuLink = 0x118020;
// The part of a card shown on a seat's board: its top-left corner.
constexpr int32_t kCornerWidth = 12;
constexpr int32_t kCornerHeight = 28;

}  // namespace

// The view is fetched anew on each call. A source that has been set takes the place of the
// application's table.
BoardTableView CQoCardMaster::Table() {
    return source_ ? source_() : TableViewFromApp();
}

int32_t CQoCardMaster::ChairToIndex(int32_t chair) {
    return ChairToViewIndex(Table(), chair);
}

int CQoCardMaster::OnAdded() {
    body_ = boards::MakePicturePlane(*this, kBodyPicture, 244, 92);
    // Without its body the counter gets no buttons and is not hidden here; the methods that need
    // the body test for null.
    if (body_ == nullptr) {
        return 0;
    }
    body_->MakeTopLayer();
    body_->SetZ(kBodyDepth);
    body_->EnableInput(true);
    // Dragged through the shell, so the shell keeps the body's place.
    body_->RegisterEvent(LUMAREX_EVENT_DRAG, GetId(), LUMAREX_EVENT_DRAG_MOVE);
    SetBody(body_, LUMAREX_LINK_FULL_FOLLOW);
    const double z = body_->GetZ() + 0.1;
    CQoStandButton* close =
        boards::MakeSkinButton(*this, kClosePicture, MakeGameEvent(GetId(), LUMAREX_EVENT_HIDE), z);
    // The menu button uses this height too, which puts both buttons on one centre line. It stays 0
    // when the close button could not be made.
    double closeHeight = 0;
    if (close != nullptr) {
        closeHeight = close->GetHeight();
        close->MoveTo(GetRight() - close->GetWidth() / 2 - 13, GetTop() + closeHeight / 2 + 6);
        AddChild(close, kLinkPart);
    }
    CQoStandButton* menu =
        boards::MakeSkinButton(*this, kMenuPicture, MakeGameEvent(GetId(), CARDMASTER_CMD_MENU), z,
                               QOBUTTON_CLICK_ON_DOWN);
    if (menu != nullptr) {
        menu->MoveTo(GetX(), GetTop() + closeHeight / 2 + 6);
        AddChild(menu, kLinkPart);
    }
    body_->RegisterEvent(LUMAREX_EVENT_RBUTTON_DOWN, GetId(), LUMAREX_EVENT_RBUTTON_DOWN);
    Reset();
    Draw();
    // The scene's counter button shows it.
    Hide();
    Update();
    return 0;
}

// Boards are hidden but kept for the next hand. The body is not repainted here, so the old picture
// stays until Draw runs.
void CQoCardMaster::Reset() {
    slots_.Reset();
    for (PlaneObject* board : boards_) {
        if (board != nullptr) {
            board->Hide();
            board->Update();
        }
    }
}

// Nothing is painted here, unlike in RemoveCard, so a shown counter needs a Draw afterwards.
int32_t CQoCardMaster::AddCard(CardId card) {
    return slots_.AddCard(card);
}

void CQoCardMaster::RemoveCard(CardId card) {
    slots_.RemoveCard(card);
    if (IsShown()) {
        Draw();
    }
}

void CQoCardMaster::AddPlayerCard(int32_t chair, CardId card) {
    slots_.AddPlayerCard(ChairToIndex(chair), card);
}

void CQoCardMaster::Draw() {
    if (body_ == nullptr) {
        return;
    }
    // The background goes first because it wipes the previous count and marks.
    boards::RepaintBackground(*this, *body_, kBodyPicture);
    body_->SetFont(14, 400, kDefaultFace);
    body_->SetTextColour(0xFFFFFF, 1.0);
    // In UTF-8 the text takes at most 21 bytes: 6 and 3 for the characters, 11 for the longest
    // number and 1 for the end.
    char text[32];
    std::snprintf(text, sizeof text, "剩余%d张", slots_.Count());
    body_->DrawTextCentred(50, 16, text);
    for (const CardMasterSlots::RankMark& mark : slots_.RankMarks()) {
        const PictureInfo rank = GetPicture(kRankPicture, mark.frame);
        body_->DrawPicture(rank, mark.x, mark.y, 16, 13, 0, 1.0);
    }
    body_->Update();
}

void CQoCardMaster::DrawPlayerBoard(int32_t chair) {
    const BoardTableView table = Table();
    PlaneObject* board = GetBoard(ChairToViewIndex(table, chair));
    // This covers both a seat without a valid index and a board not created yet. Past this point
    // the index is known to be within the rows.
    if (board == nullptr) {
        return;
    }
    boards::RepaintBackground(*this, *board, kBoardPicture);
    board->SetFont(12, 400, kDefaultFace);
    board->SetTextColour(0xFFFFFF, 1.0);
    if (chair >= 0 && chair < kDumeChairs) {
        board->DrawTextCentred(board->GetCanvasWidth() / 2, 10, table.names[size_t(chair)]);
    }
    const auto& row = slots_.Row(ChairToViewIndex(table, chair));
    for (int32_t i = 0; i < kCounterRowSlots; ++i) {
        const CardId card = row[size_t(i)];
        // The first free slot ends the row, so cards have to be stored without gaps to be seen.
        if (card == kNoCard) {
            break;
        }
        // The hidden card is tested before the remainder is taken, or it would show as some face.
        // Ids from 54 up reuse the same faces: 60 shows frame 6.
        PictureInfo picture =
            card == kHiddenCard ? GetPicture(kBackPicture, 0) : GetPicture(kFacePicture, card % 54);
        // Only the corner is drawn, so that cards fit side by side; a picture smaller than that
        // keeps its own size.
        picture.srcWidth = std::min(picture.srcWidth, kCornerWidth);
        picture.srcHeight = std::min(picture.srcHeight, kCornerHeight);
        // Ten cards fill a line. Card 13 is the fourth of the second line, at x 12 * 3 + 13 = 49
        // and y 28 + 20 = 48.
        board->DrawPicture(picture, 12 * (i % 10) + 13, 28 * (i / 10) + 20, picture.srcWidth,
                           picture.srcHeight, 0, 1.0);
    }
    board->Update();
}

void CQoCardMaster::ShowPlayerBoard(int32_t chair) {
    const int32_t index = ChairToIndex(chair);
    if (index < 0) {
        return;
    }
    // A reference to the array entry, so that the board made below is stored there and found again
    // by GetBoard.
    PlaneObject*& board = boards_[size_t(index)];
    if (board == nullptr) {
        board = boards::MakePicturePlane(*this, kBoardPicture, 150, 84);
        if (board == nullptr) {
            return;
        }
        board->MakeTopLayer();
        board->SetZ(kBodyDepth + chair);
        board->EnableInput(true);
        board->EnableDrag(true);
        // The hide event is addressed to the board, so this button closes that board and not the
        // counter.
        CQoStandButton* close = boards::MakeSkinButton(
            *this, kClosePicture, MakeGameEvent(board->GetId(), LUMAREX_EVENT_HIDE),
            board->GetZ() + 0.1);
        if (close != nullptr) {
            close->MoveTo(board->GetRight() - close->GetWidth() / 2 - 7,
                          board->GetTop() + close->GetHeight() / 2 + 3);
            board->AddChild(close, kLinkPart);
        }
    }
    // A kept board may show an older state, so it is repainted before it is placed and shown.
    DrawPlayerBoard(chair);
    PlacePlayerBoard(index);
}

void CQoCardMaster::PlacePlayerBoard(int32_t index) {
    PlaneObject* board = GetBoard(index);
    if (board == nullptr) {
        return;
    }
    const std::string name = "玩家姓名板" + std::to_string(index);
    PObject* plate = FindObjectByName(name.c_str());
    // Without a name plate there is no place for the board, and it is neither moved nor shown.
    if (plate == nullptr) {
        return;
    }
    RasterRect area = Table().gameArea;
    // An empty game area would make the limits below meaningless, so the whole screen stands in
    // for it.
    if (area.right <= area.left || area.bottom <= area.top) {
        area = {0, 0, GetScreenWidth(), GetScreenHeight()};
    }
    const int32_t w2 = int32_t(board->GetWidth()) / 2;
    const int32_t h2 = int32_t(board->GetHeight()) / 2;
    double x = plate->GetX();
    double y = plate->GetY();
    // These limits apply to the centre. A board 150 wide in an area from 0 to 1000 keeps its
    // centre between 75 and 925. If the area is narrower than the board, the right limit wins, as
    // it is applied last.
    x = std::max<double>(x, area.left + w2);
    x = std::min<double>(x, area.right - w2);
    y = std::max<double>(y, area.top + h2);
    y = std::min<double>(y, area.bottom - h2);
    board->MoveTo(x, y);
    board->Show();
    board->Update();
}

void CQoCardMaster::PlaceAll() {
    for (int32_t index = 0; index < kCounterRows; ++index) {
        // Placing a board also shows it, so hidden ones must be skipped or they would reappear.
        if (boards_[size_t(index)] != nullptr && boards_[size_t(index)]->IsShown()) {
            PlacePlayerBoard(index);
        }
    }
    MoveTo(GetScreenWidth() - GetWidth() / 2, GetScreenHeight() - 30 - GetHeight() / 2);
    Update();
}

void CQoCardMaster::RefreshMenuNames() {
    if (menu_ == nullptr) {
        return;
    }
    const BoardTableView table = Table();
    for (int32_t i = 0; i < kCounterRows; ++i) {
        const int32_t chair = nameChairs_[size_t(i)];
        // Entries are matched through the chair noted when the menu was built, since the own chair
        // has no entry and shifts the later ones.
        if (nameItems_[size_t(i)] != nullptr && chair >= 0 && chair < kDumeChairs) {
            nameItems_[size_t(i)]->SetCaption(table.names[size_t(chair)].c_str());
        }
    }
}

void CQoCardMaster::OnPopupMenu(int32_t x, int32_t y) {
    if (menu_ == nullptr) {
        auto* menu = new CQoPopMenu();
        AddObject(menu);
        // The engine did not take the menu, so it still belongs to this method and is deleted. The
        // next call tries again.
        if (!menu->IsAttached()) {
            delete menu;
            return;
        }
        menu_ = menu;
        menu_->Create(100, 30, 12, 0xFFFFFF);
        const BoardTableView table = Table();
        size_t named = 0;
        // The array starts out as zeros, which would read as chair 0; -1 marks an entry without a
        // chair.
        nameChairs_.fill(-1);
        for (int32_t chair = 0; chair < table.chairCount && chair < kDumeChairs; ++chair) {
            if (chair == table.ownChair) {
                continue;
            }
            const GameEvent show = MakeGameEvent(GetId(), CARDMASTER_CMD_SHOW_PLAYER, chair);
            nameItems_[named] = menu_->AddItem(table.names[size_t(chair)].c_str(), &show, 0);
            nameChairs_[named++] = chair;
        }
        const GameEvent openAll = MakeGameEvent(GetId(), CARDMASTER_CMD_OPEN_ALL);
        const GameEvent closeAll = MakeGameEvent(GetId(), CARDMASTER_CMD_CLOSE_ALL);
        // Cancel hides the menu directly, so OnEvent here has no case for it.
        const GameEvent cancel = MakeGameEvent(menu_->GetId(), LUMAREX_EVENT_HIDE);
        menu_->AddItem("全部展开", &openAll, 0);
        menu_->AddItem("全部关闭", &closeAll, 0);
        menu_->AddItem("取消", &cancel, 0);
        PlaceZ(*menu_, GetZ() + 100);
        AddChild(menu_, kMenuLink);
    }
    SetFocusObject(menu_->GetId());
    const int32_t width = int32_t(menu_->GetWidth());
    const int32_t height = int32_t(menu_->GetHeight());
    // The lower left corner of the menu lies at the given point: for (900, 500) and a menu of 100
    // x 200 the centre is (950, 400).
    int32_t cx = x + width / 2;
    int32_t cy = y - height / 2;
    if (cx + width / 2 > GetScreenWidth()) {
        cx = GetScreenWidth() - width / 2;
    }
    if (cy - height / 2 < 0) {
        cy = height;
    }
    menu_->MoveTo(cx, cy);
    menu_->Show();
    menu_->Update();
}

void CQoCardMaster::HideMenu() {
    if (menu_ != nullptr) {
        menu_->Hide();
        menu_->Update();
    }
}

int CQoCardMaster::OnEvent(GameEvent* event) {
    switch (event->code) {
        case LUMAREX_EVENT_RBUTTON_DOWN: {
            const InputState state = GetInputState();
            OnPopupMenu(state.x, state.y);
            return 1;
        }
        case CARDMASTER_CMD_SHOW_PLAYER:
            ShowPlayerBoard(int32_t(event->data));
            HideMenu();
            return 1;
        // The button works as a switch: a second press closes the menu. It opens upwards from the
        // middle of the counter's top edge.
        case CARDMASTER_CMD_MENU:
            if (menu_ != nullptr && menu_->IsShown()) {
                HideMenu();
            } else {
                OnPopupMenu(int32_t(GetX()), int32_t(GetTop()));
            }
            return 1;
        case CARDMASTER_CMD_OPEN_ALL: {
            const BoardTableView table = Table();
            for (int32_t chair = 0; chair < table.chairCount && chair < kDumeChairs; ++chair) {
                if (chair != table.ownChair) {
                    ShowPlayerBoard(chair);
                }
            }
            HideMenu();
            return 1;
        }
        case CARDMASTER_CMD_CLOSE_ALL:
            for (int32_t index = 1; index < kCounterRows; ++index) {
                if (boards_[size_t(index)] != nullptr && boards_[size_t(index)]->IsShown()) {
                    boards_[size_t(index)]->Hide();
                    boards_[size_t(index)]->Update();
                }
            }
            HideMenu();
            return 1;
        // The close button's hide event has no case above and is left to the base class.
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

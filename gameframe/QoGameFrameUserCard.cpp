// The player's card: drawn from a player record or a match player record,
// placed at a point or beside the user list, faded in and out, with its
// close, buy and report buttons; the shop pages it opens.
#include <algorithm>

#include "comm/Log.h"
#include "engine/InputState.h"
#include "engine/PlaneObject.h"
#include "gameframe/ActivityBar.h"
#include "gameframe/PlayerReport.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/UserCard.h"
#include "platform/Ini.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kCardPicture[] = "bit_playerdetail";
constexpr uint32_t kCardKeyColour = 0xFF00FF;
constexpr uint32_t kCardPartLink = 0x1BC0EB;
// The portrait box has the size of the 135x270 character picture and ends at 10 + 270 = 280, just
// above the button row at 290.
constexpr int32_t kPortraitLeft = 10;
constexpr int32_t kPortraitTop = 10;
constexpr int32_t kPortraitWidth = 135;
constexpr int32_t kPortraitHeight = 270;
constexpr int32_t kButtonRow = 290;
// The sign gives the direction: fading in uses 0.2 towards 1.0, fading out -0.2 towards 0.
constexpr double kFadeStep = 0.2;

}  // namespace

// The card is built once and then reused, so forMatch counts only on the call that creates it. If
// the plane cannot be created, userCard_ stays null and a later call tries again. Callers must not
// touch the card after a false result.
bool CQoGameFrame::EnsureUserCard(bool forMatch) {
    if (userCard_ != nullptr) {
        return true;
    }
    const PictureInfo back = GetPicture(kCardPicture);
    // Without a usable background size the card is still built, at 300 by 320.
    const int32_t w = back.srcWidth > 0 ? back.srcWidth : 300;
    const int32_t h = back.srcHeight > 0 ? back.srcHeight : 320;
    userCard_ = CreatePlane(w, h, kTransparent);
    if (userCard_ == nullptr) {
        return false;
    }
    userCard_->SetKeyColour(kCardKeyColour);
    userCard_->MakeTopLayer();
    PlaceZ(*userCard_, kUserCardDepth);
    userCard_->EnableDrag(true);
    userCard_->EnableInput(true);
    const uint32_t id = GetId();
    userCard_->RegisterEvent(LUMAREX_EVENT_RCLICK, id, kFrameCmdCardClose);
    // Only the match card reacts to the pointer entering and leaving, which starts the fades in
    // OnUserCardEvent.
    if (forMatch) {
        userCard_->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, id, kFrameCmdCardEnter);
        userCard_->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, id, kFrameCmdCardLeave);
    }
    const double left = userCard_->GetLeft(), top = userCard_->GetTop();
    const double centre = left + w / 2.0;
    // Builds one button in the card's own coordinate space and returns null when its picture is
    // missing or it cannot be attached. It is moved into place before it becomes a child of the
    // card, so x and y are absolute positions and not offsets.
    auto button = [&](const char* picture, uint32_t code, double x, double y) -> CQoStandButton* {
        const PictureInfo info = GetPicture(picture);
        if (!Exists(info)) {
            return nullptr;
        }
        auto* b = new CQoStandButton();
        AddObject(b);
        // An object that was not attached has no owner yet, so it is deleted here.
        if (!b->IsAttached()) {
            delete b;
            return nullptr;
        }
        const GameEvent click = MakeGameEvent(id, code);
        b->Create(info, &click, 0, 0);
        b->SetSound(kSoundEnter, "SndTouchButton");
        b->SetSound(kSoundPress, "SndHitButton");
        b->MoveTo(x, y);
        PlaceZ(*b, userCard_->GetZ() + 0.1);
        b->Show();
        userCard_->AddChild(b, kCardPartLink);
        return b;
    };
    // Half the button's width plus 10 keeps its right edge 10 inside the card. With a card 300
    // wide and a button 20 wide, the centre lies at left + 280.
    const double closeWidth = GetPicture("btn_redcrossEx").srcWidth;
    button("btn_redcrossEx", kFrameCmdCardClose, left + w - closeWidth / 2 - 10, top + 19);
    // The match card has no report button, so reportButton_ is not set here and
    // ShowReportButtonFor has to test it. The other card puts its two buttons 70 to either side of
    // the centre.
    if (forMatch) {
        button("btn_buycharacter", kFrameCmdBuyCharacter, left + 75, top + kButtonRow);
    } else {
        button("btn_buycharacter", kFrameCmdBuyCharacter, centre - 70, top + kButtonRow);
        reportButton_ =
            button("btn_report_personal", kFrameCmdReport, centre + 70, top + kButtonRow);
    }
    userCard_->Hide();
    return true;
}

// Needs an existing card. The old content is cleared first, then the background is drawn and the
// portrait over it; a missing picture just leaves its part out.
void CQoGameFrame::DrawCardBack(int32_t clothesId) {
    userCard_->Clear();
    const PictureInfo back = GetPicture(kCardPicture);
    if (Exists(back)) {
        userCard_->DrawPicture(back, 0, 0, -1, -1, 0, 1.0);
    }
    const std::string portrait = MakeCharacterImagePath(clothesId, 3);
    if (!portrait.empty()) {
        const PictureInfo picture = GetPicture(portrait.c_str());
        if (Exists(picture)) {
            userCard_->DrawPicture(picture, kPortraitLeft, kPortraitTop, kPortraitWidth,
                                   kPortraitHeight, 0, 1.0);
        }
    }
}

// Ends with the Update that presents everything drawn so far, so the callers draw the name and the
// grade before calling this.
void CQoGameFrame::DrawCardLines(const std::vector<UserCardLine>& lines) {
    userCard_->SetFont(12, 400, "宋体");
    for (const UserCardLine& line : lines) {
        userCard_->SetTextColour(line.colour, 1.0);
        userCard_->DrawText(line.x, line.y, line.text);
    }
    userCard_->Update();
}

// The selection is stored before the card is ensured, so it changes even when no card can be made.
// The shop page and the fade-out later read these two values.
void CQoGameFrame::ShowPlayerDetail(const MatchDetailRecord& record) {
    selectedUser_ = record.userId;
    selectedClothes_ = record.clothesId;
    if (!EnsureUserCard(true)) {
        return;
    }
    DrawCardBack(record.clothesId);
    userCard_->SetFont(14, 700, "宋体");
    userCard_->SetTextColour(kCardNameColour, 1.0);
    userCard_->DrawTextCentred(190, 45, record.name);
    const PictureInfo grade = GetPicture("bit_Duan", record.grade);
    if (Exists(grade)) {
        userCard_->DrawPicture(grade, 205, 65, -1, -1, 0, 1.0);
    }
    DrawCardLines(MatchCardLines(record));
}

// Draws only. Showing and placing the card is left to PlaceUserCardAt, which ShowUserCard calls
// next.
void CQoGameFrame::ShowPlayerDetailEx(const _tagUSER_DATA& user) {
    selectedUser_ = user.userId();
    selectedClothes_ = user.characterId();
    if (!EnsureUserCard(false)) {
        return;
    }
    DrawCardBack(user.characterId());
    userCard_->SetFont(14, 700, "宋体");
    userCard_->SetTextColour(kCardNameColour, 1.0);
    userCard_->DrawTextCentred(195, 46, user.userName());
    CGameWinApp* app = GetGameWinApp();
    // Without the app object the room counts as not being a silver room.
    const bool silverRoom = app != nullptr && app->IsSilverRoom() != 0;
    DrawCardLines(PlayerCardLines(user, silverRoom));
}

bool CQoGameFrame::IsUserCardShownFor(int32_t userId) {
    return userCard_ != nullptr && userCard_->IsShown() && selectedUser_ == userId;
}

// Callers have checked that the card exists. Alpha is set back to 1.0 because a fade may have left
// it part way, and the card would then appear faint. The report button is settled after Show, so
// that its own state is decided last.
void CQoGameFrame::ShowCardAt(plat::DisplayPoint centre, int32_t userId) {
    PlaceZ(*userCard_, kUserCardDepth);
    userCard_->SetAlpha(1.0);
    userCard_->MoveTo(centre.x, centre.y);
    userCard_->Show();
    ShowReportButtonFor(userId);
    userCard_->Update();
}

void CQoGameFrame::ShowReportButtonFor(int32_t userId) {
    if (reportButton_ != nullptr) {
        CGameWinApp* app = GetGameWinApp();
        // A player gets no report button on their own card. If the app is missing, the user counts
        // as someone else and the button is shown.
        const bool own = app != nullptr && app->GetUserID() == userId;
        if (own) {
            reportButton_->Hide();
        } else {
            reportButton_->Show();
        }
        reportButton_->Update();
    }
}

// The height of the small player board is handed to the placement as its margin. The pin is left
// as it was, unlike in PlaceUserCardByList.
void CQoGameFrame::PlaceUserCardAt(int32_t x, int32_t y, int32_t userId) {
    if (userCard_ == nullptr) {
        return;
    }
    const CardSize size{int32_t(userCard_->GetWidth()), int32_t(userCard_->GetHeight())};
    const int32_t margin = GetPicture("PlayerBoardSmall").srcHeight;
    ShowCardAt(PlaceCardAtPoint(GameArea(), size, margin, x, y), userId);
}

void CQoGameFrame::PlaceUserCardByList(int32_t userId, bool pinned) {
    if (userCard_ == nullptr) {
        return;
    }
    // A pinned card ignores the pointer entering and leaving; HideUserCard takes the pin off
    // again.
    cardPinned_ = pinned;
    const CardSize size{int32_t(userCard_->GetWidth()), int32_t(userCard_->GetHeight())};
    PObject* list = FindObjectByName("UserListBar");
    // Without a user list its top is passed as 0, together with a flag saying that there is none.
    const int32_t listTop = list != nullptr ? int32_t(list->GetTop()) : 0;
    ShowCardAt(PlaceCardByList(GameArea(), size, list != nullptr, listTop), userId);
}

void CQoGameFrame::ShowUserCardOfPlayer(int32_t userId, int32_t /*x*/, int32_t /*y*/) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    // In a random room someone who is not a looker may open only their own card; a request for
    // another player ends here without touching the current card.
    if (app->IsRandomRoom() != 0 && app->IsLookerUser(app->GetUserID()) == 0 &&
        userId != app->GetUserID()) {
        return;
    }
    if (app->IsMatch() == 0) {
        ShowUserCard(userId, true);
        return;
    }
    // In a match the data comes from the match player list. A user not found there drops the card
    // and the selection, so no other player's details stay up.
    const _tagMATCH_USER* player = app->FindMatchPlayer(userId);
    if (player == nullptr) {
        DropUserCard();
        return;
    }
    ShowPlayerDetail(MakeMatchDetail(*player));
}

// There are two routes. In stand-alone mode the card is drawn here from the user record and placed
// at the pointer; otherwise the lobby is asked. hideFirst matters only on the lobby route, and an
// unknown user in stand-alone mode leaves the current card as it is.
void CQoGameFrame::ShowUserCard(int32_t userId, bool hideFirst) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    if (app->GetStandAloneMode() == 1) {
        const _tagUSER_DATA* user = app->FindUserRecord(userId);
        if (user == nullptr) {
            return;
        }
        ShowPlayerDetailEx(*user);
        const InputState pointer = GetInputState();
        PlaceUserCardAt(pointer.x, pointer.y, userId);
        return;
    }
    if (hideFirst) {
        HideUserCard();
    }
    // The lobby shows its own card of the user.
    app->AskHallToShowUser(userId);
}

// Hides at once, without a fade, and keeps selectedUser_; DropUserCard is the one that forgets it.
void CQoGameFrame::HideUserCard() {
    if (userCard_ == nullptr) {
        return;
    }
    cardPinned_ = false;
    userCard_->Hide();
    userCard_->Update();
}

void CQoGameFrame::DropUserCard() {
    // -1 means no selection: ShowSelectedUserCard then does nothing and OpenShopPage leaves out
    // the clothes id. The values are reset before hiding because HideUserCard returns early when
    // there is no card.
    selectedUser_ = -1;
    selectedClothes_ = -1;
    HideUserCard();
}

void CQoGameFrame::HideUserCardAnimated(int32_t userId) {
    // A request for a user other than the one on the card is ignored, so a late event cannot fade
    // out the card of the next player.
    if (userCard_ == nullptr || userId != selectedUser_) {
        return;
    }
    // Pending events of the card are stopped first so that a fade-in still running does not work
    // against this one. The hide event goes with the fade because alpha 0 alone would leave the
    // card shown.
    StopObjectEvents(userCard_->GetId());
    const GameEvent hidden = MakeGameEvent(userCard_->GetId(), LUMAREX_EVENT_HIDE);
    AnimFadeTo(userCard_, -kFadeStep, 0, 0, &hidden);
}

void CQoGameFrame::ShowSelectedUserCard() {
    if (userCard_ != nullptr && userCard_->IsShown() && selectedUser_ != -1) {
        // Passing false keeps the present card up while the lobby is asked.
        ShowUserCard(selectedUser_, false);
    }
}

void CQoGameFrame::RequestUserDetail() {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (userCard_ != nullptr && userCard_->IsShown() && connect != nullptr) {
        connect->RequestUserDetail(selectedUser_);
    }
}

void CQoGameFrame::OnUserDetailReply(const uint8_t* record, size_t length) {
    _tagMATCH_USER player;
    // A record that is missing or cannot be read changes nothing. Drawing comes before placing
    // because it creates the card when there is none, and PlaceUserCardByList does nothing without
    // one.
    if (record == nullptr || !player.Read(record, length)) {
        return;
    }
    ShowPlayerDetail(MakeMatchDetail(player));
    PlaceUserCardByList(player.userId(), true);
}

bool CQoGameFrame::IsPointerOverCard() {
    if (userCard_ == nullptr) {
        return false;
    }
    const InputState state = GetInputState();
    const RasterRect r{int32_t(userCard_->GetLeft()), int32_t(userCard_->GetTop()),
                       int32_t(userCard_->GetLeft() + userCard_->GetWidth()),
                       int32_t(userCard_->GetTop() + userCard_->GetHeight())};
    // The right and bottom edges are outside: a card with left 100 and width 300 covers x from 100
    // to 399.
    return state.x >= r.left && state.x < r.right && state.y >= r.top && state.y < r.bottom;
}

// Returns 1 for the codes handled here and 0 for the rest, so the caller can tell whether to look
// further. The event must not be null.
int CQoGameFrame::OnUserCardEvent(GameEvent* event) {
    switch (event->code) {
        case kFrameCmdPortraitRightPress: {
            // For this code param holds the address of an input state and data the user id. A
            // press with the pointer over the card or one of its descendants keeps the card.
            const auto* state = reinterpret_cast<const InputState*>(event->param);
            const bool overCard = userCard_ != nullptr && state != nullptr &&
                                  userCard_->HasDescendant(uint32_t(state->hoverId));
            if (!overCard) {
                HideUserCardAnimated(int32_t(event->data));
            }
            return 1;
        }
        case kFrameCmdCardEnter:
            // Stopping the events first cancels a fade-out in progress, so a pointer that returns
            // in time brings the card back to full alpha.
            if (userCard_ != nullptr && !cardPinned_) {
                StopObjectEvents(userCard_->GetId());
                AnimFadeTo(userCard_, kFadeStep, 1.0, 0, nullptr);
            }
            return 1;
        case kFrameCmdCardLeave:
            // Leaving for one of the card's own buttons keeps it.
            if (!cardPinned_ && !IsPointerOverCard()) {
                HideUserCardAnimated(selectedUser_);
            }
            return 1;
        case kFrameCmdCardClose:
            HideUserCard();
            return 1;
        case kFrameCmdBuyCharacter:
            OpenShopPage(selectedClothes_);
            return 1;
        default:
            return 0;
    }
}

// Returns an empty string both without the app and without the ini entry; the shop functions treat
// the two alike and only log.
std::string CQoGameFrame::ShopHost() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? plat::IniReadText("WEB", "ShopHost", "", app->GetGameIniFile()) : "";
}

void CQoGameFrame::OpenShopPage(int32_t clothesId) {
    CGameWinApp* app = GetGameWinApp();
    const std::string host = ShopHost();
    if (app == nullptr || host.empty()) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "%s", "shop page: no [WEB] ShopHost in the game ini");
        return;
    }
    std::string url = host;
    // Clothes 12 adds "?clothesid=12" to the host; a negative id opens the page without a query.
    if (clothesId >= 0) {
        url += FormatString("?clothesid=%d", clothesId);
    }
    if (app->GetStandAloneMode() == 1) {
        // Signed only for the platform's own hosts.
        app->OpenWebPage(url, true);
    } else {
        app->OpenUrlViaHall(url, 1);
    }
}

// Goes through the lobby in either mode, while OpenShopPage opens the page directly in stand-alone
// mode.
void CQoGameFrame::OpenShopHome() {
    CGameWinApp* app = GetGameWinApp();
    const std::string host = ShopHost();
    if (app == nullptr || host.empty()) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "%s", "shop home: no [WEB] ShopHost in the game ini");
        return;
    }
    app->OpenUrlViaHall(host, 1);
}

void CQoGameFrame::OpenActivityPage() {
    auto* bar = dynamic_cast<CActivityBar*>(FindObjectByName(kActivityBarName));
    CGameWinApp* app = GetGameWinApp();
    if (bar == nullptr || app == nullptr) {
        return;
    }
    // The target is set before ReportPlayer, which is itself told only where the report comes
    // from. If it returns false, the message it filled in is shown and the page stays closed.
    app->SetReportTarget(selectedUser_, 0);
    std::string message;
    if (bar->ReportPlayer(kReportFromUserCard, message)) {
        bar->OpenActivityPage(kActivityReportIndex);
    } else {
        app->ShowConfirmBox(message, GameEvent(), GameEvent(), 3, 48, "qof抱歉");
    }
}

}  // namespace Lumarex

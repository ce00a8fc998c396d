/*
 * Sets up the client's root frame and shows a player's card beside the pointer. The overrides set
 * metrics, load the skin packs and create the widgets, with the system area attached before the
 * main game and the layout done last. ShowUserCardOfPlayer looks the user up, has the card filled,
 * measures it and lets PlaceUserCard, a pure calculation, choose the spot.
 */
#include "game/MyGameFrame.h"

#include <algorithm>

#include "game/MyGame.h"
#include "gameframe/SubSystem.h"
#include "platform/Paths.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"

using namespace Lumarex;

// The result is the card's centre, hence the halves added to the pointer. With w = 200, m = 20 and
// an area from 0 to 800, a press at x = 700 gives 800, cut to 800 - 100 - 20 + 8 = 688.
plat::DisplayPoint PlaceUserCard(const UserCardPlaceInput& in) {
    const int32_t w = in.cardWidth, h = in.cardHeight, m = in.plateHeight;
    int32_t x = in.x + w / 2;
    int32_t y = in.y + h / 2;
    y = std::min(y, in.area.bottom - h / 2 - m + 10);
    // Applied after the bottom limit, so a card too tall for the area overflows below and not
    // above.
    y = std::max(y, in.area.top + h / 2 + m);
    x = std::max(x, in.area.left + w / 2 + m - 6);
    x = std::min(x, in.area.right - w / 2 - m + 8);
    return {x, y};
}

void CMyGameFrame::InitFrameMetrics() {
    CQoGameFrame::InitFrameMetrics();
    constexpr int32_t kMessageBoxButtonColour = 11;  // an engine property, 0x00BBGGRR
    SetIntProperty(kMessageBoxButtonColour, 0x5A9A3E);
}

void CMyGameFrame::GetSkinPacks() {
    const std::string folder = plat::ProgramFolder();
    for (const char* pack : kDigpitSkinPacks) {
        // A missing pack is the loader's to log; the frame goes on without it.
        LoadResourcePack(plat::JoinPath(folder, plat::NormalizePath(pack)).c_str());
    }
}

void CMyGameFrame::CreateGameWidgets() {
    AttachSubSystem(CreateSubSystem());
    SetSystemAreaWidths(GetSystemAreaWidth());
    AttachMainGame(CreateMainGame());
    FoldDividerOnNarrowWorkArea();
    Layout();
}

CGameBase* CMyGameFrame::CreateMainGame() {
    return new CMyGame();
}

CGameBase* CMyGameFrame::CreateSubSystem() {
    return new CSubSystem();
}

void CMyGameFrame::ShowUserCardOfPlayer(int32_t userId, int32_t x, int32_t y) {
    CGameWinApp* app = GetGameWinApp();
    const _tagUSER_DATA* user = app != nullptr ? app->FindUserRecord(userId) : nullptr;
    if (user == nullptr) {
        // The player has left: no card.
        DropUserCard();
        return;
    }
    ShowPlayerDetailEx(*user);
    PlaneObject* card = GetUserCard();
    if (card == nullptr) {
        return;
    }
    UserCardPlaceInput in;
    in.area = GameArea();
    in.x = x;
    in.y = y;
    in.cardWidth = int32_t(card->GetWidth());
    in.cardHeight = int32_t(card->GetHeight());
    in.plateHeight = GetPicture("PlayerBoardSmall").srcHeight;
    const plat::DisplayPoint at = PlaceUserCard(in);
    card->MoveTo(at.x, at.y);
    card->SetZ(kUserCardDepth);
    card->SetAlpha(0);
    card->Show();
    ShowReportButtonFor(userId);
    card->Update();
    StopObjectEvents(card->GetId());
    AnimFadeTo(card, 0.2, 1.0, 0, nullptr);
}

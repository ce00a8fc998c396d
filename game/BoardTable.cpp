/*
 * Takes a snapshot of the application's table for the boards and turns chairs into positions
 * counted from the own chair. Values that cannot be read keep the defaults of BoardTableView.
 */
#include "game/BoardTable.h"

#include "game/GameSceneHooks.h"
#include "gameframe/GameArea.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameWinApp.h"

BoardTableView TableViewFromApp() {
    BoardTableView view;
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return view;
    }
    view.ownChair = app->GetChairNO();
    view.chairCount = app->GetChairCount();
    view.silverRoom = app->IsSilverRoom() != 0;
    view.looker = app->IsLookOn() != 0;
    view.playing = app->IsPlaying() != 0;
    for (int32_t chair = 0; chair < kDumeChairs; ++chair) {
        view.names[size_t(chair)] = app->GetPlayerNameByChair(chair);
        // The small character picture stands for the player.
        const int32_t character = app->PlayerRecord(chair).characterId();
        // A chair with user id 0 keeps its empty portrait.
        if (app->PlayerRecord(chair).userId() != 0) {
            view.portraits[size_t(chair)] = Lumarex::GetCharacterImagePath(character, 1);
        }
    }
    if (auto* hooks = dynamic_cast<DigPitAppHooks*>(app)) {
        view.largeMode = hooks->IsLargeMode();
    }
    const Lumarex::CardArea area = Lumarex::GetGameAreaRect();
    // The area comes as origin and size but is stored as edges: l 10 and w 100 give a right edge
    // of 110.
    view.gameArea = {area.l, area.t, area.l + area.w, area.t + area.h};
    if (CGameInfo* info = app->GetGameInfo()) {
        view.banker = info->GetBankerChair();
    }
    return view;
}

int32_t ChairToViewIndex(const BoardTableView& table, int32_t chair) {
    const int32_t count = table.chairCount;
    if (count <= 0 || chair < 0 || chair >= count) {
        return -1;
    }
    // Own chair 2 of 3 and chair 1 give step 2. A negative own chair can match nothing, since %
    // keeps the sign, and then ends at -1.
    for (int32_t step = 0; step < count; ++step) {
        if ((table.ownChair + step) % count == chair) {
            return step;
        }
    }
    return -1;
}

/*
 * Checks that a player can be called, sends the call through the connection and raises the same
 * call locally as notification 201200. CallTablePlayer repeats the check itself, so callers need
 * not ask first.
 */
#include "gameframe/PlayerCall.h"

#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/NotifyData.h"

namespace Lumarex {

bool CanCallPlayer(CGameWinApp& app, int32_t userId) {
    return userId >= 1 && app.GetChairNOByUserID(userId) != -1 && app.IsRandomRoom() == 0;
}

bool CallTablePlayer(CGameWinApp& app, int32_t userId) {
    if (!CanCallPlayer(app, userId)) {
        return false;
    }
    // Connection and notifier are each optional: a missing one is skipped and the result is still
    // true.
    if (CGameConnect* connect = app.GetGameConnect()) {
        connect->CallPlayer(userId);
    }
    // {own user, room, table, own chair, called user, that user's chair}
    // and 16 zero bytes.
    const int32_t words[10] = {app.GetUserID(),  app.GetRoomID(), app.GetTableNO(),
                               app.GetChairNO(), userId,          app.GetChairNOByUserID(userId)};
    if (CGameNotify* notify = app.GetGameNotify()) {
        notify->OnPlayerCalled(
            NotifyData(201200, reinterpret_cast<const uint8_t*>(words), sizeof words));
    }
    return true;
}

}  // namespace Lumarex

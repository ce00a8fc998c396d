// Calling a player who sits at the own table (the user list's and the
// match ranking list's menus): the request to the game server, and the call
// shown here as the server announces it to the others.
#pragma once

#include <cstdint>

class CGameWinApp;

namespace Lumarex {

// The player sits at the own table and the room is not a random-table room
// (where nobody knows who sits where, so no call goes out).
bool CanCallPlayer(CGameWinApp& app, int32_t userId);
// Sends the call and shows it; nothing when CanCallPlayer is false.
bool CallTablePlayer(CGameWinApp& app, int32_t userId);

}  // namespace Lumarex

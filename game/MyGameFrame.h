// The dig-pit client's root object: the framework's frame with the game's
// skin packs, its system area and scene, and the game's placement of a
// player's card (lower right of the pointer, kept inside the table).
#pragma once

#include <cstdint>

#include "engine/RasterSurface.h"
#include "gameframe/QoGameFrame.h"

// The game's packs, in loading order, under the program folder.
inline constexpr const char* kDigpitSkinPacks[] = {
    "skins\\frame.qor",       "skins\\common.qor",       "skins\\聊天框资源包.qor",
    "skins\\qoface_pomo.qor", "skins\\qofaces_pomo.qor", "skins\\FemaleSound.qor",
    "skins\\MaleSound.qor",   "skins\\大分辨率对应.qor",
};

// Where a player's card goes when the portrait is pressed at (x, y): to the
// lower right of the pointer, inside the game area by the plate height m.
struct UserCardPlaceInput {
    RasterRect area;  // the main game's client rectangle
    int32_t x = 0;
    int32_t y = 0;
    int32_t cardWidth = 0;
    int32_t cardHeight = 0;
    int32_t plateHeight = 0;  // "PlayerBoardSmall"
};
plat::DisplayPoint PlaceUserCard(const UserCardPlaceInput& in);

class CMyGameFrame : public Lumarex::CQoGameFrame {
public:
    // The frame's metrics, and the message boxes' buttons in the green of
    // the table's other buttons (the engine's own default is purple).
    void InitFrameMetrics() override;
    void GetSkinPacks() override;
    void CreateGameWidgets() override;
    // The dig-pit scene and the system area.
    Lumarex::CGameBase* CreateMainGame() override;
    Lumarex::CGameBase* CreateSubSystem() override;
    // Any seated player's or looker's card, in every kind of room, to the
    // lower right of the pointer, faded in.
    void ShowUserCardOfPlayer(int32_t userId, int32_t x, int32_t y) override;
};

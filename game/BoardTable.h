// What the game's boards (card counter, result and info boxes) read of the
// table and its players when they draw. The scene fills it from its own
// state; without a source the boards read the running application.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/RasterSurface.h"
#include "table/common/dume/GameTableInfo.h"

struct BoardTableView {
    int32_t ownChair = 0;
    int32_t chairCount = kDumeChairs;
    int32_t banker = -1;
    bool silverRoom = false;
    bool looker = false;
    bool playing = false;  // a hand is in progress
    bool largeMode = false;
    std::array<std::string, kDumeChairs> names;      // GBK, by chair
    std::array<std::string, kDumeChairs> portraits;  // picture names by chair; "" for none
    // The game area boards are kept inside; empty: the whole screen.
    RasterRect gameArea{};
};

using BoardTableSource = std::function<BoardTableView()>;

// The running application's view of the table (defaults without one).
BoardTableView TableViewFromApp();

// The view index of a chair: the steps j from the own chair with
// (own + j) mod count = chair; -1 for a chair not at the table.
int32_t ChairToViewIndex(const BoardTableView& table, int32_t chair);

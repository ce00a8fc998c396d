// Where the card-game scene's objects go in the game area.
#include "gameframe/SKMainGame.h"

using namespace Lumarex;

void CSKMainGame::Layout() {
    RasterRect client;
    GetClientRect(&client);
    OnLayout(client.left, client.top, client.right, client.bottom);
}

void CSKMainGame::OnLayout(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                           int32_t /*bottom*/) {}
void CSKMainGame::SelectCardBackSize(int32_t /*width*/, int32_t /*height*/) {}
void CSKMainGame::PlaceStartButton() {}
void CSKMainGame::LayoutWaitSolo() {}
int CSKMainGame::IsDetailShownAt(int32_t /*view*/) {
    return 0;
}

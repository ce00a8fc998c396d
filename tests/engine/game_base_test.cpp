// The game base: its client rectangle and hooks.
#include "engine/GameBase.h"

#include <gtest/gtest.h>

namespace Lumarex {
namespace {

class Game : public CGameBase {
public:
    void Layout() override { ++layouts; }
    int layouts = 0;
};

TEST(GameBase, ClientRectLaysOutOnce) {
    Game game;
    game.OnCopyData(nullptr);  // nothing
    game.SetClientRect({0, 0, 1440, 900});
    EXPECT_EQ(game.layouts, 1);
    RasterRect out;
    game.GetClientRect(&out);
    EXPECT_EQ(out.right, 1440);
    EXPECT_EQ(out.bottom, 900);
    EXPECT_EQ(game.GetType(), kTypePObject);
}

}  // namespace
}  // namespace Lumarex

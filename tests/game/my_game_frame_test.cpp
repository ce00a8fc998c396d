// The dig-pit frame: its eight skin packs from the program folder, its two
// children, and where a player's card goes for a press on a portrait.
#include "game/MyGameFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ObjectModule.h"
#include "support/FakeFrameHost.h"
#include "support/HostedEngine.h"

namespace {

struct CardCase {
    const char* name;
    int32_t x, y;
    int32_t wantX, wantY;
};

class UserCardPlaceTest : public testing::TestWithParam<CardCase> {};

// The game area (4, 25)-(986, 716), a card of 200 x 300, plates 40 high.
TEST_P(UserCardPlaceTest, TheCardStaysInsideTheGameArea) {
    UserCardPlaceInput in;
    in.area = {4, 25, 986, 716};
    in.x = GetParam().x;
    in.y = GetParam().y;
    in.cardWidth = 200;
    in.cardHeight = 300;
    in.plateHeight = 40;
    const plat::DisplayPoint at = PlaceUserCard(in);
    EXPECT_EQ(at.x, GetParam().wantX);
    EXPECT_EQ(at.y, GetParam().wantY);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, UserCardPlaceTest,
    testing::Values(
        // Lower right of the pointer.
        CardCase{"Middle", 300, 200, 400, 350},
        // The right side stays 8 - m inside the right edge: 986 - 100 - 40 + 8.
        CardCase{"RightEdge", 900, 200, 854, 350},
        // The bottom stays 10 - m inside: 716 - 150 - 40 + 10.
        CardCase{"BottomEdge", 300, 700, 400, 536},
        // The top-left corner keeps the plate's height clear.
        CardCase{"TopLeft", -200, -300, 138, 215}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MyGameFrameTest, LoadsTheGamesPacksAndMakesItsChildren) {
    testing_support::HostedEngine engine{1280, 720};
    std::filesystem::create_directory_symlink(DIGPIT_TEST_PROGRAM_DIR "/skins",
                                              engine.Folder().path() + "/skins");
    auto* frame = new CMyGameFrame();
    const plat::DisplayRect area{0, 0, 1280, 720};
    frame->SetWindowHost(std::make_unique<testing_support::FakeFrameHost>(area, area));
    engine.Objects().AddObject(frame, nullptr);
    // Every pack's pictures: the frame's top bar and a large-mode picture.
    EXPECT_GT(frame->GetTopBar()->GetHeight(), 0);
    EXPECT_NE(frame->GetPicture("Frame_Top").record, nullptr);
    EXPECT_NE(engine.Objects().FindObjectByName("MainGame"), nullptr);
    EXPECT_NE(engine.Objects().FindObjectByName("SubSystem"), nullptr);
    EXPECT_EQ(frame->GetSystemAreaVisibleWidth(), 282);
}

}  // namespace

// The table laid out from the card and board arithmetic with the skin's own
// pictures on the hosted engine: three boards, a dealt hand of seventeen
// cards, the two side hands face down and a thrown row. Every board and card
// lands inside the game area, the own hand is centred above its board, the
// side hands stand beside their boards and the composed frame is written as
// table_layout.png beside the test for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/BITObject.h"
#include "engine/PaintModule.h"
#include "gameframe/CardGeometry.h"
#include "gameframe/FrameMetrics.h"
#include "gameframe/PlayerBoardGeometry.h"
#include "gameframe/SeatView.h"
#include "support/HostedEngine.h"
#include "support/PictureFiles.h"

using namespace Lumarex;

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

std::string Pack(const char* file) {
    return std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/" + file;
}

class TableLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.Resources().LoadPack(Pack("frame.qor").c_str()), 0u);
        ASSERT_GT(engine.Resources().LoadPack(Pack("common.qor").c_str()), 0u);
    }
    PictureInfo Picture(const char* name, int32_t frame = 0) {
        PictureInfo info;
        engine.Paint().GetImageInfo(info, name, frame);
        EXPECT_NE(info.record, nullptr) << name;
        return info;
    }
    BITObject* Place(const char* name, int32_t frame, IntPoint centre, double z, double angle = 0) {
        BITObject* object = engine.Objects().CreateBITObject(Picture(name, frame), nullptr);
        object->MoveTo(centre.x, centre.y);
        object->SetZ(z);
        object->SetAngle(angle);
        object->Show();
        object->Update();
        return object;
    }
    // The object's box on the screen, its turn taken into account.
    static plat::DisplayRect Box(PObject* o) {
        const bool turned = int32_t(o->GetAngle()) % 180 != 0;
        const double w = turned ? o->GetHeight() : o->GetWidth();
        const double h = turned ? o->GetWidth() : o->GetHeight();
        return {int32_t(o->GetX() - w / 2), int32_t(o->GetY() - h / 2), int32_t(o->GetX() + w / 2),
                int32_t(o->GetY() + h / 2)};
    }
    static bool Inside(const plat::DisplayRect& outer, const plat::DisplayRect& inner) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    testing_support::HostedEngine engine{kWidth, kHeight};
};

}  // namespace

TEST_F(TableLayoutTest, ThreeBoardsAndADealtHandFitTheGameArea) {
    const auto layout = ComputeFrameLayout({kWidth, kHeight, 282, 282, true, 8});
    ASSERT_TRUE(layout);
    const plat::DisplayRect game = layout->mainGame;
    const CardArea area{game.left, game.top, game.Width(), game.Height()};

    // The felt and the halo under everything.
    const PictureInfo felt = Picture("TablePatten");
    for (int32_t y = 0; y < kHeight; y += felt.srcHeight) {
        for (int32_t x = 0; x < kWidth; x += felt.srcWidth) {
            Place("TablePatten", 0, {x + felt.srcWidth / 2, y + felt.srcHeight / 2}, -2000);
        }
    }
    const plat::DisplayRect halo = HaloSquare(game);
    BITObject* haloObject =
        Place("TableHalo", 0, {halo.left + halo.Width() / 2, halo.top + halo.Height() / 2}, -1999);
    haloObject->ScaleTo(halo.Width(), halo.Height());
    haloObject->Update();

    const PictureInfo plate = Picture("PlayerBoardSmall");
    std::vector<BITObject*> boards;
    for (int32_t view = 0; view < 3; ++view) {
        const auto place = PlayerBoardPlace(view, 3, area, plate.srcHeight);
        ASSERT_TRUE(place) << view;
        boards.push_back(Place("PlayerBoardSmall", view == 1 ? 1 : 0, place->centre, 1000,
                               place->angle.value_or(0)));
        boards.back()->MakeTopLayer();  // plates lie over the cards, as the boards keep them
        boards.back()->Update();
    }

    CardPlaceInput in;
    in.area = area;
    in.sizeClass = SelectCardSizeClass(area.w);
    const CardPictureNames& names = CardPictures(in.sizeClass);
    const PictureInfo own = Picture(names.ownBack);
    const PictureInfo side = Picture(names.sideBack);
    in.ownWidth = own.srcWidth;
    in.ownHeight = own.srcHeight;
    in.sideWidth = side.srcWidth;
    in.sideHeight = side.srcHeight;
    in.players = 3;
    in.count = 17;
    const int32_t hand[17] = {2, 15, 28, 3, 16, 42, 5, 18, 31, 44, 8, 21, 47, 11, 24, 52, 53};
    std::vector<BITObject*> cards[3];
    for (int32_t view = 0; view < 3; ++view) {
        for (int32_t p = 0; p < 17; ++p) {
            CardLookInput look{in, kCardInHand, view == 0 ? hand[p] : -1};
            look.place.view = view;
            look.place.position = p;
            look.place.faceShown = view == 0;
            look.place.raised = view == 0 && p == 6;
            look.place.bodyHeight = view == 0 ? own.srcHeight : side.srcHeight;
            const CardLook l = ComputeCardLook(look);
            ASSERT_TRUE(l.visible);
            cards[view].push_back(Place(l.picture, l.frame, l.target, l.z, l.angle));
        }
    }
    // The left seat has just thrown a pair.
    for (int32_t p = 0; p < 2; ++p) {
        CardLookInput look{in, kCardThrown, 9 + 13 * p};
        look.place.view = 1;
        look.place.position = p;
        look.place.count = 2;
        const CardLook l = ComputeCardLook(look);
        Place(l.picture, l.frame, l.target, l.z);
    }
    engine.Render();

    // The left plate stands half its height less one pixel from the area's
    // edge, so it may touch the border by that pixel.
    const plat::DisplayRect screen{0, 0, kWidth, kHeight};
    for (BITObject* board : boards) {
        EXPECT_TRUE(Inside(screen, Box(board)));
        EXPECT_GE(Box(board).left, game.left - 1);
    }
    for (int32_t view = 0; view < 3; ++view) {
        for (BITObject* card : cards[view]) {
            EXPECT_TRUE(Inside(game, Box(card))) << "view " << view;
        }
    }
    // The own hand is centred on the game area and stands above its board's
    // middle; the side hands stand inside their boards' outer edges.
    const int32_t handMiddle = (Box(cards[0].front()).left + Box(cards[0].back()).right) / 2;
    EXPECT_LE(std::abs(handMiddle - (area.l + area.w / 2)), 1);
    EXPECT_LT(Box(cards[0][0]).bottom, boards[0]->GetY());
    EXPECT_GT(Box(cards[1][0]).left, Box(boards[1]).left);
    EXPECT_LT(Box(cards[2][0]).right, Box(boards[2]).right);
    EXPECT_LT(cards[0][6]->GetY(), cards[0][5]->GetY()) << "the raised card";

    const plat::FrameCopy frame = engine.Frame();
    ASSERT_EQ(frame.width, kWidth);
    std::vector<uint8_t> opaque = frame.pixels;
    for (size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    const fixtures::Bytes png =
        fixtures::RgbaPng(opaque.data(), uint32_t(kWidth), uint32_t(kHeight));
    FILE* out = std::fopen("table_layout.png", "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
}

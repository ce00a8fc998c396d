// A table laid out by the card sprites and player boards themselves with the
// skin's own pictures on the hosted engine: the felt and halo, three seated
// boards, a hand of seventeen cards dealt from one shuffled pack, the two
// side hands face down and a thrown pair. Every board and card lands inside
// the game area, the own hand is centred above its board, the side hands
// stand beside their boards and the composed frame is written as
// table_layout.png beside the test for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/BITObject.h"
#include "engine/PaintModule.h"
#include "gameframe/FrameMetrics.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/TableScreenFixture.h"
#include "support/PictureFiles.h"

using namespace Lumarex;

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int32_t kHandSize = 17;

class TableLayoutTest : public table_fixture::TableScreenTest {
protected:
    TableLayoutTest() : TableScreenTest(kWidth, kHeight, true) {}

    CGameCard* Card(int32_t view, int32_t state, int32_t position, int32_t count, int32_t id) {
        return DealtCard<CGameCard>(view, state, position, count, id);
    }
};

}  // namespace

TEST_F(TableLayoutTest, ThreeBoardsAndADealtHandFitTheGameArea) {
    const auto layout = ComputeFrameLayout({kWidth, kHeight, 282, 282, true, 8});
    ASSERT_TRUE(layout);
    const plat::DisplayRect game = layout->mainGame;
    SetGameArea(game.left, game.top, game.Width(), game.Height());
    const CardArea area{game.left, game.top, game.Width(), game.Height()};

    // The felt and the halo under everything.
    // The felt lies below everything the objects make (they start near -10000).
    const PictureInfo felt = Picture("TablePatten");
    for (int32_t y = 0; y < kHeight; y += felt.srcHeight) {
        for (int32_t x = 0; x < kWidth; x += felt.srcWidth) {
            Place("TablePatten", 0, x + felt.srcWidth / 2, y + felt.srcHeight / 2, -50000);
        }
    }
    const plat::DisplayRect halo = HaloSquare(game);
    BITObject* haloObject =
        Place("TableHalo", 0, halo.left + halo.Width() / 2, halo.top + halo.Height() / 2, -49999);
    haloObject->ScaleTo(halo.Width(), halo.Height());
    haloObject->Update();

    const char* const names[] = {"东风快递", "左邻", "右舍"};
    std::vector<CGamePlayer*> boards;
    for (int32_t view = 0; view < 3; ++view) {
        Seat(view, 1000 + view, names[view], 2 + view);
        auto* board = new CGamePlayer();
        mainGame->AddObject(board);
        board->DrawNameBoard(view);
        board->SetChair(view);
        board->LayoutBoard();
        boards.push_back(board);
    }
    boards[1]->SetMarkObject(1);  // the left seat is on turn

    // One pack of 52 (no jokers), shuffled from a fixed seed.
    std::vector<int32_t> pack(52);
    std::iota(pack.begin(), pack.end(), 0);
    std::shuffle(pack.begin(), pack.end(), std::mt19937(20250514));
    std::vector<int32_t> hand(pack.begin(), pack.begin() + kHandSize);
    std::sort(hand.begin(), hand.end(), [](int32_t a, int32_t b) { return a % 13 < b % 13; });

    std::vector<CGameCard*> cards[3];
    for (int32_t view = 0; view < 3; ++view) {
        for (int32_t p = 0; p < kHandSize; ++p) {
            CGameCard* card = Card(view, kCardInHand, p, kHandSize, view == 0 ? hand[p] : -1);
            card->SetRaised(view == 0 && p == 6);
            card->ApplySkin();
            cards[view].push_back(card);
        }
    }
    // The left seat has just thrown a pair.
    for (int32_t p = 0; p < 2; ++p) {
        Card(1, kCardThrown, p, 2, pack[kHandSize + p])->ApplySkin();
    }
    for (int32_t view = 0; view < 3; ++view) {
        boards[view]->SetRestCardCount(kHandSize);
    }
    engine.Render();

    // The left plate stands half its height less one pixel from the area's
    // edge, so it may touch the border by that pixel.
    const plat::DisplayRect screen{0, 0, kWidth, kHeight};
    for (CGamePlayer* board : boards) {
        EXPECT_TRUE(Inside(screen, Box(board)));
        EXPECT_GE(Box(board).left, game.left - 1);
    }
    for (int32_t view = 0; view < 3; ++view) {
        for (CGameCard* card : cards[view]) {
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
    ASSERT_TRUE(fixtures::WriteOpaquePng("table_layout.png", frame.pixels.data(), uint32_t(kWidth),
                                         uint32_t(kHeight)));
}

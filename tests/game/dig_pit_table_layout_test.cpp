// The dig-pit table laid out by its own card sprites and seat boards with
// the skin's pictures on the hosted engine, in the middle of a hand: the
// own seat is the banker (its plate marked, its shovel out) holding twenty
// cards, four of them from the bottom with their mark; the side seats hold
// sixteen face down, the left one has doubled and the right one has just
// thrown a pair; the bottom row shows its four cards at the top. Everything
// lands in the game area, the side seats stand k above the middle, and the
// composed frame is written as dig_pit_table.png beside the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "engine/BITObject.h"
#include "engine/PaintModule.h"
#include "game/GameInfoEx.h"
#include "game/GameSceneHooks.h"
#include "game/MyCard.h"
#include "game/MyPlayer.h"
#include "game/SeatLift.h"
#include "gameframe/FrameMetrics.h"
#include "gameframe/TableScreenFixture.h"
#include "support/PictureFiles.h"

using namespace Lumarex;

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

class KnownBanker : public DigPitSceneHooks {
public:
    int32_t IsBankerKnown() const override { return 1; }
};

class DigPitTableTest : public table_fixture::TableScreenTest {
protected:
    DigPitTableTest() : TableScreenTest(kWidth, kHeight, true) {
        app.info = &info;
        app.scene = &scene;
    }
    void Place(const char* name, int32_t x, int32_t y, double z) {
        TableScreenTest::Place(name, 0, x, y, z);
    }
    CMyCard* Card(int32_t view, int32_t state, int32_t position, int32_t count, int32_t id) {
        return DealtCard<CMyCard>(view, state, position, count, id);
    }

    CGameInfoEx info;
    KnownBanker scene;
};

}  // namespace

TEST_F(DigPitTableTest, AHandInPlayFitsTheGameArea) {
    const auto layout = ComputeFrameLayout({kWidth, kHeight, 282, 282, true, 8});
    ASSERT_TRUE(layout);
    const plat::DisplayRect game = layout->mainGame;
    SetGameArea(game.left, game.top, game.Width(), game.Height());
    // The felt lies below everything the objects make (they start near -10000).
    const PictureInfo felt = Picture("TablePatten");
    for (int32_t y = 0; y < kHeight; y += felt.srcHeight) {
        for (int32_t x = 0; x < kWidth; x += felt.srcWidth) {
            Place("TablePatten", x + felt.srcWidth / 2, y + felt.srcHeight / 2, -50000);
        }
    }
    info.SetBanker(0);

    // One shuffled pack: 16 to each seat, 4 to the bottom.
    std::vector<int32_t> pack(52);
    std::iota(pack.begin(), pack.end(), 0);
    std::shuffle(pack.begin(), pack.end(), std::mt19937(7));
    std::vector<int32_t> hand(pack.begin(), pack.begin() + 16);
    const std::vector<int32_t> bottom(pack.begin() + 48, pack.end());
    hand.insert(hand.end(), bottom.begin(), bottom.end());
    std::sort(hand.begin(), hand.end(), [](int32_t a, int32_t b) { return a % 13 < b % 13; });

    // The scene publishes the card and plate sizes for the clock and markers.
    mainGame->SetIntProperty(50019, 96);
    mainGame->SetIntProperty(50016, 60);
    mainGame->SetIntProperty(50021, 68);
    const char* const names[] = {"挖坑高手", "左家", "右家"};
    std::vector<CMyPlayer*> boards;
    for (int32_t view = 0; view < 3; ++view) {
        Seat(view, 1000 + view, names[view], 2 + view);
        auto* board = new CMyPlayer();
        mainGame->AddObject(board);
        board->DrawNameBoard(view);
        board->SetChair(view);
        board->LayoutBoard();
        boards.push_back(board);
    }
    boards[0]->ShowBidShovel(false, 3);
    boards[1]->ShowDoubleIcon(2);
    boards[2]->ShowStatusSpriteEx("加倍图标", 0, 0, 0);

    std::vector<CMyCard*> own, left, right, row, marked;
    for (int32_t p = 0; p < 20; ++p) {
        CMyCard* card = Card(0, Lumarex::kCardInHand, p, 20, hand[size_t(p)]);
        const bool fromBottom =
            std::find(bottom.begin(), bottom.end(), hand[size_t(p)]) != bottom.end();
        card->SetBottomMark(fromBottom);
        card->SetRaised(p == 9);
        card->ApplySkin();
        own.push_back(card);
        if (fromBottom) {
            marked.push_back(card);
        }
    }
    for (int32_t p = 0; p < 16; ++p) {
        left.push_back(Card(1, Lumarex::kCardInHand, p, 16, -1));
        left.back()->ApplySkin();
    }
    for (int32_t p = 0; p < 14; ++p) {  // the right seat's pair is on the table
        right.push_back(Card(2, Lumarex::kCardInHand, p, 14, -1));
        right.back()->ApplySkin();
    }
    for (int32_t p = 0; p < 4; ++p) {
        row.push_back(Card(-1, Lumarex::kCardBottomRow, p, 4, bottom[size_t(p)]));
        row.back()->ApplySkin();
    }
    std::vector<CMyCard*> thrown;
    for (int32_t p = 0; p < 2; ++p) {
        thrown.push_back(Card(2, Lumarex::kCardThrown, p, 2, pack[size_t(16 + p)]));
        thrown.back()->ApplySkin();
    }
    engine.Render();

    for (const auto* seat : {&own, &left, &right, &row, &thrown}) {
        for (CMyCard* card : *seat) {
            EXPECT_TRUE(Inside(game, Box(card)));
        }
    }
    const int32_t k = SideSeatLift(game.Height(), Picture(kPlatePicture).srcWidth);
    const int32_t middle = game.top + game.Height() / 2;
    EXPECT_EQ(boards[1]->GetY(), middle - k);
    EXPECT_EQ(boards[2]->GetY(), middle - k);
    EXPECT_EQ(thrown[0]->GetY(), middle - k);
    // The bottom row is centred 100 px below the top; the own hand is
    // centred and stands above its board.
    EXPECT_EQ(row[0]->GetY(), game.top + 100);
    EXPECT_LE(std::abs((Box(row[0]).left + Box(row[3]).right) / 2 - (game.left + game.Width() / 2)),
              1);
    EXPECT_LE(std::abs((Box(own.front()).left + Box(own.back()).right) / 2 -
                       (game.left + game.Width() / 2)),
              1);
    EXPECT_LT(Box(own[0]).bottom, Box(boards[0]).bottom);
    ASSERT_EQ(marked.size(), 4u);
    for (CMyCard* card : marked) {
        EXPECT_TRUE(card->GetCardMark()->IsShown());
        EXPECT_TRUE(Inside(Box(card), Box(card->GetCardMark())));
    }
    EXPECT_TRUE(boards[0]->GetBidShovel()->IsShown());
    EXPECT_TRUE(Inside(game, Box(boards[0]->GetBidShovel())));

    const plat::FrameCopy frame = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("dig_pit_table.png", frame.pixels.data(),
                                         uint32_t(frame.width), uint32_t(frame.height)));
}

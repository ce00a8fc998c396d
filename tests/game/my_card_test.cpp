// The dig-pit card sprite on the hosted engine with the skin's pictures: the
// bottom-card row, the hands and thrown rows lifted with the side boards,
// one pack of faces, no visible deck, and the bottom-card mark on the own
// banker's cards.
#include "game/MyCard.h"

#include <gtest/gtest.h>

#include "engine/PaintModule.h"
#include "gameframe/TableScreenFixture.h"

namespace {

using namespace Lumarex;
using table_fixture::TableScreenTest;

// Narrows the table screen's fixture to the dig-pit card, so the tests can make and deal one
// without naming its type.
class MyCardTest : public TableScreenTest {
protected:
    CMyCard* MakeCard() { return TableScreenTest::MakeCard<CMyCard>(); }
    // Dealt as any card, without the bottom-card mark.
    static void Deal(CMyCard* card, int32_t state, int32_t view, int32_t position, int32_t count,
                     int32_t id, bool face) {
        // The base name is needed: an unqualified call with these arguments would find this
        // function again and never end.
        TableScreenTest::Deal(card, state, view, position, count, id, face);
        // The tests deal the same card many times, and a mark set for an earlier deal would
        // otherwise carry over. A test that wants the mark sets it after dealing.
        card->SetBottomMark(false);
    }
};

// 1280 x 720: class 2 (own 82 x 110, side 50 x 68, step 20); the plate is
// 208 wide, so the side seats stand k = (360 - 104) / 3 = 85 px higher.
TEST_F(MyCardTest, PlacesPerWidthStateAndSeatView) {
    // Rows are centred on the area, so the first card stands (count - 1) / 2 steps left of the
    // middle: 640 - 1.5 x 88 = 508 for the bottom row and 640 - 9.5 x 20 = 450 for the own hand.
    // That hand's centre is 720 - 40 - 55 = 625 down, or 611 when raised. A side seat's thrown row
    // stands at 360 - 85 = 275.
    struct Case {
        CardArea area;
        int32_t chairs, state, view, position, count;
        bool face, raised;
        IntPoint centre;
        double angle;
    } const cases[] = {
        // The bottom row: 88 px apart at class 2, 104 at class 3, 100 px down.
        {{0, 0, 1280, 720}, 3, kCardBottomRow, -1, 0, 4, true, false, {508, 100}, 0},
        {{0, 0, 1280, 720}, 3, kCardBottomRow, -1, 1, 4, true, false, {596, 100}, 0},
        {{0, 0, 1280, 720}, 3, kCardBottomRow, -1, 2, 4, true, false, {684, 100}, 0},
        {{0, 0, 1280, 720}, 3, kCardBottomRow, -1, 3, 4, true, false, {772, 100}, 0},
        {{0, 0, 1600, 900}, 3, kCardBottomRow, -1, 0, 4, false, false, {644, 100}, 0},
        {{0, 0, 900, 600}, 3, kCardBottomRow, -1, 3, 4, false, false, {582, 100}, 0},
        {{10, 20, 1280, 720}, 3, kCardBottomRow, -1, 0, 4, false, false, {518, 120}, 0},
        // The own hand: 40 px plus half a card above the bottom, raised 14.
        {{0, 0, 1280, 720}, 3, kCardInHand, 0, 0, 20, true, false, {450, 625}, 0},
        {{0, 0, 1280, 720}, 3, kCardInHand, 0, 19, 20, true, true, {830, 611}, 0},
        // The side hands, lifted by k.
        {{0, 0, 1280, 720}, 3, kCardInHand, 1, 0, 17, false, false, {74, 343}, 270},
        {{0, 0, 1280, 720}, 3, kCardInHand, 2, 0, 17, false, false, {1206, 207}, 90},
        {{0, 0, 1280, 720}, 3, kCardInHand, 1, 0, 17, true, false, {74, 385}, 270},
        // Thrown rows.
        {{0, 0, 1280, 720}, 3, kCardThrown, 0, 0, 2, true, false, {620, 455}, 0},
        {{0, 0, 1280, 720}, 3, kCardThrown, 1, 0, 2, true, false, {236, 275}, 0},
        {{0, 0, 1280, 720}, 3, kCardThrown, 2, 0, 2, true, false, {1004, 275}, 0},
        // Four chairs throw as the table screen's cards do.
        {{0, 0, 1280, 720}, 4, kCardThrown, 2, 0, 2, true, false, {620, 205}, 0},
    };
    CMyCard* card = MakeCard();
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        app.chairs = c.chairs;
        // The area is set before the size class is picked, because the class depends on the width.
        // ApplySkin comes last, once the deal and the raised flag are in place.
        SetGameArea(c.area.l, c.area.t, c.area.w, c.area.h);
        card->SelectSizeClass();
        Deal(card, c.state, c.view, c.position, c.count, 7, c.face);
        card->SetRaised(c.raised);
        card->ApplySkin();
        EXPECT_TRUE(card->IsShown());
        EXPECT_EQ(card->GetX(), c.centre.x);
        EXPECT_EQ(card->GetY(), c.centre.y);
        EXPECT_EQ(card->GetCardBody()->GetAngle(), c.angle);
    }
}

// The deck place follows the hand index: the card starts at 640 + 27 = 667, and index 54 puts it
// on the other side of the middle, at 613. The card stays hidden although the place can be asked
// for.
TEST_F(MyCardTest, TheDeckPointIsComputedButNeverShown) {
    CMyCard* card = MakeCard();
    card->SelectSizeClass();
    Deal(card, kCardInDeck, -1, 0, 52, 3, false);
    card->ApplySkin();
    EXPECT_FALSE(card->IsShown());
    IntPoint deck;
    card->GetDeckPosition(deck);
    EXPECT_EQ(deck.x, 640 + 27);
    EXPECT_EQ(deck.y, 360 - 52);
    card->SetHandIndex(54);
    card->GetDeckPosition(deck);
    EXPECT_EQ(deck.x, 640 - 27);
}

TEST_F(MyCardTest, OnlyOnePackShowsFacesAndThrownCardsAlwaysDo) {
    CMyCard* card = MakeCard();
    card->SelectSizeClass();
    // 51 is the last face of the single pack of 52. The frame expected for a face is the card's
    // id.
    Deal(card, kCardInHand, 0, 0, 5, 51, true);
    card->ApplySkin();
    ExpectPicture(card, "牌正面82x110", 51);
    // Ids on both sides of 0 to 51 fall back to frame 0 of the back, although the card is dealt
    // face up.
    for (int32_t id : {-1, 52, 100}) {
        Deal(card, kCardInHand, 0, 0, 5, id, true);
        card->ApplySkin();
        ExpectPicture(card, "牌背面82x110", 0);
        Deal(card, kCardBottomRow, -1, 0, 4, id, true);
        card->ApplySkin();
        ExpectPicture(card, "牌背面82x110", 0);
    }
    // A side seat's hand uses the small picture set, while the own hand and the bottom row use the
    // large one.
    Deal(card, kCardInHand, 2, 0, 5, 30, true);
    card->ApplySkin();
    ExpectPicture(card, "牌正面50x68", 30);
    Deal(card, kCardBottomRow, -1, 0, 4, 12, true);
    card->ApplySkin();
    ExpectPicture(card, "牌正面82x110", 12);
    EXPECT_EQ(card->GetZ(), 0);
    // Dealt face down on purpose: a thrown card shows its face regardless.
    Deal(card, kCardThrown, 0, 0, 1, 9, false);
    card->ApplySkin();
    ExpectPicture(card, "牌正面82x110", 9);

    // The card was visible just before, so this shows that these two states hide it even with a
    // valid id and its face up.
    for (int32_t state : {int32_t(kCardIdle), int32_t(kCardGameOver)}) {
        Deal(card, state, 0, 0, 1, 9, true);
        card->ApplySkin();
        EXPECT_FALSE(card->IsShown()) << state;
    }
    // A hand card of a chair not shown is not drawn anywhere.
    Deal(card, kCardInHand, -1, 0, 1, 9, true);
    card->ApplySkin();
    EXPECT_FALSE(card->IsShown());
}

TEST_F(MyCardTest, MarksTintTheOwnCards) {
    CMyCard* card = MakeCard();
    card->SelectSizeClass();
    Deal(card, kCardInHand, 0, 0, 5, 20, true);
    card->SetDragMark(true);
    card->ApplySkin();
    EXPECT_DOUBLE_EQ(card->GetAlpha(), 0.7);
    EXPECT_EQ(card->GetCardBody()->GetPicture()->GetDrawKey(), kCardMarkTint);
    // The drag mark is cleared before the hover mark is set, so the 0.9 belongs to hovering alone.
    // Nothing here settles which wins when both are set.
    card->SetDragMark(false);
    card->SetHoverMark(true);
    card->ApplySkin();
    EXPECT_DOUBLE_EQ(card->GetAlpha(), 0.9);
    card->SetHoverMark(false);
    card->ApplySkin();
    EXPECT_DOUBLE_EQ(card->GetAlpha(), 1.0);
    // With both marks gone the picture must return to its plain draw key, or the tint would stay
    // on the card.
    EXPECT_EQ(card->GetCardBody()->GetPicture()->GetDrawKey(), kCardKeyParam);
}

TEST_F(MyCardTest, TheBottomCardMarkSitsNearTheLowerLeftCornerOfOwnFaces) {
    CMyCard* card = MakeCard();
    card->SelectSizeClass();
    BITObject* mark = card->GetCardMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->IsShown());
    EXPECT_EQ(mark->GetZ(), kCardMarkZ);

    Deal(card, kCardInHand, 0, 3, 20, 44, true);
    card->SetBottomMark(true);
    card->ApplySkin();
    EXPECT_TRUE(mark->IsShown());
    // Card 3 of 20 is centred at 450 + 3 x 20 = 510. With an 82 x 110 card its left edge is 469
    // and its bottom 680, which puts the mark at 478, 671.
    EXPECT_EQ(mark->GetX(), card->GetLeft() + 9);
    EXPECT_EQ(mark->GetY(), card->GetBottom() - 9);

    // Each row breaks one condition of the shown case: an id beyond the pack, a card face down,
    // another seat's hand, a thrown card, a bottom-row card.
    const struct {
        int32_t state, view, id;
        bool face;
    } hidden[] = {
        {kCardInHand, 0, 52, true}, {kCardInHand, 0, 44, false},    {kCardInHand, 1, 44, true},
        {kCardThrown, 0, 44, true}, {kCardBottomRow, -1, 44, true},
    };
    for (const auto& h : hidden) {
        Deal(card, h.state, h.view, 0, 4, h.id, h.face);
        // Set again for each row because dealing clears it, so the mark is hidden by the card's
        // own conditions and not by a missing flag.
        card->SetBottomMark(true);
        card->ApplySkin();
        EXPECT_FALSE(mark->IsShown()) << h.state << "/" << h.view << "/" << h.id;
    }
}

TEST_F(MyCardTest, AMovingThrownCardIsLeftToItsMove) {
    CMyCard* card = MakeCard();
    card->SelectSizeClass();
    card->MoveTo(300, 300);
    Deal(card, kCardThrown, 1, 0, 1, 20, true);
    // While the moving flag is set, ApplySkin leaves the card at 300 instead of jumping it to its
    // row place, which would cut the move short.
    card->SetMoving(true);
    card->ApplySkin();
    EXPECT_EQ(card->GetX(), 300);
    // The end of the move is what puts the card on its target. Its height is that of view 1's
    // thrown row, 360 - 85 = 275.
    GameEvent done = MakeGameEvent(card->GetId(), kCardEventMoveDone);
    card->OnEvent(&done);
    EXPECT_EQ(card->GetX(), card->GetTarget().x);
    EXPECT_EQ(card->GetY(), 275);
}

}  // namespace

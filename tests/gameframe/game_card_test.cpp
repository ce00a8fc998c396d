// The card sprite on the hosted engine with the skin's pictures: its size
// class and sizes per game-area width, where it stands for each state and
// seat view (read back from the object), its looks (face, back, marks,
// turn), the throw move and the input it hands to the scene.
#include "gameframe/GameCard.h"

#include <gtest/gtest.h>

#include "engine/PaintModule.h"
#include "gameframe/TableScreenFixture.h"

namespace {

using namespace Lumarex;
using table_fixture::TableScreenTest;

// Checks a card sprite by driving it through its own methods and reading the results back from the
// object, its body and the scene's record of events. A test usually sets the game area, calls
// SelectSizeClass so that sizes fit that width, deals the card a state, view, position and id,
// then calls ApplySkin, which turns those values into place, depth, picture and visibility. Tables
// reuse one card from row to row, so a row also shows that nothing sticks from the row before. The
// last two tests follow pointer input from the body to the scene.
class GameCardTest : public TableScreenTest {
protected:
    // The base call must be qualified: this member hides the base template of the same name, so an
    // unqualified MakeCard<CGameCard>() would not find it.
    CGameCard* MakeCard() { return TableScreenTest::MakeCard<CGameCard>(); }
};

// The widths sit on both sides of each limit: 1000 is still small and 1001 medium, 1400 still
// medium and 1401 large. Small and medium share the 50 x 68 side size, so a change to one class's
// own size must not disturb the side hands.
TEST_F(GameCardTest, TheSizeClassFollowsTheGameAreaWidth) {
    struct Case {
        int32_t width;
        CardSizeClass sizeClass;
        int32_t ownW, ownH, sideW, sideH;
    } const cases[] = {
        {800, kCardClassSmall, 71, 96, 50, 68},    {1000, kCardClassSmall, 71, 96, 50, 68},
        {1001, kCardClassMedium, 82, 110, 50, 68}, {1400, kCardClassMedium, 82, 110, 50, 68},
        {1401, kCardClassLarge, 98, 132, 71, 96},  {1900, kCardClassLarge, 98, 132, 71, 96},
    };
    CGameCard* card = MakeCard();
    for (const Case& c : cases) {
        // The area comes first, because SelectSizeClass picks the class from its width.
        SetGameArea(0, 0, c.width, 700);
        card->SelectSizeClass();
        EXPECT_EQ(card->GetSizeClass(), c.sizeClass) << c.width;
        EXPECT_EQ(card->GetOwnWidth(), c.ownW) << c.width;
        EXPECT_EQ(card->GetOwnHeight(), c.ownH) << c.width;
        EXPECT_EQ(card->GetSideWidth(), c.sideW) << c.width;
        EXPECT_EQ(card->GetSideHeight(), c.sideH) << c.width;
        EXPECT_EQ(card->GetCardHeight(), c.ownH);
        // ApplySkin has not run here, so SelectSizeClass itself must already have given the body a
        // picture of the new class.
        EXPECT_EQ(card->GetCardBody()->GetWidth(), c.ownW) << "the large back of the class";
    }
}

// The raised flag starts out true and ResetCard clears it, so code that reads IsRaised before the
// first reset gets true for a card nobody raised.
TEST_F(GameCardTest, ANewCardCountsAsRaisedUntilItsFirstReset) {
    CGameCard* card = MakeCard();
    EXPECT_TRUE(card->IsRaised());
    EXPECT_EQ(card->GetState(), kCardInDeck);
    EXPECT_EQ(card->GetTarget().x, kCardTargetUnset);
    card->ResetCard();
    EXPECT_FALSE(card->IsRaised());
    EXPECT_EQ(card->GetState(), kCardIdle);
    EXPECT_EQ(card->GetCardId(), -1);
    EXPECT_EQ(card->GetOwnerView(), -1);
    EXPECT_EQ(card->GetHandIndex(), -1);
    EXPECT_EQ(card->GetHandCount(), 0);
}

// Centres worked out by hand from the placement rules, read back from the
// objects.
TEST_F(GameCardTest, PlacesPerWidthStateAndSeatView) {
    // An own hand is centred on the area: 17 cards at step 20 span 16 x 20 = 320, so the first
    // centre is 640 - 160 = 480 and the last 800. Its lower edge stays 48 above the area's bottom:
    // 720 - 48 - 55 = 617. A left hand runs upwards from half of count times step below the
    // middle: ten cards at step 16 start at 450 + 80 = 530, and index 2 stands at 530 - 32 = 498.
    struct Case {
        CardArea area;
        int32_t chairs;
        int32_t state, view, position, count;
        bool face, raised;
        IntPoint centre;
        double angle;
        int32_t width, height;  // the body before its turn
    } const cases[] = {
        // 1280 wide: class 2, own 82 x 110, side 50 x 68, hand step 20.
        {{0, 0, 1280, 720}, 3, kCardInHand, 0, 0, 17, true, false, {480, 617}, 0, 82, 110},
        {{0, 0, 1280, 720}, 3, kCardInHand, 0, 16, 17, true, false, {800, 617}, 0, 82, 110},
        {{0, 0, 1280, 720}, 3, kCardInHand, 0, 3, 17, true, true, {540, 607}, 0, 82, 110},
        {{0, 0, 1280, 720}, 3, kCardInHand, 1, 0, 17, false, false, {82, 428}, 270, 50, 68},
        {{0, 0, 1280, 720}, 3, kCardInHand, 1, 0, 17, true, false, {82, 470}, 270, 50, 68},
        {{0, 0, 1280, 720}, 3, kCardInHand, 2, 0, 17, false, false, {1198, 292}, 90, 50, 68},
        {{0, 0, 1280, 720}, 3, kCardThrown, 0, 0, 2, true, false, {620, 455}, 0, 82, 110},
        {{0, 0, 1280, 720}, 3, kCardThrown, 1, 0, 2, true, false, {236, 360}, 0, 82, 110},
        {{0, 0, 1280, 720}, 3, kCardThrown, 2, 0, 2, true, false, {1004, 360}, 0, 82, 110},
        {{0, 0, 1280, 720}, 3, kCardInDeck, -1, 0, 108, false, false, {667, 144}, 0, 50, 68},
        {{0, 0, 1280, 720}, 3, kCardInDeck, -1, 55, 108, false, false, {613, 144}, 0, 50, 68},
        // An area off the screen's corner adds its left and top.
        {{10, 30, 1280, 720}, 3, kCardInHand, 0, 0, 17, true, false, {490, 647}, 0, 82, 110},
        // 900 wide: class 1, own 71 x 96, hand step 16.
        {{0, 0, 900, 600}, 3, kCardInHand, 0, 0, 1, true, false, {450, 504}, 0, 71, 96},
        {{0, 0, 900, 600}, 3, kCardThrown, 0, 1, 3, true, false, {450, 356}, 0, 71, 96},
        // 1600 wide: class 3, own 98 x 132, side 71 x 96 with face-up step 16.
        {{0, 0, 1600, 900}, 3, kCardInHand, 1, 2, 10, true, false, {96, 498}, 270, 71, 96},
        {{0, 0, 1600, 900}, 3, kCardInHand, 0, 0, 20, true, false, {591, 786}, 0, 98, 132},
        // A chair not shown (-1), or a view the table has no seat for, has no
        // hand place: the area's corner.
        {{10, 30, 1280, 720}, 3, kCardInHand, -1, 0, 17, false, false, {10, 30}, 0, 50, 68},
        {{10, 30, 1280, 720}, 3, kCardInHand, 3, 0, 17, false, false, {10, 30}, 0, 50, 68},
        // Four chairs: the top seat is upright and its thrown row below it.
        {{0, 0, 1280, 720}, 4, kCardInHand, 2, 0, 17, false, false, {708, 82}, 0, 50, 68},
        {{0, 0, 1280, 720}, 4, kCardInHand, 3, 0, 17, false, false, {1198, 292}, 90, 50, 68},
        {{0, 0, 1280, 720}, 4, kCardThrown, 2, 0, 2, true, false, {620, 205}, 0, 82, 110},
    };
    CGameCard* card = MakeCard();
    int row = 0;
    for (const Case& c : cases) {
        // The trace prints the zero-based row, since the expectations below do not name their
        // case.
        SCOPED_TRACE(row++);
        // The same view number means another seat when the chair count changes: view 2 is turned
        // 90 degrees at the right with three chairs, but upright at the top with four.
        app.chairs = c.chairs;
        SetGameArea(c.area.l, c.area.t, c.area.w, c.area.h);
        card->SelectSizeClass();
        Deal(card, c.state, c.view, c.position, c.count, 7, c.face);
        // Written for every row, true or false, so the one raised row cannot lift the rows after
        // it by its ten pixels.
        card->SetRaised(c.raised);
        card->ApplySkin();
        EXPECT_EQ(card->GetX(), c.centre.x);
        EXPECT_EQ(card->GetY(), c.centre.y);
        // No move is running, so the object must stand exactly on its target.
        EXPECT_EQ(card->GetTarget().x, c.centre.x);
        EXPECT_EQ(card->GetTarget().y, c.centre.y);
        EXPECT_EQ(card->GetCardBody()->GetAngle(), c.angle);
        EXPECT_EQ(card->GetCardBody()->GetWidth(), c.width);
        EXPECT_EQ(card->GetCardBody()->GetHeight(), c.height);
        EXPECT_TRUE(card->IsShown());
    }
}

// Own-hand depth rises by 10 a card from 1000 (index 3 gives 1030), while view 1 falls by 10
// (970), as its cards overlap in the opposite order. Even the lowest thrown value here, 4593,
// stays above the hand values, and a deck card takes its negated position.
TEST_F(GameCardTest, DepthsKeepHandsInOrderAndThrownRowsAboveThem) {
    CGameCard* card = MakeCard();
    card->SelectSizeClass();
    struct Case {
        int32_t state, view, position;
        double z;
    } const cases[] = {
        {kCardInHand, 0, 3, 1030}, {kCardInHand, 1, 3, 970},  {kCardInHand, 2, 0, 1000},
        {kCardThrown, 0, 1, 5241}, {kCardThrown, 2, 1, 4593}, {kCardInDeck, -1, 9, -9},
    };
    for (const auto& c : cases) {
        Deal(card, c.state, c.view, c.position, 10, 3, true);
        card->ApplySkin();
        EXPECT_EQ(card->GetZ(), c.z) << c.state << "/" << c.view;
    }
}

TEST_F(GameCardTest, SkinStates) {
    CGameCard* card = MakeCard();
    SetGameArea(0, 0, 1280, 720);
    card->SelectSizeClass();

    Deal(card, kCardInHand, 0, 0, 5, 60, true);  // frame 60 mod 54
    card->ApplySkin();
    ExpectPicture(card, "牌正面82x110", 6);
    EXPECT_EQ(card->GetAlpha(), 1.0);
    EXPECT_EQ(card->GetCardBody()->GetPicture()->GetDrawKey(), kCardKeyParam);

    // Ids without a face show the back although the deal asks for the face. 216 is 4 x 54, so its
    // remainder 0 would name a real frame; the range has to be checked before the remainder is
    // taken.
    for (int32_t id : {-1, 216, 500}) {
        Deal(card, kCardInHand, 0, 0, 5, id, true);
        card->ApplySkin();
        ExpectPicture(card, "牌背面82x110", 0);
    }
    Deal(card, kCardInHand, 0, 0, 5, 12, false);
    card->ApplySkin();
    ExpectPicture(card, "牌背面82x110", 0);

    // Marks: a dragged card at 0.7 with the tint, a hovered one at 0.9.
    Deal(card, kCardInHand, 0, 0, 5, 12, true);
    // With both marks set the drag mark wins outright: 0.7, not 0.9 and not the product of the
    // two.
    card->SetDragMark(true);
    card->SetHoverMark(true);
    card->ApplySkin();
    EXPECT_DOUBLE_EQ(card->GetAlpha(), 0.7);
    EXPECT_EQ(card->GetCardBody()->GetPicture()->GetDrawKey(), kCardMarkTint);
    // The hover mark was never cleared, so its 0.9 shows again once the drag mark is gone.
    card->SetDragMark(false);
    card->ApplySkin();
    EXPECT_DOUBLE_EQ(card->GetAlpha(), 0.9);
    card->SetHoverMark(false);
    card->ApplySkin();
    EXPECT_DOUBLE_EQ(card->GetAlpha(), 1.0);
    // The tint has to be undone as well as the alpha, or a formerly dragged card would stay
    // coloured.
    EXPECT_EQ(card->GetCardBody()->GetPicture()->GetDrawKey(), kCardKeyParam);

    // Side hands: the side face of the class, thrown cards the own face.
    Deal(card, kCardInHand, 1, 0, 5, 14, true);
    card->ApplySkin();
    ExpectPicture(card, "牌正面50x68", 14);
    // The face flag is false here, yet a thrown card shows its front, in the own size even for a
    // side seat.
    Deal(card, kCardThrown, 1, 0, 5, 14, false);
    card->ApplySkin();
    ExpectPicture(card, "牌正面82x110", 14);
    // The reverse holds in the deck: the back is shown although the face flag is true.
    Deal(card, kCardInDeck, -1, 0, 5, 14, true);
    card->ApplySkin();
    ExpectPicture(card, "牌背面50x68", 0);

    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (int32_t state : {int32_t(kCardIdle), int32_t(kCardGameOver), 5}) {
        Deal(card, state, 0, 0, 5, 14, true);
        card->ApplySkin();
        EXPECT_FALSE(card->IsShown()) << state;
    }
}

TEST_F(GameCardTest, RaisingLiftsTheOwnCardTenPixelsAndClearsTheDragMark) {
    CGameCard* card = MakeCard();
    card->SelectSizeClass();
    Deal(card, kCardInHand, 0, 2, 5, 12, true);
    card->ApplySkin();
    const double rest = card->GetY();
    card->SetDragMark(true);
    // Moves the engine's time on, so the raise is stamped with a later time than the deal.
    engine.Step(4);
    // No ApplySkin follows, so RaiseTimed and Lower must move the object themselves.
    card->RaiseTimed();
    EXPECT_EQ(card->GetY(), rest - 10);
    EXPECT_FALSE(card->HasDragMark());
    EXPECT_EQ(card->GetRaiseTime(), card->GetTime());
    card->Lower();
    EXPECT_EQ(card->GetY(), rest);
    card->Raise();
    EXPECT_TRUE(card->IsRaised());
}

TEST_F(GameCardTest, AMovingThrownCardIsLeftToItsMoveUntilTheMoveEnds) {
    CGameCard* card = MakeCard();
    card->SelectSizeClass();
    // A spot away from the thrown place, so that being left alone and being put on the target give
    // different positions.
    card->MoveTo(300, 300);
    Deal(card, kCardThrown, 0, 0, 1, 20, true);
    // Must be set before ApplySkin, which would otherwise put the card straight on its target and
    // cut the throw short.
    card->SetMoving(true);
    card->ApplySkin();
    EXPECT_EQ(card->GetX(), 300);
    EXPECT_EQ(card->GetY(), 300);
    EXPECT_TRUE(card->IsShown());
    // The event carries the card's own id; handling it returns 1, ends the moving state and
    // settles the card on its target.
    GameEvent done = MakeGameEvent(card->GetId(), kCardEventMoveDone);
    EXPECT_EQ(card->OnEvent(&done), 1);
    EXPECT_FALSE(card->IsMoving());
    EXPECT_EQ(card->GetX(), card->GetTarget().x);
    EXPECT_EQ(card->GetY(), card->GetTarget().y);
    // Guards the two checks above: they would prove nothing if the target happened to be the
    // starting spot.
    EXPECT_NE(card->GetX(), 300);
}

TEST_F(GameCardTest, PointerInputOnTheBodyBecomesTheScenesCardCommands) {
    CGameCard* card = MakeCard();
    BITObject* body = card->GetCardBody();
    ASSERT_NE(body, nullptr);
    // The pairs need a table, because the commands do not run in step with the inputs: 19840332
    // gives 80000122 but 19840331 gives 80000123.
    const struct {
        uint32_t input, command;
    } expected[] = {{19840328, 80000120}, {19840329, 80000121}, {19840332, 80000122},
                    {19840331, 80000123}, {19840325, 80000125}, {19840326, 80000126}};
    for (const auto& e : expected) {
        const GameEvent* sub = body->FindEventSubscription(e.input);
        ASSERT_NE(sub, nullptr) << e.input;
        EXPECT_EQ(sub->target, mainGame->GetId());
        EXPECT_EQ(sub->code, e.command);
        // The subscription's data is the card's address, which is how the scene tells which card
        // was touched; the body itself is not named.
        EXPECT_EQ(sub->data, uintptr_t(card));
    }
}

TEST_F(GameCardTest, AClickOnADealtCardReachesTheScene) {
    CGameCard* card = MakeCard();
    card->SelectSizeClass();
    Deal(card, kCardInHand, 0, 0, 1, 5, true);
    card->ApplySkin();
    engine.Render();
    // GetX and GetY give the centre, so the press lands in the middle of the card, and a hand of
    // one has no neighbour covering it.
    const int32_t x = int32_t(card->GetX()), y = int32_t(card->GetY());
    engine.Display().MovePointer(engine.Window(), x, y);
    engine.Display().PressButton(engine.Window(), plat::MouseButton::kLeft, x, y);
    // The window messages have to be pumped before the input ticks, which then turn them into
    // events.
    engine.PumpMessages();
    engine.InputTicks(2);
    bool pressed = false;
    // The scene may hear other events from the same pointer movement, so one match anywhere in the
    // list is enough.
    for (const auto& heard : mainGame->heard) {
        pressed |= heard.code == kCardCommandLeftDown && heard.data == uintptr_t(card);
    }
    EXPECT_TRUE(pressed);
}

}  // namespace

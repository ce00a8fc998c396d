/*
 * Pins card positions and looks to exact numbers, without an engine or a window. A test takes a
 * filled input from Place, changes the fields it is about and passes it to one of the position
 * functions, or wraps it in a CardLookInput for ComputeCardLook. The look depends on the card's
 * state, its seat view and its id, so those tests go through the states one after another. Nothing
 * is shared between tests but the constant area.
 */
#include "gameframe/CardGeometry.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Lumarex;

namespace {

// A game area of a 1000 px wide main game below the 25 px top bar.
constexpr CardArea kArea{4, 25, 1000, 571};

// Builds the input for the small size class, which fits the 1000 px wide area: 1001 would already
// be medium. Fields not set here, such as raised and faceShown, keep the struct's defaults, and
// tests set them on the returned copy. The card measures stay as given even when a test changes
// sizeClass afterwards.
CardPlaceInput Place(int32_t view, int32_t players, int32_t p, int32_t n) {
    CardPlaceInput in;
    in.area = kArea;
    in.sizeClass = kCardClassSmall;
    in.ownWidth = 71;
    in.ownHeight = 96;
    in.sideWidth = 50;
    in.sideHeight = 68;
    in.bodyHeight = view == 0 ? 96 : 68;
    in.position = p;
    in.count = n;
    in.view = view;
    in.players = players;
    return in;
}

// One expected position: seat view, number of chairs, position in the row (p), cards in the row
// (n).
struct PlaceCase {
    int32_t view;
    int32_t players;
    int32_t p;
    int32_t n;
    IntPoint expected;
};

void ExpectPoint(IntPoint got, IntPoint want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
}

}  // namespace

// The widths stand on both sides of each border, so an off-by-one in a comparison shows up. The
// side pictures and side step change only at the second border, the own ones at both.
TEST(CardGeometry, SizeClassFollowsTheGameAreaWidth) {
    struct {
        int32_t width;
        CardSizeClass cls;
        const char* ownBack;
        const char* sideFace;
        int32_t handStep;
        int32_t sideStep;
    } cases[] = {
        {640, kCardClassSmall, "牌背面71x96", "牌正面50x68", 16, 13},
        {1000, kCardClassSmall, "牌背面71x96", "牌正面50x68", 16, 13},
        {1001, kCardClassMedium, "牌背面82x110", "牌正面50x68", 20, 13},
        {1400, kCardClassMedium, "牌背面82x110", "牌正面50x68", 20, 13},
        {1401, kCardClassLarge, "牌背面98x132", "牌正面71x96", 22, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const CardSizeClass cls = SelectCardSizeClass(c.width);
        EXPECT_EQ(cls, c.cls);
        EXPECT_STREQ(CardPictures(cls).ownBack, c.ownBack);
        EXPECT_STREQ(CardPictures(cls).sideFace, c.sideFace);
        EXPECT_EQ(CardHandStep(cls), c.handStep);
        EXPECT_EQ(CardSideStep(cls), c.sideStep);
    }
    EXPECT_STREQ(CardPictures(kCardClassNone).ownFace, "牌正面71x96");
}

// Four packs of 54 give the valid ids 0 to 215, and the frame is the id modulo 54: 215 gives 53.
// NormalizeCardId turns -1 into 0, a real face, so HasCardFace has to be asked to tell the two
// apart.
TEST(CardGeometry, FaceFramesRepeatPerPack) {
    EXPECT_EQ(NormalizeCardId(0), 0);
    EXPECT_EQ(NormalizeCardId(53), 53);
    EXPECT_EQ(NormalizeCardId(54), 0);
    EXPECT_EQ(NormalizeCardId(215), 53);
    EXPECT_EQ(NormalizeCardId(-1), 0);
    EXPECT_TRUE(HasCardFace(215));
    EXPECT_FALSE(HasCardFace(216));
    EXPECT_FALSE(HasCardFace(-1));
}

// The first and last x of the own hand, 376 and 632, average 504, the middle of the area (4 + 1000
// / 2), and y is 25 + 571 - 96 = 500. The right seat is view 2 at three chairs but view 3 at four,
// where view 2 is the top. A view without a seat gets the area's corner, {4, 25}.
TEST(CardGeometry, HandPositionsPerSeatView) {
    const PlaceCase cases[] = {
        {0, 3, 0, 17, {376, 500}},                              // own hand, centred on the area
        {0, 3, 16, 17, {632, 500}},                             // position 0 at the left
        {0, 4, 0, 17, {376, 500}},  {1, 3, 0, 17, {86, 378}},   // left seat, position 0 lowest
        {1, 3, 16, 17, {86, 250}},  {2, 3, 0, 17, {922, 242}},  // right seat, position 0 highest
        {2, 3, 16, 17, {922, 370}}, {1, 4, 0, 17, {86, 378}},
        {2, 4, 0, 17, {572, 107}},                           // top seat of four
        {3, 4, 0, 17, {922, 242}},  {3, 3, 0, 17, {4, 25}},  // no fourth seat at three chairs
        {-1, 3, 0, 17, {4, 25}},                             // a chair that is not shown
        {1, 2, 0, 17, {4, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "view " << c.view << " players " << c.players << " p " << c.p);
        ExpectPoint(CardHandPosition(Place(c.view, c.players, c.p, c.n)), c.expected);
    }
}

TEST(CardGeometry, RaisedOwnCardStandsTenHigherAndShownSideCardsSpreadWider) {
    CardPlaceInput in = Place(0, 3, 3, 17);
    const IntPoint lowered = CardHandPosition(in);
    in.raised = true;
    const IntPoint raised = CardHandPosition(in);
    EXPECT_EQ(raised.x, lowered.x);
    EXPECT_EQ(raised.y, lowered.y - 10);

    // Position 0 is the lowest card on the left seat, so its y minus that of position 1 is the
    // step: 8 face down, and CardSideStep's 13 once the faces are shown.
    CardPlaceInput side = Place(1, 3, 1, 17);
    const int32_t faceDown = CardHandPosition(Place(1, 3, 0, 17)).y - CardHandPosition(side).y;
    side.faceShown = true;
    CardPlaceInput first = side;
    first.position = 0;
    EXPECT_EQ(faceDown, 8);
    EXPECT_EQ(CardHandPosition(first).y - CardHandPosition(side).y, 13);
}

// Unlike the hand, a view of -1 falls back to the own seat's row here, while two chairs still give
// the area's corner.
TEST(CardGeometry, ThrownCardsLandBesideTheirSeat) {
    const PlaceCase cases[] = {
        {0, 3, 0, 3, {488, 352}},                            // a centred row above the own hand
        {0, 3, 2, 3, {520, 352}}, {1, 3, 0, 3, {220, 310}},  // right of the left board
        {2, 3, 0, 3, {740, 310}},                            // left of the right board
        {2, 4, 0, 3, {488, 209}},                            // below the top board
        {3, 4, 0, 3, {740, 310}}, {-1, 3, 0, 3, {488, 352}}, {0, 2, 0, 3, {4, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " players " << c.players);
        ExpectPoint(CardTablePosition(Place(c.view, c.players, c.p, c.n)), c.expected);
    }
}

// Cards of the shown row are 91 px apart, the 71 px width and a 20 px gap, centred on 504. Two
// cards would start at 458.5, which becomes 458. In the deck, card 54 opens a second pile 54 px to
// the left, back at the first card's height.
TEST(CardGeometry, ShownRowAndDeckPiles) {
    ExpectPoint(CardThrownPosition(Place(0, 3, 0, 3)), {413, 167});
    ExpectPoint(CardThrownPosition(Place(0, 3, 1, 3)), {504, 167});
    ExpectPoint(CardThrownPosition(Place(0, 3, 2, 3)), {595, 167});
    ExpectPoint(CardThrownPosition(Place(0, 3, 0, 2)), {458, 167});
    ExpectPoint(CardThrownPosition(Place(0, 3, 1, 2)), {549, 167});

    ExpectPoint(CardDeckPosition(Place(0, 3, 0, 0)), {531, 94});
    ExpectPoint(CardDeckPosition(Place(0, 3, 5, 0)), {531, 98});
    ExpectPoint(CardDeckPosition(Place(0, 3, 54, 0)), {477, 94});
}

// These ids lie outside 0 to 215, so the back is drawn even though faceShown asks for the face,
// and the card stays visible.
TEST(CardGeometry, HandCardShowsItsBackWithoutAValidFace) {
    for (int32_t id : {-1, 216, 300}) {
        CardLookInput in{Place(0, 3, 0, 17), kCardInHand, id};
        in.place.faceShown = true;
        const CardLook look = ComputeCardLook(in);
        EXPECT_STREQ(look.picture, "牌背面71x96") << id;
        EXPECT_TRUE(look.visible);
    }
    CardLookInput side{Place(1, 3, 0, 17), kCardInHand, 300};
    side.place.faceShown = true;
    EXPECT_STREQ(ComputeCardLook(side).picture, "牌背面50x68");
}

// With both marks the drag alpha wins: 0.7, not 0.7 * 0.9. Id 57 is frame 3 of the second pack.
TEST(CardGeometry, MarkedAndHoveredOwnCardsAreTranslucentAndTinted) {
    struct {
        bool drag;
        bool hover;
        double alpha;
        uint32_t param;
    } cases[] = {
        {false, false, 1.0, kCardKeyParam},
        {true, false, 0.7, kCardMarkTint},
        {false, true, 0.9, kCardMarkTint},
        {true, true, 0.7, kCardMarkTint},
    };
    for (const auto& c : cases) {
        CardLookInput in{Place(0, 3, 4, 17), kCardInHand, 57};
        in.place.faceShown = true;
        in.dragMark = c.drag;
        in.hoverMark = c.hover;
        const CardLook look = ComputeCardLook(in);
        EXPECT_STREQ(look.picture, "牌正面71x96");
        EXPECT_EQ(look.frame, 3);
        EXPECT_DOUBLE_EQ(look.alpha, c.alpha);
        EXPECT_EQ(look.pictureParam, c.param);
        EXPECT_DOUBLE_EQ(look.z, 1040);
        EXPECT_EQ(look.width, 71);
        EXPECT_EQ(look.height, 96);
    }
}

TEST(CardGeometry, SideCardsAreTurnedTowardsTheirSeat) {
    struct {
        int32_t view;
        int32_t players;
        double angle;
    } cases[] = {{1, 3, 270}, {2, 3, 90}, {1, 4, 270}, {2, 4, 0}, {3, 4, 90}};
    for (const auto& c : cases) {
        CardLookInput in{Place(c.view, c.players, 2, 17), kCardInHand, 5};
        const CardLook look = ComputeCardLook(in);
        EXPECT_DOUBLE_EQ(look.angle, c.angle) << c.view << "/" << c.players;
        EXPECT_STREQ(look.picture, "牌背面50x68");
        EXPECT_DOUBLE_EQ(look.z, 980);
    }
}

// A thrown card uses the own-size picture even from a side seat, here 82x110 from view 1. Id 100
// gives frame 100 - 54 = 46. While the card is moving, moveToTarget is off, so a running move is
// not started afresh.
TEST(CardGeometry, ThrownCardsKeepTheirPlaceWhileMoving) {
    CardLookInput in{Place(1, 3, 2, 3), kCardThrown, 100};
    in.place.sizeClass = kCardClassMedium;
    CardLook look = ComputeCardLook(in);
    EXPECT_STREQ(look.picture, "牌正面82x110");
    EXPECT_EQ(look.frame, 46);
    EXPECT_DOUBLE_EQ(look.z, 2 - 324 + 5240);
    EXPECT_TRUE(look.moveToTarget);
    EXPECT_TRUE(look.visible);
    in.moving = true;
    look = ComputeCardLook(in);
    EXPECT_FALSE(look.moveToTarget);
    EXPECT_TRUE(look.visible);
}

TEST(CardGeometry, DeckIdleAndGameOverStates) {
    CardLookInput deck{Place(0, 3, 7, 0), kCardInDeck, 12};
    const CardLook look = ComputeCardLook(deck);
    EXPECT_STREQ(look.picture, "牌背面50x68");
    EXPECT_DOUBLE_EQ(look.z, -7);
    EXPECT_TRUE(look.visible);
    // 42 is no known state and is treated like the idle ones. Their picture is null, so a caller
    // has to test visible or the pointer before using the name.
    for (int32_t state : {int32_t(kCardIdle), int32_t(kCardGameOver), 42}) {
        CardLookInput in{Place(0, 3, 0, 17), state, 12};
        EXPECT_FALSE(ComputeCardLook(in).visible) << state;
        EXPECT_EQ(ComputeCardLook(in).picture, nullptr);
    }
}

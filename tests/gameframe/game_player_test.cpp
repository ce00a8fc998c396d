// The player board on the hosted engine with the skin's pictures: where the
// board, its detail, its animation picture and the turn clock stand per
// window width, chair count and seat view (read back from the objects), the
// plate's frames, the mirrored detail, the status looks, the rest-card
// counter, the chair's input to the frame and the shortened names.
#include "gameframe/GamePlayer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/PaintModule.h"
#include "gameframe/GameArea.h"
#include "gameframe/PlayerBoardGeometry.h"
#include "gameframe/TableScreenFixture.h"

namespace {

using namespace Lumarex;
using table_fixture::TableScreenTest;

// Picture colours are written as 0xAARRGGBB, but GetPixel answers as 0x00BBGGRR, so the red given
// here is compared as 0xFF in the pixel checks below.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
// The skin's plate: Wb x Hb.
constexpr int32_t kPlateWidth = 208, kPlateHeight = 40;
constexpr int32_t kHalfPlate = kPlateHeight / 2;

// Seats four plain players in advance, so a test seats a chair again only when it needs a name or
// a character. The board picks up its seat while it is being made, which is why such a Seat call
// comes before MakeBoard.
class GamePlayerTest : public TableScreenTest {
protected:
    GamePlayerTest() {
        // Character 5: the large picture red on its left half, blue on its right.
        AddPicture("Character5Type3", kDetailWidth, kDetailHeight, 1,
                   [](int32_t, int32_t x, int32_t) { return x < kDetailWidth / 2 ? kRed : kBlue; });
        // One flat colour, so the plate test can sample a pixel inside the picture without caring
        // about its exact offset.
        AddPicture("Character5Type1", 32, 32, 1, [](int32_t, int32_t, int32_t) { return kRed; });
        // An empty name and character 0 leave the plate as its bare frame, which PlateShowsFrame
        // can then recognise. User ids run from 1000 to 1003, so chair 1 is user 1001 in the user
        // card test.
        for (int32_t chair = 0; chair < 4; ++chair) {
            Seat(chair, 1000 + chair, "", 0);
        }
    }
    // The view comes first and the chair second. Many tests pass the same number for both, so a
    // swap would show only where they differ, as in MakeBoard(-1, 0).
    CGamePlayer* MakeBoard(int32_t view, int32_t chair) {
        return TableScreenTest::MakeBoard<CGamePlayer>(view, chair);
    }
};

TEST_F(GamePlayerTest, DrawingTheBoardBuildsItsObjectsAndNamesIt) {
    CGamePlayer* board = MakeBoard(2, 2);
    ASSERT_NE(board->GetPlate(), nullptr);
    EXPECT_EQ(board->GetPlate()->GetCanvasWidth(), kPlateWidth);
    EXPECT_EQ(board->GetPlate()->GetCanvasHeight(), kPlateHeight);
    EXPECT_EQ(board->GetPlate()->GetLayer(), kTopLayer);
    EXPECT_EQ(board->GetPlate()->GetZ(), 1000);
    ASSERT_NE(board->GetDetailPlane(), nullptr);
    EXPECT_EQ(board->GetDetailPlane()->GetWidth(), kDetailWidth);
    EXPECT_EQ(board->GetDetailPlane()->GetHeight(), kDetailHeight);
    ASSERT_NE(board->GetStatusObject(), nullptr);
    EXPECT_EQ(board->GetStatusObject()->GetParent(), board->GetPlate());
    ASSERT_NE(board->GetRestCardCounter(), nullptr);
    // The animation picture is not built with the board; it appears with the first animation, so
    // callers must expect null until then.
    EXPECT_EQ(board->GetAnimationObject(), nullptr);
    EXPECT_EQ(mainGame->FindObjectByName("玩家姓名板2"), board);
    EXPECT_EQ(board->GetNameAnchorX(), kPlateWidth / 2 + 56);
    EXPECT_TRUE(board->IsShown());
}

// The board and its plate share one centre, half a plate height (20) in from the seat's edge; the
// left seat stands one pixel further out, at 19. View 2 is the right edge with three chairs but
// the top with four. The area's origin counts too: in {10, 30, 1600, 900} the left seat is at x 10
// + 20 - 1 = 29 and y 30 + 450 = 480.
TEST_F(GamePlayerTest, BoardPlacesPerWidthChairsAndSeatView) {
    struct Case {
        CardArea area;
        int32_t chairs, view;
        IntPoint centre;
        double angle;
    } const cases[] = {
        {{0, 0, 1280, 720}, 3, 0, {640, 720 - kHalfPlate}, 0},
        {{0, 0, 1280, 720}, 3, 1, {kHalfPlate - 1, 360}, 270},
        {{0, 0, 1280, 720}, 3, 2, {1280 - kHalfPlate, 360}, 90},
        {{0, 0, 1280, 720}, 4, 2, {640, kHalfPlate}, 0},
        {{0, 0, 1280, 720}, 4, 3, {1280 - kHalfPlate, 360}, 90},
        {{0, 0, 1000, 600}, 3, 0, {500, 600 - kHalfPlate}, 0},
        {{0, 0, 1000, 600}, 3, 2, {1000 - kHalfPlate, 300}, 90},
        {{10, 30, 1600, 900}, 3, 1, {10 + kHalfPlate - 1, 480}, 270},
        {{10, 30, 1600, 900}, 3, 0, {810, 930 - kHalfPlate}, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        // The chair count and the area must be set before the board is made, because the test
        // reads the position straight after MakeBoard with no layout call of its own.
        app.chairs = c.chairs;
        SetGameArea(c.area.l, c.area.t, c.area.w, c.area.h);
        CGamePlayer* board = MakeBoard(c.view, c.view);
        EXPECT_EQ(board->GetX(), c.centre.x);
        EXPECT_EQ(board->GetY(), c.centre.y);
        EXPECT_EQ(board->GetPlate()->GetX(), c.centre.x);
        EXPECT_EQ(board->GetPlate()->GetAngle(), c.angle);
    }
}

TEST_F(GamePlayerTest, AViewWithoutASeatLeavesTheBoardWhereItIs) {
    CGamePlayer* board = MakeBoard(-1, 0);
    // A spot that is no seat's position, so a layout that did move the board would be noticed.
    board->MoveTo(300, 200);
    board->LayoutBoard();
    EXPECT_EQ(board->GetX(), 300);
    EXPECT_EQ(board->GetY(), 200);
    IntPoint anchor;
    board->GetAnchorPoint(anchor, 0);
    EXPECT_EQ(anchor.x, 0);
    EXPECT_EQ(anchor.y, 0);
    app.chairs = 3;
    board->SetSeatPosition(3);  // a four-chair view at a three-chair table
    board->LayoutBoard();
    EXPECT_EQ(board->GetX(), 300);
}

// The detail touches the inner edge of the plate and is centred along it. With 135 x 270, the own
// seat gives y 720 - 40 - 135 = 545, the left seat x 40 + 67 = 107 and the right seat x 1280 - 40
// - 67 = 1173. The right and top seats show the picture mirrored.
TEST_F(GamePlayerTest, TheDetailStandsBesideThePlateAndFacesTheTable) {
    struct Case {
        int32_t chairs, view;
        IntPoint centre;
        bool mirrored;
    } const cases[] = {
        // 135 x 270: half widths 67, half height 135.
        {3, 0, {640, 720 - kPlateHeight - 135}, false}, {3, 1, {kPlateHeight + 67, 360}, false},
        {3, 2, {1280 - kPlateHeight - 67, 360}, true},  {4, 2, {640, kPlateHeight + 135}, true},
        {4, 3, {1280 - kPlateHeight - 67, 360}, true},
    };
    for (const Case& c : cases) {
        app.chairs = c.chairs;
        // Character 5 has the two-coloured large picture. The players seated by the constructor
        // have character 0, which shows no detail at all.
        Seat(c.view, 2000 + c.view, "x", 5);
        CGamePlayer* board = MakeBoard(c.view, c.view);
        PlaneObject* detail = board->GetDetailPlane();
        ASSERT_TRUE(board->IsDetailShown()) << c.view;
        EXPECT_EQ(detail->GetX(), c.centre.x) << c.chairs << "/" << c.view;
        EXPECT_EQ(detail->GetY(), c.centre.y) << c.chairs << "/" << c.view;
        // 0x00BBGGRR: red is 0xFF, blue 0xFF0000.
        const uint32_t left = detail->GetPixel(10, 100), right = detail->GetPixel(124, 100);
        // Columns 10 and 124 lie on either side of the colour change at 135 / 2 = 67. Unmirrored,
        // the left sample is red; mirrored, the two samples change places.
        EXPECT_EQ(left, c.mirrored ? 0xFF0000u : 0xFFu) << c.chairs << "/" << c.view;
        EXPECT_EQ(right, c.mirrored ? 0xFFu : 0xFF0000u) << c.chairs << "/" << c.view;
    }
}

TEST_F(GamePlayerTest, CharactersZeroAndOneHaveNoDetail) {
    for (int32_t character : {0, 1}) {
        Seat(0, 3000, "x", character);
        CGamePlayer* board = MakeBoard(0, 0);
        EXPECT_FALSE(board->IsDetailShown()) << character;
        // Hiding a detail that was never shown has to be harmless.
        board->HideDetail();
        EXPECT_FALSE(board->IsDetailShown());
    }
}

// Frame 0 is the plain plate, 1 the turn and 2 the hover. The turn mark and the hover are kept
// apart, so the frame is chosen anew whenever either changes.
TEST_F(GamePlayerTest, ThePlateFrameShowsTheTurnOverTheHover) {
    CGamePlayer* board = MakeBoard(0, 0);
    EXPECT_TRUE(PlateShowsFrame(board, 0));
    GameEvent in = MakeGameEvent(board->GetId(), kBoardEventPointerIn);
    board->OnEvent(&in);
    EXPECT_TRUE(board->IsHovered());
    EXPECT_TRUE(PlateShowsFrame(board, 2));
    board->SetMarkObject(1);
    EXPECT_TRUE(PlateShowsFrame(board, 1)) << "the turn wins";
    // The pointer leaves while the turn is still marked. The frame stays 1, yet the hover is
    // forgotten, so clearing the mark afterwards gives frame 0 and not 2.
    GameEvent out = MakeGameEvent(board->GetId(), kBoardEventPointerOut);
    board->OnEvent(&out);
    EXPECT_TRUE(PlateShowsFrame(board, 1));
    board->ClearMark();
    EXPECT_EQ(board->GetTurnMark(), 0);
    EXPECT_TRUE(PlateShowsFrame(board, 0));
}

TEST_F(GamePlayerTest, AnEmptySeatDrawsNothingAndMinusOneBindsNothing) {
    CGamePlayer* board = MakeBoard(1, 1);
    // Clearing the board gives up its chair as well as hiding it, so the chair reads -1
    // afterwards.
    board->ClearBoard();
    EXPECT_EQ(board->GetChair(), -1);
    EXPECT_FALSE(board->IsShown());
    board->SetMarkObject(1);  // nothing drawn: the plate keeps its last drawing
    EXPECT_TRUE(PlateShowsFrame(board, 0));
    board->SetChair(-1);
    EXPECT_EQ(board->GetChair(), -1);
    // Chairs count from 0, so kMaxPlayers is the first number past the end. It is refused and the
    // board stays unbound.
    board->SetChair(kMaxPlayers);
    EXPECT_EQ(board->GetChair(), -1);
    EXPECT_FALSE(board->IsShown());
}

TEST_F(GamePlayerTest, TheNameAndTheSmallCharacterAreDrawnOnThePlate) {
    Seat(0, 4000, "中文名字", 5);
    CGamePlayer* board = MakeBoard(0, 0);
    // The name and the character are painted over the frame, so the plate no longer matches the
    // bare picture.
    EXPECT_FALSE(PlateShowsFrame(board, 0));
    // The small character picture at (80, Hb - 33), below the name.
    const uint32_t pixel = board->GetPlate()->GetPixel(84, kPlateHeight - 10);
    // The 32 x 32 picture starts at (80, 7), so (84, 30) lies well inside it. The mask covers blue
    // and green, which must be zero, while red may fall a little short of 0xFF.
    EXPECT_EQ(pixel & 0xFFFF00u, 0u);
    EXPECT_GT(pixel & 0xFFu, 0xF0u);
}

// One status object serves the automatic play picture, the offline picture and the grade badge.
// Each call therefore has to set the picture, the visibility and the alpha afresh, or the previous
// look would linger.
TEST_F(GamePlayerTest, AutomaticPlayBlinksAndTurningItOffRestoresTheBadge) {
    CGamePlayer* board = MakeBoard(0, 0);
    BITObject* status = board->GetStatusObject();
    board->ShowAutoPlay(1);
    EXPECT_TRUE(status->IsShown());
    // Comparing image records tells which picture is shown without looking at pixels.
    EXPECT_EQ(status->GetPicture()->GetImageRecord(),
              mainGame->GetPicture("animation_AutoPlay").record);
    engine.Step(60);  // 300 ms: the blink has taken the alpha down
    EXPECT_LT(status->GetAlpha(), 1.0);
    board->ShowAutoPlay(0);
    EXPECT_FALSE(status->IsShown()) << "no grade outside a match";
    // The blink had lowered the alpha; unless it is put back to 1.0, the next picture would start
    // out faded.
    EXPECT_EQ(status->GetAlpha(), 1.0);

    board->ShowOffline(1);
    EXPECT_EQ(board->IsOffline(), 1);
    EXPECT_EQ(status->GetPicture()->GetImageRecord(),
              mainGame->GetPicture("animation_Offline").record);

    // The match data is filled in before ShowOffline(0), since that call decides what replaces the
    // offline picture. The value 3 at offset 96 becomes frame 3 of the badge.
    app.match = 1;
    app.MatchPlayer(0).SetI32(88, 1);
    app.MatchPlayer(0).SetI32(96, 3);
    board->ShowOffline(0);
    EXPECT_EQ(board->IsOffline(), 0);
    EXPECT_TRUE(status->IsShown());
    EXPECT_EQ(status->GetAlpha(), 1.0);
    EXPECT_EQ(status->GetPicture()->GetImageRecord(), mainGame->GetPicture("bit_Duan").record);
    EXPECT_EQ(status->GetPicture()->GetFrame(), 3);
    // Another 300 ms, long enough for a blink still running to lower the alpha as it did above.
    engine.Step(60);
    EXPECT_EQ(status->GetAlpha(), 1.0) << "the blink was stopped";
}

TEST_F(GamePlayerTest, TheRestCardCounterHidesAtZeroAndShowsWhereItIsMoved) {
    CGamePlayer* board = MakeBoard(0, 0);
    CQoDigit* counter = board->GetRestCardCounter();
    board->SetRestCardCount(12);
    EXPECT_EQ(counter->GetValue(), 12);
    board->MoveRestCardCounter(400, 300);
    EXPECT_TRUE(counter->IsShown());
    EXPECT_EQ(counter->GetX(), 400);
    EXPECT_EQ(counter->GetY(), 300);
    EXPECT_GT(board->GetCounterWidth(), 0);
    EXPECT_GT(board->GetCounterHeight(), 0);
    // A count of zero hides the counter at once, without a move.
    board->SetRestCardCount(0);
    EXPECT_FALSE(counter->IsShown());
    // Moving shows the counter whatever its count, so it comes back here although the count is
    // still 0. A caller that wants it hidden must set the zero after the move.
    board->MoveRestCardCounter(420, 310);
    EXPECT_TRUE(counter->IsShown());
    EXPECT_EQ(counter->GetX(), 420);
}

// Without a detail the animation stands at a fixed point of the seat: 180 above the bottom edge
// for the own seat, 135 in from the right edge for the right one. With a detail it moves beside
// it.
TEST_F(GamePlayerTest, AnimationPlacesBesideTheDetailOrAtTheSeat) {
    app.chairs = 3;
    CGamePlayer* own = MakeBoard(0, 0);
    own->ShowReady();
    // The object exists only from ShowReady on, so it is fetched afterwards. HideReady hides it
    // without deleting it, and the pointer is still used below.
    BITObject* ready = own->GetAnimationObject();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->IsShown());
    EXPECT_EQ(ready->GetX(), 640);
    EXPECT_EQ(ready->GetY(), 540);
    EXPECT_EQ(ready->GetZ(), 10000);
    own->HideReady();
    EXPECT_FALSE(ready->IsShown());

    CGamePlayer* right = MakeBoard(2, 2);
    right->PlayAnimation("animation_Ready");
    EXPECT_EQ(right->GetAnimationObject()->GetX(), 1280 - 135);
    EXPECT_EQ(right->GetAnimationObject()->GetY(), 360);

    // Character 5 gives the left seat a detail, which switches the placement to the other rule.
    Seat(1, 2001, "x", 5);
    CGamePlayer* left = MakeBoard(1, 1);
    ASSERT_TRUE(left->IsDetailShown());
    left->ShowReady();
    // GetX is the centre, so adding half the width puts the picture's left edge on the detail's
    // right edge. Width and edge are cut to whole pixels before adding, to match the board's
    // rounding.
    const int32_t half = int32_t(left->GetAnimationObject()->GetWidth()) / 2;
    EXPECT_EQ(left->GetAnimationObject()->GetX(),
              int32_t(left->GetDetailPlane()->GetRight()) + half);
    EXPECT_EQ(left->GetAnimationObject()->GetY(), 360);
}

// In the own seat the mode shifts the clock left of the middle (640): 160 for mode 0, 80 for mode
// 1 and 200 for mode 7. The other seats hold it 180 in from their edge, and the right edge gives
// 1100 under both mode 0 and mode 1.
TEST_F(GamePlayerTest, TheTurnClockAnchorPerSeatAndMode) {
    // The own seat's height is worked out from these two properties, so they are set before any
    // anchor is asked for: 720 - 110 - 40 - 48 = 522.
    mainGame->SetIntProperty(50019, 110);
    mainGame->SetIntProperty(50016, kPlateHeight);
    // Above the own hand (110) and plate, 48 px clear of them.
    constexpr int32_t kOwnClockY = 720 - 110 - kPlateHeight - 48;
    struct Case {
        int32_t chairs, view, mode;
        IntPoint point;
    } const cases[] = {
        {3, 0, 0, {480, kOwnClockY}}, {3, 0, 1, {560, kOwnClockY}}, {3, 0, 7, {440, kOwnClockY}},
        {3, 1, 0, {180, 360}},        {3, 2, 0, {1100, 360}},       {4, 2, 0, {640, 180}},
        {4, 3, 1, {1100, 360}},
    };
    for (const Case& c : cases) {
        app.chairs = c.chairs;
        CGamePlayer* board = MakeBoard(c.view, c.view);
        IntPoint p;
        board->GetAnchorPoint(p, c.mode);
        EXPECT_EQ(p.x, c.point.x) << c.chairs << "/" << c.view << "/" << c.mode;
        EXPECT_EQ(p.y, c.point.y) << c.chairs << "/" << c.view << "/" << c.mode;
    }
}

// The plate passes its input on by subscription. Pointer in and out go to the board itself for the
// hover, while the two user card commands go to the frame and carry the user id of the seated
// player, 1001 for chair 1.
TEST_F(GamePlayerTest, ThePlateOpensTheUserCardThroughTheFrame) {
    CGamePlayer* board = MakeBoard(1, 1);
    PlaneObject* plate = board->GetPlate();
    const struct {
        uint32_t input, target, code;
        uintptr_t data;
    } expected[] = {
        {19840325, board->GetId(), kBoardEventPointerIn, 0},
        {19840326, board->GetId(), kBoardEventPointerOut, 0},
        {19840328, frame->GetId(), kFrameCommandUserCardLeft, 1001},
        {19840332, frame->GetId(), kFrameCommandUserCardRight, 1001},
    };
    for (const auto& e : expected) {
        // The cursor moves past each match, so a second call with the same cursor returns null
        // only when the subscription was made once.
        size_t at = 0;
        const GameEvent* sub = plate->NextEventSubscription(e.input, at);
        ASSERT_NE(sub, nullptr) << e.input;
        EXPECT_EQ(sub->target, e.target);
        EXPECT_EQ(sub->code, e.code);
        EXPECT_EQ(sub->data, e.data);
        EXPECT_EQ(plate->NextEventSubscription(e.input, at), nullptr) << "made once";
    }
    // Binding the same chair again must replace the subscriptions; if they piled up, one click
    // would send the command twice.
    board->SetChair(1);  // again: still one of each
    size_t at = 0;
    plate->NextEventSubscription(19840328, at);
    EXPECT_EQ(plate->NextEventSubscription(19840328, at), nullptr);
    // An emptied seat must stop reacting, or its plate would still send input on for a player who
    // has left.
    board->ClearBoard();
    EXPECT_EQ(plate->FindEventSubscription(19840325), nullptr);
}

// A Chinese character counts as two columns and up to nine columns are kept whole. A longer name
// is cut to at most eight columns plus two dots: "abcdefg中国" is eleven wide, and a cut at eight
// would split 中, so only the seven letters stay.
TEST_F(GamePlayerTest, ShortenNameCutsBetweenCharacters) {
    CGamePlayer* board = MakeBoard(0, 0);
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"abcdefghi", "abcdefghi"},   {"abcdefghij", "abcdefgh.."},   {"abcdefg中", "abcdefg中"},
        {"abcdefg中国", "abcdefg.."}, {"中国人民万岁", "中国人民.."}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board->ShortenName(c.name), c.shortName) << c.name;
    }
}

}  // namespace

namespace {

// The skin's characters are found under the frame's names even where the
// frame itself knows no file for them.
TEST_F(GamePlayerTest, TheSkinsCharactersComeBeforeTheFramesFiles) {
    // With the frame's own naming off, characters 0 and 3 are still found in the skin, and the
    // unknown 99 gives an empty path.
    frame->namesPictures = false;
    EXPECT_EQ(GetCharacterImagePath(3, 1), "Character3Type1");
    EXPECT_EQ(GetCharacterImagePath(0, 3), "Character0Type3");
    EXPECT_EQ(GetCharacterImagePath(99, 1), "");
    // Now 99 falls through to the frame, which supplies the name the skin lacks.
    frame->namesPictures = true;
    EXPECT_EQ(GetCharacterImagePath(99, 2), "Character99Type2");
}

}  // namespace

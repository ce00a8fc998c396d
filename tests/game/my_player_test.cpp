// The dig-pit seat board on the hosted engine with the skin's pictures: the
// side boards and everything of theirs lifted by k, the banker's plate, the
// clock, marker, bomb and rocket points, the status sprite's count, the
// shovel and double icon in normal and large mode, and the objects a cleared
// hand hides.
#include "game/MyPlayer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/GameInfoEx.h"
#include "game/GameSceneHooks.h"
#include "gameframe/PlayerBoardGeometry.h"
#include "gameframe/TableScreenFixture.h"

namespace {

using namespace Lumarex;
using table_fixture::TableScreenTest;

// Two opaque colours for the two halves of the detail picture, so that one pixel tells which way
// round it is drawn.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Gives the boards a scene whose answer about the banker a test can switch; all other hooks keep
// the behaviour of DigPitSceneHooks.
class BankerScene : public DigPitSceneHooks {
public:
    int32_t IsBankerKnown() const override { return known; }
    // Starts at 0, so a board treats the banker as unknown until a test sets it.
    int32_t known = 0;
};

// Half the skin's 208 px plate (Wb / 2); a game area 700 px high gives the
// side seats the lift k = (350 - 104) / 3.
constexpr int32_t kHalfPlate = 104;
// (350 - 104) / 3 = 82, which puts the side boards' centre at y = 268 instead of 350. It holds for
// the 700 px area only; tests that resize the area work out their own value.
constexpr int32_t kLift = (350 - kHalfPlate) / 3;
// The skin's plate height (Hb).
constexpr int32_t kPlateHeight = 40;

// Sets up a 1280 by 700 game area with three seated players and the metrics the boards read. The
// expected points below are worked out from these numbers, so a change here moves nearly all of
// them.
class MyPlayerTest : public TableScreenTest {
protected:
    MyPlayerTest() {
        SetGameArea(0, 0, 1280, 700);
        AddPicture("Character5Type3", kDetailWidth, kDetailHeight, 1,
                   [](int32_t, int32_t x, int32_t) { return x < kDetailWidth / 2 ? kRed : kBlue; });
        // The chairs get an empty name and 0 here; tests that look at the detail picture seat
        // their chair again with other values first.
        for (int32_t chair = 0; chair < 3; ++chair) {
            Seat(chair, 1000 + chair, "", 0);
        }
        app.info = &info;
        app.scene = &scene;
        // The boards take their metrics from these properties: the own card height of 110, the
        // plate height and the small back's height of 68. They are set before a board is made,
        // since the tests expect finished positions right after MakeBoard.
        mainGame->SetIntProperty(50019, 110);
        mainGame->SetIntProperty(50016, kPlateHeight);
        mainGame->SetIntProperty(50021, 68);
    }
    // The same number is passed twice, so chair and view agree in these tests: with banker 1, the
    // board of view 1 is the banker's.
    CMyPlayer* MakeBoard(int32_t view) { return TableScreenTest::MakeBoard<CMyPlayer>(view, view); }
    static void ExpectAt(PObject* object, int32_t x, int32_t y) {
        // A fatal failure leaves only this helper, not the calling test, so a test that goes on to
        // use the object needs its own assert.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetX(), x);
        EXPECT_EQ(object->GetY(), y);
    }
    static void ExpectPoint(const IntPoint& p, int32_t x, int32_t y) {
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
    }

    // The app holds the addresses of these two, so they live in the fixture and last as long as
    // the test body.
    CGameInfoEx info;
    BankerScene scene;
};

// With a plate 40 high, the own board is centred at (640, 680) and its detail at y = 525. The side
// plates are turned, so half the plate's height becomes the distance from the edge: x = 19 on the
// left and 1260 on the right, both at y = 268.
TEST_F(MyPlayerTest, BoardsAndDetailsPerSeatView) {
    Seat(2, 1002, "x", 5);
    struct Case {
        int32_t view;
        IntPoint board;
        double angle;
        IntPoint detail;
    } const cases[] = {
        {0, {640, 700 - kPlateHeight / 2}, 0, {640, 700 - kPlateHeight - 135}},
        {1, {kPlateHeight / 2 - 1, 350 - kLift}, 270, {kPlateHeight - 1 + 67, 350 - kLift}},
        {2, {1280 - kPlateHeight / 2, 350 - kLift}, 90, {1280 - kPlateHeight - 67, 350 - kLift}},
    };
    for (const Case& c : cases) {
        CMyPlayer* board = MakeBoard(c.view);
        ExpectAt(board, c.board.x, c.board.y);
        EXPECT_EQ(board->GetPlate()->GetAngle(), c.angle);
        ExpectAt(board->GetDetailPlane(), c.detail.x, c.detail.y);
        // The name is the plate prefix plus the view number, and looking it up from the main game
        // must lead back to this very board.
        EXPECT_EQ(mainGame->FindObjectByName(("玩家姓名板" + std::to_string(c.view)).c_str()),
                  board);
    }
    // The right seat's picture is not mirrored on this board.
    CMyPlayer* right = MakeBoard(2);
    ASSERT_TRUE(right->IsDetailShown());
    // The picture's halves differ in colour, so one pixel near the left edge is enough to show the
    // orientation.
    EXPECT_EQ(right->GetDetailPlane()->GetPixel(10, 100), 0xFFu);
    // A chair not shown leaves the board where it is.
    CMyPlayer* unseen = MakeBoard(-1);
    unseen->MoveTo(300, 200);
    // With chair -1 there is no seat to lay out for, so the position set by hand has to survive
    // the call.
    unseen->LayoutBoard();
    ExpectAt(unseen, 300, 200);
}

// The bomb plane is a child of the plate, while the score display stays hidden until a score is
// animated.
TEST_F(MyPlayerTest, TheBombCountPlaneAndScoreRideOnThePlate) {
    CMyPlayer* board = MakeBoard(0);
    ASSERT_NE(board->GetBombPlane(), nullptr);
    EXPECT_EQ(board->GetBombPlane()->GetParent(), board->GetPlate());
    EXPECT_EQ(board->GetBombPlane()->GetX(), board->GetX() + 110);
    ASSERT_NE(board->GetScoreDisplay(), nullptr);
    EXPECT_FALSE(board->GetScoreDisplay()->IsShown());
    ASSERT_NE(board->GetRestCardCounter(), nullptr);
    board->ShowBombCount(2);
    // The call with 2 comes first so that there is a count to take back; a count of 0 hides the
    // plane.
    board->ShowBombCount(0);
    EXPECT_FALSE(board->GetBombPlane()->IsShown());
    board->AnimateScore(12);
    EXPECT_TRUE(board->GetScoreDisplay()->IsShown());
    // Enough steps for the animation to end, after which the display must hold the exact score.
    engine.Step(200);
    EXPECT_EQ(board->GetScoreDisplay()->GetValue(), 12);
}

// The side points mirror each other: markers lie 200 px from their edge and bombs and rockets 180,
// all at y = 268. On the own seat the rocket stands 120 px above the bomb, 336 against 456.
TEST_F(MyPlayerTest, ThePointsOfEachSeat) {
    struct Case {
        int32_t view;
        IntPoint marker, bomb, rocket;
    } const cases[] = {
        // The bomb stands above the own thrown row: 700 - 48 - 96 - 100.
        {0, {640, 500}, {640, 456}, {640, 336}},
        {1, {200, 350 - kLift}, {180, 350 - kLift}, {180, 350 - kLift}},
        {2, {1080, 350 - kLift}, {1100, 350 - kLift}, {1100, 350 - kLift}},
    };
    for (const Case& c : cases) {
        CMyPlayer* board = MakeBoard(c.view);
        IntPoint p;
        // One point is reused for the three calls, so each result is checked before the next call.
        ExpectPoint(board->GetMarkerPoint(p), c.marker.x, c.marker.y);
        ExpectPoint(board->GetBombPoint(p), c.bomb.x, c.bomb.y);
        ExpectPoint(board->GetRocketPoint(p), c.rocket.x, c.rocket.y);
    }
}

// On the own seat the kind moves the anchor only sideways from the middle at 640: kind 0 by 160 to
// the left, kind 8 by 250, kind 9 not at all. The height stays at 700 - 110 - 40 - 48 = 502.
TEST_F(MyPlayerTest, TheClockAnchorByKind) {
    CMyPlayer* own = MakeBoard(0);
    const struct {
        int32_t kind, x;
    } kinds[] = {{0, 480}, {1, 560}, {2, 440}, {4, 539}, {8, 390}, {9, 640}};
    for (const auto& k : kinds) {
        IntPoint p;
        ExpectPoint(own->GetAnchorPoint(p, k.kind), k.x, 700 - 110 - kPlateHeight - 48);
    }
    IntPoint p;
    ExpectPoint(MakeBoard(1)->GetAnchorPoint(p, 0), 180, 350 - kLift);
    ExpectPoint(MakeBoard(2)->GetAnchorPoint(p, 2), 1100, 350 - kLift);
}

// Frame 2 marks the banker and frame 0 is the plain plate. Being the banker is not enough: the
// scene must also report the banker as known, and RefreshInfo is called after each change to bring
// the plate up to date.
TEST_F(MyPlayerTest, TheBankersPlateOnceTheBankerIsKnownNeverTheTurn) {
    CMyPlayer* board = MakeBoard(1);
    info.SetBanker(1);
    board->SetMarkObject(1);
    EXPECT_TRUE(PlateShowsFrame(board, 0)) << "the turn does not mark this plate";
    scene.known = 1;
    board->RefreshInfo();
    EXPECT_TRUE(PlateShowsFrame(board, 2));
    info.SetBanker(0);
    board->RefreshInfo();
    EXPECT_TRUE(PlateShowsFrame(board, 0));
}

TEST_F(MyPlayerTest, AStillMarkerStaysForItsCountOfTicks) {
    CMyPlayer* board = MakeBoard(1);
    // Zero for both coordinates lets the board choose the place, here (250, 268); a real point, as
    // further down, is used as given.
    board->ShowStatusSpriteEx("加倍图标", 0, 0, 0);
    BITObject* sprite = board->GetStatusSprite();
    ASSERT_NE(sprite, nullptr);
    ExpectAt(sprite, 250, 350 - kLift);
    EXPECT_EQ(sprite->GetZ(), kMarkerZ);
    // Each release takes one tick. Of three, two releases leave one and the sprite stays, even
    // through ClearMark; the third reaches 0 and hides it.
    board->SetStatusCount(3);
    board->ReleaseStatusSprite();
    board->ReleaseStatusSprite();
    EXPECT_TRUE(sprite->IsShown());
    board->ClearMark();
    EXPECT_TRUE(sprite->IsShown()) << "ticks are left";
    board->ReleaseStatusSprite();
    EXPECT_FALSE(sprite->IsShown());

    board->ShowStatusSpriteEx("加倍图标", 0, 400, 300);
    ExpectAt(sprite, 400, 300);
    board->ReleaseStatusSprite();  // from 0: never hides it
    // The count has passed below 0, and hiding happens only on reaching 0, so this sprite stays
    // until HideStatusSprite.
    EXPECT_EQ(board->GetStatusCount(), -1);
    EXPECT_TRUE(sprite->IsShown());
    board->HideStatusSprite();
    EXPECT_FALSE(sprite->IsShown());

    CMyPlayer* own = MakeBoard(0);
    own->ShowStatusSpriteEx("加倍图标", 0, 0, 0);
    ExpectAt(own->GetStatusSprite(), 640, 450);
    CMyPlayer* right = MakeBoard(2);
    right->ShowStatusSpriteEx("加倍图标", 0, 0, 0);
    ExpectAt(right->GetStatusSprite(), 1030, 350 - kLift);
}

// No release is called here, so the count of 5 plays no part: the end of the animation hides the
// sprite.
TEST_F(MyPlayerTest, AnAnimatedMarkerHidesItselfAfterOnePass) {
    CMyPlayer* board = MakeBoard(0);
    board->ShowStatusSprite("animation_Ready", 0, 0);
    BITObject* sprite = board->GetStatusSprite();
    board->SetStatusCount(5);
    engine.Step(2);
    EXPECT_TRUE(sprite->IsShown());
    engine.Step(300);
    EXPECT_FALSE(sprite->IsShown());
}

TEST_F(MyPlayerTest, TheShovelOnlyOnTheBankersBoard) {
    info.SetBanker(0);
    CMyPlayer* own = MakeBoard(0);
    CMyPlayer* left = MakeBoard(1);
    left->ShowBidShovel(false, 2);
    // For a board that is not the banker's the call does nothing, not even create the shovel
    // object.
    EXPECT_EQ(left->GetBidShovel(), nullptr);
    own->ShowBidShovel(false, 2);
    BITObject* shovel = own->GetBidShovel();
    ASSERT_NE(shovel, nullptr);
    EXPECT_TRUE(shovel->IsShown());
    // The second argument is the picture's frame.
    EXPECT_EQ(shovel->GetPicture()->GetFrame(), 2);
    EXPECT_EQ(shovel->GetPicture()->GetImageRecord(), mainGame->GetPicture("铲子").record);
    ExpectAt(shovel, 640 - kHalfPlate - 120, 700 - 67);
    // Unlike a status sprite with ticks left, the shovel goes at once.
    own->ClearMark();
    EXPECT_FALSE(shovel->IsShown());

    info.SetBanker(1);
    left->ShowBidShovel(true, 0);
    // Beside the left board: Hb + 50 + the small back's height.
    ExpectAt(left->GetBidShovel(), kPlateHeight + 50 + 68, 350 - kHalfPlate - kLift + 80);
}

// The value picks the picture: 2 the double, 4 the super double, and 3 hides the icon. One object
// is reused, so the pointer taken at the start stays valid throughout.
TEST_F(MyPlayerTest, TheDoubleIconInNormalAndLargeMode) {
    CMyPlayer* own = MakeBoard(0);
    own->ShowDoubleIcon(2);
    BITObject* icon = own->GetDoubleIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPicture()->GetImageRecord(), mainGame->GetPicture("加倍图标").record);
    ExpectAt(icon, 640 - kHalfPlate - 20, 700 - 15);
    own->ShowDoubleIcon(4);
    EXPECT_EQ(icon->GetPicture()->GetImageRecord(), mainGame->GetPicture("超级加倍图标").record);
    own->ShowDoubleIcon(3);
    EXPECT_FALSE(icon->IsShown());

    CMyPlayer* left = MakeBoard(1);
    left->ShowDoubleIcon(2);
    // The left icon is placed from the middle of the area without the lift: 350 - 104 + 60 = 306.
    ExpectAt(left->GetDoubleIcon(), 68 + 10, 350 - kHalfPlate + 60);

    SetGameArea(0, 0, 1600, 900);  // large mode
    own->ShowDoubleIcon(2);
    ExpectAt(icon, 800 - kHalfPlate - 50, 900 - 15);
    // Moves the icon already on show to its large-mode place without choosing a picture again: y =
    // 450 - 104 - 35 = 311.
    left->LayoutDoubleIcon();
    ExpectAt(left->GetDoubleIcon(), 68, 450 - kHalfPlate - 35);
}

TEST_F(MyPlayerTest, TheReadyPictureFollowsLargeMode) {
    CMyPlayer* own = MakeBoard(0);
    own->ShowReady();
    BITObject* ready = own->GetAnimationObject();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->GetPicture()->GetImageRecord(),
              mainGame->GetPicture("animation_Ready").record);
    ExpectAt(ready, 640, 500);
    CMyPlayer* left = MakeBoard(1);
    left->ShowReady();
    ExpectAt(left->GetAnimationObject(), 200, 350 - kLift);

    SetGameArea(0, 0, 1600, 900);
    left->LayoutBoard();
    left->ShowReady();
    // 346 / 3 is cut to 115, so the picture is expected at y = 335.
    const int32_t k = (450 - kHalfPlate) / 3;
    ExpectAt(left->GetAnimationObject(), 220, 450 - k);
    EXPECT_EQ(left->GetAnimationObject()->GetPicture()->GetImageRecord(),
              mainGame->GetPicture("放大版_animation_Ready").record);
}

// After 60 steps the picture is partly faded, and once the blinking is over it stands at full
// strength. Automatic play and offline share this status object, so ending offline hides it
// although automatic play was never turned off.
TEST_F(MyPlayerTest, AutomaticPlayBlinksThreeTimesThenStays) {
    CMyPlayer* board = MakeBoard(0);
    BITObject* status = board->GetStatusObject();
    board->ShowAutoPlay(1);
    engine.Step(60);
    EXPECT_LT(status->GetAlpha(), 1.0);
    engine.Step(2000);
    EXPECT_TRUE(status->IsShown());
    EXPECT_DOUBLE_EQ(status->GetAlpha(), 1.0);
    board->ShowOffline(1);
    EXPECT_EQ(board->IsOffline(), 1);
    board->ShowOffline(0);
    EXPECT_FALSE(status->IsShown());
}

// The detail, rest counter and ready picture are brought up first, so that clearing has something
// to hide. Clearing also gives up the chair, and setting -1 once more changes nothing.
TEST_F(MyPlayerTest, ClearingTheSeatHidesEverything) {
    Seat(0, 1000, "x", 5);
    CMyPlayer* board = MakeBoard(0);
    board->SetRestCardCount(5);
    board->MoveRestCardCounter(100, 100);
    board->ShowReady();
    board->ClearBoard();
    EXPECT_EQ(board->GetChair(), -1);
    EXPECT_FALSE(board->IsShown());
    EXPECT_FALSE(board->GetRestCardCounter()->IsShown());
    EXPECT_FALSE(board->GetAnimationObject()->IsShown());
    EXPECT_FALSE(board->IsDetailShown());
    board->SetChair(-1);
    EXPECT_EQ(board->GetChair(), -1);
}

}  // namespace

namespace {

// Every picture the table screen's and the dig-pit's cards and boards name
// comes from the skin with the frames they index.
TEST_F(MyPlayerTest, TheSkinHoldsEveryPictureOfTheCardsAndBoards) {
    // The number is the least a picture must have, since the boards index into it: digit strips
    // need ten, and the plate three because the banker uses frame 2.
    const struct {
        const char* name;
        int32_t frames;
    } pictures[] = {
        {"牌正面50x68", 54},
        {"牌正面71x96", 54},
        {"牌正面82x110", 54},
        {"牌正面98x132", 54},
        {"牌背面50x68", 1},
        {"牌背面71x96", 1},
        {"牌背面82x110", 1},
        {"牌背面98x132", 1},
        {"cardmark", 1},
        {kPlatePicture, 3},
        {"Player_MatchScore", 2},
        {"digit_restcard", 10},
        {"word_zhang", 1},
        {"bit_Duan", 10},
        {"animation_AutoPlay", 1},
        {"animation_Offline", 1},
        {"animation_Ready", 1},
        {"放大版_animation_Ready", 1},
        {"放大版_数字_牌数", 10},
        {"放大版_word_zhang", 1},
        {"ScoreDigit", 10},
        {"ScoreDigitMatch", 10},
        {"ScoreUnite", 1},
        {"ScoreUniteMatch", 1},
        {"铲子", 1},
        {"铲子_黑挖", 1},
        {"加倍图标", 1},
        {"超级加倍图标", 1},
    };
    for (const auto& p : pictures) {
        const PictureInfo info = mainGame->GetPicture(p.name, 0);
        // The record is read on the next line, so a missing picture ends the test here, while too
        // few frames only fail that entry.
        ASSERT_NE(info.record, nullptr) << p.name;
        EXPECT_GE(info.record->frameCount, p.frames) << p.name;
    }
}

}  // namespace

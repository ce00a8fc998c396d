/*
 * Checks where a player's plate, detail, animation and turn clock stand on the table, and the
 * small rules for drawing them. A seat's view number and the chair count together give its side,
 * and the placement tables then run through such pairs in one shared card area. A pair without a
 * place must give an empty result, which is compared before any coordinate is read. The remaining
 * tests cover the plate's frame, the mirrored detail picture and the shortening of names. They
 * share constants and the Check helper but no state, so their order does not matter.
 */
#include "gameframe/PlayerBoardGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameframe/SeatView.h"

using namespace Lumarex;

namespace {

// Left, top, width and height. The right edge is 4 + 1000 = 1004, the bottom 25 + 571 = 596, and
// the centre 504, 310 with the half pixel dropped. The expected points below follow from these.
constexpr CardArea kArea{4, 25, 1000, 571};
constexpr int32_t kPlateHeight = 60;

// The centre counts only when placed is true; rows without a place leave it empty. Check uses the
// view and chairs for its failure message alone.
struct Expected {
    int32_t view;
    int32_t chairs;
    bool placed;
    IntPoint centre;
};

// The ASSERT leaves only this helper, so the caller's loop goes on with its next row; the trace
// tells which row failed.
void Check(const std::optional<IntPoint>& got, const Expected& e) {
    SCOPED_TRACE(testing::Message() << "view " << e.view << " chairs " << e.chairs);
    ASSERT_EQ(got.has_value(), e.placed);
    if (got) {
        EXPECT_EQ(got->x, e.centre.x);
        EXPECT_EQ(got->y, e.centre.y);
    }
}

}  // namespace

TEST(SeatView, SidesPerChairCount) {
    EXPECT_EQ(SideOfView(0, 3), SeatSide::kOwn);
    EXPECT_EQ(SideOfView(0, 2), SeatSide::kOwn);
    EXPECT_EQ(SideOfView(1, 3), SeatSide::kLeft);
    // View 2 is the right side at three chairs but the top at four, so a view means nothing
    // without the chair count.
    EXPECT_EQ(SideOfView(2, 3), SeatSide::kRight);
    EXPECT_EQ(SideOfView(3, 3), SeatSide::kNone);
    EXPECT_EQ(SideOfView(2, 4), SeatSide::kTop);
    EXPECT_EQ(SideOfView(3, 4), SeatSide::kRight);
    EXPECT_EQ(SideOfView(kNoSeatView, 3), SeatSide::kNone);
    EXPECT_EQ(SideOfView(kNoSeatView, 4), SeatSide::kNone);
    EXPECT_FALSE(IsSeatView(kNoSeatView));
    EXPECT_FALSE(IsSeatView(4));
    // IsSeatView takes no chair count: 3 passes here although it has no side at a table of three.
    EXPECT_TRUE(IsSeatView(3));
}

TEST(PlayerBoardGeometry, PlatesStandAtTheEdgeOfTheirSeat) {
    // Plates stand half their height, 30, inside the edge: 1004 - 30 = 974, 596 - 30 = 566 and 25
    // + 30 = 55. The left one is a pixel further out, at 33. Side plates are turned by 270 or 90
    // degrees; the own and top plates carry no angle at all, which is not the same as an angle of
    // 0.
    struct {
        int32_t view;
        int32_t chairs;
        bool placed;
        IntPoint centre;
        std::optional<double> angle;
    } cases[] = {
        {0, 3, true, {504, 566}, std::nullopt}, {1, 3, true, {33, 310}, 270.0},
        {2, 3, true, {974, 310}, 90.0},         {2, 4, true, {504, 55}, std::nullopt},
        {3, 4, true, {974, 310}, 90.0},         {1, 2, true, {33, 310}, 270.0},
        {3, 3, false, {}, std::nullopt},        {-1, 3, false, {}, std::nullopt},
        {4, 4, false, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " chairs " << c.chairs);
        const auto place = PlayerBoardPlace(c.view, c.chairs, kArea, kPlateHeight);
        ASSERT_EQ(place.has_value(), c.placed);
        if (place) {
            EXPECT_EQ(place->centre.x, c.centre.x);
            EXPECT_EQ(place->centre.y, c.centre.y);
            EXPECT_EQ(place->angle, c.angle);
        }
    }
}

TEST(PlayerBoardGeometry, DetailStandsInsideThePlate) {
    // The detail touches the plate's inner edge. On the left, 4 + 60 + 67 = 131, with 67 as half
    // of the width 135; on the right, 1004 - 60 - 67 = 877. At the top, 25 + 60 + 135 = 220, and
    // for the own seat 596 - 60 - 135 = 401.
    const Expected cases[] = {
        {0, 3, true, {504, 401}}, {1, 3, true, {131, 310}}, {2, 3, true, {877, 310}},
        {2, 4, true, {504, 220}}, {3, 4, true, {877, 310}}, {3, 3, false, {}},
        {-1, 4, false, {}},
    };
    for (const auto& e : cases) {
        Check(
            PlayerDetailCentre(e.view, e.chairs, kArea, kPlateHeight, kDetailWidth, kDetailHeight),
            e);
    }
}

TEST(PlayerBoardGeometry, AnimationBesideTheDetailOrAtTheSeat) {
    // With no detail shown the centre lies 135 inside the left, right or top edge, but 143 above
    // the bottom for the own seat. View 1 at two chairs has a plate and yet no place here.
    const Expected hidden[] = {
        {0, 3, true, {504, 453}}, {1, 3, true, {139, 310}}, {2, 3, true, {869, 310}},
        {2, 4, true, {504, 160}}, {3, 4, true, {869, 310}}, {1, 2, false, {}},
        {-1, 3, false, {}},
    };
    for (const auto& e : hidden) {
        Check(PlayerAnimationCentre(e.view, e.chairs, kArea, std::nullopt, 80), e);
    }
    // The detail spans x from 100 to 235 around y 300. Half of the animation's 80 is added beside
    // it: 235 + 40 = 275 on the left and top, 100 - 40 = 60 on the right. The own seat takes only
    // y from the detail and stands at 504 + 125 = 629.
    const ShownDetail detail{100, 235, 300};
    const Expected shown[] = {
        {0, 3, true, {629, 300}}, {1, 3, true, {275, 300}}, {2, 3, true, {60, 300}},
        {2, 4, true, {275, 300}}, {3, 4, true, {60, 300}},  {3, 3, false, {}},
    };
    for (const auto& e : shown) {
        Check(PlayerAnimationCentre(e.view, e.chairs, kArea, detail, 80), e);
    }
}

TEST(PlayerBoardGeometry, TurnClockAnchorsAndALookerIgnoresTheMode) {
    AnchorInput in;
    in.area = kArea;
    in.ownCardHeight = 96;
    in.plateHeight = 60;
    in.view = 0;
    // The mode shifts the own anchor left of the centre 504: by 80 in mode 1, 160 in mode 0 and
    // 200 in mode 5. A looker gets 504 itself in both modes tried.
    const struct {
        int32_t mode;
        bool lookOn;
        int32_t x;
    } own[] = {{1, false, 424}, {0, false, 344}, {5, false, 304}, {0, true, 504}, {5, true, 504}};
    for (const auto& c : own) {
        in.mode = c.mode;
        in.lookOn = c.lookOn;
        Check(PlayerAnchorPoint(in), {0, 3, true, {c.x, 392}});
    }
    // The last own row left lookOn true, so it is cleared; the mode stays at 5. The other seats
    // anchor 180 inside their edge: 184, 824 and 205.
    in.lookOn = false;
    const Expected others[] = {
        {1, 3, true, {184, 310}}, {2, 3, true, {824, 310}}, {2, 4, true, {504, 205}},
        {3, 4, true, {824, 310}}, {3, 3, false, {}},        {-1, 3, false, {}},
    };
    for (const auto& e : others) {
        in.view = e.view;
        in.chairs = e.chairs;
        Check(PlayerAnchorPoint(in), e);
    }
}

TEST(PlayerBoardGeometry, PlateFrameTurnWinsOverHover) {
    EXPECT_EQ(PlateFrame(false, false), 0);
    EXPECT_EQ(PlateFrame(true, false), 1);
    EXPECT_EQ(PlateFrame(false, true), 2);
    EXPECT_EQ(PlateFrame(true, true), 1);
}

TEST(PlayerBoardGeometry, RightAndTopDetailsAreMirrored) {
    EXPECT_FALSE(IsMirroredDetail(0, 3));
    EXPECT_FALSE(IsMirroredDetail(1, 3));
    EXPECT_TRUE(IsMirroredDetail(2, 3));
    EXPECT_TRUE(IsMirroredDetail(2, 4));
    EXPECT_TRUE(IsMirroredDetail(3, 4));
    EXPECT_FALSE(IsMirroredDetail(-1, 3));

    // Each pixel is its column number in blue and its row in green, its
    // column again in alpha, so a mirrored row reads backwards in all four
    // bytes and the middle column of the odd width stays put.
    constexpr int32_t w = kDetailWidth, h = 3, stride = w + 5;
    // Each row has five spare pixels after it, filled with 0xEE, so a mirror that worked on the
    // stride instead of the width would show up.
    std::vector<uint8_t> pixels(size_t(stride) * h * 4, 0xEE);
    plat::PixelSurface s{pixels.data(), w, h, stride};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = s.Row(y) + x * 4;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = uint8_t(255 - x);
        }
    }
    MirrorDetail(s);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = s.Row(y) + x * 4;
            // The width is 135, so column 0 swaps with 134 and column 67 keeps its place.
            ASSERT_EQ(p[0], uint8_t(134 - x)) << x << "," << y;
            ASSERT_EQ(p[1], uint8_t(y));
            ASSERT_EQ(p[3], uint8_t(255 - (134 - x)));
        }
        for (int32_t x = w; x < stride; ++x) {
            ASSERT_EQ(s.Row(y)[x * 4], 0xEE) << "the gap after the row is left alone";
        }
    }
    plat::PixelSurface empty;
    // A surface without pixels must be left alone and not read through.
    MirrorDetail(empty);
}

TEST(PlayerBoardGeometry, ShortenNameCutsBetweenCharacters) {
    struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"", ""},
        {"abcdefghi", "abcdefghi"},    // exactly 9 bytes stay whole
        {"abcdefghij", "abcdefgh.."},  // 10 bytes: 8 and ".."
        {"张三李四a", "张三李四a"},    // 9 bytes
        {"张三李四五", "张三李四.."},  // 10 bytes of five characters
        {"a张三李四五", "a张三李.."},  // the ninth byte would halve 四
    };
    // The limit counts bytes, two to a Chinese character here. The last name has 11: cutting at 8
    // would keep half of the fourth character, so it is cut at 7 and the dots are added.
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenName(c.name), c.shortName) << c.name;
    }
}

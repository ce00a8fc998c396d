/*
 * Checks the arithmetic that divides the side column among its bars, without creating any window.
 * ComputeSystemAreaHeights turns the column's rectangle, picture sizes and room flags into
 * heights, and ComputeSystemAreaPlaces turns these into centres and widths. The places must be
 * computed from the heights of the same input. The chat box gets what the other bars leave, so a
 * change to any of them shows up in its height.
 */
#include "gameframe/SystemAreaLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumarex;

SystemAreaInput Ordinary() {
    SystemAreaInput in;
    in.left = 1000;
    in.top = 25;
    in.right = 1282;
    in.bottom = 716;
    in.userListRowPicture = 26;
    in.userListHeader = 22;
    in.inputPicture = 34;
    in.matchListPicture = 160;
    in.operatePicture = 30;
    return in;
}

TEST(SystemAreaLayoutTest, HeightsOfTheBars) {
    struct Case {
        const char* what;
        SystemAreaInput in;
        SystemAreaHeights h;
    };
    SystemAreaInput random = Ordinary();
    random.randomRoomPlayer = true;
    SystemAreaInput restored = Ordinary();
    restored.frameFillsWorkArea = false;
    restored.hasActivityBar = true;
    SystemAreaInput six = Ordinary();
    six.hasActivityBar = true;
    six.activityButtons = 6;
    SystemAreaInput five = six;
    five.activityButtons = 5;
    SystemAreaInput match = Ordinary();
    match.match = true;
    // This makes 169. In the fitted case the chat box then gets 691 - 169 - 140 - 34 - 2 = 346
    // pixels.
    const int32_t advert = 14 + 26 * 4 + 22 + 28 + 1;
    // The heights are filled in by position, so they must follow the field order of
    // SystemAreaHeights. The user list shows four rows of 26, two for a random-table player and
    // three in a restored frame. Six activity buttons need 102 pixels and five need 52. In a match
    // the 160 of the match list is subtracted in place of the advert and the user list.
    const Case cases[] = {
        {"fitted",
         Ordinary(),
         {advert, 0, 160, 0, 26, 22 + 14 + 26 * 4, 34, 691 - advert - 140 - 34 - 2}},
        {"random-table player",
         random,
         {advert, 0, 160, 0, 26, 22 + 14 + 52, 34, 691 - advert - 88 - 34 - 2}},
        {"restored",
         restored,
         {advert, 0, 160, 100, 26, 22 + 14 + 78, 34, 691 - advert - 114 - 34 - 100 - 2}},
        {"six buttons", six, {advert, 0, 160, 102, 26, 140, 34, 691 - advert - 140 - 34 - 102 - 2}},
        {"five buttons", five, {advert, 0, 160, 52, 26, 140, 34, 691 - advert - 140 - 34 - 52 - 2}},
        {"match", match, {advert, 0, 160, 0, 26, 140, 34, 691 - 160 - 34}},
    };
    for (const Case& c : cases) {
        const SystemAreaHeights h = ComputeSystemAreaHeights(c.in);
        EXPECT_EQ(h.advert, c.h.advert) << c.what;
        EXPECT_EQ(h.activity, c.h.activity) << c.what;
        EXPECT_EQ(h.userList, c.h.userList) << c.what;
        EXPECT_EQ(h.input, c.h.input) << c.what;
        EXPECT_EQ(h.chat, c.h.chat) << c.what;
    }
}

TEST(SystemAreaLayoutTest, BarsStackFromTheTopAndTheInputBarEndsAtTheBottom) {
    const SystemAreaInput in = Ordinary();
    const SystemAreaHeights h = ComputeSystemAreaHeights(in);
    const SystemAreaPlaces p = ComputeSystemAreaPlaces(in, h);
    EXPECT_EQ(p.advert.centreX, 1141);
    EXPECT_EQ(p.advert.width, 280);
    // Centres are cut to whole pixels: 25 + 84.5 becomes 109. This is also why the chat box's
    // lower edge is compared with a tolerance of 1.
    EXPECT_EQ(p.advert.centreY, int32_t(25 + h.advert / 2.0));
    EXPECT_EQ(p.userList.centreY, int32_t(25 + h.advert + h.userList / 2.0));
    EXPECT_EQ(p.input.centreY, int32_t(716 - 17.0));
    EXPECT_EQ(p.input.width, 283);
    // The chat box fills what is left between the user list and the input bar.
    EXPECT_NEAR(p.chat.centreY + h.chat / 2.0, 716 - 34, 1);
    EXPECT_TRUE(p.chat.shown);
    EXPECT_FALSE(p.activity.shown);
    EXPECT_EQ(p.body.height, h.userList + h.advert + 2);
}

TEST(SystemAreaLayoutTest, ATooSmallAreaHidesTheChatBox) {
    SystemAreaInput in = Ordinary();
    // With 200 pixels the chat box would get 200 - 169 - 140 - 34 - 2 = -145, so it is hidden.
    in.bottom = in.top + 200;
    const SystemAreaPlaces p = ComputeSystemAreaPlaces(in, ComputeSystemAreaHeights(in));
    EXPECT_FALSE(p.chat.shown);
}

}  // namespace

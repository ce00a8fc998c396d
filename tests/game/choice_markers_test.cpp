/*
 * Checks which picture and voice stand for a player's choice, and where its marker is placed. The
 * look functions turn the choice and a size flag into names, with a null pointer where there is
 * nothing to show or play; MarkerPlace shifts a seat's point according to the view and the screen
 * width.
 */
#include "game/ChoiceMarkers.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoiceMarkers, BidMarkersAndVoices) {
    struct Case {
        bool passed;
        int32_t points;
        bool large;
        const char* picture;
        const char* voice;
        bool female;
    };
    const Case cases[] = {
        {true, 0, false, "文字_不叫", "BuJiao", true},
        {true, 0, true, "放大版_不叫", "BuJiao", true},
        {false, 1, false, "文字_1分", "F1", true},
        {false, 1, true, "放大版_文字_1分", "F1", true},
        {false, 2, true, "放大版_2分", "F2", true},
        {false, 3, false, "文字_3分", "F3", true},
        {false, 4, false, "文字_4分", "snd_ArrageTable", false},
    };
    for (const Case& c : cases) {
        const ChoiceLook look = BidMarkerLook(c.passed, c.points, c.large);
        EXPECT_STREQ(look.picture, c.picture);
        EXPECT_STREQ(look.voice, c.voice);
        EXPECT_EQ(look.femaleVoice, c.female);
    }
    // Points without a marker give a null picture, so a caller has to test for it before using the
    // name.
    EXPECT_EQ(BidMarkerLook(false, 7, false).picture, nullptr);
}

TEST(ChoiceMarkers, BlackDigAndDoubleMarkers) {
    EXPECT_STREQ(BlackDigMarkerLook(true, true).picture, "放大版_文字_4分");
    EXPECT_STREQ(BlackDigMarkerLook(true, false).picture, "文字_4分");
    EXPECT_FALSE(BlackDigMarkerLook(true, false).femaleVoice);
    EXPECT_STREQ(BlackDigMarkerLook(false, true).picture, "buheiwa");
    EXPECT_STREQ(BlackDigMarkerLook(false, false).voice, "Snd_Pass");
    EXPECT_STREQ(DoubleMarkerLook(true, false).picture, "放大版_加倍");
    EXPECT_STREQ(DoubleMarkerLook(true, true).picture, "放大版_超级加倍");
    EXPECT_STREQ(DoubleMarkerLook(false, true).picture, "放大版_不加倍");
    // Doubling has a picture but no voice, hence the pointer comparison instead of a string one.
    EXPECT_EQ(DoubleMarkerLook(true, true).voice, nullptr);
}

TEST(ChoiceMarkers, MarkersMoveTowardsTheMiddleUnlessTheScreenIsNarrow) {
    const Lumarex::IntPoint point{100, 200};
    struct Case {
        int32_t view;
        bool narrow;
        int32_t x, y;
    };
    const Case cases[] = {
        {0, false, 100, 450}, {0, true, 100, 500}, {1, false, 150, 200},
        {1, true, 100, 200},  {2, false, 50, 200}, {2, true, 100, 200},
    };
    for (const Case& c : cases) {
        // View 0 keeps its x but takes its y from the third argument, 500, less 50 on a wide
        // screen. Views 1 and 2 keep y and move x by 50 in opposite directions, 100 to 150 and 100
        // to 50; a narrow screen drops these shifts.
        const Lumarex::IntPoint place = MarkerPlace(c.view, point, 500, c.narrow);
        EXPECT_EQ(place.x, c.x) << c.view << c.narrow;
        EXPECT_EQ(place.y, c.y) << c.view << c.narrow;
    }
}

}  // namespace

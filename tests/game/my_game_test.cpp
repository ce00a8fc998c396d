// The dig-pit scene: what it creates, its layout and large mode, the sort
// toggle and the settings board's command.
#include "game/MyGame.h"

#include <gtest/gtest.h>

#include "engine/MusicModule.h"
#include "game/ChoiceMarkers.h"
#include "game/GameSetBoard.h"
#include "game/MyCard.h"
#include "game/MyGameFixture.h"
#include "game/MyPlayer.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using mygame_fixture::MyGameTest;

// Sprites are reached by index 0 to 51, seat boards by view 0 to 2, and bottom cards and bid
// buttons by 0 to 3. The index goes into the failure message where a loop could otherwise not tell
// which object is absent.
TEST_F(MyGameTest, CreatesTheTablesObjects) {
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        EXPECT_NE(scene->GetMyCard(i), nullptr) << i;
    }
    // One past the last sprite has to answer null, so a caller with an index out of range gets
    // nothing rather than a stray object.
    EXPECT_EQ(scene->GetMyCard(52), nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NE(scene->GetBottomCard(i), nullptr);
        EXPECT_NE(scene->GetBidButton(i), nullptr);
    }
    for (int32_t view = 0; view < 3; ++view) {
        EXPECT_NE(scene->GetMyBoard(view), nullptr) << view;
    }
    EXPECT_NE(scene->GetBlackDigButton(), nullptr);
    EXPECT_NE(scene->GetDoubleButton(), nullptr);
    EXPECT_NE(scene->GetSuperDoubleButton(), nullptr);
    EXPECT_NE(scene->GetNoDoubleButton(), nullptr);
    EXPECT_NE(scene->GetSetBoard(), nullptr);
    EXPECT_NE(scene->GetBottomFrame(), nullptr);
    EXPECT_NE(scene->GetSlogan(), nullptr);
    EXPECT_EQ(scene->GetCardMaster(), nullptr);  // the room offers none
    EXPECT_EQ(scene->GetCardSpriteCount(), 52);
    EXPECT_EQ(scene->GetPhase(), kPhaseBlackDig);
}

// The limit is strict: 1400 is still normal and 1401 is large. The scene's answer and the app's
// flag are checked together because both have to change with the same SetClientRect call.
TEST_F(MyGameTest, LargeModeIsAClientWiderThanFourteenHundred) {
    scene->SetClientRect({0, 0, 1400, 800});
    EXPECT_FALSE(scene->IsLargeMode());
    EXPECT_FALSE(app.largeMode);
    scene->SetClientRect({0, 0, 1401, 800});
    EXPECT_TRUE(scene->IsLargeMode());
    EXPECT_TRUE(app.largeMode);
}

// The widths sit right on the steps: 1000 still gives 96, one pixel more gives 110, and 1401, the
// first large width, gives 132. The same heights appear in the names of the card back pictures, so
// a new size needs a picture to go with it.
TEST_F(MyGameTest, CardBackSizesFollowTheClientWidth) {
    struct Case {
        int32_t width;
        int32_t ownHeight;
    };
    for (const Case c : {Case{1000, 96}, Case{1001, 110}, Case{1401, 132}}) {
        scene->SetClientRect({0, 0, c.width, 800});
        EXPECT_EQ(scene->GetIntProperty(50019), c.ownHeight) << c.width;
    }
}

// The toggle has two states. The first command goes from 1 to 6 and keeps 1 as the previous mode;
// the second comes back to 1.
TEST_F(MyGameTest, SortToggleGoesBetweenOneAndSix) {
    EXPECT_EQ(scene->GetSortModeValue(), 1);
    Command(DP_CMD_SORT_TOGGLE);
    EXPECT_EQ(scene->GetSortModeValue(), 6);
    EXPECT_EQ(scene->GetPrevSortMode(), 1);
    Command(DP_CMD_SORT_TOGGLE);
    EXPECT_EQ(scene->GetSortModeValue(), 1);
}

// The idle entry is called directly, without a server message, and must bring up the start button
// and the slogan together.
TEST_F(MyGameTest, AnIdleTableOffersThePlayerTheStartButton) {
    scene->OnEnterTableIdle();
    EXPECT_TRUE(Visible(scene->GetStartButton()));
    EXPECT_TRUE(Visible(scene->GetSlogan()));
    // After a player left, start only hides the button.
    app.playerLeft = 1;
    Command(SK_EVT_START_GAME);
    EXPECT_FALSE(Visible(scene->GetStartButton()));
    // The slogan goes with the button, so the one start command takes both away.
    EXPECT_FALSE(Visible(scene->GetSlogan()));
}

// One command serves both directions, so the outcome depends on the board's state before it:
// hidden, shown, hidden again. The board exists from the start and only its visibility changes.
TEST_F(MyGameTest, SettingsCommandShowsAndHidesTheSetBoard) {
    ASSERT_NE(scene->GetSetBoard(), nullptr);
    EXPECT_FALSE(Visible(scene->GetSetBoard()));
    Command(DP_CMD_SETTINGS);
    EXPECT_TRUE(Visible(scene->GetSetBoard()));
    EXPECT_EQ(scene->GetSetBoard()->GetZ(), 80000);
    Command(DP_CMD_SETTINGS);
    EXPECT_FALSE(Visible(scene->GetSetBoard()));
}

class AutoPlaySettingsTest : public MyGameTest {
protected:
    // The settings go in through the fixture's constructor, so they are in place before a test
    // body runs. Two hands is the smallest number that has both a result that closes itself and a
    // last one that stays.
    AutoPlaySettingsTest()
        : MyGameTest(1280, 720, {{"AutoPlayAtStart", "1"}, {"AutoStartHands", "2"}}) {}
};

// The steps follow a real table: the hand starts, the request goes out, the answer turns automatic
// play on, then two results arrive. Each stage relies on the state the one before it left.
TEST_F(AutoPlaySettingsTest, TheTestSettingsPlayWholeHandsAlone) {
    EXPECT_TRUE(scene->IsAutoPlayAtStart());
    app.SetPlaying();
    SetStatus(kStatusPlaying | kStatusBlackDig);
    // The start of the hand triggers the request, so the playing flag and the table status are set
    // before this call.
    scene->OnHandStartText();
    // Automatic play is asked of the server as the button asks it, and is
    // on once the server's game message comes back.
    const auto asked = app.connection.Sent(229510);
    // Exactly one request may go out. The assert also ends the test before an empty list is
    // indexed below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Word(2), 19840329);
    EXPECT_EQ(asked[0].Word(5), 0);
    // Sending the request leaves the state at 0; it becomes 1 only when OnAutoPlayStarted is
    // called.
    EXPECT_EQ(scene->GetAutoPlayState(), 0);
    scene->OnAutoPlayStarted(0);
    EXPECT_EQ(scene->GetAutoPlayState(), 1);
    // The first result closes by itself and the start button comes back;
    // the second is left for the player.
    app.ClearPlaying();
    scene->OnHandOver(nullptr, 0);
    EXPECT_EQ(scene->GetHandsSeen(), 1);
    // The division by 5 turns milliseconds into engine steps, and four more steps carry the clock
    // past the deadline. A delay of 1000 ms would give 204 steps.
    engine.Step(int(kAutoCloseResultMs / 5) + 4);
    EXPECT_TRUE(Visible(scene->GetStartButton()));
    scene->OnHandOver(nullptr, 0);
    EXPECT_EQ(scene->GetHandsSeen(), 2);
    // The first result brought the start button back. It is hidden again here, so that a button
    // seen after the wait could only come from the second result closing by itself.
    HideStart();
    engine.Step(int(kAutoCloseResultMs / 5) + 4);
    EXPECT_FALSE(Visible(scene->GetStartButton()));
}

// The counterpart of the test above: the same flags, status and call, but the plain fixture's
// settings, so the state stays 0.
TEST_F(MyGameTest, WithoutTheTestSettingsNothingPlaysAlone) {
    EXPECT_FALSE(scene->IsAutoPlayAtStart());
    app.SetPlaying();
    SetStatus(kStatusPlaying | kStatusBlackDig);
    scene->OnHandStartText();
    EXPECT_EQ(scene->GetAutoPlayState(), 0);
}

}  // namespace

namespace {

using namespace Lumarex;

// Every picture and sound the scene, its markers and its throws name is in
// the skin the build writes, large-mode variants included.
TEST_F(MyGameTest, TheSkinHoldsEveryPictureAndSoundTheSceneNames) {
    // The list is kept by hand, so a picture newly named by the scene has to be added here to be
    // covered.
    const char* const pictures[] = {"放大版_开始按钮",
                                    "排序24_49",
                                    "提示24_49",
                                    "btn_AutoPlay",
                                    "btn_CancelAutoPlay",
                                    "btn_AskCardView",
                                    "按钮_黑挖",
                                    "按钮_放弃",
                                    "btnThrow",
                                    "放大版_按钮_出牌",
                                    "btnPass",
                                    "放大版_按钮__不出",
                                    "btnRemaind",
                                    "放大版_按钮__提示",
                                    "叫庄1分",
                                    "叫庄2分",
                                    "叫庄3分",
                                    "不叫庄",
                                    "放大版_按钮__1分",
                                    "放大版_按钮__2分",
                                    "放大版_按钮__3分",
                                    "放大版_按钮__不叫",
                                    "放大版_加倍按钮",
                                    "放大版_超级加倍按钮",
                                    "放大版_不加倍按钮",
                                    "btn_Cardmaster",
                                    "slogan",
                                    "底牌背景框_bg",
                                    "放大版_三张牌框",
                                    "过牌提示",
                                    "放大版_没有牌能大过上家",
                                    "digiti_Clock",
                                    "放大版_时钟数字",
                                    "bit_BkgPattern",
                                    "digit_Pen",
                                    "waitHeiWa",
                                    "放大版_等待玩家加倍",
                                    "waitsolo",
                                    "文字_不出",
                                    "放大版_不出",
                                    "bomb",
                                    "huojian",
                                    "PlayerBoardSmall",
                                    "牌背面71x96",
                                    "牌背面82x110",
                                    "牌背面98x132",
                                    "牌背面50x68"};
    for (const char* name : pictures) {
        EXPECT_NE(scene->GetPicture(name).record, nullptr) << name;
    }
    // Marker names come from the look functions themselves, so a renamed marker is followed
    // without a change here. Points of 0 is passed as a refusal, and 1 to 4 as bids.
    for (const bool large : {false, true}) {
        for (int32_t points = 0; points <= 4; ++points) {
            const ChoiceLook look = BidMarkerLook(points == 0, points, large);
            EXPECT_NE(scene->GetPicture(look.picture).record, nullptr) << look.picture;
        }
        for (const bool taken : {false, true}) {
            // The look is a temporary that is gone after this statement, so its picture must point
            // at text that outlives it.
            const char* name = BlackDigMarkerLook(taken, large).picture;
            EXPECT_NE(scene->GetPicture(name).record, nullptr) << name;
            // DoubleMarkerLook takes no size flag, so its four combinations are simply looked up
            // again on the large pass.
            for (const bool superDouble : {false, true}) {
                name = DoubleMarkerLook(taken, superDouble).picture;
                EXPECT_NE(scene->GetPicture(name).record, nullptr) << name;
            }
        }
    }
    std::vector<std::string> sounds = {
        "Snd_DealCard",    "Snd_DealOver",   "Snd_Start",   "Snd_Pass",     "Snd_Throw",
        "Snd_Bomb",        "Snd_rocket",     "Snd_kanpai",  "Snd_standoff", "snd_sort",
        "snd_ArrageTable", "SndTouchButton", "SndHitButton"};
    // Each word adds two names, the plain one and one with the female_ prefix: F1 gives F1 and
    // female_F1. The 23 words add 46 names to the 13 effects above.
    for (const char* word :
         {"BuJiao",  "F1",       "F2",   "F3",   "D30", "D31",    "D32",     "Shunzi",
          "liandui", "三张顺子", "Boom", "D40",  "D42", "Da",     "Huojian", "2",
          "10",      "A",        "22",   "1010", "KK",  "Joke_s", "Joke"}) {
        sounds.push_back(word);
        sounds.push_back(std::string("female_") + word);
    }
    for (const std::string& sound : sounds) {
        // Only the presence of the resource under its key is checked; no sound is played.
        EXPECT_TRUE(engine.Resources().Exists(SoundKeyOf(sound.c_str()))) << sound;
    }
}

}  // namespace

/*
 * Shows the outcome of one simulated hand in the result box and the info box and checks their
 * layout, drawn pixels, buttons, sounds and timing. The setup plays the hand in a table room,
 * packs its result into the 780-byte record and decodes it again, and fills in the table info and
 * the seats. A test adjusts those fields first and then passes them on through Input(). Clicks and
 * the timed close reach the scene as commands when the box has a target, and otherwise the box
 * closes itself.
 */
#include "game/GameResultBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "BoardsFixture.h"
#include "comm/LittleEndian.h"
#include "game/GameInfoBox.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

using namespace Lumarex;
using namespace boards_fixture;

class ResultBoxTest : public BoardsTest {
protected:
    void SetUp() override {
        BoardsTest::SetUp();
        const HandLog* log = room.PlayHand();
        ASSERT_NE(log, nullptr);
        std::vector<uint8_t> bytes(780);
        // The buffer starts out zeroed and has room for 195 words, so any words the log does not
        // supply decode as zero.
        for (size_t i = 0; i < log->result.size(); ++i) {
            WriteU32Le(bytes.data() + 4 * i, uint32_t(log->result[i]));
        }
        words = ResultWords(bytes.data());
        InitGameData(&info);
        info.state.nBankerChair = log->banker;
        info.state.nBid = log->bid;
        info.state.nBaseScore = 5;
        table = ThreeSeats(0);
        banker = log->banker;
        ownScore = log->scores[0];
    }
    // Gathers the fixture's current fields, so a change to table counts from the next call on. The
    // info is handed over by address and has to stay alive while the input is in use.
    HandResultInput Input() { return {words, &info, configured, table}; }
    // Without a command target the box has no scene to report to, which is the case that withScene
    // = false sets up.
    CGameResultBox* MakeBox(bool withScene = true) {
        auto* box = Add<CGameResultBox>();
        if (withScene) {
            box->SetCommandTarget(scene->GetId());
        }
        return box;
    }

    DumeRoom room{DumeRoomSettings{}, 9u};
    std::array<int32_t, kResultDataWords> words{};
    _tagGAME_TABLE_INFO info{};
    std::array<int32_t, 3> configured{1, 1, 1};
    BoardTableView table;
    int32_t banker = -1;
    int32_t ownScore = 0;
    const RasterRect client{0, 0, 1000, kHeight};
};

TEST_F(ResultBoxTest, APlayersBoxIsCentredWithItsRowsAndContinueButton) {
    CGameResultBox* box = MakeBox();
    box->ShowResult(Input(), client);
    ASSERT_NE(box->GetPlane(), nullptr);
    EXPECT_TRUE(box->IsShown());
    // The box's position is its centre, half of the 1000-wide client, while GetLeft and GetTop
    // give its edges. The buttons below are placed from those edges.
    EXPECT_EQ(box->GetX(), 500);
    EXPECT_EQ(box->GetY(), kHeight / 2);
    EXPECT_EQ(box->GetPlane()->GetZ(), 60000);
    ASSERT_NE(box->GetContinueButton(), nullptr);
    EXPECT_EQ(box->GetOkButton(), nullptr);
    ASSERT_NE(box->GetCloseButton(), nullptr);
    EXPECT_TRUE(box->GetContinueButton()->IsInputEnabled());
    EXPECT_EQ(box->GetContinueButton()->GetY(), box->GetBottom() - 28);
    EXPECT_EQ(box->GetCloseButton()->GetX(), box->GetLeft() + 447);
    EXPECT_EQ(box->GetCloseButton()->GetY(), box->GetTop() + 20);
    const std::vector<std::string> sounds = SoundsPlayed();
    ASSERT_FALSE(sounds.empty());
    // A win needs a score of at least 1, so a hand that ends at exactly 0 plays the losing sound.
    EXPECT_NE(sounds.back().find(ownScore >= 1 ? "Snd_win" : "Snd_lose"), std::string::npos)
        << sounds.back();
    // Each row carries its name and both figures: the plane differs from the
    // bare picture where they stand, and the banker's shovel is on its row.
    PlaneObject* plane = box->GetPlane();
    // A second plane of the same size gets the background picture alone. Comparing the two pixel
    // by pixel leaves just what the box has drawn on top, so the picture's own details do not
    // count as text.
    PlaneObject* bare =
        root->CreatePlane(int32_t(plane->GetWidth()), int32_t(plane->GetHeight()), 0xFF00FF);
    bare->DrawPicture(root->GetPicture("游戏结果框_四列"), 0, 0, -1, -1, 0, 1.0);
    const auto differs = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                n += plane->GetPixel(x, y) != bare->GetPixel(x, y);
            }
        }
        return n;
    };
    // The rows are 52 pixels apart, at 95, 147 and 199. The shovel check is an equality, so it
    // fails both when the banker's row lacks the shovel and when another row has one.
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t y = 95 + 52 * row;
        EXPECT_GT(differs(62, y - 8, 62 + 28, y + 8), 10) << "name " << row;
        EXPECT_GT(differs(230, y - 8, 230 + 16, y + 8), 5) << "change " << row;
        EXPECT_GT(differs(315, y - 8, 315 + 16, y + 8), 5) << "value " << row;
        EXPECT_EQ(differs(150, y - 12, 150 + 24, y + 12) > 30, row == banker) << "shovel " << row;
    }
    EXPECT_GT(differs(418, 85, 418 + 40, 85 + 14), 10);  // "叫分 ×n"
}

TEST_F(ResultBoxTest, ALookersBoxHasOkAndContinueIsOffWhilePlaying) {
    table.looker = true;
    CGameResultBox* box = MakeBox();
    box->ShowResult(Input(), client);
    ASSERT_NE(box->GetOkButton(), nullptr);
    EXPECT_EQ(box->GetContinueButton(), nullptr);
    EXPECT_EQ(box->GetOkButton()->GetY(), box->GetTop() + 250);
    ClickAt(box->GetOkButton()->GetX(), box->GetOkButton()->GetY());
    EXPECT_EQ(scene->Count(RESULT_CMD_OK), 1u);

    table.looker = false;
    // While the player's table is already playing, Continue is visible but takes no input. Showing
    // the result again with playing cleared has to switch it back on.
    table.playing = true;
    CGameResultBox* player = MakeBox();
    player->ShowResult(Input(), client);
    EXPECT_FALSE(player->GetContinueButton()->IsInputEnabled());
    table.playing = false;
    player->ShowResult(Input(), client);
    EXPECT_TRUE(player->GetContinueButton()->IsInputEnabled());
    ClickAt(player->GetContinueButton()->GetX(), player->GetContinueButton()->GetY());
    EXPECT_EQ(scene->Count(RESULT_CMD_CONTINUE), 1u);
}

TEST_F(ResultBoxTest, ItClosesFifteenSecondsAfterTheHandUnlessClosedBefore) {
    CGameResultBox* box = MakeBox();
    box->ShowResult(Input(), client);
    // 14.9 seconds pass without a command and another 0.2 bring the total to 15.1, so the close
    // falls due between the two checks.
    RunFor(14900);
    EXPECT_EQ(scene->Count(RESULT_CMD_CLOSE_DUE), 0u);
    RunFor(200);
    EXPECT_EQ(scene->Count(RESULT_CMD_CLOSE_DUE), 1u);
    // The command only tells the scene that the time is up. The box is still open at this point,
    // which is why Close returns 1 here and 0 when called a second time.
    EXPECT_EQ(box->Close(), 1);
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(box->Close(), 0);  // the later command does nothing

    // Closed early: no command follows.
    scene->codes.clear();
    box->ShowResult(Input(), client);
    RunFor(3000);
    EXPECT_EQ(box->Close(), 1);
    // Three and fifteen seconds make 18 since the box was shown, well past its due time, so a
    // timer that Close had left running would have sent its command by now.
    RunFor(15000);
    EXPECT_EQ(scene->Count(RESULT_CMD_CLOSE_DUE), 0u);

    // A new result cancels the earlier close: the new box gets its 15 s.
    box->ShowResult(Input(), client);
    RunFor(10000);
    box->ShowResult(Input(), client);
    // Sixteen seconds after the first result but six after the second, so a command here would
    // come from the old timer. The next 9.5 seconds bring the second result to 15.5, and exactly
    // one command is due.
    RunFor(6000);
    EXPECT_EQ(scene->Count(RESULT_CMD_CLOSE_DUE), 0u);
    RunFor(9500);
    EXPECT_EQ(scene->Count(RESULT_CMD_CLOSE_DUE), 1u);
}

TEST_F(ResultBoxTest, ADraggedBoxMovesWithItsButtonsAndIsCentredAgainOnTheNextResult) {
    CGameResultBox* box = MakeBox();
    box->ShowResult(Input(), client);
    const double closeX = box->GetCloseButton()->GetX();
    // The drag starts 100 left of and 60 below the centre, on the box itself and not on a button.
    // Moving by 40 and -30 takes the centre from 500 to 540 and up by 30, and the buttons have to
    // follow by the same amount.
    DragBy(box->GetX() - 100, box->GetY() + 60, 40, -30);
    EXPECT_EQ(box->GetX(), 540);
    EXPECT_EQ(box->GetY(), kHeight / 2 - 30);
    EXPECT_EQ(box->GetPlane()->GetX(), 540);
    EXPECT_EQ(box->GetCloseButton()->GetX(), closeX + 40);
    box->ShowResult(Input(), client);
    EXPECT_EQ(box->GetPlane()->GetX(), 500);
    EXPECT_EQ(box->GetPlane()->GetY(), kHeight / 2);
    EXPECT_EQ(box->GetCloseButton()->GetX(), closeX);
}

TEST_F(ResultBoxTest, WithoutASceneTheBoxClosesItself) {
    CGameResultBox* box = MakeBox(false);
    box->ShowResult(Input(), client);
    // With no scene to answer the command, the close button has to close the box directly, and so
    // does the timer after 15 seconds. Otherwise the box would stay open for good.
    ClickAt(box->GetCloseButton()->GetX(), box->GetCloseButton()->GetY());
    EXPECT_FALSE(box->IsShown());
    box->ShowResult(Input(), client);
    RunFor(15100);
    EXPECT_FALSE(box->IsShown());
}

TEST_F(ResultBoxTest, TheInfoBoxShowsTheBaseAndTheMultiple) {
    auto* infoBox = Add<CGameInfoBox>();
    InfoBoxValues values = MakeInfoBoxValues(Input());
    EXPECT_EQ(values.base, 5);
    // A multiple of 0 means there is none yet, and its line must be left out instead of being
    // drawn as zero.
    values.multiple = 0;
    infoBox->ShowValues(values, RasterRect{20, 30, 1000, 700});
    PlaneObject* plane = infoBox->GetPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(infoBox->IsShown());
    EXPECT_EQ(infoBox->GetLeft(), 20);
    EXPECT_EQ(infoBox->GetTop(), 30);
    // The info box has no background where nothing is written, so counting pixels with a non-zero
    // alpha is enough to find text. The plane pointer is kept across both ShowValues calls, so the
    // second must draw on the same plane.
    const auto drawn = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                n += plane->GetPixelAlpha(x, y) != 0;
            }
        }
        return n;
    };
    EXPECT_GT(drawn(10, 10, 70, 30), 20);   // "基础分"
    EXPECT_GT(drawn(75, 12, 110, 32), 20);  // "5分"
    EXPECT_EQ(drawn(10, 50, 120, 75), 0);   // no multiple yet
    values.multiple = 48;
    // Large mode moves the box from left edge 20 to 30 and puts the multiple's line lower, so the
    // areas checked below start at 60 and 62, not at 50.
    values.largeMode = true;
    infoBox->ShowValues(values, RasterRect{20, 30, 1000, 700});
    EXPECT_EQ(infoBox->GetLeft(), 30);
    EXPECT_GT(drawn(10, 60, 80, 85), 20);   // "倍数"
    EXPECT_GT(drawn(88, 62, 130, 85), 20);  // "48倍"
}

}  // namespace

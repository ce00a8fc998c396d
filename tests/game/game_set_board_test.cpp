/*
 * Drives the settings board with clicks, drags and events and checks what reaches the settings
 * object, the ini file and the scene. The fixture loads the settings from a temporary ini and
 * gives them to the board together with a save callback. A click changes only the state of a box.
 * OK carries the states into the settings, runs the callback and can send the scene a notice,
 * while Cancel drops them, so the next Show starts from the settings again.
 */
#include "game/GameSetBoard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BoardsFixture.h"
#include "platform/Ini.h"
#include "support/TempDir.h"

namespace {

using namespace Lumarex;
using namespace boards_fixture;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SetBoardTest : public BoardsTest {
protected:
    void SetUp() override {
        BoardsTest::SetUp();
        ini = dir.File("digpit.ini");
        // Four of the six keys are written; the two left out, for unLikeTip and likeReMaind, load
        // as 0.
        plat::IniWriteString("GAMESET", "SoundEffect", "1", ini);
        plat::IniWriteString("GAMESET", "Music", "0", ini);
        plat::IniWriteString("GAMESET", "RejectKanPaiAsk", "0", ini);
        plat::IniWriteString("GAMESET", "RejectPassSound", "1", ini);
        // A key outside GAMESET, there to show that saving leaves other sections alone.
        plat::IniWriteString("OTHER", "Keep", "me", ini);
        settings = LoadGameSettings(ini);
        // The callback both counts and writes, so a test can tell a save that ran from one that
        // merely left the file the same.
        board = Add<CGameSetBoard>(settings, [this] {
            ++saves;
            SaveGameSettings(settings, ini);
        });
        board->MoveTo(640, 360);
        board->Show();
        board->Update();
        engine.Render();
    }
    // Presses a box by the user's pointer.
    void PressBox(int32_t GameSettings::*member) {
        CQoCheckButton* box = board->GetBox(member);
        // A failing ASSERT leaves only this helper; the calling test goes on without the click.
        ASSERT_NE(box, nullptr);
        ClickAt(box->GetX(), box->GetY());
    }
    void PressLabel(int32_t GameSettings::*member) {
        CQoCheckButton* box = board->GetBox(member);
        ASSERT_NE(box, nullptr);
        // The x is fixed at 660, so this works only while the board stands at 640. PressBox reads
        // the box's own place and works after a move too.
        ClickAt(640 + 20, box->GetY());  // on the label, right of the box
    }
    void Ok() { ClickAt(board->GetLeft() + 84, board->GetTop() + 194); }
    void Cancel() { ClickAt(board->GetLeft() + 163, board->GetTop() + 194); }

    testing_support::TempDir dir;
    std::string ini;
    GameSettings settings;
    CGameSetBoard* board = nullptr;
    int saves = 0;
};

TEST_F(SetBoardTest, TheBoxesShowTheStoredSettings) {
    EXPECT_EQ(settings.soundEffect, 1);
    EXPECT_EQ(settings.rejectPassSound, 1);
    EXPECT_EQ(board->GetBox(&GameSettings::soundEffect)->IsChecked(), 1);
    EXPECT_EQ(board->GetBox(&GameSettings::music)->IsChecked(), 0);
    EXPECT_EQ(board->GetBox(&GameSettings::rejectPassSound)->IsChecked(), 1);
    EXPECT_EQ(board->GetBox(&GameSettings::unLikeTip)->IsChecked(), 0);
    // Rows from the top: Music, SoundEffect, ... 23 pixels apart.
    EXPECT_LT(board->GetBox(&GameSettings::music)->GetY(),
              board->GetBox(&GameSettings::soundEffect)->GetY());
    // Music is the first row and unLikeTip the sixth, so five steps of 23 lie between them: 115
    // pixels.
    EXPECT_EQ(board->GetBox(&GameSettings::unLikeTip)->GetY() -
                  board->GetBox(&GameSettings::music)->GetY(),
              5 * 23);
}

TEST_F(SetBoardTest, TheBoardIsDraggedWithItsBoxes) {
    CQoCheckButton* music = board->GetBox(&GameSettings::music);
    const double boxX = music->GetX();
    // Grabs the board near its top edge, 80 right of its x, and pulls it 30 right: 640 becomes
    // 670, and a box has to shift by the same 30.
    DragBy(board->GetX() + 80, board->GetTop() + 15, 30, 20);
    EXPECT_EQ(board->GetX(), 670);
    EXPECT_EQ(music->GetX(), boxX + 30);
    board->MoveTo(640, 360);
    EXPECT_EQ(board->GetBody()->GetX(), 640);
    EXPECT_EQ(music->GetX(), boxX);
    PressBox(&GameSettings::music);  // the boxes are where they are shown
    EXPECT_EQ(music->IsChecked(), 1);
}

TEST_F(SetBoardTest, CancelLeavesTheIniAndTheSettingsAndShowsTheOldStatesNextTime) {
    const std::string before = ReadFile(ini);
    PressBox(&GameSettings::music);
    PressLabel(&GameSettings::soundEffect);
    PressLabel(&GameSettings::unLikeTip);
    EXPECT_EQ(board->GetBox(&GameSettings::music)->IsChecked(), 1);
    EXPECT_EQ(board->GetBox(&GameSettings::soundEffect)->IsChecked(), 0);
    EXPECT_EQ(board->GetBox(&GameSettings::unLikeTip)->IsChecked(), 1);
    EXPECT_EQ(settings.music, 0);  // nothing applies before OK
    Cancel();
    EXPECT_FALSE(board->IsShown());
    EXPECT_EQ(ReadFile(ini), before);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(settings, LoadGameSettings(ini));
    // Showing the board again has to take the box states from the settings, or the three cancelled
    // clicks would still be visible.
    board->Show();
    board->Update();
    EXPECT_EQ(board->GetBox(&GameSettings::music)->IsChecked(), 0);
    EXPECT_EQ(board->GetBox(&GameSettings::soundEffect)->IsChecked(), 1);
    EXPECT_EQ(board->GetBox(&GameSettings::unLikeTip)->IsChecked(), 0);
    EXPECT_EQ(scene->Count(GAMESET_NOTICE_APPLIED), 0u);
}

TEST_F(SetBoardTest, OkStoresTellsTheSceneAndWritesAllSixKeys) {
    scene->SetName("MainGame");
    PressBox(&GameSettings::music);
    PressLabel(&GameSettings::rejectPassSound);
    PressLabel(&GameSettings::likeReMaind);
    Ok();
    EXPECT_FALSE(board->IsShown());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(scene->Count(GAMESET_NOTICE_APPLIED), 1u);
    // Starts from the defaults: soundEffect stays 1 as stored, music and likeReMaind go from 0 to
    // 1, and rejectPassSound goes from 1 to 0, so it needs no line here.
    GameSettings expected;
    expected.soundEffect = 1;
    expected.music = 1;
    expected.likeReMaind = 1;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(LoadGameSettings(ini), expected);
    for (const GameSettingKey& key : kGameSettingKeys) {
        char value[16] = {};
        // The default text tells an absent key from one stored as 0.
        plat::IniGetString("GAMESET", key.key, "missing", value, sizeof value, ini);
        EXPECT_STRNE(value, "missing") << key.key;
    }
    EXPECT_EQ(plat::IniReadText("OTHER", "Keep", "", ini), "me");
}

TEST_F(SetBoardTest, OkWithNothingChangedAndNoSceneStillSavesEveryKey) {
    const std::string other = dir.File("fresh.ini");
    GameSettings fresh;
    auto* second = Add<CGameSetBoard>(fresh, [&] { SaveGameSettings(fresh, other); });
    second->Show();
    // Sends the OK command straight to the second board, so no click has to find its button.
    GameEvent ok = MakeGameEvent(second->GetId(), GAMESET_CMD_OK);
    second->OnEvent(&ok);
    EXPECT_EQ(plat::IniKeyNames("GAMESET", other).size(), 6u);
    EXPECT_EQ(LoadGameSettings(other), GameSettings{});
    EXPECT_EQ(scene->Count(GAMESET_NOTICE_APPLIED), 0u);
}

}  // namespace

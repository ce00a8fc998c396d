// The game's application: its six settings in [GAMESET], its answers to
// the framework and the scene, and the stand-alone start with a replay file
// (three seated placeholder players and three lookers, a score history of
// 100 games, the main window announced with its start, no connection).
#include "game/GameApp.h"

#include <gtest/gtest.h>

#include "game/MainFrame.h"
#include "game/MyGameFrame.h"
#include "platform/Ini.h"
#include "platform/MessageQueue.h"
#include "qoFrameNT/GameContextFixture.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameRecords.h"

namespace {

class GameAppTest : public ::testing::Test {
protected:
    std::string Ini() const { return folders.dir.File("dume.ini"); }
    static void Pump() {
        plat::Message m;
        for (int i = 0; i < 200 && plat::PeekMessage(m, true); ++i) {
            plat::DispatchMessage(m);
        }
    }

    fixture::Folders folders;
};

TEST_F(GameAppTest, AFirstExitWritesEverySettingAsZero) {
    CGameApp app;
    app.LoadGameSettings();
    for (const GameSettingKey& key : kGameSettingKeys) {
        EXPECT_EQ(app.GetGameSetValue(key.key), 0) << key.key;
    }
    app.SaveGameSettings();
    for (const GameSettingKey& key : kGameSettingKeys) {
        EXPECT_EQ(plat::IniReadText("GAMESET", key.key, "missing", Ini()), "0") << key.key;
    }
}

struct SettingCase {
    const char* key;
    int32_t GameSettings::*member;
};

class GameSettingTest : public GameAppTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(GameSettingTest, ReadsAndWritesItsKey) {
    plat::IniWriteString("GAMESET", GetParam().key, "7", Ini());
    CGameApp app;
    app.LoadGameSettings();
    EXPECT_EQ(app.GetGameSettings()->*GetParam().member, 7);
    EXPECT_EQ(app.GetGameSetValue(GetParam().key), 7);
    app.GetGameSettings()->*GetParam().member = 3;
    app.SaveGameSettings();
    EXPECT_EQ(plat::IniGetInt("GAMESET", GetParam().key, -1, Ini()), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GameSettingTest,
    testing::Values(SettingCase{"SoundEffect", &GameSettings::soundEffect},
                    SettingCase{"Music", &GameSettings::music},
                    SettingCase{"RejectKanPaiAsk", &GameSettings::rejectKanPaiAsk},
                    SettingCase{"RejectPassSound", &GameSettings::rejectPassSound},
                    SettingCase{"LikeReMaind", &GameSettings::likeReMaind},
                    SettingCase{"UnLikeTip", &GameSettings::unLikeTip}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(GameAppTest, AnswersTheFrameworkAndTheScene) {
    CGameApp app;
    EXPECT_EQ(app.GetChairCount(), 3);
    EXPECT_EQ(app.GetHandCapacity(), 20);
    EXPECT_EQ(app.GetGameOption(), 1);
    size_t capacity = 0;
    EXPECT_NE(app.GetEnterTableBuffer(capacity), nullptr);
    EXPECT_EQ(capacity, 1096u);
    EXPECT_NE(app.GetTableStateBuffer(capacity), nullptr);
    EXPECT_EQ(capacity, 3360u);
    EXPECT_EQ(app.GetPlayerLeft(), 0);
    app.SetPlayerLeft();
    EXPECT_EQ(app.GetPlayerLeft(), 1);
    EXPECT_FALSE(app.IsLargeMode());
    app.SetLargeMode(true);
    EXPECT_TRUE(app.IsLargeMode());
    // The card counter only in rooms whose option word C has bit 18.
    EXPECT_EQ(app.GetCardCounterRoomFlag(), 0);
    ASSERT_TRUE(app.ParseHallCommandLine("\"31|h|77|1|9|1001|5|2|0|0|dume|0|4|0|262144\""));
    EXPECT_EQ(app.GetCardCounterRoomFlag(), 1);
    EXPECT_NE(
        dynamic_cast<CMyGameFrame*>(std::unique_ptr<FrameRootObject>(app.CreateGameFrame()).get()),
        nullptr);
}

// The table state a rejoin brings is drawn only when its cards are of the
// pack; one naming another card leaves an empty table to draw.
TEST_F(GameAppTest, ARejoinsTableStateWithCardsOutsideThePackIsNotDrawn) {
    for (const int32_t id : {7, 54}) {
        CGameApp app;
        _tagGAME_TABLE_INFO& table = *app.InfoEx().GetTableInfo();
        InitGameData(&table);
        table.state.nBankerChair = 2;
        table.cards[3].nCardId = id;
        table.cards[3].nChair = 1;
        app.OnEnterTablePlaying(nullptr, 0);
        EXPECT_EQ(table.cards[3].nCardId, id == 7 ? 7 : 0) << id;
        EXPECT_EQ(table.state.nBankerChair, id == 7 ? 2 : 0) << id;
    }
}

TEST_F(GameAppTest, AReplayFileStartsAloneWithThreePlaceholderPlayersAndNoConnection) {
    folders.dir.Write("hand.zorep", "replay");
    CGameApp app;
    app.SetProcessCommandLine(folders.dir.File("hand.zorep"));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetStandAloneMode(), 1);
    EXPECT_EQ(app.GetGameName(), kStandAloneGameName);
    EXPECT_EQ(app.GetUserID(), 0);
    EXPECT_EQ(app.GetChairNO(), 0);
    EXPECT_EQ(app.TableRecord().playerCount(), 3);
    for (int32_t chair = 0; chair < 3; ++chair) {
        const _tagUSER_DATA& player = app.PlayerRecord(chair);
        EXPECT_EQ(player.userId(), 10 + chair);
        EXPECT_EQ(player.chairNo(), chair);
        EXPECT_FALSE(player.userName().empty());
        EXPECT_LT(player.score(), 999999);
        EXPECT_EQ(player.gamesPlayed(), player.wins() + player.losses() + player.draws());
        const _tagUSER_DATA& looker = app.LookerRecord(chair);
        EXPECT_EQ(looker.userId(), 20 + chair);
        EXPECT_EQ(looker.lookOn(), 1);
    }
    EXPECT_EQ(app.PlayerRecord(3).userId(), 0);  // texts only
    EXPECT_EQ(app.GetScoreHistory().counter, 100);

    // The main window is up with the game's frame; its start enters no table.
    ASSERT_NE(app.GetFrameWnd(), nullptr);
    // The game's window class carries the top dialog bar: no room, one button.
    ASSERT_NE(dynamic_cast<CMainFrame*>(app.GetFrameWnd()), nullptr);
    const FrameDialogBar* bar = app.GetFrameWnd()->GetDialogBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->templateId, 141);
    EXPECT_EQ(bar->controlId, 141);
    EXPECT_EQ(bar->style, 0x2830u);
    EXPECT_EQ(bar->heightUnits, 0);
    ASSERT_EQ(bar->buttons.size(), 1u);
    EXPECT_EQ(bar->buttons[0].id, 1046);
    EXPECT_NE(dynamic_cast<CMyGameFrame*>(app.GetGameFrame()), nullptr);
    EXPECT_NE(app.GetMainGame(), nullptr);
    EXPECT_NE(app.GetSubSystem(), nullptr);
    Pump();
    EXPECT_FALSE(app.GetGameConnect()->IsConnected());
    app.GetFrameWnd()->DestroyWindow();
    Pump();
    app.ExitInstance();
    EXPECT_EQ(plat::IniReadText("GAMESET", "Music", "missing", Ini()), "0");
}

}  // namespace

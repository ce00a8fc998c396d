// The match list bar on the hosted engine with the skin's pictures and a
// match client's context: its parts and their places, the title's font on
// wide and narrow planes, the rank boards by the own state, the sign-up
// count before the start only, and the match clock.
#include "gameframe/MatchListBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableScreenFixture.h"
#include "engine/BITObject.h"
#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "gameframe/QoMatchList.h"
#include "qoFrameNT/GameContextFixture.h"
#include "widgets/QoDigit.h"

namespace {

using namespace Lumarex;

// Stands in for the game client: the two overrides fix the chair count at three and report a
// match, whatever the command line carries.
class BarApp : public CSKGameWinApp {
public:
    BarApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    int IsMatch() override { return 1; }
};

// Lays out a bar on a 1280x720 hosted engine. Members are destroyed in reverse order, so the
// engine goes before the app, and bar is a plain pointer that the fixture never deletes itself.
class MatchListBarTest : public testing::Test {
protected:
    // With skin set to false the picture pack is not loaded, and the layout has to cope without
    // it. The checks here are EXPECT because gtest's ASSERT macros return from the function, which
    // a constructor does not allow.
    explicit MatchListBarTest(bool skin = true) {
        EXPECT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        if (skin) {
            EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("common.qor").c_str()), 0u);
        }
        bar = new CMatchListBar();
        engine.Objects().AddObject(bar, nullptr);
        // The pack is loaded and the bar moved before LayoutBar, so the parts are laid out with
        // their pictures and at the bar's final place.
        bar->MoveTo(1000, 200);
        bar->LayoutBar();
    }
    // The ranking with the own user at `rank` in state `state`, `left` players left.
    void Ranking(int32_t rank, int32_t state, int32_t left) {
        // Offset 4 of the head holds the number of entries and 12 the players left. An entry has
        // the user id at 0, the rank at 12 and the state at 16. The own user goes into the second
        // entry behind a stranger, so a bar that simply took the first entry would show the wrong
        // rank.
        app.ScoreListHead().SetI32(4, 2);
        app.ScoreListHead().SetI32(12, left);
        app.ScoreListEntry(0).SetI32(0, 4242);
        app.ScoreListEntry(1).SetI32(0, app.GetUserID());
        app.ScoreListEntry(1).SetI32(12, rank);
        app.ScoreListEntry(1).SetI32(16, state);
    }
    static bool Shown(PObject* part) { return part != nullptr && part->IsShown(); }

    fixture::Folders folders;
    BarApp app;
    testing_support::HostedEngine engine{1280, 720};
    CMatchListBar* bar = nullptr;
};

TEST(MatchListBarText, TheTitleFontFitsTheNameAndNeverGoesBelowTwo) {
    // The sizes agree with twice the whole quotient of (width - 30) / bytes, held between 2 and
    // 32. For 230 and 13 that is 200 / 13 = 15, so 30; for 12 bytes it is 16, so 32; for 201 bytes
    // it is 0, raised to 2. A width below 30 also ends at 2, and an empty name takes the largest
    // size instead of dividing by zero.
    const struct {
        int32_t width;
        size_t bytes;
        int32_t size;
    } cases[] = {
        {230, 40, 10}, {230, 10, 32}, {260, 14, 32}, {230, 12, 32}, {230, 13, 30},
        {230, 201, 2}, {29, 4, 2},    {0, 8, 2},     {230, 0, 32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMatchListBar::TitleFontSize(c.width, c.bytes), c.size)
            << c.width << " " << c.bytes;
    }
}

TEST(MatchListBarText, ClockAndSignUpLines) {
    // 3726 s is 3600 + 2 * 60 + 6, so 01, 02 and 06. The round is passed counting from zero: 4 is
    // shown as 05.
    EXPECT_EQ(CMatchListBar::ClockText(3726, 4, true),
              " <rgb=115,226,149>总第<rgb=198,255,10> 05 <rgb=115,226,149>局   "
              "比赛进行:<rgb=198,255,10>01小时02分06秒");
    // Without the round flag, blanks take the place of the round part, and the hours and minutes
    // stay as 00 instead of being dropped.
    EXPECT_EQ(CMatchListBar::ClockText(59, 0, false),
              "           <rgb=115,226,149>比赛进行:<rgb=198,255,10>00小时00分59秒");
    EXPECT_EQ(CMatchListBar::SignUpText(3),
              "    <rgb=115,226,149>本场比赛当前<rgb=255,255,255> 3 <rgb=115,226,149>人报名。");
}

TEST_F(MatchListBarTest, NamesItselfAndPlacesItsParts) {
    EXPECT_EQ(engine.Objects().FindObjectByName("MatchListBar"), bar);
    ASSERT_NE(bar->GetTitlePlane(), nullptr);
    ASSERT_NE(bar->GetInfoPlane(), nullptr);
    ASSERT_NE(bar->GetAvatarPlane(), nullptr);
    EXPECT_EQ(bar->GetTitlePlane()->GetY(), bar->GetTop() + 30);
    EXPECT_EQ(bar->GetInfoPlane()->GetY(), bar->GetTop() + 67);
    EXPECT_EQ(bar->GetAvatarPlane()->GetX(), bar->GetLeft() + 36);
    // The info plane has to lie above the title plane.
    EXPECT_GT(bar->GetInfoPlane()->GetZ(), bar->GetTitlePlane()->GetZ());
    // No ranking yet: no boards.
    EXPECT_FALSE(Shown(bar->GetRankBoard()));
    EXPECT_FALSE(Shown(bar->GetRestBoard()));
}

TEST_F(MatchListBarTest, TheRankBoardsFollowTheOwnState) {
    // State 0 with players left is the case in which all three parts show: rank, division and rest
    // board.
    Ranking(2, 0, 6);
    bar->ShowMatchListBlock();
    ASSERT_TRUE(Shown(bar->GetRankBoard()));
    EXPECT_TRUE(Shown(bar->GetDivision()));
    EXPECT_TRUE(Shown(bar->GetRestBoard()));
    // Next to the rest board the rank board stands at 170; in the states below, where the rest
    // board is hidden, it moves to 180. PObject::GetX reads the position from the base object
    // explicitly.
    EXPECT_EQ(bar->GetRankBoard()->PObject::GetX(), bar->GetLeft() + 170);
    // The values are read only after 400 steps, which is two seconds at the 5 ms a step that the
    // clock test below counts with.
    engine.Step(400);
    EXPECT_EQ(bar->GetRankBoard()->GetValue(), 2);
    EXPECT_EQ(bar->GetRestBoard()->GetValue(), 6);
    // In these three negative states the rank still shows, but the players left do not. The first
    // pass also proves that a rest board already on screen gets hidden.
    for (int32_t state : {-4, -2, -1}) {
        Ranking(2, state, 6);
        bar->ShowRank();
        EXPECT_TRUE(Shown(bar->GetRankBoard())) << state;
        EXPECT_EQ(bar->GetRankBoard()->PObject::GetX(), bar->GetLeft() + 180) << state;
        EXPECT_FALSE(Shown(bar->GetRestBoard())) << state;
    }
    // No players left: the boards go.
    Ranking(2, 0, 0);
    // The state is 0 again, which showed everything above, so it is the zero count alone that
    // takes the boards away.
    bar->ShowMatchListBlock();
    EXPECT_FALSE(Shown(bar->GetRankBoard()));
    EXPECT_FALSE(Shown(bar->GetDivision()));
}

TEST_F(MatchListBarTest, TheSignUpCountShowsOnlyBeforeTheStart) {
    GameEvent count = MakeGameEvent(bar->GetId(), kMatchBarSignUpCount, 3);
    bar->OnEvent(&count);
    EXPECT_EQ(bar->GetInfoText(), CMatchListBar::SignUpText(3));
    // With the match state at 500 the later count of 9 is ignored: the line keeps the text for 3
    // and is neither updated nor cleared.
    app.SetMatchState(500);
    GameEvent later = MakeGameEvent(bar->GetId(), kMatchBarSignUpCount, 9);
    bar->OnEvent(&later);
    EXPECT_EQ(bar->GetInfoText(), CMatchListBar::SignUpText(3));
}

TEST_F(MatchListBarTest, TheClockRunsFromTheStartOrFromTheTimeTheMatchHasRun) {
    GameEvent start = MakeGameEvent(bar->GetId(), kMatchBarStartClock);
    bar->OnEvent(&start);
    // A nonzero event id means the clock is running; stopping it sets the id back to 0.
    EXPECT_NE(bar->GetClockEvent(), 0u);
    // 1100 / 5 = 220 steps of 5 ms, or 1.1 s: enough for one tick and too short for a second.
    engine.Step(1100 / 5);
    EXPECT_EQ(bar->GetClockSeconds(), 1u);
    EXPECT_EQ(bar->GetInfoText(), CMatchListBar::ClockText(1, 0, false));
    GameEvent stop = MakeGameEvent(bar->GetId(), kMatchBarStopClock);
    bar->OnEvent(&stop);
    EXPECT_EQ(bar->GetClockEvent(), 0u);
    // A match that has run 3725 s: its first tick shows 01:02:06.
    app.SetSecondsToMatchStart(-3725);
    // Negative seconds to the start mean that the match has already run that long. The clock was
    // stopped above, so SyncClock has to set it going again as well as take over the 3725 s; the
    // tick then adds one.
    bar->SyncClock();
    engine.Step(1100 / 5);
    EXPECT_EQ(bar->GetInfoText(), CMatchListBar::ClockText(3726, 0, false));
    app.SetSecondsToMatchStart(10);
    const uint32_t seconds = bar->GetClockSeconds();
    bar->SyncClock();  // not running yet: nothing changes
    EXPECT_EQ(bar->GetClockSeconds(), seconds);
}

TEST_F(MatchListBarTest, TheTitleIsTheMatchNameInItsFittedSize) {
    // The app hands out its record as const, so the test casts that away to write a 40-byte name
    // into the 128-byte text field at offset 72.
    MatchDescriptor& match = const_cast<MatchDescriptor&>(app.MatchDescriptorRecord());
    match.SetText(72, 128, std::string(40, 'M'));
    bar->ShowTitle();
    // The expected size is worked out from the plane's real canvas width, so the check holds
    // whatever width the skin gives the title.
    EXPECT_EQ(bar->GetTitleSize(),
              CMatchListBar::TitleFontSize(bar->GetTitlePlane()->GetCanvasWidth(), 40));
}

// The rows of the ranking list, in order.
std::vector<CQoMatchBlock*> Rows(CQoMatchList& list) {
    // Follows the list's own links, so the rows come in display order. An item that is no object
    // is looked up as id 0, and whatever yields no row is skipped.
    std::vector<CQoMatchBlock*> rows;
    for (ChatItem* item = list.FirstItem(); item != nullptr; item = item->next) {
        if (auto* row = list.RowById(item->IsObject() ? item->content : 0)) {
            rows.push_back(row);
        }
    }
    return rows;
}

TEST_F(MatchListBarTest, TheRankingListHoldsARowPerEntryInItsStyles) {
    ASSERT_NE(bar->GetRankingList(), nullptr);
    CQoMatchList& list = *bar->GetRankingList();
    EXPECT_EQ(list.GetWidth(), bar->GetWidth() - 12);
    EXPECT_EQ(list.GetHeight(), 168);
    // The list starts 90 above the bar's bottom and is 168 high, so it reaches 78 below the bar.
    EXPECT_EQ(list.GetY(), bar->GetBottom() - 90);
    EXPECT_GT(list.GetZ(), bar->GetZ());
    const char* names[] = {"甲", "乙", "丙", "丁", "戊"};
    app.ScoreListHead().SetI32(4, 5);
    app.ScoreListHead().SetI32(8, 3);   // three promoted places
    app.ScoreListHead().SetI32(20, 1);  // promotion on
    for (int32_t i = 0; i < 5; ++i) {
        app.ScoreListEntry(size_t(i)).SetI32(0, 500 + i);
        app.ScoreListEntry(size_t(i)).SetI32(12, i + 1);
        app.ScoreListEntry(size_t(i)).SetText(32, 32, names[i]);
    }
    // The second pass fills a list that already has rows: five again, not ten, proves that they
    // are replaced. With nobody left the ranking stays and only the rest board goes.
    for (int32_t left : {5, 0}) {
        app.ScoreListHead().SetI32(12, left);
        bar->ShowMatchListBlock();
        const std::vector<CQoMatchBlock*> rows = Rows(list);
        ASSERT_EQ(rows.size(), 5u) << "players left " << left;
        // The first three rows, the promoted places, get styles 5, 2 and 1; the two below the line
        // get 4 and 3.
        const int32_t styles[] = {5, 2, 1, 4, 3};
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->GetName(), names[i]) << i;
            EXPECT_EQ(rows[i]->GetStyle(), styles[i]) << i;
            EXPECT_EQ(rows[i]->GetPlane()->GetCanvasWidth(), int32_t(list.GetViewWidth())) << i;
        }
        EXPECT_EQ(Shown(bar->GetRestBoard()), left > 0) << left;
    }
}

// Runs the same fixture with no pack loaded, so LayoutBar finds no picture to build the parts
// from.
class BarWithoutSkinTest : public MatchListBarTest {
protected:
    BarWithoutSkinTest() : MatchListBarTest(false) {}
};

TEST_F(BarWithoutSkinTest, WithoutItsPictureTheBarStaysEmpty) {
    EXPECT_EQ(bar->GetTitlePlane(), nullptr);
    EXPECT_EQ(bar->GetRankBoard(), nullptr);
    EXPECT_EQ(bar->GetRankingList(), nullptr);
    // None of these calls may rely on a part being there, since the title, boards and list are all
    // null.
    bar->ShowMatchListBlock();
    bar->ShowTitle();
    bar->ShowOwnAvatar();
    bar->ShowMatchClock();
    // A single direct call to ShowMatchClock counts one second, even with no plane to write the
    // time on.
    EXPECT_EQ(bar->GetClockSeconds(), 1u);
}

}  // namespace

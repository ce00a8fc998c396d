// The advert bar on the hosted engine with the build's skin: its tabs, the
// web pane (the null view here) shown only on the advert tab, the score
// history board from the application's results, the automatic return to
// the advert and what keeps the board up, and a random-table player's bar.
#include "gameframe/AdvertBar.h"

#include "engine/PlaneObject.h"
#include "engine/PngDump.h"
#include "gameframe/TableScreenFixture.h"
#include "platform/Ini.h"
#include "qoFrameNT/AdvertCtrl.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"
#include "widgets/WynScrollBar.h"

namespace {

using namespace Lumarex;

class AdvertBarTest : public table_fixture::TableScreenTest {
protected:
    AdvertBarTest() : TableScreenTest(1280, 720, true) {}

    void SetUp() override {
        Seat(0, 1002, "左手", 1);
        Seat(1, 1003, "右手", 2);
        Seat(2, 1001, "自己", 3);
        // The lobby's advert page (the room gives no advert host here).
        plat::IniWriteString("ADVERT", "WWW3", "http://advert.example/qo.htm",
                             app.GetGameIniFile());
    }

    CAdvertBar* MakeBar() {
        auto* bar = new CAdvertBar();
        frame->AddObject(bar);
        EXPECT_TRUE(bar->IsAttached());
        // Where the system area puts it: the top of the right-hand column.
        bar->ScaleTo(320, 160);
        bar->MoveTo(960 + 160, 80);
        bar->Show();
        bar->Update();
        bar->LayoutBar();
        return bar;
    }

    void Results(int32_t hands) {
        for (int32_t hand = 1; hand <= hands; ++hand) {
            const int32_t values[kMaxPlayers] = {hand, -2 * hand, hand};
            app.AddScoreHistory(values);
        }
    }
};

// A lobby that names no advert page: no web view is made, and the tabs
// still switch between the empty pane and the board. A page named later
// (the start data comes after the bar is made) makes the view then, in the
// pane's place, and opens the page once.
TEST_F(AdvertBarTest, WithoutAnAdvertPageNoWebViewIsMadeUntilOneIsNamed) {
    plat::IniWriteString("ADVERT", "WWW3", "", app.GetGameIniFile());
    CAdvertBar* bar = MakeBar();
    engine.Render();
    EXPECT_EQ(bar->AdvertAddress(), "");
    EXPECT_EQ(bar->WebCtrl(), nullptr);
    bar->ShowAdvertTab();
    EXPECT_FALSE(bar->IsBoardActive());
    bar->ShowScoreTab();
    EXPECT_TRUE(bar->IsBoardActive());
    bar->OpenAdvertPage();
    EXPECT_EQ(bar->WebCtrl(), nullptr);

    const std::string page = "http://advert.example/qo.htm";
    plat::IniWriteString("ADVERT", "WWW3", page.c_str(), app.GetGameIniFile());
    bar->OpenAdvertPage();
    bar->OpenAdvertPage();
    ASSERT_NE(bar->WebCtrl(), nullptr);
    EXPECT_TRUE(bar->WebCtrl()->IsUrlCheckOn());
    const plat::DisplayRect pane = bar->WebCtrl()->View()->Bounds();
    EXPECT_EQ(pane.left, 960);
    EXPECT_EQ(pane.top, 28);
    EXPECT_EQ(pane.Width(), 320);
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());  // the board is up
    bar->ShowAdvertTab();
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
}

TEST_F(AdvertBarTest, StartsOnTheBoardAndGoesBackToTheAdvertByItself) {
    Results(3);
    CAdvertBar* bar = MakeBar();
    engine.Render();
    EXPECT_EQ(bar->GetName(), std::string("AdvertBar"));
    EXPECT_TRUE(bar->IsBoardActive());
    EXPECT_EQ(bar->AutoReturnsLeft(), 2);
    ASSERT_NE(bar->WebCtrl(), nullptr);
    EXPECT_TRUE(bar->WebCtrl()->IsUrlCheckOn());
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());
    EXPECT_TRUE(bar->SecondTab()->IsLocked());
    EXPECT_FALSE(bar->AdvertTab()->IsLocked());

    // The board: the three seats with their totals, the games newest first.
    const ScoreBoardPlan& plan = bar->BoardPlan();
    EXPECT_EQ(plan.columns, 4);
    EXPECT_EQ(plan.width, 110 + 4 * 70);
    ASSERT_GE(plan.body.size(), 4u);
    EXPECT_EQ(plan.body[0].text, "左手");
    EXPECT_EQ(plan.body[1].text, "6");
    EXPECT_EQ(plan.body[2].text, "3");
    const plat::FrameCopy shown = engine.Frame();
    fixtures::WritePng("advert_bar_board.png", shown.pixels.data(), shown.width, shown.height);

    // After the wait (10 s) with the pointer elsewhere: the advert.
    engine.Step(10000 / 5 + 20);
    EXPECT_FALSE(bar->IsBoardActive());
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
    EXPECT_TRUE(bar->AdvertTab()->IsLocked());
    // The web pane lies over the bar below the tab row.
    const plat::DisplayRect pane = bar->WebCtrl()->View()->Bounds();
    EXPECT_EQ(pane.left, 960);
    EXPECT_EQ(pane.top, 28);
    EXPECT_EQ(pane.Width(), 320);

    // Hidden under whatever covers it; shown again only on the advert tab.
    bar->HideWebView();
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());
    bar->ShowWebView();
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
    bar->ShowScoreTab();
    bar->ShowWebView();
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());
}

TEST_F(AdvertBarTest, ThePointerOverTheBarOrAPressKeepsTheBoard) {
    CAdvertBar* bar = MakeBar();
    engine.Render();
    engine.Display().MovePointer(engine.Window(), 1100, 120);
    engine.PumpMessages();
    engine.InputTicks(2);
    engine.Step(10000 / 5 + 20);
    EXPECT_TRUE(bar->IsBoardActive());
    engine.Display().MovePointer(engine.Window(), 100, 100);
    engine.PumpMessages();
    engine.InputTicks(2);
    engine.Step(10000 / 5 + 20);
    EXPECT_FALSE(bar->IsBoardActive());

    GameEvent pressed = MakeGameEvent(bar->GetId(), kAdvertBoardPressed);
    bar->OnEvent(&pressed);
    EXPECT_EQ(bar->AutoReturnsLeft(), 0);
    bar->ShowScoreTab();
    engine.Step(10000 / 5 + 20);
    EXPECT_TRUE(bar->IsBoardActive());
}

TEST_F(AdvertBarTest, ScrollingStepsByAColumnAndStopsAtTheEnd) {
    Results(40);
    CAdvertBar* bar = MakeBar();
    const int32_t width = bar->BoardPlan().width;
    EXPECT_EQ(width, 110 + 31 * 70);
    bar->ScrollRight();
    EXPECT_EQ(bar->ScrollPosition(), 100);  // the first step at least 100
    bar->ScrollRight();
    EXPECT_EQ(bar->ScrollPosition(), 170);
    bar->ScrollLeft();
    EXPECT_EQ(bar->ScrollPosition(), 100);
    bar->ScrollLeft();
    EXPECT_EQ(bar->ScrollPosition(), 0);
    for (int i = 0; i < 100; ++i) {
        bar->ScrollRight();
    }
    EXPECT_EQ(bar->ScrollPosition(), width - 320);
    EXPECT_DOUBLE_EQ(bar->Board()->GetLeft(), 960 - (width - 320));
    // The scroll bar below the board, centred on the bar, at the same place.
    ASSERT_NE(bar->ScrollBar(), nullptr);
    EXPECT_DOUBLE_EQ(bar->ScrollBar()->GetX(), 960 + 160);
    EXPECT_DOUBLE_EQ(bar->ScrollBar()->GetPosition(), width - 320);
    EXPECT_DOUBLE_EQ(bar->ScrollBar()->GetTop(), 28 + 22 + 26 * 4);
    GameEvent rebuild = MakeGameEvent(bar->GetId(), kAdvertRebuildHistory);
    bar->OnEvent(&rebuild);
    EXPECT_EQ(bar->ScrollPosition(), 0);
}

TEST_F(AdvertBarTest, ARandomTablePlayerSeesOnlyTheAdvert) {
    app.ParseHallCommandLine("\"31|127.0.0.1|77|0|9|1001|5|2|0|0|dume|0|4|8|0\"");
    ASSERT_NE(app.IsRandomRoom(), 0);
    CAdvertBar* bar = MakeBar();
    EXPECT_EQ(bar->SecondTab(), nullptr);
    EXPECT_EQ(bar->Board(), nullptr);
    EXPECT_FALSE(bar->IsBoardActive());
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
    bar->ShowScoreTab();
    bar->ShowAdvertTab();
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
}

TEST_F(AdvertBarTest, APaneUnderABoardHidesUntilTheBoardGoes) {
    CAdvertBar* bar = MakeBar();
    bar->ShowAdvertTab();
    ASSERT_TRUE(bar->WebCtrl()->IsWindowVisible());
    bar->WatchCovers();  // nothing shown at a board's depth: no looking
    EXPECT_FALSE(bar->IsWatchingCovers());

    // A board dragged half over the pane (x 960..1280, y 28..).
    PlaneObject* board = frame->CreatePlane(200, 100, 0x303030);
    board->MoveTo(900, 100);
    PlaceZ(*board, 90004);
    board->Show();
    board->Update();
    bar->WatchCovers();
    EXPECT_TRUE(bar->IsPaneCovered());
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());
    bar->ShowScoreTab();
    bar->ShowAdvertTab();  // the tab does not bring it back while covered
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());

    // Moved off the pane: shown at the next look, still looked after.
    board->MoveTo(400, 300);
    board->Update();
    engine.Step(kCoverCheckMs / 5 + 4);
    EXPECT_FALSE(bar->IsPaneCovered());
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
    EXPECT_TRUE(bar->IsWatchingCovers());
    // Over it again, then gone: hidden, then shown, and no more looking.
    board->MoveTo(1100, 120);
    board->Update();
    engine.Step(kCoverCheckMs / 5 + 4);
    EXPECT_FALSE(bar->WebCtrl()->IsWindowVisible());
    board->Hide();
    board->Update();
    engine.Step(kCoverCheckMs / 5 + 4);
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
    EXPECT_FALSE(bar->IsWatchingCovers());

    // The frame's own borders (depth 100000 and above) cover nothing.
    board->Show();
    PlaceZ(*board, 100000);
    board->Update();
    bar->WatchCovers();
    EXPECT_TRUE(bar->WebCtrl()->IsWindowVisible());
}

}  // namespace

// The table screen's frame on the hosted engine with the skin's own
// pictures and a recorded window host: its skin and children, the layout of
// the game area and the system area for each work area, the divider bar,
// fitting and restoring the window, the title-bar drag, the boards' depths
// and answers, and the auto-play notice.
#include <gtest/gtest.h>

#include <string>

#include "engine/BITObject.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "gameframe/FrameBoard.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SystemBars.h"
#include "qoFrameNT/GameRecords.h"
#include "support/FakeFrameHost.h"
#include "support/HostedEngine.h"
#include "widgets/QoAskKanPaiDlg.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoTimerDlg.h"
#include "widgets/WidgetSupport.h"

using namespace Lumarex;
using testing_support::FakeFrameHost;

namespace {

// Half of it leads from the right edge of the game area to the divider's centre. A skin with a
// wider picture would shift the expected rectangles.
constexpr int32_t kDividerWidth = 8;  // the skin's "左右分隔条_bg"

// The returned string is a temporary. Its c_str() may be passed straight into LoadPack, as the
// temporary lives to the end of that expression, but must not be stored.
std::string Pack(const char* file) {
    return std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/" + file;
}

// Records what it is sent.
class Recorder : public PObject {
public:
    // Answers 1 for each event and notes the code alone, which is enough to tell the boards'
    // answers apart.
    int OnEvent(GameEvent* event) override {
        codes.push_back(event->code);
        return 1;
    }
    std::vector<uint32_t> codes;
};

// Opens the frame from within each test instead of in a constructor, because the width of the work
// area differs from test to test. The engine's screen stays at 1280 by 720 throughout.
class FrameTest : public testing::Test {
protected:
    // A failed ASSERT leaves this function but not the test that called it; frame would then still
    // be null.
    void Open(int32_t workWidth, int32_t workHeight = 720) {
        ASSERT_GT(engine.Resources().LoadPack(Pack("frame.qor").c_str()), 0u);
        ASSERT_GT(engine.Resources().LoadPack(Pack("common.qor").c_str()), 0u);
        const plat::DisplayRect area{0, 0, workWidth, workHeight};
        // The same rectangle serves for both of the host's areas. The host moves into the frame
        // below, and host_ goes on pointing at it.
        auto host = std::make_unique<FakeFrameHost>(area, area);
        host_ = host.get();
        frame = new CQoGameFrame();
        frame->SetWindowHost(std::move(host));
        engine.Objects().AddObject(frame, nullptr);
        // Layout places the parts for the host's work area, and the render gives the test a drawn
        // frame to look at and to click on.
        frame->Layout();
        engine.Render();
    }
    // Turns the engine's rectangle into the platform's type, which the tests can compare and print
    // as a whole.
    static plat::DisplayRect Client(CGameBase* object) {
        RasterRect r;
        object->GetClientRect(&r);
        return {r.left, r.top, r.right, r.bottom};
    }
    // Moves the pointer there before pressing, with a frame drawn after each of the three inputs.
    // Fractions of the coordinates are cut off.
    void Click(double x, double y) {
        engine.Input().OnMouseMove(int32_t(x), int32_t(y), 0);
        engine.Render();
        engine.Input().OnLButtonDown(int32_t(x), int32_t(y), 1);
        engine.Render();
        engine.Input().OnLButtonUp(int32_t(x), int32_t(y), 0);
        engine.Render();
    }
    // The frame's boards, newest last.
    std::vector<CQoTimerDlg*> Boards() {
        std::vector<CQoTimerDlg*> boards;
        // Tries the ids from 1 to 3999 and keeps those that are timer boards; the cast turns an
        // unused id or another kind of object into null. Newest last holds as long as ids are
        // given out in rising order.
        for (uint32_t id = 1; id < 4000; ++id) {
            if (auto* b = dynamic_cast<CQoTimerDlg*>(engine.Objects().GetObject(id))) {
                boards.push_back(b);
            }
        }
        return boards;
    }

    testing_support::HostedEngine engine{1280, 720};
    CQoGameFrame* frame = nullptr;
    FakeFrameHost* host_ = nullptr;
};

TEST_F(FrameTest, NamesItselfAndMakesTheTwoChildrenWithTheSkinAroundThem) {
    Open(1280);
    EXPECT_EQ(engine.Objects().FindObjectByName("GameFrame"), frame);
    ASSERT_NE(frame->GetMainGame(), nullptr);
    ASSERT_NE(frame->GetSubSystem(), nullptr);
    EXPECT_EQ(engine.Objects().FindObjectByName("MainGame"), frame->GetMainGame());
    EXPECT_EQ(engine.Objects().FindObjectByName("SubSystem"), frame->GetSubSystem());
    EXPECT_NE(engine.Objects().FindObjectByName("SplitterBar"), nullptr);
    EXPECT_EQ(frame->GetIntProperty(kPropTabRowHeight), 28);
    EXPECT_EQ(frame->GetIntProperty(kPropUserRowHeight), 26);
    EXPECT_EQ(frame->GetIntProperty(kPropOwnNameColour), 0x147800);
    // The serial starts at 1, is used for the depth of the next board and then goes up by one.
    EXPECT_EQ(frame->GetIntProperty(kPropBoardSerial), 1);

    // The top bar spans the screen at its depth; the title rides on it.
    PlaneObject* bar = frame->GetTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWidth(), 1280);
    EXPECT_EQ(bar->GetHeight(), frame->GetTopBarHeight());
    EXPECT_EQ(bar->GetZ(), kTopBarDepth);
    ASSERT_NE(frame->GetTitlePlane(), nullptr);
    EXPECT_EQ(frame->GetTitlePlane()->GetLeft(), 0);
    EXPECT_GT(frame->GetTitlePlane()->GetZ(), bar->GetZ());

    // The caption buttons from the right edge.
    const CaptionCentres at =
        PlaceCaptionButtons(1280, frame->GetTopBarHeight(), {30, 30, 30, 52, 52, 52});
    // The expected centres come from the frame's own placing function. This checks that the frame
    // passes it the screen's width and the bar's height, not the arithmetic inside it.
    ASSERT_NE(frame->GetFitButton(), nullptr);
    EXPECT_EQ(frame->GetFitButton()->GetX(), at.fit);
    EXPECT_EQ(frame->GetFitButton()->GetY(), at.y);

    // The felt shows in the game area, the top bar's skin above it.
    const plat::FrameCopy shown = engine.Frame();
    // The mask drops the top byte, so a black pixel fails whatever that byte holds. (600, 400)
    // lies in the game area, which runs from 4 to 986 across.
    EXPECT_NE(shown.Pixel(600, 400) & 0xFFFFFF, 0u);
}

// A work area width with the state it should lead to. The system width is expected even when the
// area is folded away, as the frame keeps the value.
struct LayoutCase {
    int32_t workWidth;
    bool expanded;
    int32_t systemWidth;
};

class FrameLayoutTest : public FrameTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(FrameLayoutTest, TheGameAreaAndTheSystemAreaShareTheScreen) {
    const LayoutCase c = GetParam();
    Open(c.workWidth);
    // The rectangles are worked out from the screen's size, not from the work area, which here
    // decides the fold and the system area's width.
    const int32_t W = 1280, H = 720;
    EXPECT_EQ(frame->GetDivider()->IsExpanded(), c.expanded);
    EXPECT_EQ(frame->GetSystemAreaWidthValue(), c.systemWidth);
    const plat::DisplayRect game = Client(frame->GetMainGame());
    const plat::DisplayRect area = Client(frame->GetSubSystem());
    if (c.expanded) {
        // For 1280 the system area runs from 1280 - 282 - 4 = 994 to 1276. The game area ends the
        // divider's width before it, at 986.
        EXPECT_EQ(area, (plat::DisplayRect{W - c.systemWidth - 4, 25, W - 4, H - 4}));
        EXPECT_EQ(game, (plat::DisplayRect{4, 25, W - c.systemWidth - 4 - kDividerWidth, H - 4}));
    } else {
        // Folded away: the system area lies right of the screen.
        EXPECT_EQ(area.left, W);
        // Folded, the game area takes over the room and ends at 1280 - 4 - 8 = 1268.
        EXPECT_EQ(game, (plat::DisplayRect{4, 25, W - 4 - kDividerWidth, H - 4}));
    }
    // The divider stands right of the game area over its height.
    CWynSplitterBar* divider = frame->GetDivider();
    // At width 1280 this is 986 + 4 = 990, the middle of the 8 pixels between the two areas.
    EXPECT_EQ(divider->GetX(), game.right + kDividerWidth / 2);
    EXPECT_EQ(divider->GetHeight(), game.Height());
}

// 800 and 801 lie on either side of the fold, 1279 and 1280 on either side of the change from 284
// to 282. The tests are named by their width, so a width may appear once.
INSTANTIATE_TEST_SUITE_P(WorkAreas, FrameLayoutTest,
                         testing::Values(LayoutCase{800, false, 250}, LayoutCase{801, true, 250},
                                         LayoutCase{1000, true, 250}, LayoutCase{1279, true, 284},
                                         LayoutCase{1280, true, 282}, LayoutCase{1920, true, 282}),
                         [](const auto& info) { return std::to_string(info.param.workWidth); });

TEST_F(FrameTest, TheDividerFoldsTheSystemAreaAwayAndBringsItBack) {
    Open(1280);
    // Kept to show that unfolding brings back the same edge, 986, and not just some wider game
    // area.
    const int32_t wide = Client(frame->GetMainGame()).right;
    CWynSplitterBar* divider = frame->GetDivider();
    ASSERT_NE(divider->GetArrow(), nullptr);
    Click(divider->GetX(), divider->GetY());
    EXPECT_FALSE(divider->IsExpanded());
    EXPECT_EQ(frame->GetSystemAreaVisibleWidth(), 0);
    EXPECT_EQ(Client(frame->GetMainGame()).right, 1280 - 4 - kDividerWidth);
    EXPECT_EQ(Client(frame->GetSubSystem()).left, 1280);
    // The position is read again because the divider has moved with the game area's edge, from 990
    // to 1272.
    Click(divider->GetX(), divider->GetY());
    EXPECT_TRUE(divider->IsExpanded());
    EXPECT_EQ(frame->GetSystemAreaVisibleWidth(), 282);
    EXPECT_EQ(Client(frame->GetMainGame()).right, wide);
}

// The normal width depends on the work area: 800 for 1000 and 1279, 1050 for 1280. At 800 the
// system area folds away on restoring, just as it does for a work area of 800.
struct FitCase {
    int32_t workWidth;
    int32_t normalWidth;
    bool foldsOnRestore;
};

class FrameFitTest : public FrameTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FrameFitTest, RestoresToTheNormalSizeAndFitsAgain) {
    const FitCase c = GetParam();
    Open(c.workWidth);
    EXPECT_EQ(frame->GetNormalWidth(), c.normalWidth);
    // The frame opens fitted, so the first toggle restores the window to 600 high at (100, 100),
    // and the second brings it back over the work area.
    frame->ToggleFitWindow();
    EXPECT_EQ(host_->calls.back(), "move 100,100 " + std::to_string(c.normalWidth) + "x600");
    EXPECT_EQ(frame->GetFitState(), 0);
    EXPECT_EQ(frame->GetFitted(), 0);
    // The restored window uses 250 for the system area whatever the fitted width was; fitting
    // again has to work it out anew from the work area.
    EXPECT_EQ(frame->GetSystemAreaWidthValue(), 250);
    EXPECT_EQ(frame->GetDivider()->IsExpanded(), !c.foldsOnRestore);
    frame->ToggleFitWindow();
    EXPECT_EQ(host_->calls.back(), "move 0,0 " + std::to_string(c.workWidth) + "x720");
    EXPECT_EQ(frame->GetFitState(), 1);
    EXPECT_EQ(frame->GetSystemAreaWidthValue(), FrameSystemAreaWidth(true, c.workWidth));
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, FrameFitTest,
                         testing::Values(FitCase{1000, 800, true}, FitCase{1279, 800, true},
                                         FitCase{1280, 1050, false}),
                         [](const auto& info) { return std::to_string(info.param.workWidth); });

TEST_F(FrameTest, DraggingTheTitleOfAFittedWindowRestoresItThenFollowsThePointer) {
    Open(1280);
    // Pressed at (640, 10) of the window, which covers the work area.
    host_->pointer = {640, 10};
    GameEvent press = MakeGameEvent(frame->GetId(), kFrameCmdTitlePress);
    InputState state;
    state.x = 640;
    state.y = 10;
    // The event carries the address of the input state, so the state has to outlive the OnEvent
    // call.
    press.param = reinterpret_cast<uintptr_t>(&state);
    frame->OnEvent(&press);
    EXPECT_EQ(frame->GetDragAnchor(), (plat::DisplayPoint{640, 10}));
    host_->pointer = {650, 12};
    GameEvent drag = MakeGameEvent(frame->GetId(), kFrameCmdTitleDrag);
    frame->OnEvent(&drag);
    // The pointer keeps its share of the way across: (1280 - 1050) * 650 / 1280.
    EXPECT_EQ(frame->GetRestoredPosition(), (plat::DisplayPoint{116, 0}));
    EXPECT_EQ(host_->calls.back(), "move 116,0 1050x600");
    host_->pointer = {680, 42};
    // From here the window follows the pointer one to one: (680 - 650, 42 - 12) = (30, 30), which
    // takes it from (116, 0) to (146, 30).
    frame->OnEvent(&drag);
    EXPECT_EQ(host_->calls.back(), "move 146,30 1050x600");
    GameEvent release = MakeGameEvent(frame->GetId(), kFrameCmdTitleRelease);
    frame->OnEvent(&release);
    // (-1, -1) means that no drag is going on; the drag sent after this must leave the host alone.
    EXPECT_EQ(frame->GetDragAnchor(), (plat::DisplayPoint{-1, -1}));
    const size_t calls = host_->calls.size();
    frame->OnEvent(&drag);
    EXPECT_EQ(host_->calls.size(), calls);  // no drag without a press
}

TEST_F(FrameTest, CaptionButtonsMinimiseAndAskTheWindowToClose) {
    Open(1280);
    GameEvent minimise = MakeGameEvent(frame->GetId(), kFrameCmdMinimise);
    frame->OnEvent(&minimise);
    GameEvent close = MakeGameEvent(frame->GetId(), kFrameCmdClose);
    frame->OnEvent(&close);
    // The list is compared as a whole, so opening and laying out the frame must not have called
    // the host either.
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"minimise", "close"}));
    // A code the frame does not know goes to the engine's handler.
    GameEvent hide = MakeGameEvent(frame->GetId(), LUMAREX_EVENT_HIDE);
    // A plain PObject gives the answer to compare with, so the test does not depend on what that
    // answer is.
    EXPECT_EQ(frame->OnEvent(&hide), PObject().OnEvent(&hide));
}

TEST_F(FrameTest, BoardsOpenCentredAboveTheOnesBeforeThem) {
    Open(1280);
    // The boards send their answers to an object id, so the recorder has to be in the engine
    // before its id is used.
    auto* target = new Recorder();
    engine.Objects().AddObject(target, nullptr);
    frame->ShowConfirmBoard("第一", MakeGameEvent(target->GetId(), 11), GameEvent(), 0, 0, "");
    frame->ShowConfirmBoard("第二", MakeGameEvent(target->GetId(), 12),
                            MakeGameEvent(target->GetId(), 13), 0, kBoardTwoButtons, "");
    std::vector<CQoTimerDlg*> boards = Boards();
    ASSERT_EQ(boards.size(), 2u);
    // The depth is 90002 plus twice the serial: 90004 for the first board and 90006 for the
    // second, which puts the newer one on top.
    EXPECT_EQ(boards[0]->GetZ(), 90002 + 2 * 1);
    EXPECT_EQ(boards[1]->GetZ(), 90002 + 2 * 2);
    EXPECT_EQ(boards[0]->GetX(), 640);
    EXPECT_EQ(boards[0]->GetY(), 360);
    // Style 0 gives a board without a Cancel button; the second board has one because of
    // kBoardTwoButtons.
    EXPECT_EQ(boards[0]->GetCancelButton(), nullptr);
    ASSERT_NE(boards[1]->GetCancelButton(), nullptr);
    EXPECT_EQ(frame->GetIntProperty(kPropBoardSerial), 3);

    // The newer board's Cancel answers once; the board goes.
    CQoStandButton* cancel = boards[1]->GetCancelButton();
    Click(cancel->GetX(), cancel->GetY());
    engine.Render();
    // 13 is the second event of the newer board. 11 and 12 are missing, so neither its OK nor the
    // older board has answered.
    EXPECT_EQ(target->codes, (std::vector<uint32_t>{13}));
}

// The style a board is opened with and the event it should send when its time is up: 21 is the
// first of the two events given to it, 22 the second.
struct TimeoutCase {
    uint32_t style;
    uint32_t answer;
};

class BoardTimeoutTest : public FrameTest, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(BoardTimeoutTest, ACountdownThatRunsOutAnswersByTheStyle) {
    Open(1280);
    auto* target = new Recorder();
    engine.Objects().AddObject(target, nullptr);
    frame->ShowConfirmBoard("倒计时", MakeGameEvent(target->GetId(), 21),
                            MakeGameEvent(target->GetId(), 22), 2, GetParam().style, "");
    // 640 steps are 3.2 s, well past the board's 2 s. The list must hold a single code, so the
    // board may not answer again in the time left over.
    engine.Step(3 * 1000 / 5 + 40);
    EXPECT_EQ(target->codes, (std::vector<uint32_t>{GetParam().answer}));
}

// Running out counts as OK for a plain two-button board and as Cancel once kBoardTimeoutCancels is
// added; style 53 also ends in the second event.
INSTANTIATE_TEST_SUITE_P(Styles, BoardTimeoutTest,
                         testing::Values(TimeoutCase{kBoardTwoButtons, 21},
                                         TimeoutCase{kBoardTwoButtons | kBoardTimeoutCancels, 22},
                                         TimeoutCase{53, 22}));

TEST_F(FrameTest, SlidBoxesComeUpFromTheCornerAndFlashAWindowWithoutFocus) {
    Open(1280);
    // Set before the box is placed, because the host is told to flash at that moment.
    host_->focused = false;
    auto* box = new CQoAskKanPaiDlg();
    frame->AddObject(box);
    box->Ask("某人", "", GameEvent(), GameEvent());
    frame->PlaceNoticeBox(box);
    // Notice boxes have a depth scale of their own, 90010 plus ten times the serial, so the first
    // lies at 90020.
    EXPECT_EQ(box->GetZ(), 90010 + 10 * 1);
    // The box starts with its top on the lower edge of the screen and so is fully out of sight.
    // The 2 s below let it slide up until 4 pixels are left under it.
    EXPECT_EQ(box->GetTop(), 720);
    EXPECT_EQ(box->GetRight(), 1280 - 4);
    EXPECT_EQ(host_->calls.back(), "flash");
    engine.Step(400);
    EXPECT_NEAR(box->GetBottom(), 720 - 4, 1);
}

TEST_F(FrameTest, TheAutoPlayNoticeShowsInTheMiddleOfTheGameAreaAndGoes) {
    Open(1280);
    frame->ShowAutoPlayAnimation(true);
    BITObject* notice = frame->GetAutoPlayAnimation();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(engine.Objects().FindObjectByName("animation_autoplaying"), notice);
    const plat::DisplayRect game = Client(frame->GetMainGame());
    // The game area runs from 4 to 986 and from 25 to 716, so the centre is (495, 370.5). Dividing
    // by 2.0 keeps the half pixel.
    EXPECT_EQ(notice->GetX(), game.left + game.Width() / 2.0);
    EXPECT_EQ(notice->GetY(), game.top + game.Height() / 2.0);
    EXPECT_EQ(notice->GetZ(), kAutoPlayDepth);
    EXPECT_TRUE(notice->IsShown());
    frame->ShowAutoPlayAnimation(false);
    // The notice is hidden and not deleted, so the pointer taken above can still be used.
    EXPECT_FALSE(notice->IsShown());
}

}  // namespace

namespace {

// A child that records the codes it is sent.
class RecordingChild : public CGameBase {
public:
    int OnEvent(GameEvent* event) override {
        codes.push_back(event->code);
        return 1;
    }
    std::vector<uint32_t> codes;
};

// Hands out recorders for both children, so a test sees what the frame passes on to each of them.
class RecordingFrame : public CQoGameFrame {
public:
    CGameBase* CreateMainGame() override { return game = new RecordingChild(); }
    CGameBase* CreateSubSystem() override { return area = new RecordingChild(); }
    RecordingChild* game = nullptr;
    RecordingChild* area = nullptr;
};

TEST_F(FrameTest, TableNewsReachTheMainGameThenTheSystemAreaWhichRefreshes) {
    const plat::DisplayRect area{0, 0, 1280, 720};
    auto* recording = new RecordingFrame();
    // The test uses a frame of its own and never calls Open, so no skin pack is loaded. The host
    // is not kept, since its calls are not looked at.
    recording->SetWindowHost(std::make_unique<FakeFrameHost>(area, area));
    engine.Objects().AddObject(recording, nullptr);
    ASSERT_NE(recording->game, nullptr);
    ASSERT_NE(recording->area, nullptr);
    _tagUSER_DATA user;
    user.SetI32(0, 1001);
    recording->OnPlayerEnter(user);
    recording->OnTableDataLoaded();
    recording->OnLookerLeave(user);
    uint8_t names[8] = {};
    recording->OnPlayerNamesChanged(names, sizeof names);
    recording->OnEnterTableIdle();
    // The main game hears the five pieces of news once each, in the order of the calls above, and
    // no refresh.
    EXPECT_EQ(recording->game->codes,
              (std::vector<uint32_t>{kFrameEventPlayerEnter, kFrameEventTableLoaded,
                                     kFrameEventLookerLeave, kFrameEventNamesChanged,
                                     kFrameEventEnterIdle}));
    EXPECT_EQ(
        recording->area->codes,
        (std::vector<uint32_t>{kFrameEventPlayerEnter, kFrameEventRefresh, kFrameEventTableLoaded,
                               kFrameEventRefresh, kFrameEventLookerLeave, kFrameEventRefresh,
                               kFrameEventNamesChanged, kFrameEventEnterIdle}));
}

}  // namespace

namespace {

// An advert bar that counts what the frame asks of its web pane.
class CountingAdvertBar : public PObject, public SystemAdvertBar {
public:
    int OnAdded() override {
        // Takes the advert bar's name as soon as it is added. Nothing in this test gives the frame
        // a pointer to the bar.
        SetName(kAdvertBarName);
        return 1;
    }
    void ShowAdvertText(const std::string&) override {}
    void OpenAdvertPage() override {}
    void RebuildScoreHistory() override {}
    void HideWebView() override { calls.push_back("hide"); }
    void ShowWebView() override { calls.push_back("show"); }
    void WatchCovers() override { calls.push_back("watch"); }
    std::vector<std::string> calls;
};

class AreaWithAdvert : public CGameBase {
public:
    int OnAdded() override {
        // The bar is made once the area itself has been added, so it enters the tree below an
        // object that is already there.
        advert = new CountingAdvertBar();
        AddObject(advert);
        return 1;
    }
    CountingAdvertBar* advert = nullptr;
};

class AdvertFrame : public CQoGameFrame {
public:
    CGameBase* CreateSubSystem() override { return area = new AreaWithAdvert(); }
    AreaWithAdvert* area = nullptr;
};

TEST_F(FrameTest, TheAdvertPaneHidesWhileTheLayoutRunsAndIsWatchedUnderBoards) {
    const plat::DisplayRect area{0, 0, 1280, 720};
    auto* advertFrame = new AdvertFrame();
    advertFrame->SetWindowHost(std::make_unique<FakeFrameHost>(area, area));
    engine.Objects().AddObject(advertFrame, nullptr);
    ASSERT_NE(advertFrame->area, nullptr);
    ASSERT_NE(advertFrame->area->advert, nullptr);
    // Adding the frame may already have reached the bar, so the list is emptied to leave just the
    // calls of the Layout below.
    advertFrame->area->advert->calls.clear();
    advertFrame->Layout();
    // The hide has to come first and the show last, with one of each for a whole layout.
    EXPECT_EQ(advertFrame->area->advert->calls, (std::vector<std::string>{"hide", "show"}));
    advertFrame->area->advert->calls.clear();
    advertFrame->ShowConfirmBoard("text", GameEvent(), GameEvent(), 3, 0x30, "qof抱歉");
    // Opening a board has the pane watched for being covered; the frame does not hide it outright.
    EXPECT_EQ(advertFrame->area->advert->calls, (std::vector<std::string>{"watch"}));
}

}  // namespace

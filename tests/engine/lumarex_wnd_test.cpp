// The host window on the headless display: the engine it starts, its
// timer ids, sizes, copy data, focus and what is safe after destroy.
#include "engine/LumarexWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/AnimationEvent.h"
#include "engine/CoreMessage.h"
#include "engine/GameBase.h"
#include "engine/InputModule.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "engine/PaintModule.h"
#include "platform/Clock.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Paths.h"
#include "platform/WindowMessages.h"
#include "support/TempDir.h"

namespace Lumarex {
namespace {

// Lives in the fixture and is only referred to by the roots and windows, so the totals can still
// be read after an engine has gone. Two windows in one test add to the same totals.
struct Counts {
    int layouts = 0;
    int copies = 0;
    int frames = 0;
};

class Root : public CGameBase {
public:
    explicit Root(Counts& counts) : counts_(counts) {}
    void Layout() override { ++counts_.layouts; }
    void OnCopyData(const void*) override { ++counts_.copies; }

private:
    Counts& counts_;
};

class CountingWnd : public CLumarexWnd {
public:
    explicit CountingWnd(Counts& counts) : counts_(counts) {}
    void RunFrame() override {
        ++counts_.frames;
        // The base still does the work, so counting does not change what a frame does.
        CLumarexWnd::RunFrame();
    }

private:
    Counts& counts_;
};

// An animation that notes the engine time of each step and ends after
// `left` steps (never when `left` starts at 0).
struct StepLog {
    std::vector<uint32_t>* times;
    int32_t left;
};

int LogStep(PObject*, void* params, GameCore* core, uint32_t) {
    auto& log = *static_cast<StepLog*>(params);
    // Takes the object module's tick time and not the clock, so gaps between steps are measured on
    // the beat that drives the animation.
    log.times->push_back(core->FindModule(LUMAREX_MODULE_OBJECT)->GetLastTickTime());
    // Returning 1 ends the animation. With left at 3 the calls count 2, 1, 0 and the third one
    // ends it; with left at 0 the first call already gives -1, so the count moves away from zero.
    return --log.left == 0 ? 1 : 0;
}

// Posts a LogStep animation to the object module as a message instead of calling the module
// directly. The vector must outlive the steps, because the event holds only a pointer to it. The
// ASSERT inside returns from this helper alone, not from the calling test.
void AddSteps(CLumarexWnd& wnd, uint32_t interval, int32_t steps, std::vector<uint32_t>* times) {
    auto* objects = static_cast<ObjectModule*>(wnd.Core().FindModule(LUMAREX_MODULE_OBJECT));
    ASSERT_NE(objects, nullptr);
    AnimationEvent* e = objects->NewAnimationEvent();
    e->interval = interval;
    e->step = LogStep;
    AnimationParams<StepLog>(*e) = StepLog{times, steps};
    wnd.Core().PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION, MessageData(e), 0);
}

// Counts the presses it hears and moves on each, so each needs drawing.
class PressTarget : public PObject {
public:
    int OnEvent(GameEvent* event) override {
        if (event->code == LUMAREX_EVENT_LBUTTON_DOWN) {
            ++presses;
            MoveTo(GetX() + 1, GetY());
            Update();
        }
        return 1;
    }
    int presses = 0;
};

struct LumarexWndTest : ::testing::Test {
    // The program folder points into the temporary directory during a test. TearDown runs before
    // the fixture's members are destroyed, so the setting is put back while the directory still
    // exists.
    void SetUp() override { plat::SetProgramFolder(dir.path()); }
    void TearDown() override { plat::SetProgramFolder(""); }
    // Dispatches messages until ms milliseconds have passed. The unsigned subtraction stays right
    // when the tick count wraps: from 0xFFFFFFFE to 3 it still gives 5.
    void Pump(uint32_t ms) {
        const uint32_t start = plat::TickCount();
        plat::Message m;
        while (plat::TickCount() - start < ms) {
            if (plat::GetMessage(m, 5) == plat::GetResult::kMessage) {
                plat::DispatchMessage(m);
            }
        }
    }
    // Only creates the window; a test calls StartEngine itself, which lets it look at the window
    // before there is an engine.
    bool Open(CLumarexWnd& wnd, int32_t w = 320, int32_t h = 200) {
        return wnd.CreateEngineWindow("engine", kWindowVisible, 0, {0, 0, w, h}, 0);
    }
    testing_support::TempDir dir;
    Counts counts;
};

TEST_F(LumarexWndTest, StartsTheEngineWithTheRootAndTicks) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    auto* root = new Root(counts);
    EXPECT_EQ(wnd.StartEngine(root, nullptr), kFirstEngineTimerId);
    EXPECT_EQ(wnd.GetRootObject(), root);
    EXPECT_EQ(counts.layouts, 1);
    EXPECT_NE(wnd.Core().FindModule(LUMAREX_MODULE_RESOURCE), nullptr);
    EXPECT_NE(wnd.Core().FindModule(LUMAREX_MODULE_OBJECT), nullptr);
    auto* paint = static_cast<PaintModule*>(wnd.Core().FindModule(LUMAREX_MODULE_PAINT));
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->GetWidth(), 320);
    EXPECT_NE(wnd.Core().FindModule(LUMAREX_MODULE_INPUT), nullptr);
    EXPECT_TRUE(root->IsAttached());
    // With work to do the timer runs frames: an animation that never ends
    // steps at every tick of the object module (every third step of 5 ms).
    std::vector<uint32_t> steps;
    AddSteps(wnd, 0, 0, &steps);
    Pump(100);
    // A tick every 15 ms gives about six steps in 100 ms; asking for four leaves room for a slow
    // machine.
    EXPECT_GE(steps.size(), 4u);
    EXPECT_GE(counts.frames, 4);

    // A second engine takes the next timer id.
    CountingWnd second(counts);
    ASSERT_TRUE(Open(second));
    EXPECT_EQ(second.StartEngine(new Root(counts), nullptr), kFirstEngineTimerId + 1);
}

TEST_F(LumarexWndTest, AnIdleEngineSleepsAndWakesOnTimeForItsWork) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    wnd.StartEngine(new Root(counts), nullptr);
    Pump(800);  // the start's work: the first draw, the input module's first looks
    int frames = counts.frames;
    Pump(300);
    // One frame is allowed for work that was still due when the count was taken.
    EXPECT_LE(counts.frames - frames, 1) << "nothing to do: no frames";

    // Three steps 100 ms apart: a frame for each, each on time.
    std::vector<uint32_t> steps;
    AddSteps(wnd, 100, 3, &steps);
    frames = counts.frames;
    Pump(500);
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 1; i < steps.size(); ++i) {
        const uint32_t gap = steps[i] - steps[i - 1];
        EXPECT_GE(gap, 100u) << i;
        EXPECT_LT(gap, 160u) << i << ": a step of the beat late at most, and the machine's delay";
    }
    // Frames at every 15 ms tick would come to about 33 in 500 ms, so a limit of 12 shows that the
    // engine sleeps between the three steps.
    EXPECT_LE(counts.frames - frames, 12);
}

TEST_F(LumarexWndTest, APressIsDeliveredAndDrawnWithoutWaitingForAFrame) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    wnd.StartEngine(new Root(counts), nullptr);
    auto* objects = static_cast<ObjectModule*>(wnd.Core().FindModule(LUMAREX_MODULE_OBJECT));
    auto* target = new PressTarget;
    objects->AddObject(target, nullptr);
    target->SetSize(40, 40);
    target->MoveTo(50, 50);
    target->Show();
    target->EnableInput(true);
    target->ListenToSelf(LUMAREX_EVENT_LBUTTON_DOWN);
    target->Update();
    // Puts the mouse over the target before the press, and the pump that follows lets the first
    // draw finish.
    plat::SendMessage(wnd.GetSafeHwnd(), plat::kMsgMouseMove, 0, plat::PointLParam(50, 50));
    Pump(300);
    // Nothing may be waiting to be drawn at this point, or the empty list after the press would
    // prove nothing.
    ASSERT_TRUE(objects->DirtyRects().empty());
    const int frames = counts.frames;
    plat::SendMessage(wnd.GetSafeHwnd(), plat::kMsgLButtonDown, plat::kMouseLeft,
                      plat::PointLParam(50, 50));
    // No messages are pumped after the press, so delivery, the move and the drawing must all have
    // happened inside SendMessage.
    EXPECT_EQ(target->presses, 1);
    EXPECT_TRUE(objects->DirtyRects().empty()) << "drawn already";
    EXPECT_EQ(counts.frames, frames) << "no frame was needed";
    plat::SendMessage(wnd.GetSafeHwnd(), plat::kMsgLButtonUp, 0, plat::PointLParam(50, 50));
}

TEST_F(LumarexWndTest, SizesOfZeroAndOfTheSameSizeChangeNothing) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    wnd.StartEngine(new Root(counts), nullptr);
    Pump(20);
    const int layouts = counts.layouts;
    plat::SendMessage(wnd.GetSafeHwnd(), plat::kMsgSize, plat::kSizeMinimized, 0);
    // The size the window was opened with, so it must not cause a layout any more than the
    // minimized size of zero does.
    plat::SendMessage(wnd.GetSafeHwnd(), plat::kMsgSize, 0, plat::PointLParam(320, 200));
    EXPECT_EQ(counts.layouts, layouts);
    EXPECT_EQ(wnd.GetViewWidth(), 320);
    plat::GetHeadlessDisplay()->MoveNativeWindow(wnd.GetSafeHwnd(), {0, 0, 400, 300});
    Pump(30);
    // One real change of size gives exactly one more layout, and the view of the object module
    // follows the window.
    EXPECT_EQ(counts.layouts, layouts + 1);
    EXPECT_EQ(wnd.GetViewWidth(), 400);
    auto* objects = static_cast<ObjectModule*>(wnd.Core().FindModule(LUMAREX_MODULE_OBJECT));
    RasterRect view;
    objects->GetViewRect(view);
    EXPECT_EQ(view.right - view.left, 400);
}

TEST_F(LumarexWndTest, CopyDataReachesTheRootOnlyOnceStarted) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    int record = 5;
    plat::SendMessage(wnd.GetSafeHwnd(), kMsgCopyData, 0, reinterpret_cast<int64_t>(&record));
    // The window exists but has no root yet, so the message is dropped and not kept for later: the
    // count after the start is 1, not 2.
    EXPECT_EQ(counts.copies, 0);
    wnd.StartEngine(new Root(counts), nullptr);
    plat::SendMessage(wnd.GetSafeHwnd(), kMsgCopyData, 0, reinterpret_cast<int64_t>(&record));
    EXPECT_EQ(counts.copies, 1);
}

TEST_F(LumarexWndTest, AfterDestroyNothingRuns) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    wnd.StartEngine(new Root(counts), nullptr);
    Pump(30);
    // Kept from before the destroy, so that messages can still be aimed at the old window.
    const plat::WindowHandle handle = wnd.GetSafeHwnd();
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.GetRootObject(), nullptr);
    EXPECT_EQ(wnd.Core().FindModule(LUMAREX_MODULE_OBJECT), nullptr);
    const int frames = counts.frames;
    Pump(40);
    EXPECT_EQ(counts.frames, frames);
    // Late messages and a late timer callback find nothing to act on.
    plat::SendMessage(handle, plat::kMsgPaint, 0, 0);
    CLumarexWnd::EngineTimerProc(handle, plat::kMsgTimer, kFirstEngineTimerId, 0);
    EXPECT_EQ(counts.frames, frames);
    // A second destroy reports false instead of tearing down again.
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST_F(LumarexWndTest, TheCloseBoxDestroysAPlainEngineWindow) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    wnd.StartEngine(new Root(counts), nullptr);
    plat::GetHeadlessDisplay()->RequestClose(wnd.GetSafeHwnd());
    // The request takes effect through the message loop, so the window is checked only after
    // pumping.
    Pump(20);
    EXPECT_FALSE(plat::IsWindow(wnd.GetSafeHwnd()));
}

TEST_F(LumarexWndTest, LosingTheFocusResetsTheInput) {
    CountingWnd wnd(counts);
    ASSERT_TRUE(Open(wnd));
    wnd.StartEngine(new Root(counts), nullptr);
    auto* input = static_cast<InputModule*>(wnd.Core().FindModule(LUMAREX_MODULE_INPUT));
    plat::HeadlessDisplay& display = *plat::GetHeadlessDisplay();
    // The press goes in through the display and needs the pump to reach the input module; it also
    // gives the window the focus and the capture.
    display.PressButton(wnd.GetSafeHwnd(), plat::MouseButton::kLeft, 10, 10);
    Pump(20);
    EXPECT_TRUE(input->State().flags & kInputLeftHeld);
    EXPECT_EQ(display.GetFocus(), wnd.GetSafeHwnd());
    EXPECT_EQ(display.GetCapture(), wnd.GetSafeHwnd());
    // Takes the focus away without releasing the button, so only the loss of focus can clear the
    // held flag.
    display.SetFocus(0);
    Pump(20);
    EXPECT_FALSE(input->State().flags & kInputLeftHeld);
}

}  // namespace
}  // namespace Lumarex

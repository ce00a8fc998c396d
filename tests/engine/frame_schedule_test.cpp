// When the engine's frames have work: what the modules say they have to do,
// and an engine that runs only the frames of its 5 ms beat the core asks for,
// sleeping between two deadlines and doing each thing at the time an engine
// running every frame does it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/AnimationEvent.h"
#include "engine/AppMainWindow.h"
#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/InputModule.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "support/HostedEngine.h"

namespace {

using namespace Lumarex;
using testing_support::HostedEngine;

constexpr int64_t kBeatMs = 5;

// Keeps the code and engine time of every event it is handed.
class Recorder : public PObject {
public:
    int OnEvent(GameEvent* event) override {
        if (GetCore() != nullptr) {
            heard.push_back({event->code, uint32_t(GetCore()->GetTime())});
        }
        return 1;
    }
    uint32_t TimeOf(uint32_t code) const {
        const auto it = std::find_if(heard.begin(), heard.end(),
                                     [code](const Heard& h) { return h.code == code; });
        return it == heard.end() ? 0 : it->time;
    }
    struct Heard {
        uint32_t code;
        uint32_t time;
    };
    std::vector<Heard> heard;
};

// An animation that notes the engine time of each step and ends after `left`.
struct StepLog {
    std::vector<uint32_t>* times;
    int32_t left;
};

int LogStep(PObject*, void* params, GameCore* core, uint32_t) {
    auto& log = *static_cast<StepLog*>(params);
    log.times->push_back(uint32_t(core->GetTime()));
    return --log.left <= 0 ? 1 : 0;
}

void AddSteps(ObjectModule& objects, uint32_t interval, int32_t steps,
              std::vector<uint32_t>* times) {
    AnimationEvent* e = objects.NewAnimationEvent();
    ASSERT_NE(e, nullptr);
    e->interval = interval;
    e->step = LogStep;
    AnimationParams<StepLog>(*e) = StepLog{times, steps};
    objects.GetCore()->PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION, MessageData(e),
                                   0);
}

class FrameScheduleTest : public testing::Test {
protected:
    void SetUp() override { SetAppMainWnd(engine.Window()); }
    void TearDown() override {
        SetAppMainWndIconic(false);
        SetAppMainWnd(0);
    }

    // Every frame of the beat until nothing is left to do: the first hover
    // is reported and the input module has seen the scene as it is.
    void Quieten() {
        engine.Step(int(800 / kBeatMs));
        ASSERT_EQ(core.MicrosToNextWork(), -1);
    }

    // The host's way: after each frame the clock goes to the step of the
    // beat (counted from now) at which the core says a frame has work, and
    // that frame runs, until `until`. Answers the frames run.
    int SleepUntil(int64_t until) {
        const int64_t beat = engine.Clock().ms;
        int frames = 0;
        for (;;) {
            const int64_t wait = core.MicrosToNextWork();
            int64_t at = wait < 0 ? until + 1 : engine.Clock().ms + (wait + 999) / 1000;
            at = beat + (at - beat + kBeatMs - 1) / kBeatMs * kBeatMs;
            at = std::max(at, engine.Clock().ms + kBeatMs);  // the frame of now has run
            if (at > until) {
                engine.Clock().ms = until;
                return frames;
            }
            engine.Clock().ms = at;
            core.Run();
            ++frames;
        }
    }
    // The same with every frame of the beat run.
    int EveryFrameUntil(int64_t until) {
        int frames = 0;
        while (engine.Clock().ms + kBeatMs <= until) {
            engine.Step();
            ++frames;
        }
        return frames;
    }

    Recorder* Place(double x, double y) {
        auto* r = new Recorder;
        objects.AddObject(r, nullptr);
        r->SetSize(40, 40);
        r->MoveTo(x, y);
        r->Show();
        r->EnableInput(true);
        r->ListenToSelf(LUMAREX_EVENT_HOVER);
        r->Update();
        return r;
    }

    // Engine time (the clock counts from the core's start).
    int64_t Now() { return int64_t(core.GetTime()); }

    HostedEngine engine{320, 240};
    GameCore& core = engine.Core();
    ObjectModule& objects = engine.Objects();
    InputModule& input = engine.Input();
};

TEST_F(FrameScheduleTest, AQuietSceneHasNoWorkAndAChangeIsDrawnAtTheNextTick) {
    Quieten();
    auto* object = objects.CreatePObject(nullptr);
    object->SetSize(10, 10);
    object->MoveTo(50, 50);
    object->Show();
    object->Update();
    // Dirty: the object module's next tick draws it.
    const int64_t tickDue = int64_t(objects.NextTickTime()) - Now();
    EXPECT_EQ(core.MicrosToNextWork(), std::max<int64_t>(tickDue, 0) * 1000);
    engine.Render();
    EXPECT_TRUE(objects.DirtyRects().empty());
    // The input module looks once more at the changed scene, then all sleeps.
    EXPECT_GE(core.MicrosToNextWork(), 0);
    engine.InputTicks(1);
    EXPECT_EQ(core.MicrosToNextWork(), -1);

    // Nothing is drawn while the main window is minimised, so nothing is due.
    SetAppMainWndIconic(true);
    object->MoveTo(80, 80);
    object->Update();
    EXPECT_FALSE(objects.DirtyRects().empty());
    engine.InputTicks(1);
    EXPECT_EQ(core.MicrosToNextWork(), -1);
    SetAppMainWndIconic(false);
    EXPECT_GE(core.MicrosToNextWork(), 0);
}

TEST_F(FrameScheduleTest, AnAnimationIsDueAtItsNextStep) {
    Quieten();
    std::vector<uint32_t> times;
    AddSteps(objects, 200, 2, &times);
    EXPECT_GE(core.MicrosToNextWork(), 0) << "a posted message is work";
    engine.Render();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(core.MicrosToNextWork(), (int64_t(times[0]) + 200 - Now()) * 1000);
    EveryFrameUntil(engine.Clock().ms + (int64_t(times[0]) + 215 - Now()));
    ASSERT_EQ(times.size(), 2u);
    engine.InputTicks(1);
    EXPECT_EQ(core.MicrosToNextWork(), -1) << "the animation has ended";
}

TEST_F(FrameScheduleTest, SleepsBetweenTwoDeadlinesAndWakesOnTime) {
    Quieten();
    // The same scene twice: once with every frame of the beat, once only
    // with the frames the core asks for. Intervals a whole number of the
    // object module's 15 ms ticks keep both on one phase.
    std::vector<uint32_t> always;
    std::vector<uint32_t> asked;
    AddSteps(objects, 300, 3, &always);
    AddSteps(objects, 450, 2, &always);
    const int everyFrame = EveryFrameUntil(engine.Clock().ms + 1500);
    engine.InputTicks(1);
    Quieten();

    AddSteps(objects, 300, 3, &asked);
    AddSteps(objects, 450, 2, &asked);
    const int sleeping = SleepUntil(engine.Clock().ms + 1500);
    ASSERT_EQ(asked.size(), 5u);
    ASSERT_EQ(asked.size(), always.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i] - asked[0], always[i] - always[0]) << i;
    }
    EXPECT_EQ(asked[2] - asked[0], 300u) << "woke on the step it was due";
    EXPECT_LE(sleeping, 12) << "woke for the steps, not every 5 ms";
    EXPECT_EQ(everyFrame, 300);
    EXPECT_EQ(core.MicrosToNextWork(), -1) << "asleep again once they ended";
}

TEST_F(FrameScheduleTest, ARestingPointerWakesTheEngineForItsHover) {
    Recorder* r = Place(100, 100);
    Quieten();
    input.OnMouseMove(100, 100, 0);
    input.OnMouseMove(101, 100, 0);  // a move restarts the rest time
    const int64_t moved = Now();
    const int frames = SleepUntil(engine.Clock().ms + 1200);
    const uint32_t hover = r->TimeOf(LUMAREX_EVENT_HOVER);
    ASSERT_NE(hover, 0u);
    // Reported by the first input tick with 500 ms of rest (every 105 ms),
    // delivered by the object tick after it.
    EXPECT_GE(int64_t(hover) - moved, 400);
    EXPECT_LE(int64_t(hover) - moved, 500 + 105 + 15);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(core.MicrosToNextWork(), -1);
}

}  // namespace

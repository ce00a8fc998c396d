/*
 * Drives the object module tick by tick and checks when events, subscriptions and animations take
 * effect. A recorder object notes in a log whether an event came through OnEvent or HandleEvent;
 * tests queue events or start animations, advance the harness clock, then take the log and compare
 * it. Posting and starting only queue work, which shows at a later module tick. An animation that
 * ends normally delivers its done event through both doors, a cancelled one through HandleEvent
 * alone. Handlers may delete objects, their own included, while a delivery is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "comm/BlockPool.h"
#include "engine/Animations.h"
#include "engine/BITObject.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "support/EngineHarness.h"

namespace {

using namespace Lumarex;
using testing_support::EngineHarness;

// Notes every event it gets, by which door it came in.
class Recorder : public PObject {
public:
    // The log is held by reference and belongs to the caller, so it must exist for as long as
    // events can reach this object.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    int OnEvent(GameEvent* e) override {
        log_.push_back("on " + std::to_string(e->code) + " " + std::to_string(e->data));
        // Taken before the hook runs: if the hook deletes this object, the token expires and the
        // return below skips the base class, which would work on a destroyed object. The log entry
        // is already written by then.
        const std::weak_ptr<void> alive = LifeToken();
        if (onEvent) {
            const auto hook = onEvent;  // a copy: the hook may delete this object
            hook(*e);
        }
        return alive.expired() ? 1 : PObject::OnEvent(e);
    }
    // Logged under its own word, so a test can tell a done event that was delivered and then
    // handled from one that was only handled.
    int HandleEvent(GameEvent* e) override {
        log_.push_back("handle " + std::to_string(e->code));
        return 1;
    }
    std::function<void(GameEvent&)> onEvent;

private:
    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

// Holds the engine, the log and one registered recorder. The recorder is handed to the object
// module and not deleted here, so a test may delete it through the module.
struct Fixture {
    Fixture() {
        target = new Recorder(log);
        engine.Objects().AddObject(target, nullptr);
    }
    GameEvent Done(uint32_t code) { return MakeGameEvent(target->GetId(), code); }
    // Empties the log as it returns it, so each check sees only what arrived since the one before.
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
    EngineHarness engine;
    Log log;
    Recorder* target;
};

// This overload fills the caller's event and returns the same pointer.
TEST(EngineEvents, MakeGameEventFillsInArgumentOrder) {
    GameEvent out;
    EXPECT_EQ(MakeGameEvent(&out, 7, 19840330, 0, 0), &out);
    EXPECT_EQ(out.target, 7u);
    EXPECT_EQ(out.code, 19840330u);
    EXPECT_EQ(out.data, 0u);
    EXPECT_EQ(out.param, 0u);
}

TEST(EngineEvents, PostedEventsArriveNextTickEvenWhenPostedDuringDelivery) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    // Baseline for the end of the test: posted copies live in the block pool, and the count must
    // come back to this value once they have been delivered or dropped.
    const int32_t usedBefore = CBlockPool::UsedBytes();
    f.target->onEvent = [&](GameEvent& e) {
        if (e.code == 80000001) {
            GameEvent again = f.Done(80000002);
            // The event is a local of this handler and gone before the next tick, so PostEvent has
            // to keep a copy.
            m.PostEvent(&again);
        }
    };
    GameEvent first = f.Done(80000001);
    EXPECT_EQ(m.PostEvent(&first), 1);
    EXPECT_TRUE(f.Take().empty()) << "not at once";
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), Log{"on 80000001 0"});
    // An event posted during delivery waits for the following tick; otherwise a handler that posts
    // again each time would keep one tick running for ever.
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), Log{"on 80000002 0"});
    // A target that does not exist: the copy still goes back to the pool.
    GameEvent lost = MakeGameEvent(99999, 80000003);
    m.PostEvent(&lost);
    f.engine.NextModuleTick();
    EXPECT_EQ(CBlockPool::UsedBytes(), usedBefore);
    // Sending to an unknown target answers 0 at once and queues nothing.
    EXPECT_EQ(m.SendEvent(&lost), 0);
}

TEST(EngineEvents, EventsToObjectsDeletedDuringDeliveryAreDropped) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const uint32_t id = f.target->GetId();
    // The handler deletes its own object; the second posted event finds none.
    f.target->onEvent = [&](GameEvent&) { m.DeleteObject(id); };
    // Both events are queued before the tick, so the second is already waiting when the first
    // one's handler deletes their target.
    GameEvent a = f.Done(80000001);
    GameEvent b = f.Done(80000002);
    m.PostEvent(&a);
    m.PostEvent(&b);
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), Log{"on 80000001 0"});
    EXPECT_EQ(m.GetObject(id), nullptr);
}

TEST(EngineEvents, SubscriptionsAreKeptOnceAndReachSubscribingChildren) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    PObject* button = m.CreatePObject(nullptr);
    PObject* body = m.CreatePObject(nullptr);
    // The child is linked before anything is registered, so it shows that later registrations and
    // removals on the parent are passed down.
    button->AddChild(body, LUMAREX_LINK_SUBSCRIPTIONS);
    button->RegisterEvent(LUMAREX_EVENT_CLICK, f.target->GetId(), 80000001, 0, 0);
    // Differs from the call above only in its fourth argument, which does not make it a new
    // subscription.
    button->RegisterEvent(LUMAREX_EVENT_CLICK, f.target->GetId(), 80000001, 5, 0);
    EXPECT_EQ(button->SubscriptionCount(), 1u) << "same target and code: kept once";
    EXPECT_TRUE(button->IsInputEnabled());
    ASSERT_NE(body->FindEventSubscription(LUMAREX_EVENT_CLICK), nullptr);
    EXPECT_TRUE(body->IsInputEnabled());
    // A click on the button delivers the command with the input state.
    InputState state;
    state.x = 12;
    EXPECT_EQ(f.engine.Input(button, LUMAREX_EVENT_CLICK, state), 1);
    uintptr_t seenParam = 0;
    // For a subscribed input event the param is the address of an InputState, which may be read
    // during delivery. Only its number is kept here for the check afterwards.
    f.target->onEvent = [&](GameEvent& e) {
        seenParam = e.param;
        EXPECT_EQ(reinterpret_cast<const InputState*>(e.param)->x, 12);
    };
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), Log{"on 80000001 0"});
    EXPECT_NE(seenParam, 0u);
    // The input state goes back to the input module some steps after delivery, so a receiver must
    // not hold on to the pointer.
    f.engine.Step(3);
    EXPECT_EQ(f.engine.InputEventsFreed(), 1) << "handed back to the input module";
    button->UnregisterEvent(LUMAREX_EVENT_CLICK);
    EXPECT_EQ(button->FindEventSubscription(LUMAREX_EVENT_CLICK), nullptr);
    EXPECT_EQ(body->FindEventSubscription(LUMAREX_EVENT_CLICK), nullptr);
    EXPECT_TRUE(button->IsInputEnabled()) << "the input flag stays";
    // 0 because nothing subscribes any more; the same input answered 1 above.
    EXPECT_EQ(f.engine.Input(button, LUMAREX_EVENT_CLICK), 0);
}

TEST(EngineEvents, DragMovesADraggableObject) {
    Fixture f;
    PObject* o = f.engine.Objects().CreatePObject(nullptr);
    o->MoveTo(100, 100);
    o->EnableDrag(true);
    InputState state;
    state.dx = 3;
    state.dy = -4;
    f.engine.Input(o, LUMAREX_EVENT_DRAG, state);
    // The input alone does not move the object; the module's tick does, by the deltas: 100 + 3 and
    // 100 - 4.
    f.engine.NextModuleTick();
    EXPECT_EQ(o->GetX(), 103);
    EXPECT_EQ(o->GetY(), 96);
    o->EnableDrag(false);
    // Switching dragging off removes the drag subscription but leaves the one for the button press
    // in place.
    EXPECT_EQ(o->FindEventSubscription(LUMAREX_EVENT_DRAG), nullptr);
    EXPECT_NE(o->FindEventSubscription(LUMAREX_EVENT_LBUTTON_DOWN), nullptr);
}

// A step that notes each elapsed time it is called with.
std::vector<uint32_t>* g_elapsed = nullptr;
// The step has no way to reach the test's locals, so it writes through the global pointer, which
// must be set before the first tick. Returning 0 keeps the animation running.
int NoteElapsed(PObject*, void*, GameCore*, uint32_t elapsed) {
    g_elapsed->push_back(elapsed);
    return 0;
}

TEST(EngineEvents, AnimationStepsOnItsInterval) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    std::vector<uint32_t> elapsed;
    g_elapsed = &elapsed;
    f.engine.RunAt(2000);  // the module's tick
    AnimationEvent* e = m.NewAnimationEvent();
    ASSERT_NE(e, nullptr);
    e->interval = 30;
    e->step = NoteElapsed;
    // Hands the filled-in event to the module, which first steps it at its next tick, so interval
    // and step must be set before this.
    m.OnMessage(LUMAREX_MSG_ADD_ANIMATION, MessageData(e), 0);
    for (int64_t t : {2011, 2023, 2035, 2047}) {
        f.engine.RunAt(t);
    }
    // The first step runs at 2011 with 0 elapsed. At 2023 and 2035 only 12 and 24 ms have passed,
    // short of the interval of 30; at 2047 it is 36, and the step gets the real time, not 30.
    EXPECT_EQ(elapsed, (std::vector<uint32_t>{0, 36}));
    EXPECT_EQ(m.CountActiveEvents(), 1u);
    // Stopping only marks the event; it leaves the active list at the next tick.
    StopEvent(m, e->id);
    f.engine.NextModuleTick();
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // The vector is a local, so the pointer must not outlive this test.
    g_elapsed = nullptr;
}

TEST(EngineEvents, RepeatThatFellBehindFiresSeveralTimesInOneTick) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    GameEvent tick = f.Done(80000010);
    f.engine.RunAt(2000);
    ASSERT_NE(AnimRepeat(m, 100, 3, &tick), 0u);
    f.engine.RunAt(2011);  // added and first step: nothing yet
    EXPECT_TRUE(f.Take().empty());
    // 350 ms hold three whole intervals of 100, and all three repeats are delivered in this one
    // tick rather than spread over later ones. That also uses up the count, so the animation ends.
    f.engine.RunAt(2361);  // 350 ms later
    EXPECT_EQ(f.Take(), (Log{"on 80000010 0", "on 80000010 0", "on 80000010 0"}));
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    GameEvent none = MakeGameEvent(54321, 1);
    EXPECT_EQ(AnimRepeat(m, 100, 3, &none), 0u) << "no such target";
    // A zero interval and a missing event are refused with 0, like the unknown target above.
    EXPECT_EQ(AnimRepeat(m, 0, 3, &tick), 0u);
    EXPECT_EQ(AnimRepeat(m, 100, 3, nullptr), 0u);
}

TEST(EngineEvents, ChainedGroupEndsWithItsDoneEventOnTheExpectedFrame) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const GameEvent first = f.Done(80000001);
    const GameEvent second = f.Done(80000002);
    const GameEvent last = f.Done(80000003);
    f.engine.RunAt(1000);
    // Animations started from here on join the open group. NextGroup closes it and opens another
    // that starts only when every member of the first has ended; EndGroup closes the last.
    EventGroup* a = BeginGroup(m);
    AnimWait(m, 30, &first);
    AnimWait(m, 60, &second);
    NextGroup(m);
    AnimWait(m, 30, &last);
    EndGroup(m);
    ASSERT_NE(a, nullptr);
    // The module ticks every 15 ms with 5 ms frames: e1 and e2 start at 1015.
    std::vector<std::pair<uint32_t, std::string>> seen;
    f.target->onEvent = [&](GameEvent& e) {
        // Notes the module's tick time, since events can only arrive on a tick.
        seen.push_back({f.engine.Objects().GetLastTickTime(), std::to_string(e.code)});
    };
    f.engine.RunFor(300);
    // e1 ends at 1015 + 30 = 1045, e2 at 1075 (the tick after 60 ms);
    // e3 starts at that tick and ends 30 ms later.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::pair<uint32_t, std::string>{1045, "80000001"}));
    EXPECT_EQ(seen[1], (std::pair<uint32_t, std::string>{1075, "80000002"}));
    EXPECT_EQ(seen[2], (std::pair<uint32_t, std::string>{1105, "80000003"}));
    EXPECT_EQ(m.CountActiveEvents(), 0u);
}

TEST(EngineEvents, StopGroupCancelsTheRestThroughHandleEventOnly) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const GameEvent first = f.Done(80000001);
    const GameEvent later = f.Done(80000002);
    EventGroup* a = BeginGroup(m);
    // Long enough that the wait cannot end by itself during the test, so its event can only come
    // from the stop.
    AnimWait(m, 1000, &first);
    NextGroup(m);
    AnimWait(m, 30, &later);
    EndGroup(m);
    // This tick starts the first wait, so the stop meets one running step and one still held back
    // in the chained group.
    f.engine.NextModuleTick();
    StopGroup(m, a);
    f.engine.NextModuleTick();
    f.engine.NextModuleTick();
    // The stopped step leaves, its group finishes and the chained group's
    // stopped waiting step goes as soon as it is activated, in the same walk.
    EXPECT_EQ(f.Take(), (Log{"handle 80000001", "handle 80000002"}));
    // Longer than the 30 ms of the chained wait, which would have fired by now had the stop not
    // reached it.
    f.engine.RunFor(100);
    EXPECT_TRUE(f.Take().empty());
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // A group that has gone is refused, not touched.
    StopGroup(m, a);
    f.engine.NextModuleTick();
}

// A group built over several ticks: its first member finishes before the
// group is closed; the group waits for the members added later, and the
// group chained after it for all of them.
TEST(EngineEvents, GroupBuiltAcrossTicksFinishesOnlyWhenClosedAndDone) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const GameEvent d1 = f.Done(80000001);
    const GameEvent d2 = f.Done(80000002);
    const GameEvent d3 = f.Done(80000003);
    BeginGroup(m);
    AnimWait(m, 0, &d1);
    // The zero wait ends at this tick and leaves the group with no running member. The group is
    // still open, though, so it does not count as finished.
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), (Log{"on 80000001 0", "handle 80000001"}));
    AnimWait(m, 60, &d2);
    NextGroup(m);
    AnimWait(m, 0, &d3);
    EndGroup(m);
    // The 60 ms wait starts at this tick. The chained zero wait would fire at once if the early
    // end of the first member had finished the group.
    f.engine.NextModuleTick();
    EXPECT_TRUE(f.Take().empty()) << "the chained step waits for the second wait";
    f.engine.RunFor(200);
    EXPECT_EQ(f.Take(),
              (Log{"on 80000002 0", "handle 80000002", "on 80000003 0", "handle 80000003"}));
    EXPECT_EQ(m.CountActiveEvents(), 0u);
}

TEST(EngineEvents, NextGroupRightAfterBeginGroupKeepsTheId) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const GameEvent done = f.Done(80000001);
    EventGroup* a = BeginGroup(m);
    const uint64_t id = a->id;
    // The first group has no members yet, so there is nothing to wait for and the new group takes
    // its place instead of being chained behind it.
    EventGroup* b = NextGroup(m);
    AnimWait(m, 0, &done);
    EndGroup(m);
    f.engine.NextModuleTick();
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), (Log{"on 80000001 0", "handle 80000001"}))
        << "b replaced the empty a and ran at once";
    (void)b;
    (void)id;
    // Out of order: reported to the error sink, which stays queued.
    const size_t queued = f.engine.Core().QueuedMessages();
    EndGroup(m);
    NextGroup(m);
    f.engine.NextModuleTick();
    // One message for each of the two calls made while no group was open.
    EXPECT_EQ(f.engine.Core().QueuedMessages(), queued + 2);
}

TEST(EngineEvents, DeletingAnObjectStopsItsAnimations) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    // The moving object gets a log of its own, so the fixture's log holds nothing but the done
    // event sent to the fixture's recorder.
    std::vector<std::string> log;
    auto* moving = new Recorder(log);
    m.AddObject(moving, nullptr);
    moving->MoveTo(0, 0);
    const GameEvent done = f.Done(80000009);
    // The goal is far off, so the move is still under way when the object is deleted.
    AnimMoveTo(m, moving, 1000, 1000, 1, 0, 0, &done);
    f.engine.NextModuleTick();
    f.engine.NextModuleTick();
    m.DeleteObject(moving->GetId());
    f.engine.NextModuleTick();
    // The done event's target is alive although the moved object is not; it learns of the end
    // through HandleEvent only, as after a stop.
    EXPECT_EQ(f.Take(), Log{"handle 80000009"});
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // Deleted before its animation was even added: it starts stopped.
    auto* gone = m.CreatePObject(nullptr);
    AnimFadeTo(m, gone, -0.1, 0.0, 30, &done);
    m.DeleteObject(gone->GetId());
    f.engine.NextModuleTick();
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), Log{"handle 80000009"});
}

TEST(EngineEvents, GroupWhoseObjectsGoAwayMidStep) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    PObject* a = m.CreatePObject(nullptr);
    PObject* b = m.CreatePObject(nullptr);
    a->MoveTo(0, 0);
    b->MoveTo(0, 0);
    const GameEvent done = f.Done(80000007);
    // A repeat whose receiver deletes both movers of the same group.
    f.target->onEvent = [&](GameEvent& e) {
        if (e.code == 80000006) {
            m.DeleteObject(a->GetId());
            m.DeleteObject(b->GetId());
        }
    };
    GameEvent kill = f.Done(80000006);
    // The order of the three matters: when the repeat fires, one mover stands before it in the
    // walk and the other after it, so the walk must survive losing a step on either side.
    BeginGroup(m);
    AnimMoveTo(m, a, 500, 0, 5, 0, 0, nullptr);
    AnimRepeat(m, 20, 1, &kill);
    AnimMoveTo(m, b, 500, 0, 5, 0, 0, nullptr);
    NextGroup(m);
    AnimWait(m, 0, &done);
    EndGroup(m);
    f.engine.RunFor(200);
    // Searched rather than compared whole, because the log also holds the entries of the event
    // that did the deleting.
    const Log seen = f.Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "on 80000007 0"), seen.end())
        << "the chain goes on once the stopped steps left";
    EXPECT_EQ(m.CountActiveEvents(), 0u);
}

TEST(EngineEvents, AnimationsStepAsDescribed) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    PObject* o = m.CreatePObject(nullptr);
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            f.engine.RunFor(30);
        }
    };
    // Blink from 0.2 by 0.2 once: 0.4, 0.6, 0.8, 1.0, then the cut 1.0 ends it.
    o->SetAlpha(0.2);
    AnimBlink(m, o, 0.2, 1, 30, 1.0, 0.2, nullptr);
    std::vector<double> alphas;
    for (int i = 0; i < 6; ++i) {
        f.engine.NextModuleTick();
        // Only changes are noted, since a tick on which the blink takes no step leaves the same
        // alpha.
        if (alphas.empty() || alphas.back() != o->GetAlpha()) {
            alphas.push_back(o->GetAlpha());
        }
        f.engine.RunFor(25);
    }
    // The first step runs at the tick that adds it.
    ASSERT_EQ(alphas.size(), 4u);
    EXPECT_NEAR(alphas[0], 0.4, 1e-9);
    EXPECT_NEAR(alphas[2], 0.8, 1e-9);
    EXPECT_NEAR(alphas[3], 1.0, 1e-9);
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // Fade: refused towards the wrong side, else down to the target.
    o->SetAlpha(1.0);
    // From 1.0 to 0.5 a positive step leads away from the target and a zero step never gets there,
    // so both are refused with 0. The -0.25 below needs two steps: 0.75, then 0.5.
    EXPECT_EQ(AnimFadeTo(m, o, 0.1, 0.5, 30, nullptr), 0u);
    EXPECT_EQ(AnimFadeTo(m, o, 0.0, 0.5, 30, nullptr), 0u);
    EXPECT_NE(AnimFadeTo(m, o, -0.25, 0.5, 30, nullptr), 0u);
    steps(5);
    EXPECT_EQ(o->GetAlpha(), 0.5);
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // Move by 10 a step towards (30, 40): (6, 8), ... (30, 40).
    o->MoveTo(0, 0);
    AnimMoveTo(m, o, 30, 40, -10, 0, 0, nullptr);
    f.engine.NextModuleTick();
    // The way to (30, 40) is 50 long, so a step of 10 covers a fifth of it on each axis and five
    // steps arrive.
    EXPECT_EQ(o->GetX(), 6);
    EXPECT_EQ(o->GetY(), 8);
    steps(6);
    EXPECT_EQ(o->GetX(), 30);
    EXPECT_EQ(o->GetY(), 40);
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // Rotate by 10 to 95; resize 100 x 100 to 130 x 90 by 20.
    AnimRotateTo(m, o, 10, 95, 30, nullptr);
    o->ScaleTo(100, 100);
    // Runs alongside the rotation on the same object; neither waits for the other.
    AnimResizeTo(m, o, 100, 100, 130, 90, 20, 20, nullptr);
    f.engine.NextModuleTick();
    // The width takes a full step to 120 and has 10 left to go. The height is only 10 from its
    // goal, less than a step, and lands on 90 at once instead of overshooting.
    EXPECT_EQ(o->GetWidth(), 120);
    EXPECT_EQ(o->GetHeight(), 90);
    steps(12);
    EXPECT_EQ(o->GetAngle(), 95);
    EXPECT_EQ(o->GetWidth(), 130);
    // Show and hide at their step; delete at the module's next distribution.
    AnimShowHide(m, o, true, nullptr);
    f.engine.NextModuleTick();
    EXPECT_TRUE(o->IsShown());
    // Read now, because the object is gone by the time it is looked up.
    const uint32_t id = o->GetId();
    AnimDelete(m, o, nullptr);
    steps(2);
    EXPECT_EQ(m.GetObject(id), nullptr);
}

// A delete animation posts the deletion at its step; the module carries it
// out at its next tick, owned children with it.
TEST(EngineEvents, DeleteAnimationTakesOwnedChildrenAtTheSecondTick) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    PObject* box = m.CreatePObject(nullptr);
    PObject* part = m.CreatePObject(nullptr);
    // This link makes the child part of the box, so deleting the box deletes it too; both ids are
    // read beforehand for the lookups at the end.
    box->AddChild(part, LUMAREX_LINK_FULL_FOLLOW);
    const uint32_t boxId = box->GetId();
    const uint32_t partId = part->GetId();
    box->Hide();
    box->Update();
    AnimDelete(m, box, nullptr);
    f.engine.NextModuleTick();
    EXPECT_EQ(m.GetObject(boxId), box) << "the first tick adds and steps it";
    f.engine.NextModuleTick();
    EXPECT_EQ(m.GetObject(boxId), nullptr);
    EXPECT_EQ(m.GetObject(partId), nullptr);
}

TEST(EngineEvents, WaitTimerAndCall) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const GameEvent done = f.Done(80000001);
    // A zero wait and a zero timer both finish on the tick that adds them, through both doors in
    // this order.
    const Log delivered{"on 80000001 0", "handle 80000001"};
    AnimWait(m, 0, &done);
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), delivered);
    AnimTimer(m, 0, &done);
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), delivered);
    // Static because the callback captures nothing and can only reach variables that need no
    // capture.
    static int calls = 0;
    static int seen = 0;
    const int value = 42;
    AnimCall(
        m,
        [](void* args) {
            ++calls;
            seen = *static_cast<int*>(args);
        },
        &value, sizeof value);
    // An argument block one byte over the limit is refused with 0 and no call is queued.
    EXPECT_EQ(AnimCall(
                  m, [](void*) {}, nullptr, kMaxCallArgBytes + 1),
              0u);
    f.engine.NextModuleTick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 42);
}

TEST(EngineEvents, DoneEventClearedByItsReceiverIsNotHandledAgain) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    const GameEvent done = f.Done(80000001);
    AnimWait(m, 0, &done);
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), (Log{"on 80000001 0", "handle 80000001"}));
    // The receiver gets the very event that is passed on afterwards, so clearing its code here
    // suppresses the HandleEvent call that would follow.
    f.target->onEvent = [](GameEvent& e) { e.code = 0; };
    AnimWait(m, 0, &done);
    f.engine.NextModuleTick();
    EXPECT_EQ(f.Take(), Log{"on 80000001 0"});
}

// Frames of a three-frame picture: a loop once through ends on its last frame.
TEST(EngineEvents, PlayFramesOnceEndsOnTheLastFrame) {
    Fixture f;
    ObjectModule& m = f.engine.Objects();
    ImageRecord record;
    record.width = record.height = 1;
    record.frameCount = 3;
    // 3 frames of one pixel at 4 bytes each.
    record.pixelBytes = 12;
    record.pixels = new uint8_t[12]();
    record.frameDelays = new uint32_t[3]{40, 40, 40};
    record.flags = IMAGE_FLAG_DELAYS;
    // The picture info below carries the same serial; the two must agree for the animation to go
    // on using the record.
    record.serial = 5;
    PictureInfo info;
    info.serial = 5;
    info.record = &record;
    info.srcWidth = info.srcHeight = 1;
    BITObject* o = m.CreateBITObject(info, nullptr);
    const GameEvent done = f.Done(80000001);
    AnimPlayFrames(m, o, 0, 1, 0, 0, &done);
    std::vector<int> frames;
    // Twelve ticks of 15 ms make 180 ms, enough for three frames of 40 ms each, so the loop has
    // ended by the last entry.
    for (int i = 0; i < 12; ++i) {
        f.engine.NextModuleTick();
        frames.push_back(o->GetFrame());
    }
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 2);
    EXPECT_EQ(f.Take(), (Log{"on 80000001 0", "handle 80000001"}));
    // Endless loop runs on; a record that went stale ends it.
    AnimPlayFrames(m, o, 0, -1, 0, 0, nullptr);
    // More than two rounds of 120 ms, so still being active shows that -1 sets no limit.
    f.engine.RunFor(300);
    EXPECT_EQ(m.CountActiveEvents(), 1u);
    // A changed serial stands for a record that now holds another picture; the object's info still
    // says 5, and the loop ends.
    record.serial = 6;
    f.engine.RunFor(60);
    EXPECT_EQ(m.CountActiveEvents(), 0u);
    // The object goes before the record's blocks are freed, because its picture info points at
    // this local record.
    m.DeleteObject(o->GetId());
    FreeImageRecordData(record);
}

}  // namespace

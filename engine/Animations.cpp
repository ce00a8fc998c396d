/*
 * Builds timed effects on objects out of two halves. An Anim function checks its arguments, takes
 * a node with NewEvent, writes a parameter record into the node's block and posts it to the object
 * module through Queue. The matching Step function later gets that block, changes the object a
 * little and answers nonzero at the end. The block is untyped bytes, so both halves must use the
 * same record. Steps that use the target do not test it for null; their Anim functions refuse a
 * missing object instead.
 */
#include "engine/Animations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/Geometry.h"
#include "engine/MavPic.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"

namespace Lumarex {
namespace {

uint32_t AtLeastMinimum(uint32_t interval) {
    return std::max(interval, kMinEventInterval);
}

// Takes a node for `object` (may be null) with the step, interval and done
// event filled; null when the module gives none.
AnimationEvent* NewEvent(ObjectModule& module, PObject* object, AnimationStepFn step,
                         uint32_t interval, const GameEvent* done) {
    AnimationEvent* event = module.NewAnimationEvent();
    if (event == nullptr) {
        return nullptr;
    }
    event->target = object;
    event->targetId = object ? object->GetId() : 0;
    event->step = step;
    event->interval = interval;
    if (done != nullptr) {
        event->doneEvent = *done;
    }
    return event;
}

// Posting hands the node to the object module. A null event gives 0, so callers can pass on
// NewEvent's result without a check of their own.
uint64_t Queue(ObjectModule& module, AnimationEvent* event) {
    if (event == nullptr) {
        return 0;
    }
    module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION, MessageData(event), 0);
    return event->id;
}

struct BlinkParams {
    double step, high, low;
    int32_t remaining;
};
// The sign of `step` is the current direction, and a rise counts only when the alpha would pass
// high. With low 0.2, high 1, step 0.5, two rises and a start at 0.6, the alpha goes 1, 0.5, 0.2,
// 0.7, 1 and the event ends. A negative count moves away from 0 and so does not end the blink; a
// count of 0 ends it after one step.
int StepBlink(PObject* target, void* p, GameCore*, uint32_t) {
    auto& b = *static_cast<BlinkParams*>(p);
    double v = target->GetAlpha() + b.step;
    if (b.low >= v) {
        v = b.low;
        // Turns only a falling step, so an object that starts below low keeps its upward
        // direction.
        if (b.step < 0) {
            b.step = -b.step;
        }
    } else if (v > b.high) {
        v = b.high;
        if (b.step > 0) {
            --b.remaining;
            b.step = -b.step;
        }
    }
    target->SetAlpha(v);
    target->Update();
    return b.remaining == 0;
}

struct RotateParams {
    double step, angle;
};
// Turns first, then snaps to the goal once less than one step is left: from 0 to 45 by 10 it shows
// 10, 20, 30 and then 45, as 40 is only 5 away. The difference is not wrapped at a full turn, so
// the sign of the step must lead to the goal.
int StepRotateTo(PObject* target, void* p, GameCore*, uint32_t) {
    const auto& r = *static_cast<RotateParams*>(p);
    target->RotateBy(r.step);
    target->Update();
    if (std::fabs(r.step) > std::fabs(target->GetAngle() - r.angle)) {
        target->SetAngle(r.angle);
        target->Update();
        return 1;
    }
    return 0;
}

struct FadeParams {
    double step, alpha;
};
// The goal is tested before the alpha moves, so the event ends one step after reaching it. From 0
// to 1 by 0.4 the alpha goes 0.4, 0.8, 1 (clamped), and the fourth step ends it.
int StepFadeTo(PObject* target, void* p, GameCore*, uint32_t) {
    const auto& f = *static_cast<FadeParams*>(p);
    const double current = target->GetAlpha();
    if ((f.step < 0 && f.alpha >= current) || (f.step > 0 && current >= f.alpha)) {
        target->SetAlpha(f.alpha);
        target->Update();
        return 1;
    }
    target->SetAlpha(std::clamp(current + f.step, 0.0, 1.0));
    target->Update();
    return 0;
}

int StepShowHide(PObject* target, void* p, GameCore*, uint32_t) {
    if (*static_cast<uint8_t*>(p) != 0) {
        target->Show();
    } else {
        target->Hide();
    }
    target->Update();
    return 1;
}

struct MoveParams {
    double speed, acceleration, limit, x, y;
};
int StepMoveTo(PObject* target, void* p, GameCore*, uint32_t) {
    auto& m = *static_cast<MoveParams*>(p);
    // The speed grows before the move: speed 5, acceleration 2 and limit 8 give distances of 7, 8,
    // 8. Without acceleration the limit is not applied.
    m.speed += m.acceleration;
    if (m.acceleration > 0 && m.speed > m.limit) {
        m.speed = m.limit;
    }
    const StepPoint to = StepTowards(target->GetX(), target->GetY(), m.x, m.y, m.speed);
    target->MoveTo(to.x, to.y);
    target->Update();
    // Exact comparison works here because StepTowards returns the goal's own coordinates on
    // arrival.
    return to.x == m.x && to.y == m.y;
}

int StepWait(PObject*, void* p, GameCore*, uint32_t elapsed) {
    return elapsed >= *static_cast<uint32_t*>(p);
}

struct TimerParams {
    uint32_t start, duration;
};
// Unsigned subtraction keeps the span right when the 32-bit clock wraps: start 4294967290 and now
// 10 give 16 ms. Without a core the span stays 0 and the timer does not end.
int StepTimer(PObject*, void* p, GameCore* core, uint32_t) {
    const auto& t = *static_cast<TimerParams*>(p);
    const uint32_t now = core ? uint32_t(core->GetTime()) : t.start;
    return now - t.start > t.duration;
}

struct RepeatParams {
    uint32_t period;
    int32_t times;
    int32_t sent;
    GameEvent event;
};
int StepRepeat(PObject* target, void* p, GameCore*, uint32_t elapsed) {
    auto& r = *static_cast<RepeatParams*>(p);
    // Taken before any delivery, because afterwards the target pointer may already be dangling.
    const std::weak_ptr<void> alive = target->LifeToken();
    // Catches up on missed periods: with period 100, elapsed 350 and one event sent, two more go
    // out now. The division relies on AnimRepeat refusing a period of 0.
    while (uint32_t(r.sent) < elapsed / r.period) {
        if (r.times > 0 && r.sent >= r.times) {
            break;
        }
        // The handler gets a fresh copy, so its changes do not reach later deliveries.
        GameEvent copy = r.event;
        target->OnEvent(&copy);
        ++r.sent;
        if (alive.expired()) {
            return 1;  // the handler deleted its own target; the event was stopped
        }
    }
    return r.times > 0 && r.sent >= r.times;
}

// In modes 0 and 1 `end` is a play time in ms, where 0 means until stopped; in mode 4 it counts
// down the frames still to show.
struct FramesParams {
    int32_t start, mode, n;
    uint32_t end;
};
int StepPlayFrames(PObject* target, void* p, GameCore*, uint32_t elapsed) {
    auto& f = *static_cast<FramesParams*>(p);
    CMavPic* picture = target->GetPicture();
    if (picture == nullptr || !picture->IsValid()) {
        return 1;  // its record was freed
    }
    const int32_t count = std::max(picture->GetFrameCount(), 1);
    const int32_t before = picture->GetFrame();
    switch (f.mode) {
        case 0:
        case 1:
        case 2:
            picture->FrameAtTime(elapsed, f.start);
            if (picture->GetFrame() != before) {
                target->Update();
            }
            if (f.end == 0 || elapsed < f.end) {
                return 0;
            }
            if (f.mode == 0) {
                // The frame before the start frame closes a full round: with 8 frames, start 0
                // ends on 7 and start 3 on 2.
                picture->SetFrame((f.start + count - 1) % count);
                target->Update();
            } else if (f.mode == 2) {
                picture->SetFrame(uint16_t(f.n) % count);
                target->Update();
            }
            return 1;
        case 3:
            picture->SetFrame(uint16_t(f.n));
            target->Update();
            return 1;
        case 4:
            picture->NextFrame();
            target->Update();
            return --f.end == 0;
        default:
            return 0;  // runs until stopped
    }
}

int StepDelete(PObject* target, void*, GameCore* core, uint32_t) {
    if (core != nullptr) {
        // With its id, so that the deletion cannot reach another object that
        // took over the address meanwhile.
        core->PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_DELETE_OBJECT, MessageData(target),
                          target->GetId());
    }
    return 1;
}

struct ResizeParams {
    int32_t width, height, toWidth, toHeight, stepWidth, stepHeight;
};
// The direction comes from comparing the values, so `step` is a plain positive size. The result
// stops at the target: 10 to 25 by 10 gives 20, then 25.
int32_t Towards(int32_t value, int32_t target, int32_t step) {
    return value > target ? std::max(value - step, target) : std::min(value + step, target);
}
int StepResizeTo(PObject* target, void* p, GameCore*, uint32_t) {
    auto& r = *static_cast<ResizeParams*>(p);
    // The record advances only when the object already has the recorded size. An object 50 wide,
    // sent from 10 to 25 by 10, is therefore first set to 10, then 20, then 25. If something else
    // resizes it in between, the next step restores the recorded size instead of advancing.
    if (target->GetWidth() == double(r.width) && target->GetHeight() == double(r.height)) {
        r.width = Towards(r.width, r.toWidth, r.stepWidth);
        r.height = Towards(r.height, r.toHeight, r.stepHeight);
    }
    target->ScaleTo(r.width, r.height);
    target->Update();
    return r.width == r.toWidth && r.height == r.toHeight;
}

// Pointer and arguments together fill the parameter block: with 8-byte pointers, 56 of its 64
// bytes are left for arguments.
struct CallParams {
    AnimCallFn function;
    uint8_t args[kMaxCallArgBytes];
};
int StepCall(PObject*, void* p, GameCore*, uint32_t) {
    auto& c = *static_cast<CallParams*>(p);
    c.function(c.args);
    return 1;
}

}  // namespace

StepPoint StepTowards(double x0, double y0, double x1, double y1, double d) {
    if (x0 == x1) {
        if (y0 == y1) {
            return {x0, y0};
        }
        if (std::fabs(y0 - y1) <= d) {
            return {x1, y1};
        }
        return {x0, y0 <= y1 ? y0 + d : y0 - d};
    }
    if (y0 == y1) {
        if (std::fabs(x0 - x1) <= d) {
            return {x1, y1};
        }
        return {x0 <= x1 ? x0 + d : x0 - d, y0};
    }
    // The distance is cut to a whole number, so a slanted step can be longer than d: from (0, 0)
    // to (5, 3) with d = 2, 5.83 becomes 5 and the step is (2, 1.2). A distance below 1 becomes 0,
    // which for d >= 0 goes straight to the goal and never reaches the division.
    const double dist = std::trunc(std::sqrt((x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1)));
    if (dist > d) {
        return {x0 + (x1 - x0) / dist * d, y0 + (y1 - y0) / dist * d};
    }
    return {x1, y1};
}

uint64_t AnimBlink(ObjectModule& module, PObject* object, double step, int32_t count,
                   uint32_t interval, double high, double low, const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, object, StepBlink, AtLeastMinimum(interval), done);
    if (e != nullptr) {
        AnimationParams<BlinkParams>(*e) = {step, high, low, count};
    }
    return Queue(module, e);
}

uint64_t AnimRotateTo(ObjectModule& module, PObject* object, double step, double angle,
                      uint32_t interval, const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, object, StepRotateTo, AtLeastMinimum(interval), done);
    if (e != nullptr) {
        AnimationParams<RotateParams>(*e) = {step, angle};
    }
    return Queue(module, e);
}

uint64_t AnimFadeTo(ObjectModule& module, PObject* object, double step, double alpha,
                    uint32_t interval, const GameEvent* done) {
    if (object == nullptr || step == 0.0) {
        return 0;
    }
    // Compared with the alpha at the time of this call, not when the event starts. Should the
    // alpha have passed the goal by then, StepFadeTo sets the goal and ends at once.
    const double current = object->GetAlpha();
    if ((alpha > current && step < 0) || (current > alpha && step > 0)) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, object, StepFadeTo, AtLeastMinimum(interval), done);
    if (e != nullptr) {
        AnimationParams<FadeParams>(*e) = {step, alpha};
    }
    return Queue(module, e);
}

uint64_t AnimShowHide(ObjectModule& module, PObject* object, bool show, const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, object, StepShowHide, kMinEventInterval, done);
    if (e != nullptr) {
        e->params[0] = show ? 1 : 0;
    }
    return Queue(module, e);
}

uint64_t AnimMoveTo(ObjectModule& module, PObject* object, double x, double y, double speed,
                    double acceleration, double limit, const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, object, StepMoveTo, kMinEventInterval, done);
    if (e != nullptr) {
        const double cap = limit == 0.0 ? 99999999.0 : std::fabs(limit);
        AnimationParams<MoveParams>(*e) = {std::fabs(speed), std::fabs(acceleration), cap, x, y};
    }
    return Queue(module, e);
}

uint64_t AnimWait(ObjectModule& module, uint32_t ms, const GameEvent* done) {
    AnimationEvent* e = NewEvent(module, nullptr, StepWait, ms, done);
    if (e != nullptr) {
        AnimationParams<uint32_t>(*e) = ms;
    }
    return Queue(module, e);
}

uint64_t AnimTimer(ObjectModule& module, uint32_t ms, const GameEvent* done) {
    AnimationEvent* e = NewEvent(module, nullptr, StepTimer, 0, done);
    if (e != nullptr) {
        GameCore* core = module.GetCore();
        // The clock is read at the call, so time spent waiting for an earlier group counts towards
        // ms, unlike in AnimWait.
        AnimationParams<TimerParams>(*e) = {core ? uint32_t(core->GetTime()) : 0u, ms};
    }
    return Queue(module, e);
}

uint64_t AnimRepeat(ObjectModule& module, uint32_t period, int32_t times, const GameEvent* event) {
    if (event == nullptr || period == 0) {
        return 0;
    }
    PObject* target = module.GetObject(event->target);
    if (target == nullptr) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, target, StepRepeat, period, nullptr);
    if (e != nullptr) {
        AnimationParams<RepeatParams>(*e) = {period, times, 0, *event};
    }
    return Queue(module, e);
}

uint64_t AnimPlayFrames(ObjectModule& module, PObject* object, int32_t mode, int32_t n,
                        int32_t startFrame, uint32_t interval, const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    CMavPic* picture = object->GetPicture();
    uint32_t end = uint32_t(n);
    if (mode == 0) {
        end = (n == -1 || picture == nullptr) ? 0 : uint32_t(n) * picture->GetTotalDuration();
    } else if (mode == 1) {
        end = 0;
        // Adds up the delays of n frames: 100, 50 and 50 ms give an end of 200. The second bound
        // keeps a huge n from holding up the caller.
        for (int32_t i = 0; picture != nullptr && i < n && i < 65536; ++i) {
            end += picture->GetFrameDelay(picture->GetFrame() + i);
        }
    }
    // Modes 0 to 2 pick the frame by elapsed time, so they tick at the minimum interval whatever
    // the caller gave. The other modes use the caller's interval as it is, since in mode 4 it sets
    // the pace.
    const uint32_t every = mode >= 0 && mode <= 2 ? kMinEventInterval : interval;
    AnimationEvent* e = NewEvent(module, object, StepPlayFrames, every, done);
    if (e != nullptr) {
        AnimationParams<FramesParams>(*e) = {startFrame, mode, n, end};
    }
    return Queue(module, e);
}

uint64_t AnimDelete(ObjectModule& module, PObject* object, const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    return Queue(module, NewEvent(module, object, StepDelete, kMinEventInterval, done));
}

uint64_t AnimResizeTo(ObjectModule& module, PObject* object, int32_t fromWidth, int32_t fromHeight,
                      int32_t toWidth, int32_t toHeight, int32_t stepWidth, int32_t stepHeight,
                      const GameEvent* done) {
    if (object == nullptr) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, object, StepResizeTo, kMinEventInterval, done);
    if (e != nullptr) {
        AnimationParams<ResizeParams>(*e) = {fromWidth, fromHeight, toWidth,
                                             toHeight,  stepWidth,  stepHeight};
    }
    return Queue(module, e);
}

uint64_t AnimCall(ObjectModule& module, AnimCallFn function, const void* args, uint32_t argSize) {
    if (function == nullptr || argSize > kMaxCallArgBytes || (argSize > 0 && args == nullptr)) {
        return 0;
    }
    AnimationEvent* e = NewEvent(module, nullptr, StepCall, kMinEventInterval, nullptr);
    if (e != nullptr) {
        CallParams& c = AnimationParams<CallParams>(*e);
        c.function = function;
        if (argSize > 0) {
            std::memcpy(c.args, args, argSize);
        }
    }
    return Queue(module, e);
}

// Membership follows from the order of the calls: begin, move, fade, next, delete, end deletes the
// object only after both the move and the fade have finished.
EventGroup* BeginGroup(ObjectModule& module) {
    EventGroup* group = module.NewGroup();
    if (group != nullptr) {
        module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_BEGIN_GROUP, MessageData(group), 0);
    }
    return group;
}

EventGroup* NextGroup(ObjectModule& module) {
    EventGroup* group = module.NewGroup();
    if (group != nullptr) {
        module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_NEXT_GROUP, MessageData(group), 0);
    }
    return group;
}

void EndGroup(ObjectModule& module) {
    module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_END_GROUP, 0, 0);
}

// Reads the group's id, so the pointer must still refer to an existing group.
void StopGroup(ObjectModule& module, EventGroup* group) {
    if (group != nullptr) {
        module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_STOP_GROUP, MessageData(group),
                           uint32_t(group->id));
    }
}

// Only the low 32 bits of the id travel in the message.
void StopEvent(ObjectModule& module, uint64_t id) {
    module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_STOP_EVENT, uintptr_t(uint32_t(id)), 0);
}

void StopObjectEvents(ObjectModule& module, uint32_t objectId) {
    module.PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_STOP_OBJECT_EVENTS, objectId, 0);
}

}  // namespace Lumarex

// Ready-made animations: each takes an animation event from the object
// module, fills its target, interval, parameters, step and done event, and
// posts it to the module, where it joins the event group current when the
// module takes it. Each answers the event's id (0 when it builds none); the
// done event, when given, is delivered when the animation ends. Intervals
// below the minimum of 30 ms are raised to it where an interval is taken.
#pragma once

#include <cstdint>

#include "engine/AnimationEvent.h"
#include "engine/GameEvent.h"

namespace Lumarex {

class ObjectModule;
class PObject;

inline constexpr uint32_t kMinEventInterval = 30;

// Alpha between low and high by `step`, `count` rises to high (negative:
// without end); ends at high.
uint64_t AnimBlink(ObjectModule& module, PObject* object, double step, int32_t count,
                   uint32_t interval, double high, double low, const GameEvent* done);
uint64_t AnimRotateTo(ObjectModule& module, PObject* object, double step, double angle,
                      uint32_t interval, const GameEvent* done);
// 0 when the step is 0 or points away from the alpha.
uint64_t AnimFadeTo(ObjectModule& module, PObject* object, double step, double alpha,
                    uint32_t interval, const GameEvent* done);
// Shows or hides the object when its group step is reached.
uint64_t AnimShowHide(ObjectModule& module, PObject* object, bool show, const GameEvent* done);
// The centre towards (x, y) every 30 ms by a speed (distance per step) that
// grows by the acceleration up to the limit (0: none).
uint64_t AnimMoveTo(ObjectModule& module, PObject* object, double x, double y, double speed,
                    double acceleration, double limit, const GameEvent* done);
// The done event once ms have passed since the event became active.
uint64_t AnimWait(ObjectModule& module, uint32_t ms, const GameEvent* done);
// The done event once the engine clock has passed the call's time + ms.
uint64_t AnimTimer(ObjectModule& module, uint32_t ms, const GameEvent* done);
// The event to its target once for each whole period since the start (all
// that were missed in a late tick), `times` times (0 or less: until stopped).
// 0 when there is no event, no period or no object of the event's target.
uint64_t AnimRepeat(ObjectModule& module, uint32_t period, int32_t times, const GameEvent* event);
// Frames of the object's picture. Mode 0 loops (n = -1 for ever, else n
// rounds, ending on the last frame), 1 runs n frames from the current one,
// 2 plays like 0 and ends on frame n, 3 selects frame n, 4 advances n frames
// one per interval.
uint64_t AnimPlayFrames(ObjectModule& module, PObject* object, int32_t mode, int32_t n,
                        int32_t startFrame, uint32_t interval, const GameEvent* done);
// Deletes the object at its step (through the module's next distribution).
uint64_t AnimDelete(ObjectModule& module, PObject* object, const GameEvent* done);
uint64_t AnimResizeTo(ObjectModule& module, PObject* object, int32_t fromWidth, int32_t fromHeight,
                      int32_t toWidth, int32_t toHeight, int32_t stepWidth, int32_t stepHeight,
                      const GameEvent* done);
// Calls the function with a copy of the argument bytes (at most
// kMaxCallArgBytes; more are refused).
using AnimCallFn = void (*)(void* args);
inline constexpr uint32_t kMaxCallArgBytes = kAnimationParamBytes - sizeof(AnimCallFn);
uint64_t AnimCall(ObjectModule& module, AnimCallFn function, const void* args, uint32_t argSize);

// Groups: the animations posted between BeginGroup and EndGroup run
// together; NextGroup starts a step that runs once everything before it in
// the group has finished. Answers the group (null without one).
EventGroup* BeginGroup(ObjectModule& module);
EventGroup* NextGroup(ObjectModule& module);
void EndGroup(ObjectModule& module);
// Cancels the group's remaining events, those of its child groups and those
// of the groups chained after it.
void StopGroup(ObjectModule& module, EventGroup* group);
void StopEvent(ObjectModule& module, uint64_t id);
void StopObjectEvents(ObjectModule& module, uint32_t objectId);

// The step towards (x1, y1) by distance d.
struct StepPoint {
    double x;
    double y;
};
StepPoint StepTowards(double x0, double y0, double x1, double y1, double d);

}  // namespace Lumarex

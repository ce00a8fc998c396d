// Timed behaviour of the object module: animation events stepped on its
// ticks, arranged in groups that run in parallel or one after another.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/GameEvent.h"

namespace Lumarex {

class GameCore;
class PObject;
struct EventGroup;

// (target, the event's parameter block, core, ms since its first step) ->
// nonzero when finished.
using AnimationStepFn = int (*)(PObject* target, void* params, GameCore* core, uint32_t elapsed);

inline constexpr uint32_t kAnimationParamBytes = 64;

// Taken zeroed, with a fresh id, from the object module (NewAnimationEvent),
// filled by its creator and added with LUMAREX_MSG_ADD_ANIMATION. Its
// pointers make it larger than 128 bytes here; it never leaves the process,
// so nothing depends on its size.
struct AnimationEvent {
    uint64_t id;  // from the object module's serial, shared with groups
    EventGroup* group;
    PObject* target;  // may be null
    int32_t waiting;  // 1 while its group waits for a preceding group
    int32_t stopped;
    uint32_t start;    // engine time of its first step; 0 = not started
    uint32_t lastRun;  // engine time of its last step
    uint32_t interval;
    alignas(8) uint8_t params[kAnimationParamBytes];
    AnimationStepFn step;
    GameEvent doneEvent;  // delivered when it ends; none when its code is 0
    AnimationEvent* next;
    // The target's id, set by the creator with the target: stopping by
    // object compares it without looking at the object, and an event whose
    // target went away before it was added starts stopped. (Left 0, the
    // module reads it from the target when the event is added.)
    uint32_t targetId;
    int32_t listed;  // kept by the object module: the node is in its list
};
static_assert(std::is_trivially_copyable_v<AnimationEvent>);

// The parameter block as the creator's own record.
template <class T>
T& AnimationParams(AnimationEvent& event) {
    static_assert(sizeof(T) <= kAnimationParamBytes && std::is_trivially_copyable_v<T>);
    static_assert(alignof(T) <= 8);
    return *reinterpret_cast<T*>(event.params);
}

struct EventGroup {
    uint64_t id;
    EventGroup* parent;    // the group that was current when this one began
    EventGroup* previous;  // the group this one waits for, until it starts
    EventGroup* next;      // the group chained after this one
    EventGroup* firstChild;
    EventGroup* nextSibling;
    // Members not yet finished: its events plus its child groups (a chain of
    // groups counts once).
    int32_t unfinished;
    // Kept by the object module: the group is current or an ancestor of the
    // current one (it may still gain members, so it does not finish yet); it
    // ever had a member; it reached 0 while open.
    int32_t open;
    int32_t hadMembers;
    int32_t finishPending;
};
static_assert(std::is_trivially_copyable_v<EventGroup>);

}  // namespace Lumarex

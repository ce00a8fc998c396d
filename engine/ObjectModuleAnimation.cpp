// The object module's animation events and event groups.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/GameCore.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"

namespace Lumarex {
namespace {

// Unlinks `group` from its parent's children, putting `replacement` (which
// may be null) in its place.
void ReplaceChild(EventGroup* parent, EventGroup* group, EventGroup* replacement) {
    // A group without a parent is in no children list, so there is nothing to relink.
    if (parent == nullptr) {
        return;
    }
    // Walking the links instead of the groups lets the first child be replaced like any other. A
    // group that is not in the list leaves it unchanged.
    for (EventGroup** link = &parent->firstChild; *link != nullptr; link = &(*link)->nextSibling) {
        if (*link == group) {
            if (replacement != nullptr) {
                replacement->nextSibling = group->nextSibling;
                *link = replacement;
            } else {
                *link = group->nextSibling;
            }
            group->nextSibling = nullptr;
            return;
        }
    }
}

void AppendChild(EventGroup* parent, EventGroup* child) {
    // The child goes last, so its own nextSibling must be null here, as it is in a fresh group.
    EventGroup** link = &parent->firstChild;
    while (*link != nullptr) {
        link = &(*link)->nextSibling;
    }
    *link = child;
}

// The group and the groups begun inside it, recursively (not those chained
// after them, which wait for their predecessors).
void CollectTree(EventGroup* group, std::vector<EventGroup*>& out) {
    out.push_back(group);
    // Only the group at the head of an inner chain is in the children list, so its successors are
    // left out.
    for (EventGroup* child = group->firstChild; child != nullptr; child = child->nextSibling) {
        CollectTree(child, out);
    }
}

bool ChainedAnywhere(const EventGroup* group) {
    // The parents count too: a group with no predecessor still waits while a group around it does.
    for (; group != nullptr; group = group->parent) {
        if (group->previous != nullptr) {
            return true;
        }
    }
    return false;
}

constexpr const char* kNextWithoutBegin = "can't NextGroup without BeginGroup!";
constexpr const char* kEndWithoutBegin = "can't EndGroup without BeginGroup!";

}  // namespace

AnimationEvent* ObjectModule::NewAnimationEvent() {
    if (!pools_) {
        return nullptr;
    }
    auto* event = static_cast<AnimationEvent*>(animationPool_.Alloc(sizeof(AnimationEvent)));
    if (event == nullptr) {
        return nullptr;
    }
    // The pool hands out raw memory, so the event is constructed in place. Events and groups draw
    // ids from the same counter, so an event and a group never share one.
    new (event) AnimationEvent{};
    event->id = ++serial_;
    return event;
}

EventGroup* ObjectModule::NewGroup() {
    if (!pools_) {
        return nullptr;
    }
    auto* group = static_cast<EventGroup*>(groupPool_.Alloc(sizeof(EventGroup)));
    if (group == nullptr) {
        return nullptr;
    }
    new (group) EventGroup{};
    group->id = ++serial_;
    // False means created but not begun. BeginGroup and NextGroup take only groups in this state,
    // so each can be used once.
    groups_[group] = false;
    return group;
}

bool ObjectModule::IsFreshGroup(EventGroup* group) const {
    // The pointer is only looked up, never followed, so one whose group was already released can
    // be passed in.
    const auto it = groups_.find(group);
    return it != groups_.end() && !it->second;
}

uint32_t ObjectModule::CountActiveEvents() const {
    uint32_t count = 0;
    for (const AnimationEvent* e = firstEvent_; e != nullptr; e = e->next) {
        count += e->stopped ? 0 : 1;
    }
    return count;
}

void ObjectModule::ForgetAnimations() {
    // The nodes are dropped without being finished, so no done event is sent for them.
    firstEvent_ = lastEvent_ = nullptr;
    currentGroup_ = nullptr;
    groups_.clear();
}

void ObjectModule::AddEvent(AnimationEvent* event) {
    // The listed flag keeps an event from being linked twice, which would break the list and count
    // it twice in its group.
    if (event == nullptr || event->listed != 0 || !pools_) {
        return;
    }
    if (event->target != nullptr) {
        if (event->targetId == 0) {
            // The id is kept beside the pointer so that StopObjectEvents can match events by
            // object id. An event marked stopped below is still linked, so RunEvents finishes it
            // normally and its group's count comes down again.
            event->targetId = event->target->GetId();
        } else if (GetObject(event->targetId) != event->target) {
            event->stopped = 1;  // its object was deleted on the way here
        }
    }
    event->listed = 1;
    event->next = nullptr;
    event->group = currentGroup_;
    if (currentGroup_ != nullptr) {
        // Each member added here is taken off again by CountOff when the event finishes.
        ++currentGroup_->unfinished;
        currentGroup_->hadMembers = 1;
        currentGroup_->finishPending = 0;  // it has a member again
        event->waiting = ChainedAnywhere(currentGroup_) ? 1 : 0;
    }
    if (lastEvent_ != nullptr) {
        lastEvent_->next = event;
    } else {
        firstEvent_ = event;
    }
    lastEvent_ = event;
}

std::optional<uint32_t> ObjectModule::NextAnimationStep() const {
    // Times are compared as differences from the last tick, so the clock may
    // wrap past 2^32.
    const uint32_t base = GetLastTickTime();
    std::optional<int32_t> soonest;
    for (const AnimationEvent* event = firstEvent_; event != nullptr; event = event->next) {
        if (event->waiting) {
            continue;  // its group starts it once the group before has finished
        }
        if (event->stopped != 0 || event->start == 0) {
            return NextTickTime();
        }
        // RunEvents steps it at the first tick with now - last run >= interval.
        const int32_t due = int32_t(event->lastRun + event->interval - base);
        // With base 4294967280, the same lastRun and interval 50, the sum wraps to 34 and the
        // difference is still 50. An overdue event gives a negative value and so wins.
        if (!soonest || due < *soonest) {
            soonest = due;
        }
    }
    if (!soonest) {
        return std::nullopt;
    }
    return base + uint32_t(*soonest);
}

void ObjectModule::RunEvents() {
    const uint32_t now = GetLastTickTime();
    AnimationEvent* previous = nullptr;
    AnimationEvent* event = firstEvent_;
    while (event != nullptr) {
        // This test comes before the stopped test, so a stopped event of a waiting group stays
        // listed until its group's turn, which keeps the chain in order.
        if (event->waiting) {
            previous = event;
            event = event->next;
            continue;
        }
        bool finished = event->stopped != 0;
        if (!finished) {
            // A first run ignores the interval, and its step sees 0 elapsed. Later, with interval
            // 40 and a last run at 1000, a tick at 1030 is skipped and one at 1045 runs; the next
            // is then due at 1085, so lateness is not made up.
            if (event->start == 0) {
                event->start = now;
            } else if (now - event->lastRun < event->interval) {
                previous = event;
                event = event->next;
                continue;
            }
            event->lastRun = now;
            // Steps may send events, add or stop animations and delete
            // objects; only this walk takes nodes out of the list.
            finished = event->step == nullptr || event->step(event->target, event->params,
                                                             GetCore(), now - event->start) != 0;
            if (!finished) {
                previous = event;
                event = event->next;
                continue;
            }
        }
        // Read only after the step, which may have appended events behind this one.
        AnimationEvent* next = event->next;
        if (previous != nullptr) {
            previous->next = next;
        } else {
            firstEvent_ = next;
        }
        // The list must be whole before FinishEvent, because receivers of the done event may
        // append to it through AddEvent.
        if (lastEvent_ == event) {
            lastEvent_ = previous;
        }
        // The stopped flag is read again, since the step may have stopped its own event. The event
        // is back in the pool after this call.
        FinishEvent(event, event->stopped != 0);
        // The successor is taken from the list and not from the saved next, so events appended
        // during FinishEvent are reached in this same walk.
        event = previous != nullptr ? previous->next : firstEvent_;
    }
}

void ObjectModule::FinishEvent(AnimationEvent* event, bool stopped) {
    event->listed = 0;
    event->next = nullptr;
    if (event->doneEvent.code != 0) {
        if (stopped) {
            // A stopped event skips its target and reports through the handle event alone.
            SendHandleEvent(&event->doneEvent);
        } else {
            SendEvent(&event->doneEvent);
            // The receiver may have cleared the code through its pointer.
            if (event->doneEvent.code != 0) {
                SendHandleEvent(&event->doneEvent);
            }
        }
    }
    // Saved before the event is freed, because counting off comes last and may finish a whole row
    // of groups.
    EventGroup* group = event->group;
    if (pools_) {
        animationPool_.Free(event);
    }
    CountOff(group);
}

void ObjectModule::CountOff(EventGroup* group) {
    // A group that has been released is no longer in the map, so its pointer is refused before it
    // is followed.
    if (group == nullptr || groups_.find(group) == groups_.end()) {
        return;
    }
    // The count covers the group's own events and the chains begun directly inside it. Two events
    // and one inner chain make 3.
    if (--group->unfinished > 0) {
        return;
    }
    if (group->open) {
        group->finishPending = 1;  // it may still gain members
    } else {
        GroupFinished(group);
    }
}

void ObjectModule::GroupFinished(EventGroup* group) {
    EventGroup* next = group->next;
    EventGroup* parent = group->parent;
    if (next != nullptr) {
        // The chain goes on: its next group stands for it among the parent's
        // children from now on.
        ReplaceChild(parent, group, next);
        // This has to come before the release below, since it clears the successor's link back to
        // this group.
        ActivateGroup(next);
    } else {
        ReplaceChild(parent, group, nullptr);
    }
    ReleaseGroup(group);
    if (next == nullptr) {
        // A chain counts once in its parent, however many groups it has. For A, B, C the parent is
        // counted down only when C finishes.
        CountOff(parent);
    }
}

void ObjectModule::ActivateGroup(EventGroup* group) {
    // It waits for nothing any more: events added to it later start at once.
    group->previous = nullptr;
    std::vector<EventGroup*> tree;
    // The whole tree is released at once, but an event stays waiting if a group further out still
    // waits for its own predecessor.
    CollectTree(group, tree);
    for (AnimationEvent* e = firstEvent_; e != nullptr; e = e->next) {
        if (e->waiting && std::find(tree.begin(), tree.end(), e->group) != tree.end() &&
            !ChainedAnywhere(e->group)) {
            e->waiting = 0;
        }
    }
}

void ObjectModule::CloseGroup(EventGroup* group) {
    group->open = 0;
    // Members that are still running leave the group alone here. As it is no longer open, the last
    // CountOff finishes it.
    if (group->finishPending && group->unfinished <= 0) {
        group->finishPending = 0;
        GroupFinished(group);
    }
}

void ObjectModule::ReleaseGroup(EventGroup* group) {
    // Erased first, so the pointer is refused from here on.
    groups_.erase(group);
    if (pools_) {
        groupPool_.Free(group);
    }
}

void ObjectModule::BeginGroup(EventGroup* group) {
    if (!IsFreshGroup(group)) {
        return;
    }
    groups_[group] = true;
    if (currentGroup_ != nullptr) {
        group->parent = currentGroup_;
        // An inner group is one unfinished member of the group around it, however many events it
        // holds.
        ++currentGroup_->unfinished;
        currentGroup_->hadMembers = 1;
        currentGroup_->finishPending = 0;
        AppendChild(currentGroup_, group);
    }
    group->previous = nullptr;
    group->unfinished = 0;
    group->open = 1;
    currentGroup_ = group;
}

void ObjectModule::NextGroup(EventGroup* group) {
    if (!IsFreshGroup(group)) {
        return;
    }
    if (currentGroup_ == nullptr) {
        PostMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, MessageData(kNextWithoutBegin), 0);
        // The refused group goes back to the pool, so the caller's pointer is dead after this.
        ReleaseGroup(group);
        return;
    }
    groups_[group] = true;
    EventGroup* current = currentGroup_;
    if (current->hadMembers) {
        // The parent's count is not raised, because the new group shares the one its chain already
        // has.
        current->next = group;
        group->previous = current;
        group->parent = current->parent;
        group->unfinished = 0;
        group->open = 1;
        currentGroup_ = group;
        // Closing comes last: if the current group's members are already done, this finishes and
        // frees it and starts the new group, which must be linked by then.
        CloseGroup(current);
        return;
    }
    // An empty group is replaced: the new one takes its place and its id.
    *group = *current;
    group->unfinished = 0;
    group->open = 1;
    // The predecessor still points at the group about to be released, so its link is moved to the
    // new one.
    if (group->previous != nullptr) {
        group->previous->next = group;
    }
    ReplaceChild(group->parent, current, group);
    currentGroup_ = group;
    ReleaseGroup(current);
}

void ObjectModule::EndGroup() {
    EventGroup* current = currentGroup_;
    if (current == nullptr) {
        PostMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, MessageData(kEndWithoutBegin), 0);
        return;
    }
    // One EndGroup ends a whole chain, as chained groups share a parent: begin A, next B, end
    // returns to the group around A. It is set first because closing may free the current group.
    currentGroup_ = current->parent;
    if (current->hadMembers) {
        CloseGroup(current);
        return;
    }
    // An empty group is discarded.
    EventGroup* parent = current->parent;
    // The predecessor becomes the end of the chain and still holds the parent's count, so nothing
    // is counted off.
    if (current->previous != nullptr) {
        current->previous->next = nullptr;
        ReleaseGroup(current);
        return;
    }
    ReplaceChild(parent, current, nullptr);
    ReleaseGroup(current);
    // Undoes the count BeginGroup added for this group or for the chain it ended.
    CountOff(parent);
}

void ObjectModule::StopEvent(uint64_t id) {
    for (AnimationEvent* e = firstEvent_; e != nullptr; e = e->next) {
        if (e->id == id) {
            // Events are only marked here and unlinked by RunEvents, so a step may stop any event,
            // itself included, during the walk.
            e->stopped = 1;
            return;
        }
    }
}

void ObjectModule::StopGroup(EventGroup* group) {
    for (EventGroup* child = group->firstChild; child != nullptr; child = child->nextSibling) {
        StopGroup(child);
    }
    // The groups chained behind are stopped too. Their waiting events are finished in turn as each
    // group is activated.
    if (group->next != nullptr) {
        StopGroup(group->next);
    }
    for (AnimationEvent* e = firstEvent_; e != nullptr; e = e->next) {
        if (e->group == group) {
            e->stopped = 1;
        }
    }
}

void ObjectModule::StopObjectEvents(uint32_t objectId) {
    // Events without a target object keep the id 0, so 0 must not match them all.
    if (objectId == 0) {
        return;
    }
    for (AnimationEvent* e = firstEvent_; e != nullptr; e = e->next) {
        if (!e->stopped && e->targetId == objectId) {
            e->stopped = 1;
        }
    }
}

}  // namespace Lumarex

/*
 * Keeps an integer and redraws it as text on the blackboard when it changes. SetValue, AddValue
 * and the counting animation end in Refresh, which formats the number and, while the suffix flag
 * is set, the suffix after it. AnimateTo only fills in an animation event and posts it to the
 * object module; StepCount then does the counting, one step per interval, and answers 1 when the
 * target is reached.
 */
#include "widgets/QoDigit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/ObjectModule.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

struct CountParams {
    int32_t target;
    int32_t step;
};

}  // namespace

void CQoDigit::CreateDigits(const char* pictureName, uint32_t flags) {
    const PictureInfo first = GetPicture(pictureName, 0);
    Create(2 * first.srcWidth, first.srcHeight, flags);
    LoadGlyphs("0123456789", pictureName);
}

void CQoDigit::SetValue(int32_t value) {
    value_ = value;
    Refresh();
}

void CQoDigit::AddValue(int32_t delta) {
    value_ = int32_t(uint32_t(value_) + uint32_t(delta));  // wraps, as counters do
    Refresh();
}

void CQoDigit::SetSuffix(const char* text) {
    suffix_ = text ? text : "";
    SetBoardFlags(GetBoardFlags() | QOBOARD_FLAG_SUFFIX);
}

void CQoDigit::ClearSuffix() {
    SetBoardFlags(GetBoardFlags() & ~QOBOARD_FLAG_SUFFIX);
    Refresh();
}

void CQoDigit::Refresh() {
    char text[64];
    if (GetBoardFlags() & QOBOARD_FLAG_SUFFIX) {
        // At most 11 characters of number, 40 bytes of suffix and the terminator make 52, which
        // fits the 64.
        std::snprintf(text, sizeof text, "%d%.40s", value_, suffix_.c_str());
    } else {
        std::snprintf(text, sizeof text, "%d", value_);
    }
    SetText(text);
}

int CQoDigit::StepCount(PObject* target, void* params, GameCore*, uint32_t) {
    auto* digit = static_cast<CQoDigit*>(target);
    const auto& p = *static_cast<const CountParams*>(params);
    const int64_t value = digit->value_;
    // The difference is taken in 64 bits, so values far apart do not overflow it. From 0 to 10 by
    // 4 the steps give 4, 8 and then 10, as the 2 left is within one step.
    if (std::llabs(int64_t(p.target) - value) <= p.step) {
        digit->SetValue(p.target);
        return 1;
    }
    digit->SetValue(int32_t(value < p.target ? value + p.step : value - p.step));
    return 0;
}

uint64_t CQoDigit::AnimateTo(int32_t target, int32_t step, uint32_t interval,
                             const GameEvent* doneEvent) {
    ObjectModule* objects = GetObjectModule();
    AnimationEvent* event = objects ? objects->NewAnimationEvent() : nullptr;
    if (event == nullptr) {
        return 0;
    }
    event->target = this;
    event->targetId = GetId();
    event->interval = interval == 0 ? GetMinEventInterval() : interval;
    event->step = &CQoDigit::StepCount;
    auto& p = AnimationParams<CountParams>(*event);
    p.target = target;
    // INT32_MIN has no positive counterpart, so abs would overflow on it.
    p.step = step == INT32_MIN ? INT32_MAX : std::max(std::abs(step), 1);
    if (doneEvent != nullptr) {
        event->doneEvent = *doneEvent;
    }
    GetCore()->PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION, MessageData(event), 0);
    return event->id;
}

void CQoDigit::StopAnimation() {
    StopObjectEvents(GetId());
}

}  // namespace Lumarex

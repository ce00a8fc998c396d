// A number drawn with the digit glyphs of a ten-frame picture ("0" to "9"),
// with an optional suffix and a counting animation.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/QoBlackboard.h"

namespace Lumarex {

class CQoDigit : public CQoBlackboard {
public:
    CQoDigit() = default;

    // Cells twice the picture's frame width and its height; frames 0 to 9
    // are the glyphs of "0" to "9".
    virtual void CreateDigits(const char* pictureName, uint32_t flags);
    virtual int32_t GetValue() { return value_; }
    virtual void SetValue(int32_t value);
    // Shown from the next Refresh.
    virtual void SetSuffix(const char* text);
    virtual void ClearSuffix();
    virtual void AddValue(int32_t delta);
    virtual void Refresh();
    // Every `interval` ms (0: the minimum) the value moves by |step| (at
    // least 1) towards `target`, landing on it; then the done event.
    // Answers the animation's id.
    virtual uint64_t AnimateTo(int32_t target, int32_t step, uint32_t interval,
                               const GameEvent* doneEvent);
    virtual void StopAnimation();

    const std::string& GetSuffix() const { return suffix_; }

private:
    static int StepCount(PObject* target, void* params, GameCore* core, uint32_t elapsed);

    int32_t value_ = 0;
    std::string suffix_;
};

}  // namespace Lumarex

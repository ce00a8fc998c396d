// A two-frame picture (0 unchecked, 1 checked) that toggles on press and
// posts one of two events.
#pragma once

#include <cstdint>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"

namespace Lumarex {

inline constexpr int32_t kTypeCheckButton = 6;

class CQoCheckButton : public CLumarexGui {
public:
    CQoCheckButton() = default;

    int GetType() override { return kTypeCheckButton; }
    // A press toggles; the rest goes to the base.
    int OnEvent(GameEvent* event) override;

    virtual void Create(const PictureInfo& picture, int32_t checked);
    virtual int32_t IsChecked() { return checked_; }
    // Shows the frame and posts the matching event.
    virtual void SetChecked(int32_t value);
    virtual void SetCheckedEvent(const GameEvent& event) { checkedEvent_ = event; }
    virtual void SetUncheckedEvent(const GameEvent& event) { uncheckedEvent_ = event; }
    // From 1 to 0 or 0 to 1, posting one event; another value stays.
    virtual void Toggle();

private:
    void ShowFrame(int32_t frame);

    int32_t checked_ = 0;
    GameEvent checkedEvent_;
    GameEvent uncheckedEvent_;
    BITObject* picture_ = nullptr;
};

}  // namespace Lumarex

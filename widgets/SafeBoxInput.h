// The edit box inside the safe-box dialogs' amount boxes: an input box that
// takes typed digits only, and only while typing is allowed; text appended
// by the program may be bold. UI thread only.
#pragma once

#include <cstdint>

#include "widgets/QoInputBox.h"

namespace Lumarex {

// The box's own flags.
enum : uint32_t {
    kSafeBoxInputTyping = 0x1,  // digits and editing keys are taken
    kSafeBoxInputBold = 0x2,    // AppendText wraps its text as bold
    kSafeBoxInputMade = 0x4,    // set by the boxes that make it
    kSafeBoxInputDefault = kSafeBoxInputTyping | kSafeBoxInputBold | kSafeBoxInputMade,
};

class CSafeBoxInput : public CQoInputBox {
public:
    CSafeBoxInput() = default;
    using CQoInputBox::OnKeyDown;

    // A full box takes nothing; what goes beyond the limit is cut off.
    int AppendText(const char* text) override;
    // Digits 0-9, while typing is allowed.
    void OnChar(const InputState& state) override;
    // Every key (editing, history, paste) only while typing is allowed.
    void OnKeyDown(const InputState& state) override;
    // The focus, and the caret after the last item; a shown prompt goes.
    void Focus() override;

    // Removes items from the end while the text is longer than the limit.
    void TrimToMaxLength();
    uint32_t GetInputFlags() const { return inputFlags_; }
    void SetInputFlags(uint32_t flags) { inputFlags_ = flags; }

private:
    uint32_t inputFlags_ = 0;
};

}  // namespace Lumarex

// The question box with an input field: a marked-up question above a
// multi-line edit box, OK and Cancel. OK hands the typed text to the
// receiver of the OK event as its data (a new[] text the receiver frees;
// the box frees it itself when no receiver is there). The force-quit
// request asks for its reason with it.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/QoInputBox.h"
#include "widgets/QoTimerDlg.h"

namespace Lumarex {

inline constexpr int32_t kAskDlgDefaultLines = 3;
inline constexpr uint32_t kAskDlgInputBack = 0xEAF2F2;
inline constexpr uint32_t kAskDlgInputBorder = 0x5A5151;

class CQoAskDlg : public CQoTimerDlg {
public:
    CQoAskDlg() = default;

    // Two buttons, no countdown, no head picture; `lines` lines of input.
    virtual void Ask(const std::string& text, const GameEvent& okEvent,
                     const GameEvent& cancelEvent, int32_t lines);
    // The input's limit in bytes; nothing before the input exists.
    virtual void SetInputLimit(int32_t bytes);

    int MeasureText(PlaneObject* plane, const std::string& text, int32_t size) override;
    void DrawText(PlaneObject* plane, const std::string& text) override;
    void OnOk() override;

    CQoInputBox* GetInputBox() { return input_; }
    int32_t GetInputLines() const { return inputLines_; }

private:
    CQoInputBox* input_ = nullptr;
    int32_t inputLines_ = kAskDlgDefaultLines;
};

}  // namespace Lumarex

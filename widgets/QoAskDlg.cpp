/*
 * Extends the timer box with a text field below the question. Ask fixes the line count,
 * MeasureText reserves room for the field, DrawText creates it in that room, and OnOk sends its
 * text with the OK event, whose receiver then owns it.
 */
#include "widgets/QoAskDlg.h"

#include <algorithm>

#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr int32_t kInputPad = 6;
constexpr double kInputAbove = 0.01;

}  // namespace

void CQoAskDlg::Ask(const std::string& text, const GameEvent& okEvent, const GameEvent& cancelEvent,
                    int32_t lines) {
    // Set before Show, because measuring and drawing read it.
    inputLines_ = std::max(lines, 1);
    Show(text, &okEvent, &cancelEvent, 0, kTimerDlgTwoButtons | kTimerDlgTimeoutCancels, "",
         nullptr, nullptr);
}

void CQoAskDlg::SetInputLimit(int32_t bytes) {
    if (input_ != nullptr) {
        input_->SetMaxLength(bytes);
    }
}

int CQoAskDlg::MeasureText(PlaneObject* plane, const std::string& text, int32_t size) {
    const int32_t tw = size * GetTextColumns();
    const int32_t question = plane != nullptr ? plane->MeasureMarkupText(text, tw) : 0;
    // At size 16 with 3 lines the field takes 48 + 6 = 54, added to the question's height, which
    // is never less than the minimum number of lines.
    SetTextSize(tw, size * inputLines_ + kInputPad + std::max(size * GetMinTextLines(), question));
    return 1;
}

void CQoAskDlg::DrawText(PlaneObject* plane, const std::string& text) {
    if (plane == nullptr) {
        return;
    }
    plane->DrawText(0, 0, text);
    plane->Update();
    const int32_t s = GetFontSize();
    const int32_t tw = GetTextWidth();
    input_ = new CQoInputBox();
    AddObject(input_);
    // An id of 0 means the field was not taken in; input_ goes back to null, which the other
    // methods check.
    if (input_->GetId() == 0) {
        delete input_;
        input_ = nullptr;
        return;
    }
    const double bottom = plane->GetBottom();
    // Centred in the strip kept at the bottom: 27 above the edge for a field 54 high.
    input_->MoveTo(plane->GetX(), bottom - (s * inputLines_ + kInputPad) / 2.0);
    input_->CreateInput(tw + kInputPad, s * inputLines_ + kInputPad, 0);
    input_->SetSize(tw, s * inputLines_);
    input_->SetBackColor(kAskDlgInputBack);
    input_->SetTextSize(s);
    input_->SetTextColor(0x000000);
    if (PlaneObject* back = input_->GetBackPlane()) {
        back->DrawBorder(kAskDlgInputBorder, 1);
        back->Update();
    }
    if (plane->GetFlags() & LUMAREX_OBJ_TOP_LAYER) {
        input_->MakeTopLayer();
    }
    PlaceZ(*input_, plane->GetZ() + kInputAbove);
    input_->Show();
    input_->Update();
    AddChild(input_, kLinkPart);
}

void CQoAskDlg::OnOk() {
    if (HasAnswered()) {
        return;
    }
    GameEvent answer = GetOkEvent();
    // Without a field an empty string is allocated, so that delete[] fits in both cases.
    char* text = input_ != nullptr ? input_->GetText() : new char[1]{0};
    // The receiver takes the text over; without one the box keeps (frees) it.
    if (IsSendable(answer) && GetObject(answer.target) != nullptr) {
        answer.data = uintptr_t(text);
    } else {
        delete[] text;
        answer.data = 0;
    }
    Answer(answer);
}

}  // namespace Lumarex

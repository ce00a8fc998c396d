/*
 * Restricts an amount box: typed input is filtered by flag and digit, appended text is cut to the
 * maximum length. Text the program appends skips the digit check, and a limit of 0 or less means
 * no limit.
 */
#include "widgets/SafeBoxInput.h"

#include <string>

namespace Lumarex {

int CSafeBoxInput::AppendText(const char* text) {
    if (text == nullptr || *text == 0) {
        return 0;
    }
    if (GetMaxLength() > 0 && GetTextLength() >= GetMaxLength()) {
        return 0;
    }
    const int result = (inputFlags_ & kSafeBoxInputBold)
                           ? CQoInputBox::AppendText((std::string("<e=b>") + text + "<>").c_str())
                           : CQoInputBox::AppendText(text);
    // The check above lets text in while any room is left, so a long append can overshoot and is
    // cut here; the result stays the base class's.
    TrimToMaxLength();
    return result;
}

void CSafeBoxInput::TrimToMaxLength() {
    const int32_t limit = GetMaxLength();
    if (limit <= 0) {
        return;
    }
    // One item per round, at most as many rounds as there are items: the
    // loop ends whatever the text, even where no item can be removed.
    for (int32_t rounds = GetItemCount(); rounds > 0 && GetTextLength() > limit; --rounds) {
        // Items are linked forward, so each round walks the chain again to find the last one.
        ChatItem* last = FirstItem();
        while (last != nullptr && last->next != nullptr) {
            last = last->next;
        }
        if (last == nullptr) {
            break;
        }
        RemoveItem(last);
    }
    Refresh();
}

void CSafeBoxInput::OnChar(const InputState& state) {
    const char c = state.character[0];
    if ((inputFlags_ & kSafeBoxInputTyping) && c >= '0' && c <= '9') {
        CQoInputBox::OnChar(state);
    }
}

void CSafeBoxInput::OnKeyDown(const InputState& state) {
    if (inputFlags_ & kSafeBoxInputTyping) {
        CQoInputBox::OnKeyDown(state);
    }
}

void CSafeBoxInput::Focus() {
    CQoInputBox::Focus();
    SetCaret(nullptr);
}

}  // namespace Lumarex

/*
 * Turns key and character events into edits of a chain of chat items and hands the text to a
 * target object. Keys go through OnKeyDown to OnKey, while typed characters come separately
 * through OnChar to AppendText, which works out the room left under the byte limit before the base
 * inserts. Typing, pasting, cutting and deleting end in Changed, which submits at once under
 * NOTIFY_CHANGE; otherwise Enter in a single-line box submits. The prompt is ordinary text marked
 * by promptShown_, so typing, keys and Focus clear it before they act.
 */
#include "widgets/QoInputBox.h"

#include <cstring>

#include "platform/Clipboard.h"
#include "platform/WindowMessages.h"
#include "widgets/ChatMarkupText.h"
#include "widgets/MavChatObject.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoInputBox::CreateInput(int32_t width, int32_t height, uint32_t flags) {
    Create(width, height, flags | kInputBoxFlags, kInputBoxTag);
    SetTextSize(height - 2);
    SetSelectable(true);
    ListenToSelf(LUMAREX_EVENT_CHAR);
    Refresh();
}

void CQoInputBox::SetSubmitOptions(uint32_t target, uint32_t code, bool hideOnSubmit) {
    submitTarget_ = target;
    submitCode_ = code;
    hideOnSubmit_ = hideOnSubmit;
}

std::string CQoInputBox::Text() {
    std::string text;
    // Objects count as their placeholder text here, and the length limit measures this same
    // string.
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (item->IsCharacter()) {
            for (int32_t i = 0; i < item->ByteCount(); ++i) {
                text += item->Byte(i);
            }
        } else {
            text += kChatObjectText;
        }
    }
    return text;
}

char* CQoInputBox::GetText() {
    const std::string text = Text();
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

int32_t CQoInputBox::GetTextLength() {
    return int32_t(Text().size());
}

int CQoInputBox::AppendText(const char* text) {
    if (text == nullptr || *text == 0) {
        return 0;
    }
    int32_t room = -1;
    if (maxLength_ > 0) {
        // A selection the text replaces gives its room back.
        int32_t selected = 0;
        if (HasSelection()) {
            ChatItem* first = nullptr;
            ChatItem* end = nullptr;
            OrderedSelection(first, end);
            for (ChatItem* item = first; item != nullptr && item != end; item = item->next) {
                selected +=
                    item->IsCharacter() ? item->ByteCount() : int32_t(std::strlen(kChatObjectText));
            }
        }
        // With a limit of 10 and 8 bytes of text, 3 of them selected, the room is 10 - (8 - 3) =
        // 5.
        room = maxLength_ - (GetTextLength() - selected);
        if (room <= 0) {
            OnTextFull();
            return 0;
        }
    }
    // The base's AppendText works within chainRoom_ (-1 for no limit) and reports a cut through
    // chainFull_. Both are reset before OnTextFull runs, so later appends made directly on the
    // base are not held to this call's room.
    chainRoom_ = room;
    chainFull_ = false;
    const int result = CMavChatBox::AppendText(text);
    const bool cut = chainFull_;
    chainRoom_ = -1;
    chainFull_ = false;
    if (cut) {
        OnTextFull();
    }
    Refresh();
    return result;
}

void CQoInputBox::AddHistory(const std::string& text) {
    if (boxFlags_ & CHATBOX_FLAG_HISTORY) {
        history_.push_back(text);
        historyIndex_ = int32_t(history_.size()) - 1;
    }
}

void CQoInputBox::HistoryStep(int32_t step) {
    // The history must not be empty, or the modulo below divides by zero; OnKey checks that before
    // it calls.
    const int32_t count = int32_t(history_.size());
    Clear();
    // Wraps both ways: with 3 entries, stepping back from 0 gives -1 % 3 = -1, then -1 + 3 = 2.
    historyIndex_ = ((historyIndex_ + step) % count + count) % count;
    // What was typed shows as typed: the entry is text, not markup.
    CMavChatBox::AppendText(EscapeChatMarkup(history_[size_t(historyIndex_)]).c_str());
    // Selected whole, so the next typed character replaces the recalled line.
    SelectAll();
}

void CQoInputBox::Submit() {
    char* text = GetText();
    AddHistory(text);
    GameEvent event = MakeGameEvent(submitTarget_, submitCode_, uintptr_t(text), GetId());
    // Only a receiver that exists takes the text over; otherwise it is ours.
    if (!IsSendable(event) || GetObject(submitTarget_) == nullptr) {
        delete[] text;
        return;
    }
    // From here the receiver owns the text, so it must not be read or freed again.
    SendEvent(&event);
}

void CQoInputBox::OnEnter() {
    if (!(boxFlags_ & CHATBOX_FLAG_HORIZONTAL) || submitTarget_ == 0 || submitCode_ == 0) {
        AppendText("\r\n");
        return;
    }
    Submit();
    if (hideOnSubmit_) {
        Hide();
        Update();
    }
}

void CQoInputBox::Changed() {
    if (boxFlags_ & CHATBOX_FLAG_NOTIFY_CHANGE) {
        Submit();
    }
}

void CQoInputBox::OnChar(const InputState& state) {
    ClearPrompt();
    char bytes[3] = {state.character[0], 0, 0};
    if (IsChatLeadByte(bytes[0])) {
        if (state.character[1] == 0) {
            return;  // half a character
        }
        bytes[1] = state.character[1];
    }
    // Enter, Tab and Backspace also arrive as characters but are handled as keys in OnKey. The
    // unsigned cast keeps bytes from 0x80 up, which a signed char would make negative, from being
    // dropped too.
    if (static_cast<unsigned char>(bytes[0]) < 0x20) {
        return;
    }
    // One character at a time: "<" and "#" are characters here, never markup.
    if (bytes[0] == '<' || bytes[0] == '#' || bytes[0] == '>') {
        const char escaped[3] = {'#', bytes[0], 0};
        AppendText(escaped);
    } else {
        AppendText(bytes);
    }
    Changed();
}

void CQoInputBox::ExtendSelection(void (CMavChatBox::*move)()) {
    // The old anchor holds only while the selection is still the one made here last; after a mouse
    // selection, say, the caret becomes the new anchor. From D, Shift+Left twice selects B up to
    // D, and Shift+Right then shrinks it to C up to D.
    const bool ours = HasSelection() && selFirst_ == shiftFirst_ && selEnd_ == shiftEnd_;
    ChatItem* anchor = ours ? shiftAnchor_ : caretItem_;
    ClearSelection();
    SetCaret(caretItem_);
    (this->*move)();
    ChatItem* now = caretItem_;
    if (now == anchor) {
        return;
    }
    const bool anchorFirst = IsBefore(anchor, now);
    SelectItems(anchorFirst ? anchor : now, anchorFirst ? now : anchor);
    shiftAnchor_ = anchor;
    shiftFirst_ = selFirst_;
    shiftEnd_ = selEnd_;
    // Set again after SelectItems, so the next Shift move goes on from the moving end.
    caretItem_ = now;
}

void CQoInputBox::CutSelection() {
    // NOCOPY stops the whole cut, so Ctrl+X does not delete text it may not copy.
    if (!HasSelection() || (boxFlags_ & CHATBOX_FLAG_NOCOPY)) {
        return;
    }
    CopySelection();
    DeleteForward();
    SetCaret(caretItem_);
    Changed();
}

int CQoInputBox::OnKey(uint32_t key, uint32_t modifiers) {
    const bool control = (modifiers & kInputControlKey) != 0;
    const bool shift = (modifiers & kInputShiftKey) != 0;
    // Up and Down recall history only in a single-line box that keeps one and has an entry;
    // otherwise they move the caret.
    const bool historyKeys = (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) &&
                             (boxFlags_ & CHATBOX_FLAG_HISTORY) && !history_.empty();
    auto caret = [&](void (CMavChatBox::*move)()) {
        if (shift) {
            ExtendSelection(move);
        } else {
            (this->*move)();
        }
        return 1;
    };
    switch (key) {
        case plat::kKeyBack:
            Backspace();
            SetCaret(caretItem_);
            Changed();
            return 1;
        case plat::kKeyTab:
            FocusNext();
            return 1;
        case plat::kKeyReturn:
            OnEnter();
            return 1;
        case plat::kKeyEscape:
            ReleaseFocus();
            return 1;
        case plat::kKeyLeft:
            return caret(&CMavChatBox::CaretLeft);
        case plat::kKeyRight:
            return caret(&CMavChatBox::CaretRight);
        case plat::kKeyUp:
            if (historyKeys) {
                HistoryStep(-1);
                return 1;
            }
            return caret(&CMavChatBox::CaretUp);
        case plat::kKeyDown:
            if (historyKeys) {
                HistoryStep(1);
                return 1;
            }
            return caret(&CMavChatBox::CaretDown);
        case plat::kKeyHome:
            return caret(&CMavChatBox::CaretHome);
        case plat::kKeyEnd:
            return caret(&CMavChatBox::CaretEnd);
        case plat::kKeyDelete:
            DeleteForward();
            SetCaret(caretItem_);
            Changed();
            return 1;
        // Without Ctrl a letter is left alone here: its character comes through OnChar.
        case 'V':
            if (control) {
                Paste();
                return 1;
            }
            return 0;
        case 'A':
            if (control) {
                SelectAll();
                return 1;
            }
            return 0;
        case 'X':
            if (control) {
                CutSelection();
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void CQoInputBox::ClearPrompt() {
    if (promptShown_) {
        Clear();
        promptShown_ = false;
    }
}

void CQoInputBox::OnKeyDown(const InputState& state) {
    ClearPrompt();
    const uint32_t modifiers = GetKeyModifiers();
    // OnKey answers 0 for C, so copying happens here, and not while selecting_ is set.
    if (OnKey(state.keyDown, modifiers) == 0 && !selecting_ && state.keyDown == 'C' &&
        (modifiers & kInputControlKey)) {
        CopySelection();
    }
}

void CQoInputBox::Paste() {
    const std::string text = plat::GetClipboardText();
    if (!text.empty()) {
        AppendText(text.c_str());
    }
    SetCaret(caretItem_);
    Changed();
}

void CQoInputBox::SetNextBox(CQoInputBox* box) {
    nextBox_ = box != nullptr ? box->GetId() : 0;
}

void CQoInputBox::FocusNext() {
    // Looked up by id at each Tab, so a next box that is gone or of another type leaves the focus
    // where it is.
    if (auto* next = dynamic_cast<CQoInputBox*>(GetObject(nextBox_))) {
        next->Focus();
    }
}

void CQoInputBox::ReleaseFocus() {
    SetFocusObject(0);
}

void CQoInputBox::Focus() {
    ClearPrompt();
    BringWidgetToTop(*this);
    SetFocusObject(GetId());
    SetCaret(caretItem_);
}

void CQoInputBox::DisableInput() {
    boxFlags_ &= ~CHATBOX_FLAG_SELECTABLE;
    UnregisterEvent(LUMAREX_EVENT_CHAR);
    UnregisterEvent(LUMAREX_EVENT_KEY_DOWN);
}

void CQoInputBox::EnableInput() {
    boxFlags_ |= CHATBOX_FLAG_SELECTABLE;
    ListenToSelf(LUMAREX_EVENT_CHAR);
    ListenToSelf(LUMAREX_EVENT_KEY_DOWN);
}

void CQoInputBox::SetNoCopy(bool on) {
    boxFlags_ = on ? boxFlags_ | CHATBOX_FLAG_NOCOPY : boxFlags_ & ~CHATBOX_FLAG_NOCOPY;
    Refresh();
}

void CQoInputBox::SetTextColored(const std::string& text, uint32_t colour) {
    // The colour changes only for the prompt; text typed later gets the kept one.
    const uint32_t kept = GetStyle().colour;
    Clear();
    SetTextColor(colour);
    AppendText(text.c_str());
    // The prompt is stored like typed text, so Text() returns it until it is cleared.
    promptShown_ = true;
    SetTextColor(kept);
}

void CQoInputBox::OnMouseDown(double x, double y) {
    CMavChatBox::OnMouseDown(x, y);
    if (promptShown_) {
        Clear();  // the prompt flag stays until the next key or focus
    }
}

int CQoInputBox::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    // Only the two input cases read through this pointer; for other codes param may hold something
    // else.
    const auto* state = reinterpret_cast<const InputState*>(event->param);
    switch (event->code) {
        case LUMAREX_EVENT_KEY_DOWN:
            if (state != nullptr) {
                OnKeyDown(*state);
            }
            return 1;
        case LUMAREX_EVENT_CHAR:
            if (state != nullptr) {
                OnChar(*state);
            }
            return 1;
        default:
            return CMavChatBox::OnEvent(event);
    }
}

}  // namespace Lumarex

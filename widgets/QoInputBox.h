// The edit box: a rich-text box in edit mode that takes typed characters
// and editing keys at a blinking caret (the input method's window opens
// there), selection by mouse and Shift, Ctrl+A/C/X/V with the desktop's
// clipboard, a grey prompt that the first key removes, a limit in bytes cut
// at a character boundary, a history of submitted lines and a submit event
// to its owner. Typed characters are appended one at a time, so a typed "<"
// or "#" never starts markup. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputState.h"
#include "widgets/MavChatBox.h"

namespace Lumarex {

// The flags every edit box has: AUTOSCROLL, SELECTABLE, EDIT, IMMEDIATE_REDRAW.
inline constexpr uint32_t kInputBoxFlags = CHATBOX_FLAG_AUTOSCROLL | CHATBOX_FLAG_SELECTABLE |
                                           CHATBOX_FLAG_EDIT | CHATBOX_FLAG_IMMEDIATE_REDRAW;
inline constexpr int32_t kInputBoxTag = 512;

class CQoInputBox : public CMavChatBox {
public:
    CQoInputBox() = default;
    using CMavChatBox::EnableInput;
    using CMavChatBox::OnKeyDown;

    int OnEvent(GameEvent* event) override;
    // An edit box takes no inline objects from markup.
    int ParsePictureMarkup(const std::string&) override { return 0; }
    // With a limit, only what fits goes in (cut at a character boundary);
    // a full box calls OnTextFull instead.
    int AppendText(const char* text) override;
    // Focus, caret and selection start; then a shown prompt goes.
    void OnMouseDown(double x, double y) override;

    // A width x height box (text size height - 2) with `flags` added to
    // kInputBoxFlags: HORIZONTAL for one line, HISTORY, NOTIFY_CHANGE,
    // NOCOPY, SCROLLBAR as needed.
    virtual void CreateInput(int32_t width, int32_t height, uint32_t flags);
    // Enter (in a single-line box) sends {target, code, data = the text (a
    // new[] text the receiver frees), param = the box's id}.
    virtual void SetSubmitOptions(uint32_t target, uint32_t code, bool hideOnSubmit);
    // Answers 1 for a key it handled.
    virtual int OnKey(uint32_t key, uint32_t modifiers);
    virtual void OnEnter();
    virtual void Submit();
    virtual void AddHistory(const std::string& text);
    virtual void OnChar(const InputState& state);
    virtual void OnKeyDown(const InputState& state);
    virtual void Paste();
    virtual void FocusNext();
    virtual void ReleaseFocus();
    virtual void OnTextFull() {}
    // A new zero-terminated text the caller frees (delete[]): the bytes of
    // the characters, "[控件]" for anything else.
    virtual char* GetText();
    virtual int32_t GetTextLength();
    virtual void SetNoCopy(bool on);
    // Tab gives this box the focus (null: none). Kept by id.
    virtual void SetNextBox(CQoInputBox* box);
    virtual void Focus();
    virtual void DisableInput();
    virtual void EnableInput();
    // A prompt in `colour`, removed by the first key, focus or press.
    virtual void SetTextColored(const std::string& text, uint32_t colour);

    // In bytes; 0 or less: none.
    void SetMaxLength(int32_t bytes) { maxLength_ = bytes > 0 ? bytes : -1; }
    int32_t GetMaxLength() const { return maxLength_; }
    // The text as GetText gives it.
    std::string Text();
    bool IsPromptShown() const { return promptShown_; }
    const std::vector<std::string>& History() const { return history_; }
    uint32_t GetSubmitTarget() const { return submitTarget_; }
    uint32_t GetSubmitCode() const { return submitCode_; }

private:
    void HistoryStep(int32_t step);
    // A caret key with Shift held: the selection runs from where it began
    // to the caret's new place.
    void ExtendSelection(void (CMavChatBox::*move)());
    void CutSelection();
    void ClearPrompt();
    void Changed();

    bool promptShown_ = false;
    bool hideOnSubmit_ = false;
    uint32_t nextBox_ = 0;
    uint32_t submitTarget_ = 0;
    uint32_t submitCode_ = 0;
    std::vector<std::string> history_;
    int32_t historyIndex_ = 0;
    int32_t maxLength_ = -1;
    // Where a Shift selection began, and the selection it made.
    ChatItem* shiftAnchor_ = nullptr;
    ChatItem* shiftFirst_ = nullptr;
    ChatItem* shiftEnd_ = nullptr;
};

}  // namespace Lumarex

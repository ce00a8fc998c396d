// What the system area asks of its bars. Each bar is a child object of the
// system area found by its name; a bar that has no such operation (or does
// not exist) is simply not asked.
#pragma once

#include <string>

namespace Lumarex {

// The object names of the system area's children.
inline constexpr const char* kAdvertBarName = "AdvertBar";
inline constexpr const char* kUserListBarName = "UserListBar";
inline constexpr const char* kMatchListBarName = "MatchListBar";
inline constexpr const char* kActivityBarName = "ActivityBar";
inline constexpr const char* kChatBoxBarName = "ChatBox";
inline constexpr const char* kInputBarName = "InputBar";
inline constexpr const char* kOperateBarName = "OpereateBar";  // spelled so
inline constexpr const char* kSubSystemName = "SubSystem";

// Every bar: placed and sized by the system area, it then lays out its parts.
class SystemBar {
public:
    virtual ~SystemBar() = default;
    virtual void LayoutBar() = 0;
};

// The chat box bar.
class SystemChatBox {
public:
    virtual ~SystemChatBox() = default;
    // Style reset, the marked-up line, scrolled to the end.
    virtual void AppendLine(const std::string& text) = 0;
    // As a line, with links on while it is laid out.
    virtual void AppendNotice(const std::string& text) = 0;
    // The text after what is there, no style reset, no scrolling.
    virtual void AppendText(const std::string& text) = 0;
    virtual void ClearChatBox() = 0;
    virtual void ToggleFacePicker() = 0;
};

// The chat input bar.
class SystemInputBar {
public:
    virtual ~SystemInputBar() = default;
    // Appends marked-up text to the edit box.
    virtual void InsertText(const std::string& text) = 0;
    virtual void ClearInput() = 0;
    virtual bool IsInputEmpty() = 0;
    // Enter in the edit box: its text comes back as the submit event.
    virtual void SubmitInput() = 0;
    virtual void AddQuickPhrase(const std::string& text) = 0;
    virtual void ToggleQuickPhraseMenu() = 0;
};

// The advert bar.
class SystemAdvertBar {
public:
    virtual ~SystemAdvertBar() = default;
    virtual void ShowAdvertText(const std::string& text) = 0;
    // The start data has come: the page of the room's advert host.
    virtual void OpenAdvertPage() = 0;
    virtual void RebuildScoreHistory() = 0;
    // The web pane, a native view over every engine object: hidden while
    // the table's layout changes, shown again after (when its tab is up).
    virtual void HideWebView() = 0;
    virtual void ShowWebView() = 0;
    // A board, dialog or pop-up list was opened and may cover the pane.
    virtual void WatchCovers() = 0;
};

}  // namespace Lumarex

// The scrolling rich-text box: a list of items (characters with their own
// size, colour, face and style, inline objects, line breaks) laid out in
// wrapped lines or one row, drawn into a text plane over a back plane, with
// scrolling, a line limit, mouse selection and copying, a caret for edit
// boxes, links and inline buttons. Text enters in the chat markup
// (ChatMarkup.cpp): plain GBK text with "#" escapes and colour shortcuts and
// tags in angle brackets. Player text must reach it escaped
// (EscapeChatMarkup). UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "comm/BlockPool.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/ChatItem.h"

namespace Lumarex {

class CQoScrollBar;
class CMavHighCharacter;

// What the box answers beside the input events.
enum : uint32_t {
    kChatBoxRedraw = 80000002,  // the deferred redraw
    kChatBoxCopy = 80000003,
    kChatBoxNotify = 80000004,  // OnNotify with the point in the param
    kChatBoxClear = 80000005,
    kChatBoxOpenUrl = 80000007,    // data: the link text (the box does not free it)
    kChatBoxOwnedText = 80000008,  // data: a new[] text the box appends and frees
    // Sent to an inline object larger than the view, and to every inline
    // object after a resize: data the view width, param its height.
    kChatObjectViewSize = 1050,
};

inline constexpr uint32_t kChatBoxDefaultFlags = CHATBOX_FLAG_AUTOSCROLL | CHATBOX_FLAG_BACK_COLOR;
inline constexpr int32_t kChatBoxDefaultMaxLines = 1000;
inline constexpr int32_t kChatBoxDefaultMaxTextSize = 1000;
// What an item that is no character stands for in the box's text.
inline constexpr const char* kChatObjectText = "[控件]";

class CMavChatBox : public CLumarexGui {
public:
    CMavChatBox();
    ~CMavChatBox() override;
    CMavChatBox(const CMavChatBox&) = delete;
    CMavChatBox& operator=(const CMavChatBox&) = delete;
    // The object's own size stays reachable beside the box's SetSize.
    using CLumarexGui::SetSize;

    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    void ScaleBy(double sx, double sy) override;
    // Draggable by its background.
    void EnableDrag(bool on) override;
    int OnEvent(GameEvent* event) override;

    // ---- creation and look ----
    // A width x height box: the back plane (its body) and the text plane,
    // the flags applied, the faces "宋体", "黑体", "幼圆", the widgets' text
    // size (property 5), then empty. `tag` is only kept.
    virtual void Create(int32_t width, int32_t height, uint32_t flags, int32_t tag);
    virtual void OnCreated() {}
    virtual void CreateScrollBar();
    virtual void RedrawBackground();
    // The box's size; ignored without a text plane or with a side below 1.
    virtual void SetSize(int32_t width, int32_t height);
    virtual void RequestRefresh() { Refresh(); }
    // At least 1; trims at once.
    virtual void SetMaxLines(int32_t lines);
    virtual void ResizeBackground(int32_t width, int32_t height);
    virtual void SetBackColor(uint32_t colour);
    virtual void SetBackPicture(const std::string& name);
    virtual void DrawOnBack(const PictureInfo& picture, int32_t x, int32_t y);
    // Style and link keys of one tag; nonzero when accepted.
    virtual int ParseMarkup(const std::string& tag);
    // One inline object; nonzero when accepted.
    virtual int ParsePictureMarkup(const std::string& tag);
    // The new count of faces.
    virtual int32_t AddFontFace(const std::string& name);
    virtual uint32_t GetViewWidth() { return viewWidth_; }
    virtual uint32_t GetViewHeight() { return viewHeight_; }
    virtual double GetTopZ();
    virtual int32_t GetItemCount() { return itemCount_; }

    // ---- content ----
    // Appends `text` (the text is owned and freed with delete[]).
    virtual int AppendOwnedText(char* text);
    // 0 for an empty text; in an edit box at the caret, replacing a selection.
    virtual int AppendText(const char* text);
    virtual int AppendObject(PObject* object);
    // The items of one marked-up text, in a chain of their own.
    virtual void ParseText(const char* text);
    // After an append: grow, or scroll to the caret or the end.
    virtual void AdjustView();
    // A redraw once per burst (at once with IMMEDIATE_REDRAW).
    virtual void Refresh();
    virtual void Backspace();
    virtual void DeleteForward();
    virtual void RemoveItemAt(int32_t index);
    // From `first` up to, not including, `end` (`end` = `first`: just it).
    virtual void RemoveRange(ChatItem* first, ChatItem* end);
    virtual void RemoveItem(ChatItem* item);
    // The object's item; with deleteIt 0 the object survives.
    virtual void RemoveObject(uint32_t id, bool deleteIt);
    virtual void MarkItem(int32_t index);
    virtual void UnmarkItem(int32_t index);
    virtual void UnmarkAll();
    virtual void DestroyItem(ChatItem* item);
    virtual void OnCleared() {}
    virtual void Clear();
    virtual void UpdateScrollBar();
    // Opens a link: only a web address, in the user's browser.
    virtual void OpenUrl(const char* text);
    virtual void ScrollUp();
    virtual void ScrollDown();
    virtual int OnUrlLoad(const std::string& name, const std::string& url, int32_t number,
                          const std::string* extra);
    virtual void OnNotify(int32_t /*x*/, int32_t /*y*/) {}

    // ---- pointer, keys, selection, caret (MavChatBoxSelection.cpp) ----
    virtual void OnMouseMove(double x, double y);
    virtual void OnMouseDrag(double x, double y);
    virtual void OnMouseDown(double x, double y);
    virtual void OnMouseUp(double x, double y);
    virtual void OnKeyDown(uint32_t key, uint32_t modifiers);
    virtual void OnDoubleClick(double x, double y);
    virtual void OnFocusLost();
    virtual void CreateCaret();
    virtual void SetCaret(ChatItem* item);
    virtual void HideCaret();
    virtual void ShowHandCursor();
    virtual void ShowArrowCursor();

    // ---- redraw and layout ----
    virtual void Relayout(bool reuse);
    // World coordinates to content coordinates.
    virtual void PointToText(double x, double y, int32_t& cx, int32_t& cy);
    virtual void TrimToMaxLines();
    // Lays out at most `count` items from `first`, continuing the line at
    // (x, lineTop); answers the cursor where the next item goes.
    virtual void LayoutItems(int32_t& x, int32_t& lineTop, ChatItem* first, int32_t count);

    // ---- the rest of the interface ----
    void SetTextOffset(int32_t x, int32_t y);
    // A fixed gap of |n| pixels between lines.
    void SetLineSpacing(int32_t n) { lineSpacing_ = -double(n < 0 ? -n : n); }
    void SetItemSpacing(int32_t n) { itemSpacing_ = n < 0 ? -n : n; }
    void SetTextSize(int32_t size) { style_.size = size; }
    void SetTextColor(uint32_t colour);
    void SetMaxTextSize(int32_t size) { maxTextSize_ = size; }
    int32_t GetMaxTextSize() const { return maxTextSize_; }
    void EnableLinks(bool on);
    void ScrollToTop();
    void ScrollToEnd();
    // The vertical offset is absolute (never above the content top).
    void SetScroll(int32_t position);
    PlaneObject* GetTextPlane() { return textPlane_; }
    PlaneObject* GetBackPlane() { return backPlane_; }
    PlaneObject* GetSelectionPlane() { return selectionPlane_; }
    PlaneObject* GetCaretPlane() { return caretPlane_; }
    uint32_t GetFlags() override { return CLumarexGui::GetFlags(); }
    uint32_t GetBoxFlags() const { return boxFlags_; }
    CQoScrollBar* GetVerticalBar() { return vertBar_; }
    CQoScrollBar* GetHorizontalBar() { return horzBar_; }
    bool IsVerticalBarShown() const { return vertBarShown_; }
    int32_t GetTag() const { return tag_; }
    int32_t GetMaxLines() const { return maxLines_; }
    int32_t GetLineCount() const { return lineCount_; }
    int32_t GetContentTop() const { return contentTop_; }
    uint32_t GetContentHeight() const { return contentHeight_; }
    uint32_t GetContentWidth() const { return contentWidth_; }
    int32_t GetScrollX() const { return scrollX_; }
    int32_t GetScrollY() const { return scrollY_; }
    int32_t GetFaceCount() const { return faceCount_; }
    const ChatFace& GetFace(int32_t index) const { return faces_[index]; }
    const ChatStyle& GetStyle() const { return style_; }
    ChatStyle& Style() { return style_; }
    bool IsRefreshPending() const { return refreshPending_; }
    int32_t GetRedrawCount() const { return redraws_; }
    // The items in display order (the first, or null).
    ChatItem* FirstItem() { return first_; }
    ChatItem* ItemAt(int32_t index);
    ChatItem* GetCaretItem() { return caretItem_; }
    bool IsCaretShown();
    bool HasSelection() const { return selFirst_ != nullptr; }
    bool IsSelecting() const { return selecting_; }
    // The selected items: from the first up to, not including, the end.
    ChatItem* SelectionFirst() { return selFirst_; }
    ChatItem* SelectionEnd() { return selEnd_; }
    // The link object of a link-text item's run, or null.
    CMavHighCharacter* FindLink(ChatItem* item);

    // ---- selection and clipboard ----
    void EnableSelection(bool on);
    void CopySelection();
    void SelectAll();
    void SelectWord(double x, double y);
    void ClearSelection();
    // Selects from `first` up to, not including, `end` (null: the end).
    void SelectItems(ChatItem* first, ChatItem* end);
    // The text of the items between: bytes of characters, captions of
    // inline objects.
    std::string TextOfItems(ChatItem* first, ChatItem* end);
    void CaretLeft();
    void CaretRight();
    void CaretUp();
    void CaretDown();
    void CaretHome();
    void CaretEnd();
    void DrawSelection(ChatItem* first, ChatItem* end);
    void RedrawSelection();

protected:
    // The current style's pieces the parser uses.
    ChatItem* NewItem();
    // One character item (one byte, or a lead and trail byte).
    void EmitChar(const char* bytes, int32_t count);
    // An object item for an inline object already made.
    void EmitObject(PObject* object, int32_t gap);
    const ChatFace* LookUpFace(const char* name);
    // Takes `bytes` of the room left; false (and the chain full) when it
    // does not fit.
    bool TakeRoom(int32_t bytes);
    // Style keys and links of one tag (ChatMarkup.cpp).
    int ApplyStyleKeys(const std::string& tag);
    int MakeLink(const std::string& link, const std::string& shown, const std::string& hover);
    void FreeChain(ChatItem* first);
    // Links the parsed chain in: before the caret item, or after the last.
    void LinkChain();
    // Lays everything out again from the first item.
    void LayoutAll();
    // Line count, content width and height from the items laid out.
    void Recount();
    // The item before `item` (null for the first or when not found).
    ChatItem* ItemBefore(ChatItem* item);
    ChatItem* LastItem();
    // The first unmarked item whose bottom is below `offset`.
    ChatItem* FirstVisible(int32_t offset);
    int32_t LineAdvance(int32_t height) const;
    int32_t LineExtra(int32_t height) const { return LineAdvance(height) - height; }
    void DrawItem(ChatItem* item, bool reuse);
    // Copies the item's pixels from where the last redraw put them.
    void CopyFromCache(const ChatItem& item);
    void LayoutRow(int32_t& x, int32_t lineTop, ChatItem* first);
    // Places the items of one line (up to, not including, `end`).
    void PlaceLine(ChatItem* start, ChatItem* end, int32_t lineTop, int32_t height);
    void ClipToView(PObject& object);
    void ApplyClips();
    void HideShownObjects();
    void ApplyFlags(uint32_t flags);
    RasterRect ViewRect();
    // The item at a content point (the following item in its right half).
    ChatItem* ItemAtPoint(int32_t cx, int32_t cy);
    ChatItem* SelectionStart();
    void OrderedSelection(ChatItem*& first, ChatItem*& end);
    bool IsBefore(ChatItem* a, ChatItem* b);
    void PlaceCaretAt(ChatItem* item);
    // A selection gives way to the caret at its start or end; false when
    // there is none.
    bool CollapseSelection(bool toEnd);
    void ShowCaretInView();

    PlaneObject* backPlane_ = nullptr;
    PlaneObject* textPlane_ = nullptr;
    PlaneObject* selectionPlane_ = nullptr;
    PlaneObject* caretPlane_ = nullptr;
    uint32_t boxFlags_ = kChatBoxDefaultFlags;
    int32_t tag_ = 0;
    int32_t maxLines_ = kChatBoxDefaultMaxLines;
    int32_t lineCount_ = 0;
    int32_t itemCount_ = 0;
    int32_t maxTextSize_ = kChatBoxDefaultMaxTextSize;
    double lineSpacing_ = 0.2;
    int32_t itemSpacing_ = 0;
    std::map<ChatItem*, uint32_t> links_;  // link-start item to link object id
    // Room left for the text being parsed, in the bytes GetText would give
    // (-1: none kept); items that do not fit are dropped whole.
    int32_t chainRoom_ = -1;
    bool chainFull_ = false;
    // The chain being parsed.
    ChatItem* chainFirst_ = nullptr;
    ChatItem* chainLast_ = nullptr;
    int32_t chainCount_ = 0;
    bool refreshPending_ = false;
    uint32_t lastRedraw_ = 0;
    int32_t redraws_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t viewWidth_ = 0;
    uint32_t viewHeight_ = 0;
    std::string backPicture_;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    int32_t contentTop_ = 0;
    int32_t scrollX_ = 0;
    int32_t scrollY_ = 0;
    int32_t lastRedrawY_ = 0;
    int32_t lastRedrawX_ = 0;
    uint32_t contentHeight_ = 0;
    uint32_t contentWidth_ = 0;
    CBlockPool pool_;
    std::vector<uint32_t> shownObjects_;
    ChatStyle style_;
    std::vector<uint8_t> cache_;  // the text plane's pixels of the last redraw
    // Layout cursor.
    int32_t cursorX_ = 0;
    int32_t cursorTop_ = 0;
    int32_t cursorHeight_ = 0;
    ChatItem* first_ = nullptr;
    ChatItem* lastLaid_ = nullptr;
    ChatItem* openLine_ = nullptr;  // first item of the open last line
    ChatItem* caretItem_ = nullptr;
    ChatItem* selFirst_ = nullptr;
    ChatItem* selEnd_ = nullptr;
    int32_t bandX_ = 0;  // the last item the previous redraw reached
    int32_t bandY_ = 0;
    uint32_t hoveredLink_ = 0;
    int32_t anchorX_ = 0;
    int32_t anchorY_ = 0;
    int32_t endX_ = 0;
    int32_t endY_ = 0;
    bool selecting_ = false;
    bool caretShown_ = false;
    ChatFace faces_[kChatFaceCount];
    int32_t faceCount_ = 0;
    CQoScrollBar* vertBar_ = nullptr;
    CQoScrollBar* horzBar_ = nullptr;
    bool vertBarShown_ = false;
    bool horzBarShown_ = false;
};

}  // namespace Lumarex

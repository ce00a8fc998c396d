// The rich-text box's interactive half: the pointer over links, mouse and
// word selection painted on the selection plane, copying to the clipboard,
// the blinking caret with the input method's window at it, and the caret
// keys.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/GameCore.h"
#include "engine/InputState.h"
#include "platform/Clipboard.h"
#include "platform/Display.h"
#include "widgets/MavChatBox.h"
#include "widgets/MavChatObject.h"
#include "widgets/MavHighCharacter.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

// Depth added to the selection plane's Z when the caret is made, so the two planes do not share
// one depth.
constexpr double kAbove = 0.01;
constexpr uint32_t kCaretBlinkMs = 500;
// The caret follows the selection plane's moves and depth; it shows and
// hides on its own.
constexpr uint32_t kLinkCaret =
    LUMAREX_LINK_OWNED | LUMAREX_LINK_UPDATE | LUMAREX_LINK_MOVE | LUMAREX_LINK_Z;
constexpr double kSelectionAlpha = 0.45;

// Word boundary for SelectWord. The single flag is tested before Byte(0), so objects and
// double-byte characters never count as spaces.
bool IsSeparator(const ChatItem* item) {
    return item->IsBreak() || ((item->flags & CHATITEM_SINGLE) && item->Byte(0) == ' ');
}

// The item whose place on its line (with the room after it) holds the
// content point, or null.
ChatItem* ItemUnderPoint(ChatItem* items, int32_t cx, int32_t cy) {
    // Ranges are half-open: an item at x 10 with its right edge at 20 and a gap of 2 is hit from
    // 10 to 21, so the gap belongs to the item before it. Marked items are passed over.
    for (ChatItem* item = items; item != nullptr; item = item->next) {
        if (!item->IsMarked() && cx >= item->x && cx < item->Right() + item->gap &&
            cy >= item->lineTop && cy < item->Bottom()) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace

void CMavChatBox::PointToText(double x, double y, int32_t& cx, int32_t& cy) {
    if (textPlane_ == nullptr) {
        cx = cy = 0;
        return;
    }
    // floor rounds down on both sides of zero: half a pixel left of the plane gives -1, where a
    // plain cast would give 0. The scroll offset then turns the view position into a content
    // position: plane left 100, scrollX_ 30 and x 112.7 give 12 + 30 = 42.
    cx = int32_t(std::floor(x - textPlane_->GetLeft())) + scrollX_;
    cy = int32_t(std::floor(y - textPlane_->GetTop())) + scrollY_;
}

ChatItem* CMavChatBox::ItemAtPoint(int32_t cx, int32_t cy) {
    if (first_ == nullptr) {
        return nullptr;
    }
    // The result is the item the caret would stand before, and null means after the last one. The
    // midpoint decides: with x 20 and width 10, a cx of 24 gives this item and 25 moves on to the
    // next. A horizontal box ignores cy.
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        for (ChatItem* item = first_; item != nullptr; item = item->next) {
            if (!item->IsMarked() && cx < item->x + item->width / 2) {
                return item;
            }
        }
        return nullptr;
    }
    // The line holding the point: the lowest line top at or above it.
    int32_t line = first_->lineTop;
    // The last match wins, which relies on line tops rising along the list. With lines at 0, 20
    // and 40, a cy of 35 picks 20; a point above the first line keeps the first line.
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (item->lineTop <= cy) {
            line = item->lineTop;
        }
    }
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (item->lineTop != line || item->IsMarked()) {
            continue;
        }
        // A break takes every point to its right, so a click past the end of a line puts the caret
        // before the break and keeps it on that line.
        if (cx < item->x + item->width / 2 || item->IsBreak()) {
            return item;
        }
        // Past the middle of the last item of a line without a break, the place is the next line's
        // first item, or null at the end of the text.
        if (item->next == nullptr || item->next->lineTop != line) {
            return item->next;
        }
    }
    return nullptr;
}

// ---- pointer ----

void CMavChatBox::OnMouseMove(double x, double y) {
    int32_t cx = 0;
    int32_t cy = 0;
    PointToText(x, y, cx, cy);
    CMavHighCharacter* link = FindLink(ItemUnderPoint(first_, cx, cy));
    if (link != nullptr) {
        // Comparing ids makes OnHover run once on entering a link, not on each move. The old link
        // is kept by id and looked up again, so a lookup that yields no link merely skips its
        // OnLeave.
        if (link->GetId() != hoveredLink_) {
            if (auto* old = dynamic_cast<CMavHighCharacter*>(GetObject(hoveredLink_))) {
                old->OnLeave(x, y);
            }
            link->OnHover(x, y);
            hoveredLink_ = link->GetId();
        }
        ShowHandCursor();
        return;
    }
    if (hoveredLink_ != 0) {
        if (auto* old = dynamic_cast<CMavHighCharacter*>(GetObject(hoveredLink_))) {
            old->OnLeave(x, y);
        }
        hoveredLink_ = 0;
        ShowArrowCursor();
    }
}

void CMavChatBox::OnMouseDown(double x, double y) {
    SetFocusObject(GetId());
    int32_t cx = 0;
    int32_t cy = 0;
    PointToText(x, y, cx, cy);
    ChatItem* under = ItemUnderPoint(first_, cx, cy);
    // Links answer the press itself, before the selectable test below, so they also work in a box
    // whose text cannot be selected.
    if (under != nullptr && (under->flags & CHATITEM_LINK_TEXT)) {
        if (CMavHighCharacter* link = FindLink(under)) {
            link->OnClick(x, y);
        }
    }
    if (!(boxFlags_ & CHATBOX_FLAG_SELECTABLE)) {
        return;
    }
    // This also resets selecting_, so it has to come before the drag is started below.
    ClearSelection();
    ChatItem* at = ItemAtPoint(cx, cy);
    if (caretPlane_ != nullptr) {
        SetCaret(at);
    } else {
        caretItem_ = at;
    }
    selecting_ = true;
    // Both points are content coordinates, so the anchor stays on its text while a drag scrolls
    // the box. Equal points select nothing until the pointer moves.
    anchorX_ = endX_ = cx;
    anchorY_ = endY_ = cy;
}

void CMavChatBox::OnMouseDrag(double x, double y) {
    if (!selecting_ || textPlane_ == nullptr) {
        return;
    }
    const RasterRect view = ViewRect();
    // Leaving the view above or below snaps the point to the first or last visible corner, so the
    // selection takes in the whole edge line whatever the pointer's x is.
    if (y < view.top) {
        x = view.left;
        y = view.top;
    } else if (y >= view.bottom) {
        x = view.right - 1;
        y = view.bottom - 1;
    }
    x = std::clamp(x, double(view.left), double(view.right - 1));
    // Sideways scroll step per drag event: half the font size, so 7 for size 15, and at least 1 so
    // that a tiny font still scrolls.
    const int32_t half = std::max(style_.size / 2, 1);
    if (int32_t(y) <= view.top) {
        ScrollUp();
    } else if (int32_t(y) >= view.bottom - 1) {
        ScrollDown();
    }
    if (int32_t(x) <= view.left && scrollX_ > 0) {
        scrollX_ = std::max(scrollX_ - half, 0);
        Refresh();
    } else if (int32_t(x) >= view.right - 1 &&
               scrollX_ + int32_t(viewWidth_) < int32_t(contentWidth_)) {
        // Clamped to the last full view: content 500, view 300, scrollX_ 195 and a step of 8 give
        // 200 instead of 203.
        scrollX_ = std::min(scrollX_ + half, int32_t(contentWidth_) - int32_t(viewWidth_));
        Refresh();
    }
    // Converted only after the scrolling above, so the end point uses the new offsets and covers
    // the text just brought into view.
    PointToText(x, y, endX_, endY_);
    RedrawSelection();
}

void CMavChatBox::OnMouseUp(double, double) {
    // Ends the drag but keeps the selected range; copying and the caret keys are refused until
    // this is cleared.
    selecting_ = false;
}

void CMavChatBox::OnDoubleClick(double x, double y) {
    SelectWord(x, y);
}

void CMavChatBox::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key == 'C' && (modifiers & kInputControlKey) && !selecting_) {
        CopySelection();
    }
}

void CMavChatBox::OnFocusLost() {
    // A null caretItem_ stands for the end of the text, so the caret's old place is forgotten
    // here. The selection is left as it is.
    caretItem_ = nullptr;
    HideCaret();
    if (boxFlags_ & CHATBOX_FLAG_HIDE_ON_FOCUS_LOST) {
        Hide();
        Update();
    }
}

void CMavChatBox::ShowHandCursor() {
    ShowCursorShape(*this, true);
}

void CMavChatBox::ShowArrowCursor() {
    ShowCursorShape(*this, false);
}

// ---- selection ----

void CMavChatBox::EnableSelection(bool on) {
    if (textPlane_ == nullptr) {
        return;
    }
    // These events arise on the text plane and are passed to the box under the same code, while
    // key presses are listened for on the box itself. The press is not in the list: OnMouseDown
    // tests the selectable flag on its own after serving links.
    const uint32_t codes[] = {LUMAREX_EVENT_LBUTTON_UP, LUMAREX_EVENT_DRAG, LUMAREX_EVENT_DBLCLICK};
    if (on) {
        for (uint32_t code : codes) {
            textPlane_->RegisterEvent(code, GetId(), code);
        }
        ListenToSelf(LUMAREX_EVENT_KEY_DOWN);
        boxFlags_ |= CHATBOX_FLAG_SELECTABLE;
    } else {
        for (uint32_t code : codes) {
            textPlane_->UnregisterEvent(code);
        }
        UnregisterEvent(LUMAREX_EVENT_KEY_DOWN);
        boxFlags_ &= ~CHATBOX_FLAG_SELECTABLE;
    }
}

bool CMavChatBox::IsBefore(ChatItem* a, ChatItem* b) {
    if (a == b) {
        return false;
    }
    // Walks the list and lets whichever of the two turns up first decide, so the cost grows with
    // the length of the text. A null b is the end and lies after every item.
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (item == a) {
            return true;
        }
        if (item == b) {
            return false;
        }
    }
    return b == nullptr;  // a is an item, b the end
}

void CMavChatBox::OrderedSelection(ChatItem*& first, ChatItem*& end) {
    first = selFirst_;
    end = selEnd_;
    // A null end already lies behind everything, so only two real items can need swapping.
    if (end != nullptr && IsBefore(end, first)) {
        std::swap(first, end);
    }
}

void CMavChatBox::SelectItems(ChatItem* first, ChatItem* end) {
    // The range is half-open: `end` is the first item not selected, and null runs to the end of
    // the text. Equal ends are an empty range and clear the selection.
    if (first == nullptr || first == end) {
        ClearSelection();
        return;
    }
    selFirst_ = first;
    selEnd_ = end;
    ChatItem* ordered = nullptr;
    ChatItem* orderedEnd = nullptr;
    OrderedSelection(ordered, orderedEnd);
    selFirst_ = ordered;
    selEnd_ = orderedEnd;
    anchorX_ = ordered->x;
    anchorY_ = ordered->lineTop;
    ChatItem* last = ItemBefore(orderedEnd);
    if (orderedEnd == nullptr) {
        last = LastItem();
    }
    if (last != nullptr) {
        endX_ = last->Right();
        endY_ = last->lineTop;
    }
    DrawSelection(selFirst_, selEnd_);
}

void CMavChatBox::SelectAll() {
    SelectItems(first_, nullptr);
}

void CMavChatBox::SelectWord(double x, double y) {
    int32_t cx = 0;
    int32_t cy = 0;
    PointToText(x, y, cx, cy);
    // Ends the drag begun by the press, so RedrawSelection paints the stored word instead of
    // recomputing it from the mouse points.
    selecting_ = false;
    ChatItem* under = nullptr;
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (!item->IsMarked() && cx >= item->x && cx < item->Right() + item->gap &&
            cy >= item->lineTop && cy < item->Bottom()) {
            under = item;
            break;
        }
    }
    if (under == nullptr) {
        return;
    }
    // A double-byte character is selected alone; the search for separators below is for runs such
    // as Latin words.
    if (under->flags & CHATITEM_DOUBLE) {
        SelectItems(under, under->next);
        return;
    }
    // The run after the nearest separator before the item.
    ChatItem* start = first_;
    // In "ab cd" with the pointer on d, start moves to c once the space is passed, and end runs on
    // to null.
    for (ChatItem* item = first_; item != nullptr && item != under; item = item->next) {
        if (IsSeparator(item)) {
            start = item->next;
        }
    }
    // On a separator the range stops before it, so the space in "ab cd" selects "ab". A separator
    // directly after another gives start == end, which clears the selection.
    ChatItem* end = under;
    if (!IsSeparator(under)) {
        while (end != nullptr && !IsSeparator(end)) {
            end = end->next;
        }
    }
    SelectItems(start, end);
}

void CMavChatBox::ClearSelection() {
    if (selectionPlane_ != nullptr) {
        selectionPlane_->Hide();
        selectionPlane_->Clear();
        selectionPlane_->Update();
    }
    selFirst_ = selEnd_ = nullptr;
    selecting_ = false;
}

void CMavChatBox::RedrawSelection() {
    // Outside a drag the stored items are authoritative and are only repainted at the current
    // scroll; during a drag the range is worked out afresh from the two points.
    if (!selecting_) {
        if (HasSelection()) {
            DrawSelection(selFirst_, selEnd_);
        }
        return;
    }
    ChatItem* a = ItemAtPoint(anchorX_, anchorY_);
    ChatItem* b = ItemAtPoint(endX_, endY_);
    // The range is empty for now but the drag goes on, so the plane is cleared by hand:
    // ClearSelection would also reset selecting_.
    if (a == b) {
        selFirst_ = selEnd_ = nullptr;
        if (selectionPlane_ != nullptr) {
            selectionPlane_->Clear();
            selectionPlane_->Update();
        }
        return;
    }
    // A null means the end of the text and so must be the second bound. As a and b differ here,
    // the first is an item after the swap.
    if (a == nullptr || (b != nullptr && IsBefore(b, a))) {
        std::swap(a, b);
    }
    selFirst_ = a;
    selEnd_ = b;
    DrawSelection(a, b);
}

void CMavChatBox::DrawSelection(ChatItem* first, ChatItem* end) {
    if (selectionPlane_ == nullptr || first == nullptr) {
        return;
    }
    // The caret and a painted selection are not shown together, which is why the caret keys try
    // CollapseSelection before asking whether the caret is shown.
    HideCaret();
    selectionPlane_->SetAlpha(kSelectionAlpha);
    selectionPlane_->Show();
    selectionPlane_->Clear();
    for (ChatItem* item = first; item != nullptr && item != end; item = item->next) {
        if (item->IsMarked()) {
            continue;
        }
        const int32_t height = item->Bottom() - item->lineTop;
        // The gap is included so that neighbouring items paint as one band. An item from 10 to 20
        // with a gap of 2 and scrollX_ 5 is painted from 5 to 16.
        selectionPlane_->DrawRect(item->x - scrollX_, item->lineTop - scrollY_,
                                  item->Right() + item->gap - scrollX_ - 1,
                                  item->Bottom() + LineExtra(height) - scrollY_ - 1, true);
    }
    selectionPlane_->Update();
}

std::string CMavChatBox::TextOfItems(ChatItem* first, ChatItem* end) {
    std::string text;
    for (ChatItem* item = first; item != nullptr && item != end; item = item->next) {
        // Characters are copied byte by byte, so a double-byte one stays whole. An object adds its
        // caption, or the placeholder if the lookup finds none; other items add nothing.
        if (item->IsCharacter()) {
            for (int32_t i = 0; i < item->ByteCount(); ++i) {
                text += item->Byte(i);
            }
        } else if (item->flags & CHATITEM_OBJECT) {
            auto* object = dynamic_cast<CMavChatObject*>(GetObject(item->content));
            text += object != nullptr ? object->GetCaption() : std::string("[未知物体]");
        }
    }
    return text;
}

void CMavChatBox::CopySelection() {
    // Only selFirst_ is tested, because a null selEnd_ is a valid bound, the end of the text.
    if ((boxFlags_ & CHATBOX_FLAG_NOCOPY) || selecting_ || selFirst_ == nullptr) {
        return;
    }
    ChatItem* first = nullptr;
    ChatItem* end = nullptr;
    OrderedSelection(first, end);
    plat::SetClipboardText(TextOfItems(first, end));
}

// ---- caret ----

bool CMavChatBox::IsCaretShown() {
    return caretPlane_ != nullptr && caretShown_;
}

void CMavChatBox::CreateCaret() {
    // Made once, and only when the selection plane that becomes its owner exists. The size given
    // here is provisional: SetCaret fits the height to the line.
    if (caretPlane_ != nullptr || selectionPlane_ == nullptr) {
        return;
    }
    caretPlane_ = CreatePlane(1, 10, style_.colour);
    if (caretPlane_ == nullptr) {
        return;
    }
    caretPlane_->SetZ(selectionPlane_->GetZ() + kAbove);
    ClipToView(*caretPlane_);
    caretPlane_->Hide();
    selectionPlane_->AddChild(caretPlane_, kLinkCaret);
    caretPlane_->Update();
}

void CMavChatBox::SetCaret(ChatItem* item) {
    // Stored before the plane test, so the caret's place is known even when nothing can be drawn.
    caretItem_ = item;
    if (caretPlane_ == nullptr || textPlane_ == nullptr) {
        return;
    }
    const bool horizontal = (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) != 0;
    int32_t x = 0;
    int32_t top = contentTop_;
    int32_t height = horizontal ? int32_t(viewHeight_) : std::max(style_.size, 1);
    if (item != nullptr) {
        x = item->x;
        top = item->lineTop;
        height = item->Bottom() - item->lineTop;
    } else if (ChatItem* last = LastItem()) {
        const int32_t lineHeight = last->Bottom() - last->lineTop;
        // After a final break the caret belongs on the empty line below, which has no item of its
        // own; its top is derived from the break's line.
        if (last->IsBreak() && !horizontal) {
            x = 0;
            top = last->lineTop + LineAdvance(lineHeight);
        } else {
            x = last->Right();
            top = last->lineTop;
        }
        height = lineHeight;
    }
    if (horizontal) {
        top = 0;
        height = int32_t(viewHeight_);
    }
    height = std::max(height, 1);
    ResizePlane(*caretPlane_, 1, height);
    caretPlane_->Clear();
    const double left = textPlane_->GetLeft() + x - scrollX_;
    const double topY = textPlane_->GetTop() + top - scrollY_;
    // MoveTo places the plane's centre, so half of the width and height is added: a top of 40 and
    // height of 16 give 48.
    caretPlane_->MoveTo(left + 0.5, topY + height / 2.0);
    ClipToView(*caretPlane_);
    caretPlane_->SetAlpha(1.0);
    caretPlane_->Show();
    caretPlane_->Update();
    // An earlier blink is stopped first, so two never run on the plane and each caret move starts
    // a new blink from full opacity.
    StopObjectEvents(caretPlane_->GetId());
    AnimBlink(caretPlane_, 1.0, -1, kCaretBlinkMs, 1.0, 0.0, nullptr);
    caretShown_ = true;
    // The input method's composition window opens at the caret.
    if (GameCore* core = GetCore()) {
        RasterRect view;
        GetViewRect(view);
        const int32_t cx = int32_t(left) - view.left;
        const int32_t cy = int32_t(topY) - view.top;
        plat::Display().SetTextCaret(core->GetWindowHandle(), {cx, cy, cx + 1, cy + height});
    }
}

void CMavChatBox::HideCaret() {
    if (caretPlane_ == nullptr) {
        return;
    }
    // The blink is stopped before hiding so that it cannot go on changing the plane. caretItem_
    // stays, so the position outlives the hiding.
    StopObjectEvents(caretPlane_->GetId());
    caretPlane_->Hide();
    caretPlane_->Update();
    caretShown_ = false;
}

void CMavChatBox::ShowCaretInView() {
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        const int32_t x = caretItem_ != nullptr ? caretItem_->x : int32_t(contentWidth_);
        // Scrolls no further than needed. The 2 leaves room for the one-pixel caret and a pixel
        // beside it: x 300, view 200 and scrollX_ 50 give a new scroll of 102.
        if (x < scrollX_) {
            scrollX_ = x;
        } else if (x + 2 - scrollX_ > int32_t(viewWidth_)) {
            scrollX_ = x + 2 - int32_t(viewWidth_);
        }
        Refresh();
        return;
    }
    if (caretItem_ == nullptr) {
        ScrollToEnd();
        return;
    }
    // A line above the view is brought to its top, one below to its bottom: Bottom() 500 in a view
    // 200 high scrolls to 300.
    if (caretItem_->lineTop < scrollY_) {
        SetScroll(caretItem_->lineTop);
    } else if (caretItem_->Bottom() > scrollY_ + int32_t(viewHeight_)) {
        SetScroll(caretItem_->Bottom() - int32_t(viewHeight_));
    }
}

void CMavChatBox::PlaceCaretAt(ChatItem* item) {
    // Must come first, because ShowCaretInView reads the caretItem_ set here.
    SetCaret(item);
    ShowCaretInView();
    Refresh();
}

bool CMavChatBox::CollapseSelection(bool toEnd) {
    if (!HasSelection()) {
        return false;
    }
    ChatItem* first = nullptr;
    ChatItem* end = nullptr;
    // The bounds are copied out before ClearSelection sets them to null. True tells the caller
    // that the key has been used up.
    OrderedSelection(first, end);
    ClearSelection();
    PlaceCaretAt(toEnd ? end : first);
    return true;
}

void CMavChatBox::CaretLeft() {
    if (selecting_ || CollapseSelection(false)) {
        return;
    }
    // The second test also covers an empty box, where both pointers are null.
    if (!IsCaretShown() || caretItem_ == first_) {
        return;
    }
    ChatItem* before = caretItem_ != nullptr ? ItemBefore(caretItem_) : LastItem();
    if (before != nullptr) {
        PlaceCaretAt(before);
    }
}

void CMavChatBox::CaretRight() {
    if (selecting_ || CollapseSelection(true)) {
        return;
    }
    if (!IsCaretShown() || caretItem_ == nullptr) {
        return;
    }
    // A null next is the place after the last item, so no special case is needed.
    PlaceCaretAt(caretItem_->next);
}

// The items of the line `top`: its first and the one after its last.
namespace {
// `last` is the line's last item itself; callers step to last->next for the place behind it. Both
// stay null if no item has that top, so callers pass a top taken from an item.
struct LineSpan {
    ChatItem* first = nullptr;
    ChatItem* last = nullptr;
};
LineSpan FindLine(ChatItem* items, int32_t top) {
    LineSpan span;
    for (ChatItem* item = items; item != nullptr; item = item->next) {
        if (item->lineTop == top) {
            if (span.first == nullptr) {
                span.first = item;
            }
            span.last = item;
        }
    }
    return span;
}
// The line's first item reaching right of x, else `fallback`.
ChatItem* ItemAtColumn(const LineSpan& line, int32_t x, ChatItem* fallback) {
    for (ChatItem* item = line.first; item != nullptr && item != line.last->next;
         item = item->next) {
        // With items from 0 to 10 and 10 to 20, column 12 picks the second, and so does 10.
        if (!item->IsMarked() && item->Right() > x) {
            return item;
        }
    }
    return fallback;
}
}  // namespace

void CMavChatBox::CaretUp() {
    if (selecting_ || !IsCaretShown() || first_ == nullptr ||
        (boxFlags_ & CHATBOX_FLAG_HORIZONTAL)) {
        return;
    }
    ChatItem* at = caretItem_ != nullptr ? caretItem_ : LastItem();
    const int32_t x = caretItem_ != nullptr ? at->x : at->Right();
    // Behind a final break the caret stands on an empty line that no item has. INT32_MAX puts it
    // below all lines, so the break's own line counts as the one above.
    const int32_t top = caretItem_ == nullptr && at->IsBreak() ? INT32_MAX : at->lineTop;
    int32_t above = INT32_MIN;
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (item->lineTop < top) {
            above = std::max(above, item->lineTop);
        }
    }
    if (above == INT32_MIN) {
        return;  // the first line
    }
    const LineSpan line = FindLine(first_, above);
    // If the line is too short for the column, the caret goes before its last item; the place
    // after it could already be the line being left.
    PlaceCaretAt(ItemAtColumn(line, x, line.last));
}

void CMavChatBox::CaretDown() {
    if (selecting_ || !IsCaretShown() || (boxFlags_ & CHATBOX_FLAG_HORIZONTAL)) {
        return;
    }
    if (caretItem_ == nullptr) {
        ScrollToEnd();
        return;
    }
    const int32_t x = caretItem_->x;
    const int32_t top = caretItem_->lineTop;
    int32_t below = INT32_MAX;
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (item->lineTop > top) {
            below = std::min(below, item->lineTop);
        }
    }
    // No line below: the caret goes to the end of the text, which after a final break is the empty
    // line.
    if (below == INT32_MAX) {
        ScrollToEnd();
        PlaceCaretAt(nullptr);
        return;
    }
    const LineSpan line = FindLine(first_, below);
    PlaceCaretAt(ItemAtColumn(line, x, line.last->IsBreak() ? line.last : line.last->next));
}

void CMavChatBox::CaretHome() {
    if (selecting_ || !IsCaretShown()) {
        return;
    }
    ClearSelection();
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        PlaceCaretAt(first_);
        return;
    }
    ChatItem* at = caretItem_ != nullptr ? caretItem_ : LastItem();
    if (at == nullptr || (caretItem_ == nullptr && at->IsBreak())) {
        return;  // already at the start of the empty last line
    }
    // The top comes from an item, so the line has at least that one and `first` is not null.
    PlaceCaretAt(FindLine(first_, at->lineTop).first);
}

void CMavChatBox::CaretEnd() {
    if (selecting_ || !IsCaretShown()) {
        return;
    }
    ClearSelection();
    if (caretItem_ == nullptr || (boxFlags_ & CHATBOX_FLAG_HORIZONTAL)) {
        PlaceCaretAt(nullptr);
        return;
    }
    const LineSpan line = FindLine(first_, caretItem_->lineTop);
    // Before the break the caret is still on this line, after it on the next. At the end of the
    // text last->next is null, the end position.
    PlaceCaretAt(line.last->IsBreak() ? line.last : line.last->next);
}

}  // namespace Lumarex

// The rich-text box's layout, size, scrolling and redraw.
#include <algorithm>
#include <climits>
#include <cstring>

#include "widgets/MavChatBox.h"
#include "widgets/QoScrollBar.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr uint32_t kLinkShownObject = 0x1980A3;
// Z offsets: DrawItem puts an inline object this far over the text plane, and UpdateScrollBar puts
// a bar kBarAbove over the back plane.
constexpr double kObjectAbove = 0.001;
constexpr double kBarAbove = 0.2;
constexpr uint32_t kRedrawDelayMs = 5;

// The room an item takes in its line. A marked item takes none, so it can neither cause a wrap nor
// push its neighbours along.
int32_t ItemExtent(const ChatItem* item) {
    return item->IsMarked() ? 0 : item->width + item->gap;
}

}  // namespace

int32_t CMavChatBox::LineAdvance(int32_t height) const {
    if (lineSpacing_ >= 0) {
        return int32_t(height * (1.0 + lineSpacing_));
    }
    return height + int32_t(-lineSpacing_);
}

// Positions start at x = 0 whatever the layout cursor says, so `start` must be the line's first
// item. It may run again on a line already placed, which is how an open line gets realigned after
// growing. contentWidth_ can only rise here; LayoutAll resets it.
void CMavChatBox::PlaceLine(ChatItem* start, ChatItem* end, int32_t lineTop, int32_t height) {
    int32_t x = 0;
    ChatItem* before = nullptr;
    for (ChatItem* item = start; item != nullptr && item != end; item = item->next) {
        // Marked items get the line's top as well: TrimToMaxLines recognises the items of one line
        // by equal lineTop.
        item->lineTop = lineTop;
        if (item->IsMarked()) {
            item->x = before != nullptr ? before->x : x;
            item->y = before != nullptr ? before->y : lineTop;
        } else {
            item->x = x;
            item->y = lineTop + height - item->height;
            x += item->width + item->gap;
            contentWidth_ = std::max(contentWidth_, uint32_t(std::max(item->Right(), 0)));
        }
        before = item;
    }
}

// Single-row layout: breaks and the view width are ignored, the chain is followed to its end, and
// lineCount_ and openLine_ stay untouched.
void CMavChatBox::LayoutRow(int32_t& x, int32_t lineTop, ChatItem* first) {
    ChatItem* before = nullptr;
    for (ChatItem* item = first; item != nullptr; item = item->next) {
        item->lineTop = lineTop;
        if (item->IsMarked()) {
            item->x = before != nullptr ? before->x : x;
            item->y = before != nullptr ? before->y : 0;
        } else {
            item->x = x;
            // Bottom-aligned one pixel above the view's lower edge: view 30, item 16 gives y = 13.
            // An item too tall for that starts at 0. The result depends on the view height, so a
            // resize needs a new layout.
            item->y = std::max(int32_t(viewHeight_) - item->height - 1, 0);
            x += item->width + item->gap;
            contentWidth_ = std::max(contentWidth_, uint32_t(std::max(x, 0)));
        }
        before = item;
    }
    cursorHeight_ = int32_t(viewHeight_);
}

// `x` and `lineTop` are only part of the cursor: cursorHeight_ and openLine_ carry the height and
// first item of an unfinished line from one call to the next. All four must stay in step, or a
// continued line is placed from the wrong item or with the wrong height.
void CMavChatBox::LayoutItems(int32_t& x, int32_t& lineTop, ChatItem* first, int32_t count) {
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        LayoutRow(x, lineTop, first);
        return;
    }
    const int32_t view = int32_t(viewWidth_);
    const int32_t startHeight = cursorHeight_;
    int32_t height = cursorHeight_;
    bool continued = x > 0 && openLine_ != nullptr;  // a line an earlier call began
    // A continued line is placed again from its own first item, not from `first`. If it was 16
    // high and a 24 high item joins it, the earlier items must move down by 8.
    ChatItem* lineStart = continued ? openLine_ : first;
    auto closeLine = [&](ChatItem* end) {
        PlaceLine(lineStart, end, lineTop, height);
        if (continued && height > startHeight) {
            // The line grew taller than what the last redraw drew of it.
            bandX_ = 0;
            // One pixel above this line's top: DrawItem may still copy the lines above from the
            // cache, but draws this line afresh.
            bandY_ = lineTop - 1;
        }
        ++lineCount_;
        lineTop += LineAdvance(height);
        x = 0;
        height = 0;
        lineStart = end;
        continued = false;
    };
    ChatItem* item = first;
    for (int32_t n = 0; item != nullptr && n < count; item = item->next, ++n) {
        const int32_t extent = ItemExtent(item);
        // Needed for the first item of a call that continues a line, since the look-ahead below
        // stops at the end of the previous call. With view 100 and x = 90, an item of extent 16
        // wraps.
        if (x > 0 && x + extent > view) {
            closeLine(item);
        }
        if (x == 0 && extent > view) {
            // Wider than the view: a line of its own.
            PlaceLine(lineStart, item->next, lineTop, item->height);
            ++lineCount_;
            // The next line follows directly below: LineAdvance is not applied after an item wider
            // than the view.
            lineTop += item->height;
            lineStart = item->next;
            height = 0;
            continued = false;
            continue;
        }
        x += extent;
        height = std::max(height, int32_t(item->height));
        ChatItem* next = item->next;
        // Looking ahead closes a full line at once, so the cursor handed back is already at the
        // start of the next one. The last item of a call has no look-ahead and leaves its line
        // open.
        const bool nextDoesNotFit = next != nullptr && n + 1 < count && x + ItemExtent(next) > view;
        if (item->IsBreak() || nextDoesNotFit) {
            closeLine(next);
        }
    }
    // The rest forms an open line: it is placed so that it can be drawn, but lineCount_ does not
    // include it until a later call closes it.
    if (lineStart != item) {
        PlaceLine(lineStart, item, lineTop, height);
        if (continued && height > startHeight) {
            bandX_ = 0;
            bandY_ = lineTop - 1;
        }
        openLine_ = lineStart;
    } else {
        openLine_ = nullptr;
    }
    cursorHeight_ = height;
}

// The counters are reset first because LayoutItems adds to lineCount_ and only raises
// contentWidth_. Layout begins at contentTop_, which is above 0 once lines have been trimmed.
void CMavChatBox::LayoutAll() {
    lineCount_ = 0;
    contentWidth_ = 0;
    cursorX_ = 0;
    cursorTop_ = contentTop_;
    cursorHeight_ = 0;
    openLine_ = nullptr;
    LayoutItems(cursorX_, cursorTop_, first_, INT32_MAX);
    lastLaid_ = nullptr;
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        lastLaid_ = item;
    }
    // Every item may have moved: nothing of the last redraw is reused.
    bandX_ = bandY_ = INT32_MIN;
}

// Sets the height alone; lineCount_ and contentWidth_ are kept up by the layout. The spacing below
// the last line is not included, and an empty box has height 0.
void CMavChatBox::Recount() {
    ChatItem* last = LastItem();
    contentHeight_ = last != nullptr ? uint32_t(std::max(last->Bottom() - contentTop_, 0)) : 0;
}

// Drops whole lines from the top without moving the items that stay: contentTop_ goes down
// instead. With 1002 closed lines, a limit of 1000 and an advance of 19, contentTop_ rises from 0
// to 38. Ends by settling contentHeight_, so callers adjust the view after it.
void CMavChatBox::TrimToMaxLines() {
    bool trimmed = false;
    // The open line is spared even over the limit: it is not counted in lineCount_, and the next
    // LayoutItems call continues from its first item.
    while (lineCount_ > maxLines_ && first_ != nullptr && first_ != openLine_) {
        const int32_t top = first_->lineTop;
        ChatItem* item = first_;
        while (item != nullptr && item->lineTop == top && item != openLine_) {
            ChatItem* next = item->next;
            if (item == caretItem_) {
                caretItem_ = next;
            }
            if (item == lastLaid_) {
                lastLaid_ = nullptr;
            }
            DestroyItem(item);
            --itemCount_;
            item = next;
        }
        first_ = item;
        // With no item left, the content begins where the next append will be laid out.
        contentTop_ = item != nullptr ? item->lineTop : cursorTop_;
        --lineCount_;
        trimmed = true;
    }
    if (trimmed) {
        // The selection's ends may have been among the items just destroyed, and scrollY_ may
        // point into lines that are gone.
        ClearSelection();
        scrollY_ = std::max(scrollY_, contentTop_);
        if (lastLaid_ == nullptr) {
            lastLaid_ = LastItem();
        }
    }
    Recount();
    ChatItem* last = LastItem();
    if (contentHeight_ > viewHeight_ && last != nullptr) {
        if (boxFlags_ & CHATBOX_FLAG_EDIT) {
            // Room for the caret on a new line.
            const int32_t height = last->Bottom() - last->lineTop;
            contentHeight_ += uint32_t(height + LineExtra(height));
        }
    } else if (contentHeight_ < viewHeight_) {
        scrollY_ = contentTop_;
    }
}

// Walks from the first item, so the cost grows with the content. An item ending exactly at
// `offset` counts as above it: one spanning 0 to 16 is passed over at offset 16. Null when nothing
// reaches below.
ChatItem* CMavChatBox::FirstVisible(int32_t offset) {
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (!item->IsMarked() && item->Bottom() > offset) {
            return item;
        }
    }
    return nullptr;
}

// Takes the outer size, bars included; the view is what the shown bars leave. The steps depend on
// each other: objects are measured before the layout, the layout comes before trimming and
// scrolling, and the redraw comes last.
void CMavChatBox::SetSize(int32_t width, int32_t height) {
    if (textPlane_ == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const bool vertical = vertBarShown_ && vertBar_ != nullptr;
    const bool horizontal = horzBarShown_ && horzBar_ != nullptr;
    const int32_t barWidth = vertical ? int32_t(vertBar_->GetWidth()) : 0;
    const int32_t barHeight = horizontal ? int32_t(horzBar_->GetHeight()) : 0;
    viewWidth_ = uint32_t(std::max(width - barWidth, 1));
    viewHeight_ = uint32_t(std::max(height - barHeight, 1));
    // Planes are placed by their centre, so a bar shifts the text by half its size: width 300 with
    // a bar of 16 gives a view of 284 centred 8 pixels further left.
    const double cx = GetX() + offsetX_ - barWidth / 2.0;
    const double cy = GetY() + offsetY_ - barHeight / 2.0;
    ResizePlane(*textPlane_, int32_t(viewWidth_), int32_t(viewHeight_));
    textPlane_->MoveTo(cx, cy);
    textPlane_->Clear();
    if (selectionPlane_ != nullptr) {
        ResizePlane(*selectionPlane_, int32_t(viewWidth_), int32_t(viewHeight_));
        selectionPlane_->MoveTo(cx, cy);
        selectionPlane_->Clear();
    }
    if (vertical) {
        vertBar_->MoveTo(textPlane_->GetRight() + barWidth / 2.0, cy);
        vertBar_->ScaleTo(barWidth, height);
    }
    if (horizontal) {
        horzBar_->MoveTo(cx, textPlane_->GetBottom() + barHeight / 2.0);
        horzBar_->ScaleTo(width, barHeight);
    }
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if (!(item->flags & CHATITEM_OBJECT)) {
            continue;
        }
        if (PObject* object = GetObject(item->content)) {
            // Sent before measuring, so that a size the object takes on in answer is the one laid
            // out. The clamps keep the values within the 16-bit fields.
            SendEvent(MakeGameEvent(object->GetId(), kChatObjectViewSize, viewWidth_, viewHeight_));
            item->width = uint16_t(std::clamp(object->GetWidth(), 0.0, 65535.0));
            item->height = uint16_t(std::clamp(object->GetHeight(), 0.0, 65535.0));
        }
    }
    ApplyClips();
    cache_.assign(size_t(viewWidth_) * viewHeight_ * 4, 0);
    if (first_ != nullptr) {
        // Must be found with the old positions: after LayoutAll, scrollY_ follows this item to its
        // new y, so the same text stays at the top. It is used before TrimToMaxLines, which may
        // destroy it.
        ChatItem* top = FirstVisible(scrollY_);
        LayoutAll();
        if (top != nullptr) {
            scrollY_ = std::max(top->y, contentTop_);
        }
        Recount();
        TrimToMaxLines();
        AdjustView();
    } else {
        contentHeight_ = contentWidth_ = 0;
        scrollY_ = contentTop_;
    }
    Relayout(false);
}

// Expects contentHeight_ to be settled. Growing fits the box to its content when the screen has
// room; otherwise the view scrolls to the caret, or to the end without one.
void CMavChatBox::AdjustView() {
    const int32_t viewW = int32_t(viewWidth_);
    const int32_t viewH = int32_t(viewHeight_);
    if (boxFlags_ & CHATBOX_FLAG_AUTOGROW) {
        const int64_t room = int64_t(GetScreenHeight()) - int64_t(GetHeight());
        if (room > int64_t(contentHeight_) && contentHeight_ > 0 && contentHeight_ != viewHeight_) {
            const double top = GetTop();
            const int32_t grown = int32_t(contentHeight_);
            ResizeBackground(viewW, grown);
            // Keeps the top edge in place: top 100 and a new height of 60 put the centre at 130.
            // SetSize then calls back here, where equal content and view heights stop another
            // round.
            MoveTo(GetX(), top + grown / 2.0);
            SetSize(viewW, grown);
            return;
        }
    }
    if (!(boxFlags_ & CHATBOX_FLAG_AUTOSCROLL)) {
        return;
    }
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        const int32_t p = caretItem_ != nullptr ? caretItem_->Right() : int32_t(contentWidth_);
        if (p - scrollX_ >= viewW) {
            // Leaves two pixels right of the caret: p = 300 in a view of 200 gives scrollX_ = 102.
            // SetScroll would clamp that to 100 at the end of the content.
            scrollX_ = p - viewW + 2;
        }
        return;
    }
    if (caretItem_ != nullptr) {
        const int32_t lineTop = caretItem_->lineTop;
        const int32_t height = caretItem_->Bottom() - lineTop;
        if (lineTop < scrollY_ || lineTop + height >= scrollY_ + viewH) {
            // The caret's line goes to the top of the view, or as near as the clamp in SetScroll
            // allows.
            SetScroll(lineTop);
        }
    } else {
        ScrollToEnd();
    }
}

// Runs at the end of each redraw. Showing or hiding a bar changes the view, so it calls SetSize,
// which redraws and enters here again.
void CMavChatBox::UpdateScrollBar() {
    if (!(boxFlags_ & CHATBOX_FLAG_SCROLLBAR)) {
        return;
    }
    const double step = style_.size;
    if (vertBar_ != nullptr && !(boxFlags_ & CHATBOX_FLAG_HORIZONTAL)) {
        const double position = scrollY_ - contentTop_;
        if (contentHeight_ > viewHeight_) {
            if (!vertBarShown_) {
                PlaceZ(*vertBar_, backPlane_->GetZ() + kBarAbove);
                vertBar_->Show();
                vertBar_->Update();
                // Set before SetSize, which reads it to take the bar off the view; the nested call
                // also relies on it not to show the bar a second time.
                vertBarShown_ = true;
                SetSize(int32_t(viewWidth_), int32_t(viewHeight_));
            }
            // Reads the members afresh, since the narrower view may have wrapped the text into
            // more lines.
            vertBar_->SetRange(scrollY_ - contentTop_, viewHeight_, contentHeight_, step);
        } else if (vertBarShown_) {
            vertBar_->Hide();
            vertBar_->Update();
            vertBarShown_ = false;
            // SetSize wants the outer size: a view of 284 beside a bar of 16 goes back to 300.
            SetSize(int32_t(viewWidth_) + int32_t(vertBar_->GetWidth()), int32_t(viewHeight_));
            vertBar_->SetRange(position, contentHeight_, contentHeight_, step);
        }
    }
    if (horzBar_ != nullptr && (boxFlags_ & CHATBOX_FLAG_HORIZONTAL)) {
        const double position = scrollX_;
        if (contentWidth_ > viewWidth_) {
            if (!horzBarShown_) {
                PlaceZ(*horzBar_, backPlane_->GetZ() + kBarAbove);
                horzBar_->Show();
                horzBar_->Update();
                horzBarShown_ = true;
                SetSize(int32_t(viewWidth_), int32_t(viewHeight_));
            }
            horzBar_->SetRange(scrollX_, viewWidth_, contentWidth_, step);
        } else if (horzBarShown_) {
            horzBar_->Hide();
            horzBar_->Update();
            horzBarShown_ = false;
            SetSize(int32_t(viewWidth_), int32_t(viewHeight_) + int32_t(horzBar_->GetHeight()));
            horzBar_->SetRange(position, contentWidth_, contentWidth_, step);
        }
    }
}

// ---- scrolling ----

void CMavChatBox::ScrollToTop() {
    // The top is contentTop_, not 0, because trimming moves it down.
    if (scrollY_ != contentTop_) {
        scrollY_ = contentTop_;
        Refresh();
    }
}

void CMavChatBox::ScrollToEnd() {
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        if (contentWidth_ >= viewWidth_) {
            scrollX_ = int32_t(contentWidth_ - viewWidth_);
        }
    } else if (contentHeight_ >= viewHeight_) {
        // Offsets are absolute: content 500 high from top 38 in a view of 200 ends at 338. The
        // test before it keeps the unsigned difference from wrapping.
        scrollY_ = contentTop_ + int32_t(contentHeight_ - viewHeight_);
    }
    Refresh();
}

// Content smaller than the view makes both limits equal, so the clamp's upper bound cannot fall
// below its lower one.
void CMavChatBox::SetScroll(int32_t position) {
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        const int32_t most = contentWidth_ > viewWidth_ ? int32_t(contentWidth_ - viewWidth_) : 0;
        scrollX_ = std::clamp(position, 0, most);
    } else {
        const int32_t most = contentHeight_ > viewHeight_
                                 ? contentTop_ + int32_t(contentHeight_ - viewHeight_)
                                 : contentTop_;
        scrollY_ = std::clamp(position, contentTop_, most);
    }
    Refresh();
}

void CMavChatBox::ScrollDown() {
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        if (contentWidth_ > viewWidth_) {
            SetScroll(scrollX_ + int32_t(viewWidth_));
        }
        return;
    }
    if (contentHeight_ <= viewHeight_) {
        return;
    }
    // A step is three times the height of the line at the top of the view, so large text scrolls
    // further; the current text size stands in when nothing is visible.
    ChatItem* top = FirstVisible(scrollY_);
    const int32_t line = top != nullptr ? top->Bottom() - top->lineTop : style_.size;
    SetScroll(std::min(scrollY_ + 3 * line, contentTop_ + int32_t(contentHeight_ - viewHeight_)));
}

void CMavChatBox::ScrollUp() {
    if (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) {
        if (contentWidth_ > viewWidth_ && scrollX_ > 0) {
            SetScroll(scrollX_ - int32_t(viewWidth_));
        }
        return;
    }
    ChatItem* top = FirstVisible(scrollY_);
    const int32_t line = top != nullptr ? top->Bottom() - top->lineTop : style_.size;
    SetScroll(std::max(scrollY_ - 3 * line, contentTop_));
}

// ---- redraw ----

void CMavChatBox::Refresh() {
    if (refreshPending_ || textPlane_ == nullptr) {
        return;
    }
    if (boxFlags_ & CHATBOX_FLAG_IMMEDIATE_REDRAW) {
        Relayout(true);
        return;
    }
    // Further calls return early until Relayout clears the flag, so a burst of changes shares one
    // redraw.
    refreshPending_ = true;
    const GameEvent redraw = MakeGameEvent(GetId(), kChatBoxRedraw);
    if (AnimWait(kRedrawDelayMs, &redraw) == 0) {
        Relayout(true);  // no engine to wait with
    }
}

// Works on ids, not pointers: an object shown by the last redraw may be gone by now, and its id
// then finds nothing.
void CMavChatBox::HideShownObjects() {
    for (uint32_t id : shownObjects_) {
        if (PObject* object = GetObject(id)) {
            object->Hide();
            object->Update();
            if (textPlane_ != nullptr) {
                textPlane_->SetLinkFlags(id, LUMAREX_LINK_OWNED);
            }
        }
    }
    shownObjects_.clear();
}

// Draws the items where they already are; positions come from LayoutItems, which must have run
// before. With `reuse`, pixels of the previous redraw are copied where they still hold.
void CMavChatBox::Relayout(bool reuse) {
    refreshPending_ = false;
    if (textPlane_ == nullptr) {
        return;
    }
    lastRedraw_ = GetTime();
    ++redraws_;
    if (IsCaretShown()) {
        SetCaret(caretItem_);
    }
    const int32_t viewH = int32_t(viewHeight_);
    const int64_t moved = int64_t(scrollY_) - lastRedrawY_;
    // Copying needs the same columns and some rows in common: in a view of 200, a scroll by 48
    // leaves 152 rows to reuse. The size test guards the copy below.
    const bool useCache = reuse && !(boxFlags_ & CHATBOX_FLAG_EDIT) && scrollX_ == lastRedrawX_ &&
                          moved > -viewH && moved < viewH && textPlane_->GetBits() != nullptr &&
                          cache_.size() == size_t(viewWidth_) * viewHeight_ * 4;
    if (useCache) {
        // Must come before Clear, which wipes the pixels being saved.
        std::memcpy(cache_.data(), textPlane_->GetBits(), cache_.size());
    }
    textPlane_->Clear();
    HideShownObjects();
    const int32_t left = scrollX_;
    const int32_t right = scrollX_ + int32_t(viewWidth_);
    ChatItem* reached = nullptr;
    for (ChatItem* item = FirstVisible(scrollY_); item != nullptr; item = item->next) {
        if (item->IsMarked()) {
            continue;
        }
        if (item->lineTop >= scrollY_ + viewH) {
            break;
        }
        reached = item;
        // A short item stands at the bottom of its line, so it can lie below the view although its
        // line begins inside it.
        if (item->y < scrollY_ + viewH && item->Right() > left && item->x < right) {
            DrawItem(item, useCache);
        }
    }
    if (reached != nullptr) {
        // Marks how far this redraw got. Items beyond it have no pixels in the plane, so the next
        // redraw must not copy them.
        bandX_ = reached->x;
        bandY_ = reached->lineTop;
    } else {
        bandX_ = bandY_ = INT32_MIN;
    }
    // Updated only after the loop, because DrawItem and CopyFromCache still need the previous
    // offsets.
    lastRedrawY_ = scrollY_;
    lastRedrawX_ = scrollX_;
    textPlane_->Update();
    if (HasSelection() || selecting_) {
        RedrawSelection();
    }
    UpdateScrollBar();
}

void CMavChatBox::CopyFromCache(const ChatItem& item) {
    uint8_t* bits = textPlane_->GetBits();
    const int32_t w = int32_t(viewWidth_);
    const int32_t h = int32_t(viewHeight_);
    const int32_t x0 = std::max(item.x - scrollX_, 0);
    const int32_t x1 = std::min(item.Right() - scrollX_, w);
    if (bits == nullptr || x1 <= x0) {
        return;
    }
    for (int32_t row = 0; row < item.height; ++row) {
        // The same content row in the old and the new view: y = 120 with the scroll going from 48
        // to 96 moves from row 72 to row 24.
        const int32_t from = item.y + row - lastRedrawY_;
        const int32_t to = item.y + row - scrollY_;
        if (from < 0 || from >= h || to < 0 || to >= h) {
            continue;
        }
        std::memcpy(bits + (size_t(to) * w + x0) * 4, cache_.data() + (size_t(from) * w + x0) * 4,
                    size_t(x1 - x0) * 4);
    }
}

void CMavChatBox::DrawItem(ChatItem* item, bool reuse) {
    if (item->flags & (CHATITEM_HIDDEN | CHATITEM_MARKED)) {
        return;
    }
    const int32_t x = item->x - scrollX_;
    const int32_t y = item->y - scrollY_;
    if (item->flags & CHATITEM_OBJECT) {
        PObject* object = GetObject(item->content);
        if (object == nullptr) {
            return;
        }
        ClipToView(*object);
        if (IsShown()) {
            object->Show();
        }
        PlaceZ(*object, textPlane_->GetZ() + kObjectAbove);
        // MoveTo takes the centre, hence half the size, rounded up for odd sizes.
        object->MoveTo(textPlane_->GetLeft() + x + (item->width + 1) / 2,
                       textPlane_->GetTop() + y + (item->height + 1) / 2);
        textPlane_->SetLinkFlags(item->content, kLinkShownObject);
        object->Update();
        shownObjects_.push_back(item->content);
        return;
    }
    if (!item->IsCharacter() || item->IsBreak()) {
        return;
    }
    // Display order: an earlier line, or the same line no further right than the last item
    // reached.
    const bool beforeBand =
        item->lineTop < bandY_ || (item->lineTop == bandY_ && item->x <= bandX_);
    const int32_t viewH = int32_t(viewHeight_);
    // An item cut off by the old view has only part of its pixels in the cache, so it is drawn
    // again.
    const bool insideOld = item->y - lastRedrawY_ >= 0 && item->Bottom() - lastRedrawY_ <= viewH;
    const bool insideNew = y >= 0 && item->Bottom() - scrollY_ <= viewH;
    if (reuse && beforeBand && insideOld && insideNew) {
        CopyFromCache(*item);
        return;
    }
    char bytes[3] = {item->Byte(0), item->Byte(1), 0};
    if (item->ByteCount() == 1) {
        bytes[1] = 0;
    }
    // The cast matters: with a signed char, the lead byte of a two-byte character would be
    // negative and pass for a control character.
    if (static_cast<unsigned char>(bytes[0]) < 0x20) {
        return;  // control characters take room but show nothing
    }
    if (boxFlags_ & CHATBOX_FLAG_NOCOPY) {
        // One asterisk per byte, so a two-byte character shows two; the item keeps the width it
        // was laid out with.
        bytes[0] = '*';
        bytes[1] = item->ByteCount() == 2 ? '*' : 0;
    }
    textPlane_->SetItalic((item->flags & CHATITEM_ITALIC) ? 1 : 0);
    textPlane_->SetFont(item->height, (item->flags & CHATITEM_BOLD) ? 700 : 400,
                        item->face != nullptr ? item->face->name : nullptr);
    textPlane_->SetUnderline((item->flags & CHATITEM_UNDERLINE) ? 1 : 0);
    textPlane_->SetTextColour(item->colour, 1.0);
    textPlane_->DrawText(x, y, bytes);
}

}  // namespace Lumarex

/*
 * Holds rich-text content as a singly linked list of items taken from a pool, shown on a text
 * plane that lies over a back plane. Create builds the planes, and until it has, content is
 * refused. New content is first gathered in a side chain (chainFirst_ to chainLast_), which
 * LinkChain then puts before the caret item or at the end and has laid out. Partial removal goes
 * through RemoveRange, which relinks the list, moves the caret and lays out again, while Clear
 * frees the whole list and resets the state. OnEvent turns input and the box's own messages into
 * calls of these methods.
 */
#include "widgets/MavChatBox.h"

#include <algorithm>
#include <cstring>

#include "engine/InputState.h"
#include "platform/WebBrowser.h"
#include "widgets/MavChatObject.h"
#include "widgets/MavHighCharacter.h"
#include "widgets/QoScrollBar.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr uint32_t kLinkTextPlane = 0x1980A3;  // the text plane and shown objects
constexpr uint32_t kLinkSelection = 0x19C0A2;
constexpr uint32_t kLinkBar = 0x190A3;
constexpr uint32_t kSelectionColour = 0x7CA781;
// The step in z between layers: with the back plane at 5, the text plane lies at 5.01 and the
// selection plane and embedded objects at 5.02.
constexpr double kAbove = 0.01;
// Whole-number division, so this is 25.
constexpr int32_t kItemPoolBlocks = 1024 / 40;

}  // namespace

CMavChatBox::CMavChatBox() {
    pool_.Create(sizeof(ChatItem), kItemPoolBlocks);
}

CMavChatBox::~CMavChatBox() {
    // Inline and link objects are owned children of the text plane and go
    // with it; the items are only memory of the pool.
    pool_.Reset();
    pool_.Destroy();
}

// ---- creation and look ----

void CMavChatBox::Create(int32_t width, int32_t height, uint32_t flags, int32_t tag) {
    if (width < 1 || height < 1) {
        return;
    }
    backPlane_ = CreatePlane(width, height, 0xFFFFFF);
    textPlane_ = CreatePlane(width, height, kTransparent);
    if (backPlane_ == nullptr || textPlane_ == nullptr) {
        return;
    }
    backPlane_->MoveTo(GetX(), GetY());
    textPlane_->MoveTo(GetX(), GetY());
    textPlane_->SetZ(backPlane_->GetZ() + kAbove);
    backPlane_->AddChild(textPlane_, kLinkTextPlane);
    SetBody(backPlane_, LUMAREX_LINK_FULL_FOLLOW);
    width_ = width;
    height_ = height;
    tag_ = tag;
    ApplyFlags(flags);
    SetSize(width, height);
    AddFontFace("宋体");
    AddFontFace("黑体");
    AddFontFace("幼圆");
    style_.size = GetIntProperty(5);
    RedrawBackground();
    Clear();
}

// Needs the text plane. It may run again with other flags: an existing selection plane or scroll
// bar is kept, and leaving out the scroll bar flag deletes the bars.
void CMavChatBox::ApplyFlags(uint32_t flags) {
    boxFlags_ = flags;
    SetSelectable(true);
    const uint32_t id = GetId();
    // Pointer moves and presses reach every box (links are clicked in any).
    textPlane_->RegisterEvent(LUMAREX_EVENT_MOUSE_MOVE, id, LUMAREX_EVENT_MOUSE_MOVE);
    textPlane_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, LUMAREX_EVENT_LBUTTON_DOWN);
    for (uint32_t code :
         {LUMAREX_EVENT_FOCUS_LOST, LUMAREX_EVENT_WHEEL_UP, LUMAREX_EVENT_WHEEL_DOWN}) {
        ListenToSelf(code);
    }
    if (flags & CHATBOX_FLAG_SELECTABLE) {
        EnableSelection(true);
        if (selectionPlane_ == nullptr) {
            selectionPlane_ = CreatePlane(10, 10, kTransparent);
        }
        if (selectionPlane_ != nullptr) {
            selectionPlane_->MoveTo(textPlane_->GetX(), textPlane_->GetY());
            selectionPlane_->SetZ(textPlane_->GetZ() + kAbove);
            selectionPlane_->SetTextColour(kSelectionColour, 1.0);
            selectionPlane_->OrFlags(0x800);
            selectionPlane_->Show();
            textPlane_->AddChild(selectionPlane_, kLinkSelection);
            // Nested in the selection branch, so the edit flag gives a caret only together with
            // the selectable flag.
            if (flags & CHATBOX_FLAG_EDIT) {
                CreateCaret();
            }
        }
    }
    if (flags & CHATBOX_FLAG_SCROLLBAR) {
        CreateScrollBar();
        UpdateScrollBar();
    } else {
        for (CQoScrollBar** bar : {&vertBar_, &horzBar_}) {
            if (*bar != nullptr) {
                DeleteObject(*bar, false);
                *bar = nullptr;
            }
        }
        vertBarShown_ = horzBarShown_ = false;
    }
    if (flags & CHATBOX_FLAG_CREATED_HOOK) {
        OnCreated();
    }
}

// Makes one bar, vertical or horizontal by the box flags, and does nothing when that bar exists,
// so repeated calls are harmless. The bar starts hidden; ApplyFlags calls UpdateScrollBar right
// after.
void CMavChatBox::CreateScrollBar() {
    const bool horizontal = (boxFlags_ & CHATBOX_FLAG_HORIZONTAL) != 0;
    // A reference to the member itself, so the assignment below stores the new bar in vertBar_ or
    // horzBar_.
    CQoScrollBar*& bar = horizontal ? horzBar_ : vertBar_;
    if (bar != nullptr || backPlane_ == nullptr) {
        return;
    }
    // The first of five consecutive string properties that name the skin pictures. A vertical bar
    // reads 22 for the track, 23 for the thumb, 24 for its pattern, 25 for the up button and 26
    // for the down button; a horizontal one reads 27 to 31 in the same order.
    const uint32_t first = horizontal ? 27 : 22;
    auto skin = [&](uint32_t n) {
        const char* name = GetStringProperty(first + n);
        return GetPicture(name != nullptr ? name : "", 0);
    };
    const PictureInfo track = skin(0);
    bar = new CQoScrollBar();
    AddObject(bar);
    if (horizontal) {
        // The bar is as thick as its track picture, but at least 1, so a picture of size 0 still
        // gives a usable plane size.
        bar->Create(GetId(), 100, std::max(track.srcHeight, 1), false, 0);
    } else {
        bar->Create(GetId(), std::max(track.srcWidth, 1), 100, true, 0);
    }
    bar->SetTrackSkin(track);
    bar->SetThumbSkin(skin(1));
    bar->SetThumbPattern(skin(2));
    if (horizontal) {
        bar->CreateLeftButton(skin(3));
        bar->CreateRightButton(skin(4));
    } else {
        bar->CreateUpButton(skin(3));
        bar->CreateDownButton(skin(4));
    }
    if (backPlane_->GetFlags() & LUMAREX_OBJ_TOP_LAYER) {
        bar->MakeTopLayer();
    }
    bar->Hide();
    bar->Update();
    backPlane_->AddChild(bar, kLinkBar);
}

void CMavChatBox::RedrawBackground() {
    if (backPlane_ == nullptr) {
        return;
    }
    backPlane_->Clear();
    // Both the flag and a name are needed. SetBackColor clears the flag but leaves backPicture_ as
    // it was, so the name alone doesn't mean that a picture is in use.
    if ((boxFlags_ & CHATBOX_FLAG_BACK_PICTURE) && !backPicture_.empty()) {
        backPlane_->DrawResource(GetPicture(backPicture_.c_str(), 0), 0, 0, -1, -1, 0.0, 1.0);
    }
    backPlane_->Update();
}

void CMavChatBox::ResizeBackground(int32_t width, int32_t height) {
    if (backPlane_ == nullptr || width < 1 || height < 1) {
        return;
    }
    ResizeBody(*this, *backPlane_, width, height);
    RedrawBackground();
}

// Colour and picture exclude each other: this sets one flag and drops the other, and
// SetBackPicture does the reverse, making the fill transparent as well.
void CMavChatBox::SetBackColor(uint32_t colour) {
    boxFlags_ = (boxFlags_ & ~CHATBOX_FLAG_BACK_PICTURE) | CHATBOX_FLAG_BACK_COLOR;
    if (backPlane_ != nullptr) {
        backPlane_->SetFillColour(colour);
    }
    RedrawBackground();
}

void CMavChatBox::SetBackPicture(const std::string& name) {
    boxFlags_ = (boxFlags_ & ~CHATBOX_FLAG_BACK_COLOR) | CHATBOX_FLAG_BACK_PICTURE;
    if (backPlane_ != nullptr) {
        backPlane_->SetFillColour(kTransparent);
    }
    backPicture_ = name;
    RedrawBackground();
}

// Draws over the present background without recording it, so the picture lasts until the next
// RedrawBackground, which clears the plane.
void CMavChatBox::DrawOnBack(const PictureInfo& picture, int32_t x, int32_t y) {
    if (backPlane_ != nullptr) {
        backPlane_->DrawResource(picture, x, y, -1, -1, 0.0, 1.0);
        backPlane_->Update();
    }
}

// Returns the number of faces after the call. When the table is full the name is ignored and the
// unchanged count comes back.
int32_t CMavChatBox::AddFontFace(const std::string& name) {
    if (faceCount_ >= kChatFaceCount) {
        return faceCount_;
    }
    ChatFace& face = faces_[faceCount_];
    std::memset(face.name, 0, sizeof face.name);
    // Copies at most one byte less than the array holds; with the memset before it, the stored
    // name always ends in a zero byte.
    std::memcpy(face.name, name.data(), std::min(name.size(), sizeof face.name - 1));
    return ++faceCount_;
}

// A limit below 1 is raised to 1. Lines over the new limit are trimmed at once, not at the next
// append.
void CMavChatBox::SetMaxLines(int32_t lines) {
    maxLines_ = std::max(lines, 1);
    TrimToMaxLines();
    Refresh();
}

double CMavChatBox::GetTopZ() {
    return textPlane_ != nullptr ? textPlane_->GetZ() + kAbove : GetZ();
}

// Calls SetSize with the present outer size so that the new offsets take effect. The view excludes
// a shown bar, so its thickness is added back: a view 180 wide beside a bar of 20 passes 200.
// Passing the view alone would shrink the box on every call.
void CMavChatBox::SetTextOffset(int32_t x, int32_t y) {
    offsetX_ = x;
    offsetY_ = y;
    SetSize(
        int32_t(viewWidth_) + (vertBarShown_ && vertBar_ ? int32_t(vertBar_->GetWidth()) : 0),
        int32_t(viewHeight_) + (horzBarShown_ && horzBar_ ? int32_t(horzBar_->GetHeight()) : 0));
}

// Items copy style_.colour when they are made, as EmitObject does, so the new colour applies to
// later content; the caret is repainted at once.
void CMavChatBox::SetTextColor(uint32_t colour) {
    style_.colour = colour;
    if (caretPlane_ != nullptr) {
        caretPlane_->SetFillColour(colour);
        caretPlane_->Clear();
        caretPlane_->Update();
    }
}

void CMavChatBox::EnableLinks(bool on) {
    boxFlags_ = on ? boxFlags_ | CHATBOX_FLAG_LINKS : boxFlags_ & ~CHATBOX_FLAG_LINKS;
}

// ---- geometry overrides ----

RasterRect CMavChatBox::ViewRect() {
    if (textPlane_ == nullptr) {
        return {};
    }
    // Fractions are cut off: a plane at 10.7 with a view 100.9 wide gives left 10 and right 110.
    const int32_t left = int32_t(textPlane_->GetLeft());
    const int32_t top = int32_t(textPlane_->GetTop());
    return {left, top, left + int32_t(viewWidth_), top + int32_t(viewHeight_)};
}

void CMavChatBox::ClipToView(PObject& object) {
    const RasterRect view = ViewRect();
    object.SetClipRect(view.left, view.top, view.right, view.bottom);
}

// Clip rectangles are absolute positions and don't travel with the planes, so they must be set
// again after a move. Ids in shownObjects_ are looked up each time, and one whose object is gone
// is skipped.
void CMavChatBox::ApplyClips() {
    if (textPlane_ == nullptr) {
        return;
    }
    ClipToView(*textPlane_);
    if (selectionPlane_ != nullptr) {
        ClipToView(*selectionPlane_);
    }
    if (caretPlane_ != nullptr) {
        ClipToView(*caretPlane_);
    }
    for (uint32_t id : shownObjects_) {
        if (PObject* object = GetObject(id)) {
            ClipToView(*object);
        }
    }
}

void CMavChatBox::MoveTo(double x, double y) {
    // The base class moves first, because ApplyClips reads the text plane's new position.
    CLumarexGui::MoveTo(x, y);
    ApplyClips();
}

void CMavChatBox::MoveBy(double dx, double dy) {
    CLumarexGui::MoveBy(dx, dy);
    ApplyClips();
}

void CMavChatBox::ScaleBy(double sx, double sy) {
    CLumarexGui::ScaleBy(sx, sy);
    SetSize(int32_t(viewWidth_ * sx), int32_t(viewHeight_ * sy));
}

void CMavChatBox::EnableDrag(bool on) {
    if (backPlane_ == nullptr) {
        return;
    }
    if (on) {
        // Registered with the code LUMAREX_EVENT_DRAG_MOVE, which OnEvent has no case for and
        // leaves to the base class. LUMAREX_EVENT_DRAG itself is the one that selects text there.
        backPlane_->RegisterEvent(LUMAREX_EVENT_DRAG, GetId(), LUMAREX_EVENT_DRAG_MOVE);
    } else {
        backPlane_->UnregisterEvent(LUMAREX_EVENT_DRAG);
    }
}

// ---- content ----

ChatItem* CMavChatBox::NewItem() {
    void* block = pool_.Alloc(sizeof(ChatItem));
    return block != nullptr ? new (block) ChatItem() : nullptr;
}

// Frees items only: the list heads, itemCount_ and other pointers into the chain are the caller's
// to reset. The next pointer is read before its item is destroyed.
void CMavChatBox::FreeChain(ChatItem* first) {
    while (first != nullptr) {
        ChatItem* next = first->next;
        DestroyItem(first);
        first = next;
    }
}

// Takes ownership of the text, which must come from new[]; it is freed even when AppendText
// refuses it.
int CMavChatBox::AppendOwnedText(char* text) {
    const int result = AppendText(text);
    delete[] text;
    return result;
}

int CMavChatBox::AppendText(const char* text) {
    if (text == nullptr || *text == 0 || textPlane_ == nullptr) {
        return 0;
    }
    // In an edit box new content replaces the selection, so the selected items go before the new
    // ones are linked in.
    if (HasSelection() && (boxFlags_ & CHATBOX_FLAG_EDIT)) {
        DeleteForward();
        ClearSelection();
    }
    // RemoveRange leaves caretItem_ on the item after the removed ones, in any box. Without this
    // reset, LinkChain would insert the new content there instead of at the end of a box that
    // can't be edited.
    if (!(boxFlags_ & CHATBOX_FLAG_EDIT)) {
        caretItem_ = nullptr;
    }
    ParseText(text);
    AdjustView();
    Refresh();
    return 1;
}

// On 0 the object stays the caller's. On 1 the box has taken it, and EmitObject may already have
// deleted it for lack of room, so the caller should look it up by id rather than keep the pointer.
int CMavChatBox::AppendObject(PObject* object) {
    if (object == nullptr || textPlane_ == nullptr) {
        return 0;
    }
    // Tells an object larger than the view how much room there is, before EmitObject records its
    // size in the item.
    if (object->GetWidth() > viewWidth_ || object->GetHeight() > viewHeight_) {
        SendEvent(MakeGameEvent(object->GetId(), kChatObjectViewSize, viewWidth_, viewHeight_));
    }
    if (HasSelection() && (boxFlags_ & CHATBOX_FLAG_EDIT)) {
        DeleteForward();
        ClearSelection();
    }
    if (!(boxFlags_ & CHATBOX_FLAG_EDIT)) {
        caretItem_ = nullptr;
    }
    chainFirst_ = chainLast_ = nullptr;
    chainCount_ = 0;
    EmitObject(object, 2 * itemSpacing_);
    LinkChain();
    AdjustView();
    Refresh();
    return 1;
}

// Takes ownership of the object and deletes it when there is no room or no item. The new item
// joins the side chain, not the list; it becomes part of the box when LinkChain runs.
void CMavChatBox::EmitObject(PObject* object, int32_t gap) {
    ChatItem* item = TakeRoom(int32_t(std::strlen(kChatObjectText))) ? NewItem() : nullptr;
    if (item == nullptr) {
        DeleteObject(object, false);
        return;
    }
    if (backPlane_->GetFlags() & LUMAREX_OBJ_TOP_LAYER) {
        object->MakeTopLayer();
    }
    ClipToView(*object);
    PlaceZ(*object, textPlane_->GetZ() + kAbove);
    object->Hide();  // shown when a redraw reaches it
    object->Update();
    // Owned by the text plane for its whole life; following it only while shown.
    textPlane_->AddChild(object, LUMAREX_LINK_OWNED);
    item->flags = CHATITEM_OBJECT;
    // The item's size fields hold 16 bits, so the size is limited first: a width of 70000 is
    // stored as 65535, where a plain cast could not hold it.
    item->width = uint16_t(std::clamp(object->GetWidth(), 0.0, 65535.0));
    item->height = uint16_t(std::clamp(object->GetHeight(), 0.0, 65535.0));
    item->gap = gap;
    item->content = object->GetId();
    item->colour = style_.colour;
    if (chainLast_ != nullptr) {
        chainLast_->next = item;
    } else {
        chainFirst_ = item;
    }
    chainLast_ = item;
    ++chainCount_;
}

// Moves the side chain into the list and empties it. With a caret item the chain goes in front of
// it and everything is laid out again; otherwise it is appended, where laying out the new items is
// often enough.
void CMavChatBox::LinkChain() {
    if (chainFirst_ == nullptr) {
        return;
    }
    ChatItem* first = chainFirst_;
    ChatItem* last = chainLast_;
    const int32_t count = chainCount_;
    chainFirst_ = chainLast_ = nullptr;
    chainCount_ = 0;
    itemCount_ += count;
    if (caretItem_ != nullptr) {
        // Edit boxes: in before the caret item; the rest follows again.
        ChatItem* before = ItemBefore(caretItem_);
        if (before != nullptr) {
            before->next = first;
        } else {
            first_ = first;
        }
        last->next = caretItem_;
        LayoutAll();
    } else {
        // Must be found before the chain is linked, since LastItem recognises the tail by its null
        // next pointer.
        ChatItem* tail = LastItem();
        if (tail != nullptr) {
            tail->next = first;
        } else {
            first_ = first;
        }
        // When layout had reached the old tail, or nothing was laid out yet, the cursor position
        // is where the new items start. Adding 3 items to 200 laid ones then lays out 3; in other
        // cases the whole list is done.
        if (lastLaid_ == nullptr || lastLaid_ == tail) {
            LayoutItems(cursorX_, cursorTop_, first, count);
            lastLaid_ = last;
        } else {
            LayoutAll();
        }
    }
    Recount();
    TrimToMaxLines();
}

// Walks from the head, so the cost grows with the list. Null means that the item is first or the
// list is empty. For a null item the walk runs to the end and gives the last item.
ChatItem* CMavChatBox::ItemBefore(ChatItem* item) {
    ChatItem* before = nullptr;
    for (ChatItem* i = first_; i != nullptr && i != item; i = i->next) {
        before = i;
    }
    return before;
}

ChatItem* CMavChatBox::LastItem() {
    // Short cut for plain appending: a laid item with no successor is the tail, which saves the
    // walk.
    if (lastLaid_ != nullptr && lastLaid_->next == nullptr) {
        return lastLaid_;
    }
    ChatItem* last = nullptr;
    for (ChatItem* i = first_; i != nullptr; i = i->next) {
        last = i;
    }
    return last;
}

// Counts from 0; a negative index or one past the end gives null.
ChatItem* CMavChatBox::ItemAt(int32_t index) {
    if (index < 0) {
        return nullptr;
    }
    ChatItem* item = first_;
    for (; item != nullptr && index > 0; --index) {
        item = item->next;
    }
    return item;
}

// Frees one item with the object it owns, embedded or link, but doesn't unlink it: the caller must
// repair the list and its other pointers.
void CMavChatBox::DestroyItem(ChatItem* item) {
    if (item == nullptr) {
        return;
    }
    uint32_t objectId = 0;
    if (item->flags & CHATITEM_OBJECT) {
        objectId = item->content;
    } else if (item->flags & CHATITEM_LINK_START) {
        if (auto link = links_.find(item); link != links_.end()) {
            objectId = link->second;
            // The map is keyed by the item's address, so the entry must go before the block
            // returns to the pool, where a later item could get the same address.
            links_.erase(link);
        }
        if (hoveredLink_ == objectId) {
            hoveredLink_ = 0;
        }
    }
    if (objectId != 0) {
        // The id leaves shownObjects_ and the object leaves the text plane before it is deleted,
        // so neither keeps a reference to it.
        std::erase(shownObjects_, objectId);
        if (PObject* object = GetObject(objectId)) {
            if (textPlane_ != nullptr) {
                textPlane_->RemoveChild(objectId);
            }
            DeleteObject(object, false);
        }
    }
    item->~ChatItem();
    pool_.Free(item);
}

void CMavChatBox::RemoveItemAt(int32_t index) {
    if (ChatItem* item = ItemAt(index)) {
        RemoveRange(item, item->next);
    }
}

void CMavChatBox::RemoveItem(ChatItem* item) {
    if (item != nullptr) {
        RemoveRange(item, item->next);
    }
}

// Removes the items from first up to, but not including, end. A null end removes through to the
// tail, and an end equal to first removes that one item. With A, B, C and D, the range from B to D
// leaves A and D, with the caret on D. A given end must come after first.
void CMavChatBox::RemoveRange(ChatItem* first, ChatItem* end) {
    if (first == nullptr) {
        return;
    }
    if (end == first) {
        end = first->next;
    }
    ChatItem* before = ItemBefore(first);
    if (before == nullptr && first_ != first) {
        return;  // not an item of this box
    }
    // Asked before items are freed. An existing selection is dropped whole, even if only part of
    // it lies in the range, because its ends might point at freed items.
    const bool selectionGoes = HasSelection();
    for (ChatItem* item = first; item != nullptr && item != end;) {
        ChatItem* next = item->next;
        // LastItem reads through lastLaid_, so it must not be left on a freed item.
        if (item == lastLaid_) {
            lastLaid_ = nullptr;
        }
        DestroyItem(item);
        --itemCount_;
        item = next;
    }
    if (before != nullptr) {
        before->next = end;
    } else {
        first_ = end;
    }
    if (selectionGoes) {
        selFirst_ = selEnd_ = nullptr;
    }
    // The caret lands on the item that followed the range, or after the last item when end is
    // null.
    caretItem_ = end;
    LayoutAll();
    Recount();
}

void CMavChatBox::RemoveObject(uint32_t id, bool deleteIt) {
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        if ((item->flags & CHATITEM_OBJECT) && item->content == id) {
            // To hand the object back alive, it is detached and the item loses its object flag and
            // id, so DestroyItem finds nothing to delete. The object is then the caller's.
            if (!deleteIt) {
                std::erase(shownObjects_, id);
                if (textPlane_ != nullptr) {
                    textPlane_->RemoveChild(id);
                }
                item->flags &= ~CHATITEM_OBJECT;
                item->content = 0;
            }
            RemoveItem(item);
            Refresh();
            // Stops at the first match; the loop couldn't go on anyway, since the item it stands
            // on has been freed.
            return;
        }
    }
}

void CMavChatBox::Backspace() {
    if (HasSelection()) {
        ChatItem* first = nullptr;
        ChatItem* end = nullptr;
        // The ends are copied out first, since ClearSelection gives up the stored ones.
        OrderedSelection(first, end);
        ClearSelection();
        RemoveRange(first, end == nullptr ? nullptr : end);
        if (end == nullptr) {
            caretItem_ = nullptr;
        }
    } else if (IsCaretShown() && caretItem_ != first_) {
        ChatItem* gone = caretItem_ != nullptr ? ItemBefore(caretItem_) : LastItem();
        if (gone != nullptr) {
            // Scrolls back by the deleted item's width, read while the item still exists, and not
            // below 0: from 30 a width of 12 gives 18, from 8 it gives 0.
            scrollX_ = std::max(scrollX_ - int32_t(gone->width), 0);
            ChatItem* keep = caretItem_;
            RemoveRange(gone, keep);
            caretItem_ = keep;
        }
    }
    Refresh();
}

void CMavChatBox::DeleteForward() {
    if (HasSelection()) {
        ChatItem* first = nullptr;
        ChatItem* end = nullptr;
        OrderedSelection(first, end);
        ClearSelection();
        RemoveRange(first, end);
        // For a null end the caret stays after the last item.
        caretItem_ = end;
    } else if (IsCaretShown() && caretItem_ != nullptr) {
        // Saved first, since the caret item is freed by the removal.
        ChatItem* next = caretItem_->next;
        RemoveRange(caretItem_, next);
        caretItem_ = next;
    }
    Refresh();
}

// An embedded object is hidden here directly. UnmarkItem doesn't show it again itself but leaves
// that to the redraw.
void CMavChatBox::MarkItem(int32_t index) {
    if (ChatItem* item = ItemAt(index)) {
        item->flags |= CHATITEM_MARKED;
        if (item->flags & CHATITEM_OBJECT) {
            if (PObject* object = GetObject(item->content)) {
                object->Hide();
                object->Update();
            }
        }
        LayoutAll();
        Recount();
        Refresh();
    }
}

void CMavChatBox::UnmarkItem(int32_t index) {
    if (ChatItem* item = ItemAt(index)) {
        item->flags &= ~CHATITEM_MARKED;
        LayoutAll();
        Recount();
        Refresh();
    }
}

// Changes the flags of the whole list first, so that one layout serves for all items.
void CMavChatBox::UnmarkAll() {
    for (ChatItem* item = first_; item != nullptr; item = item->next) {
        item->flags &= ~CHATITEM_MARKED;
    }
    LayoutAll();
    Recount();
    Refresh();
}

void CMavChatBox::Clear() {
    if (textPlane_ == nullptr) {
        return;
    }
    // Shown objects are hidden while their ids are still listed and the objects still exist.
    HideShownObjects();
    if (selectionPlane_ != nullptr) {
        selectionPlane_->Hide();
        selectionPlane_->Clear();
        selectionPlane_->Update();
    }
    selFirst_ = selEnd_ = nullptr;
    selecting_ = false;
    // DestroyItem looks up link objects in links_, so the items must be freed before the map is
    // cleared; clearing it first would leave those objects undeleted. The side chain is freed too,
    // in case it holds items not yet linked.
    FreeChain(first_);
    FreeChain(chainFirst_);
    links_.clear();
    first_ = lastLaid_ = caretItem_ = nullptr;
    chainFirst_ = chainLast_ = nullptr;
    chainCount_ = 0;
    cursorX_ = cursorTop_ = cursorHeight_ = 0;
    contentTop_ = scrollX_ = scrollY_ = 0;
    lastRedrawY_ = 0xF000000;
    bandX_ = bandY_ = INT32_MIN;
    contentHeight_ = contentWidth_ = 0;
    lineCount_ = itemCount_ = 0;
    hoveredLink_ = 0;
    // Keeps at most the first two faces. Later calls of AddFontFace fill the slots from the third
    // on again.
    faceCount_ = std::min(faceCount_, 2);
    textPlane_->Clear();
    textPlane_->Update();
    // Takes back the pool's memory at once, so it has to follow the destruction of every item in
    // it.
    pool_.Reset();
    UpdateScrollBar();
    if (IsCaretShown()) {
        SetCaret(nullptr);
    }
    // Called last, when the box is already empty, so an override may add content.
    OnCleared();
}

// ---- links ----

CMavHighCharacter* CMavChatBox::FindLink(ChatItem* item) {
    if (item == nullptr || !(item->flags & CHATITEM_LINK_TEXT)) {
        return nullptr;
    }
    // The last link start at or before the item whose run reaches it.
    ChatItem* start = nullptr;
    ChatItem* i = first_;
    for (; i != nullptr; i = i->next) {
        if (i->flags & CHATITEM_LINK_START) {
            start = i;
        }
        // Tested before the end flag, so the last item of a run still finds its start, while an
        // item after the run doesn't.
        if (i == item) {
            break;
        }
        if (i->flags & CHATITEM_LINK_END) {
            start = nullptr;
        }
    }
    if (i == nullptr) {
        return nullptr;
    }
    if (start == nullptr) {
        return nullptr;
    }
    auto link = links_.find(start);
    if (link == links_.end()) {
        return nullptr;
    }
    // Gives null when the link object no longer exists or is of another type.
    return dynamic_cast<CMavHighCharacter*>(GetObject(link->second));
}

void CMavChatBox::OpenUrl(const char* text) {
    // Only a web address goes to the browser, as one argument; anything
    // else (a file, a program, an option) is refused there.
    if (text == nullptr || *text == '-') {
        return;
    }
    plat::OpenInBrowser(text);
}

int CMavChatBox::OnUrlLoad(const std::string&, const std::string&, int32_t, const std::string*) {
    return 0;
}

// ---- events ----

int CMavChatBox::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    // Only input events point at an input state.
    const bool input = event->code >= kFirstInputEvent && event->code <= kLastInputEvent;
    const auto* state = input ? reinterpret_cast<const InputState*>(event->param) : nullptr;
    double x = 0;
    double y = 0;
    const bool pointer = StatePointer(*this, state, x, y);
    switch (event->code) {
        case LUMAREX_EVENT_MOUSE_MOVE:
            if (pointer) {
                OnMouseMove(x, y);
            }
            return 1;
        case LUMAREX_EVENT_LBUTTON_DOWN:
            if (pointer) {
                OnMouseDown(x, y);
            }
            return 1;
        case LUMAREX_EVENT_LBUTTON_UP:
            // Not tied to a pointer position, unlike the press: a release must reach OnMouseUp
            // even without one, with x and y starting at 0.
            OnMouseUp(x, y);
            return 1;
        case LUMAREX_EVENT_DRAG:
            if (pointer && (boxFlags_ & CHATBOX_FLAG_SELECTABLE)) {
                OnMouseDrag(x, y);
            }
            return 1;
        case LUMAREX_EVENT_DBLCLICK:
            if (pointer) {
                OnDoubleClick(x, y);
            }
            return 1;
        case LUMAREX_EVENT_WHEEL_UP:
        case LUMAREX_EVENT_SCROLL_UP:
            ScrollUp();
            return 1;
        case LUMAREX_EVENT_WHEEL_DOWN:
        case LUMAREX_EVENT_SCROLL_DOWN:
            ScrollDown();
            return 1;
        case LUMAREX_EVENT_KEY_DOWN:
            if (state != nullptr) {
                OnKeyDown(state->keyDown, GetKeyModifiers());
            }
            return 1;
        case LUMAREX_EVENT_FOCUS_LOST:
            OnFocusLost();
            return 1;
        case LUMAREX_EVENT_SCROLL_POS:
            if (event->data != 0) {
                // The data points at a double, the position within the content, and contentTop_ is
                // added to it: with a content top of 40, a position of 12.8 scrolls to 52.
                SetScroll(contentTop_ + int32_t(*reinterpret_cast<const double*>(event->data)));
            }
            return 0;
        case LUMAREX_EVENT_FREE_DATA:
            // The engine's default event carries this code with whatever its
            // sender gives: a box that is the default target only frees it.
            if (GetIntProperty(16) == int32_t(GetId())) {
                return CLumarexGui::OnEvent(event);
            }
            [[fallthrough]];
        case kChatBoxOwnedText: {
            char* text = reinterpret_cast<char*>(event->data);
            // AppendOwnedText deletes the text, so the event must not keep a pointer that a later
            // handler could free again.
            event->data = 0;
            return AppendOwnedText(text);
        }
        case kChatBoxRedraw:
            Relayout(true);
            return 1;
        case kChatBoxCopy:
            CopySelection();
            return 1;
        case kChatBoxNotify:
            // Two signed 16-bit values packed into one parameter, the low half first: 0xFFFF0005
            // gives 5 and -1. The inner casts restore the sign.
            OnNotify(int32_t(int16_t(event->param & 0xFFFF)),
                     int32_t(int16_t((event->param >> 16) & 0xFFFF)));
            return 1;
        case kChatBoxClear:
            Clear();
            return 1;
        case kChatBoxOpenUrl:
            // The link travels with its sender's id: a link or button deleted
            // before the event arrived opens nothing.
            if (event->data != 0 && (event->param == 0 || GetObject(uint32_t(event->param)))) {
                OpenUrl(reinterpret_cast<const char*>(event->data));
            }
            return 0;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex

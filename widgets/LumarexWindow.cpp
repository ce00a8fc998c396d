/*
 * Keeps cells as items of a text box and lets the user reorder them by dragging. AddTarget
 * registers the mouse events of a cell's body with the cell's id, and OnEvent looks that id up in
 * the item list before acting. Enter sets hovered_, the first drag event sets dragged_, and
 * further ones update drop_ and dropItem_ and move the marker. A drop relinks the dragged node and
 * lays the list out again. hovered_, dragged_ and dropItem_ point to objects they do not own, so
 * they must be cleared when the drag ends or the list is emptied.
 */
#include "widgets/LumarexWindow.h"

#include <algorithm>

#include "engine/PlaneObject.h"
#include "widgets/QoScrollBar.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr uint32_t kWindowFlags = CHATBOX_FLAG_SCROLLBAR | CHATBOX_FLAG_IMMEDIATE_REDRAW;
constexpr uint32_t kPartLink = 0x1C0A3;
constexpr int32_t kWindowTag = 512;
constexpr double kMarkerBelowDrag = 0.001;

}  // namespace

CLumarexWindow::CLumarexWindow() = default;
CLumarexWindow::~CLumarexWindow() = default;

// Called from inside CreateWindow, so an override that depends on the window's size must have
// stored it before the base CreateWindow runs.
void CLumarexWindow::CreateDragPlane(int32_t width, int32_t height) {
    dragPlane_ = CreatePlane(width, height, kTargetTransparent);
}

void CLumarexWindow::CreateWindow(int32_t width, int32_t height, bool horizontal) {
    Create(width, height, horizontal ? (kWindowFlags | CHATBOX_FLAG_HORIZONTAL) : kWindowFlags,
           kWindowTag);
    PlaneObject* text = GetTextPlane();
    if (text == nullptr) {
        return;
    }
    CreateDragPlane(60, 90);
    SetItemSpacing(10);
    marker_ = CreatePlane(4, 15, kTargetTransparent);
    // Both parts are children of the text plane and stay hidden until a drag shows them. Either
    // may be null, which the drag code checks before use.
    for (PlaneObject* part : {dragPlane_, marker_}) {
        if (part != nullptr) {
            part->MakeTopLayer();
            part->Hide();
            text->AddChild(part, kPartLink);
        }
    }
    MakeTopLayer();
}

void CLumarexWindow::CreateScrollBar() {
    const bool horizontal = (GetBoxFlags() & CHATBOX_FLAG_HORIZONTAL) != 0;
    // A reference to the member itself, so the assignment below fills horzBar_ or vertBar_. A bar
    // that already exists is kept, which makes a second call harmless.
    CQoScrollBar*& bar = horizontal ? horzBar_ : vertBar_;
    if (bar != nullptr || GetBackPlane() == nullptr) {
        return;
    }
    // Fixed pictures, not the engine's string properties.
    const char* const vertical[] = {"ScrollBar_VertBack", "ScrollBar_VertBtn",
                                    "ScrollBar_VertPattern", "ScrollBar_VertUpBtn",
                                    "ScrollBar_VertDownBtn"};
    const char* const across[] = {"ScrollBar_HorzBack", "ScrollBar_HorzBtn",
                                  "ScrollBar_HorzPattern", "ScrollBar_HorzLeftBtn",
                                  "ScrollBar_HorzRightBtn"};
    const char* const* names = horizontal ? across : vertical;
    // The thumb's picture sets the bar's thickness: its height for a horizontal bar, its width for
    // a vertical one, and 1 when the picture has no size.
    const PictureInfo thumb = GetPicture(names[1], 0);
    bar = new CQoScrollBar();
    AddObject(bar);
    if (horizontal) {
        bar->Create(GetId(), 100, std::max(thumb.srcHeight, 1), false, 0);
    } else {
        bar->Create(GetId(), std::max(thumb.srcWidth, 1), 100, true, 0);
    }
    bar->SetTrackSkin(GetPicture(names[0], 0));
    bar->SetThumbSkin(thumb);
    bar->SetThumbPattern(GetPicture(names[2], 0));
    if (horizontal) {
        bar->CreateLeftButton(GetPicture(names[3], 0));
        bar->CreateRightButton(GetPicture(names[4], 0));
    } else {
        bar->CreateUpButton(GetPicture(names[3], 0));
        bar->CreateDownButton(GetPicture(names[4], 0));
    }
    bar->Hide();
    bar->Update();
}

CLumarexTarget* CLumarexWindow::TargetOfItem(ChatItem* item) {
    if (item == nullptr || !item->IsObject()) {
        return nullptr;
    }
    // The item holds an id, not a pointer, so an object that is gone or is no CLumarexTarget gives
    // null here.
    return dynamic_cast<CLumarexTarget*>(GetObject(item->content));
}

CLumarexTarget* CLumarexWindow::TargetOfEvent(const GameEvent& event) {
    // The data is the id that AddTarget registered. Searching the list, rather than asking for the
    // object straight away, also turns down targets that exist but are no longer in this window.
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        if (item->IsObject() && item->content == uint32_t(event.data)) {
            return TargetOfItem(item);
        }
    }
    return nullptr;  // gone: the event is ignored
}

ChatItem* CLumarexWindow::FindTargetNode(CLumarexTarget* target) {
    if (target == nullptr) {
        return nullptr;
    }
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        if (item->IsObject() && item->content == target->GetId()) {
            return item;
        }
    }
    return nullptr;
}

CLumarexTarget* CLumarexWindow::GetFirstTarget() {
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        if (CLumarexTarget* target = TargetOfItem(item)) {
            return target;
        }
    }
    return nullptr;
}

CLumarexTarget* CLumarexWindow::GetNextTarget(CLumarexTarget* target) {
    // A target that is not in the list has no next one. Text items and other objects in between
    // are skipped.
    ChatItem* item = FindTargetNode(target);
    for (item = item != nullptr ? item->next : nullptr; item != nullptr; item = item->next) {
        if (CLumarexTarget* next = TargetOfItem(item)) {
            return next;
        }
    }
    return nullptr;
}

void CLumarexWindow::AddTarget(CLumarexTarget* target, bool relayout) {
    if (target == nullptr) {
        return;
    }
    // The events hang on the body, so the target must have been created before it is added;
    // without a body it is listed but never reacts to the pointer.
    if (PObject* body = target->GetBody()) {
        const uint32_t id = GetId();
        body->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, id, kTargetEnter, target->GetId());
        body->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, id, kTargetLeave, target->GetId());
        body->RegisterEvent(LUMAREX_EVENT_DRAG, id, kTargetDrag, target->GetId());
        body->RegisterEvent(LUMAREX_EVENT_LBUTTON_UP, id, kTargetDrop, target->GetId());
    }
    AppendObject(target);
    // Without relayout the item is appended and the full pass waits for a later RefreshAll, which
    // saves repeated layouts when many cells are added.
    if (relayout) {
        RefreshAll();
    }
}

void CLumarexWindow::ForgetDrag() {
    // Resets the pointers and the drop place without repainting; callers hide the drag parts
    // themselves.
    dragged_ = nullptr;
    hovered_ = nullptr;
    drop_ = Drop::kNone;
    dropItem_ = nullptr;
}

void CLumarexWindow::HideDragParts() {
    for (PlaneObject* part : {dragPlane_, marker_}) {
        if (part != nullptr) {
            part->Hide();
            part->Update();
        }
    }
}

void CLumarexWindow::RemoveTarget(CLumarexTarget* target) {
    ChatItem* item = FindTargetNode(target);
    if (item == nullptr) {
        return;
    }
    // Done before the node leaves the list, so that a later drag or drop event does not follow
    // dragged_ to it.
    if (target == hovered_) {
        HideDragParts();
        ForgetDrag();
    }
    // The base method is named outright because this class's own RemoveRange would run RefreshAll
    // a second time.
    CMavChatBox::RemoveRange(item, item);
    RefreshAll();
}

void CLumarexWindow::RemoveRange(ChatItem* first, ChatItem* end) {
    CMavChatBox::RemoveRange(first, end);
    RefreshAll();
}

void CLumarexWindow::Clear() {
    // The drag is forgotten before the items go, since dragged_ and dropItem_ point into the list
    // being emptied.
    HideDragParts();
    ForgetDrag();
    CMavChatBox::Clear();
}

void CLumarexWindow::RefreshAll() {
    // The layout comes first because the scroll bar and the redraw depend on the places it gives
    // the items.
    LayoutAll();
    Recount();
    UpdateScrollBar();
    Refresh();
}

void CLumarexWindow::CancelDrag() {
    RefreshAll();
    if (hovered_ != nullptr) {
        // Passing hovered_ itself meets the check in OnTargetLeave, which then drops the drag,
        // hides its parts and takes off the highlight.
        OnTargetLeave(hovered_);
    }
}

void CLumarexWindow::OnTargetEnter(CLumarexTarget* target) {
    hovered_ = target;
    target->SetState(kTargetHighlighted);
}

void CLumarexWindow::OnTargetLeave(CLumarexTarget* target) {
    // After a drop that moved a cell hovered_ is null, so a leave arriving then changes nothing.
    if (target != hovered_) {
        return;
    }
    if (dragged_ != nullptr) {
        RefreshAll();  // the drag is abandoned
        dragged_ = nullptr;
        hovered_ = nullptr;
    }
    HideDragParts();
    drop_ = Drop::kNone;
    dropItem_ = nullptr;
    target->SetState(0);
}

ChatItem* CLumarexWindow::ItemUnder(int32_t cx, int32_t cy) {
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        // The right and bottom edges are outside: an item at x 10 and 20 wide is hit from 10 to
        // 29, and 30 belongs to its neighbour. Marked items are passed over.
        if (!item->IsMarked() && cx >= item->x && cx < item->Right() && cy >= item->y &&
            cy < item->Bottom()) {
            return item;
        }
    }
    return nullptr;
}

void CLumarexWindow::OnTargetDrag(CLumarexTarget* target, const InputState* state) {
    double x = 0;
    double y = 0;
    if (target != hovered_ || !StatePointer(*this, state, x, y)) {
        return;
    }
    // The first drag event starts the drag. The cell's image is drawn once here, and later events
    // just move the plane.
    if (dragged_ == nullptr) {
        dragged_ = FindTargetNode(target);
        if (dragged_ == nullptr) {
            return;
        }
        hovered_->DrawDragImage(dragPlane_);
        if (dragPlane_ != nullptr) {
            dragPlane_->Show();
        }
    }
    if (dragPlane_ != nullptr) {
        dragPlane_->MoveTo(x, y);
        dragPlane_->Update();
    }
    int32_t cx = 0;
    int32_t cy = 0;
    PointToText(x, y, cx, cy);
    ChatItem* under = ItemUnder(cx, cy);
    ChatItem* last = nullptr;
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        last = item;
    }
    if (under != nullptr) {
        // The dragged cell's left edge right of the item's middle: after it.
        const int32_t left = cx - int32_t(target->GetWidth() / 2);
        // The drag plane is centred on the pointer, hence the half width taken off. Over an item
        // at x 80 and 60 wide the middle is 110: a cell 40 wide with the pointer at 135 has its
        // left edge at 115 and goes after it, while at 125 the edge is 105 and it goes before.
        if (left > under->x + under->width / 2) {
            dropItem_ = under->next;
            // After the last item there is no node to stand before, so the place becomes the end.
            drop_ = dropItem_ != nullptr ? Drop::kBefore : Drop::kEnd;
        } else {
            dropItem_ = under;
            drop_ = Drop::kBefore;
        }
    } else if (last == nullptr) {
        drop_ = Drop::kEnd;
        dropItem_ = nullptr;
    } else if (cy >= last->Bottom() || (cy >= last->lineTop && cx >= last->Right())) {
        // Below the last item, or to the right of it from its line's top downwards, counts as the
        // end of the list.
        drop_ = Drop::kEnd;
        dropItem_ = nullptr;
    } else {
        // A gap elsewhere is no drop place, and a release there keeps the order.
        drop_ = Drop::kNone;
        dropItem_ = nullptr;
        return;
    }
    PlaceMarker();
}

void CLumarexWindow::PlaceMarker() {
    PlaneObject* text = GetTextPlane();
    if (marker_ == nullptr || text == nullptr) {
        return;
    }
    ChatItem* last = nullptr;
    for (ChatItem* item = FirstItem(); item != nullptr; item = item->next) {
        last = item;
    }
    double left = 0;
    double top = 0;
    int32_t height = 0;
    if (drop_ == Drop::kEnd) {
        // An empty list has no item to measure, so the marker takes the height of a text line.
        height = last != nullptr ? last->height : LineAdvance(GetStyle().size);
        left = text->GetLeft() + cursorX_ - GetScrollX();
        top = text->GetTop() + (last != nullptr ? last->y : 0) - GetScrollY();
    } else if (dropItem_ != nullptr) {
        height = dropItem_->height;
        // From text to window coordinates: the plane's left edge is added and the scrolled
        // distance taken off. With the plane at 200, an item at 150 and a scroll of 40, the left
        // edge is 310.
        left = text->GetLeft() + dropItem_->x - GetScrollX();
        top = text->GetTop() + dropItem_->y - GetScrollY();
    } else {
        return;
    }
    ResizePlane(*marker_, 4, std::max(height, 1));
    marker_->Clear();
    marker_->DrawDottedBorder(kDropMarkerColour);
    // MoveTo takes the centre, so half the marker's width of 4 is added to put its left edge on
    // the drop place.
    marker_->MoveTo(left + 2, top + height / 2.0);
    if (dragPlane_ != nullptr) {
        marker_->SetZ(dragPlane_->GetZ() - kMarkerBelowDrag);
    }
    marker_->Show();
    marker_->Update();
}

void CLumarexWindow::OnTargetDrop(const InputState* state) {
    // A plain click also ends in a button release; with no drag under way there is nothing to
    // drop.
    if (dragged_ == nullptr || hovered_ == nullptr) {
        return;
    }
    hovered_->SetState(0);
    hovered_->SetZ(GetTopZ());
    hovered_->Update();
    double x = 0;
    double y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    if (StatePointer(*this, state, x, y)) {
        PointToText(x, y, cx, cy);
    }
    ChatItem* under = ItemUnder(cx, cy);
    // A drop before an item must have another item under the pointer and must not name the dragged
    // node as its own drop item, which would link the node to itself. The end is accepted even for
    // the last cell, which is then taken out and put back in the same place.
    const bool moves = drop_ == Drop::kEnd || (drop_ == Drop::kBefore && under != nullptr &&
                                               under != dragged_ && dropItem_ != dragged_);
    if (moves) {
        // Out of the list, the rest closes up, back in before the drop item.
        ChatItem* before = ItemBefore(dragged_);
        // A node without a predecessor is the head, so first_ moves on instead.
        if (before != nullptr) {
            before->next = dragged_->next;
        } else {
            first_ = dragged_->next;
        }
        // Needed for the drop at the end, where this node becomes the last and must close the
        // list.
        dragged_->next = nullptr;
        if (drop_ == Drop::kEnd) {
            ChatItem* last = first_;
            while (last != nullptr && last->next != nullptr) {
                last = last->next;
            }
            if (last != nullptr) {
                last->next = dragged_;
            } else {
                first_ = dragged_;
            }
        } else {
            // Looked up after the node has been taken out; before that the predecessor of the drop
            // item could be the dragged node itself. Dragging A before D in A B C D leaves B C D,
            // finds C here and ends as B C A D.
            ChatItem* at = ItemBefore(dropItem_);
            dragged_->next = dropItem_;
            if (at != nullptr) {
                at->next = dragged_;
            } else {
                first_ = dragged_;
            }
        }
        RefreshAll();
        // The moved cell may no longer lie under the pointer, so none counts as hovered until the
        // next enter.
        hovered_ = nullptr;
        if (marker_ != nullptr) {
            marker_->Hide();
            marker_->Update();
        }
        RefreshPointer();
    } else {
        RefreshAll();
        // The order is unchanged and hovered_ is kept, so the highlight taken off above is put
        // back.
        hovered_->SetState(kTargetHighlighted);
    }
    if (dragPlane_ != nullptr) {
        dragPlane_->Hide();
        dragPlane_->Update();
    }
    drop_ = Drop::kNone;
    dropItem_ = nullptr;
    dragged_ = nullptr;
    RefreshAll();
}

int CLumarexWindow::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    // The four target codes are answered here even when the target is gone. For drag and drop the
    // param carries the input state; the drop acts on hovered_ and dragged_, and its target is
    // merely checked to be still in the list.
    switch (event->code) {
        case kTargetEnter:
            if (CLumarexTarget* target = TargetOfEvent(*event)) {
                OnTargetEnter(target);
            }
            return 1;
        case kTargetLeave:
            if (CLumarexTarget* target = TargetOfEvent(*event)) {
                OnTargetLeave(target);
            }
            return 1;
        case kTargetDrag:
            if (CLumarexTarget* target = TargetOfEvent(*event)) {
                OnTargetDrag(target, reinterpret_cast<const InputState*>(event->param));
            }
            return 1;
        case kTargetDrop:
            if (TargetOfEvent(*event) != nullptr) {
                OnTargetDrop(reinterpret_cast<const InputState*>(event->param));
            }
            return 1;
        default:
            return CMavChatBox::OnEvent(event);
    }
}

}  // namespace Lumarex

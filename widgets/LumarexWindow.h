// A scrolling container of picture cells (LumarexTarget.h) that the user
// reorders by dragging: a rich-text box whose items are the cells. A cell
// lights up while hovered; dragging it shows a translucent copy under the
// pointer and a marker where it would go; dropping it there moves it. The
// window sends nothing of its own after a reorder: its owner reads the new
// order (GetFirstTarget, GetNextTarget).
#pragma once

#include <cstdint>

#include "widgets/LumarexTarget.h"
#include "widgets/MavChatBox.h"

namespace Lumarex {

// What a cell tells its window; data: the cell's object id.
enum LumarexWindowEventId : uint32_t {
    kTargetEnter = 1051,
    kTargetLeave = 1052,
    kTargetDrag = 1053,  // param: the input state
    kTargetDrop = 1054,  // param: the input state
};

inline constexpr uint32_t kDropMarkerColour = 0xE0D11F;

class CLumarexWindow : public CMavChatBox {
public:
    CLumarexWindow();
    ~CLumarexWindow() override;

    int OnEvent(GameEvent* event) override;
    void CreateScrollBar() override;
    void RemoveRange(ChatItem* first, ChatItem* end) override;
    void Clear() override;

    virtual void CreateWindow(int32_t width, int32_t height, bool horizontal);
    virtual void RemoveTarget(CLumarexTarget* target);
    virtual void AddTarget(CLumarexTarget* target, bool relayout);
    virtual void OnTargetEnter(CLumarexTarget* target);
    virtual void OnTargetLeave(CLumarexTarget* target);
    virtual void OnTargetDrag(CLumarexTarget* target, const InputState* state);
    virtual void OnTargetDrop(const InputState* state);
    virtual ChatItem* FindTargetNode(CLumarexTarget* target);
    virtual void CancelDrag();
    virtual void RefreshAll();
    virtual CLumarexTarget* GetFirstTarget();
    virtual CLumarexTarget* GetNextTarget(CLumarexTarget* target);

    bool IsDragging() const { return dragged_ != nullptr; }
    CLumarexTarget* GetHoveredTarget() const { return hovered_; }
    PlaneObject* GetDragPlane() const { return dragPlane_; }
    PlaneObject* GetMarker() const { return marker_; }
    // Where a drop would put the dragged cell: before `DropItem()`, at the
    // end, or nowhere.
    enum class Drop { kNone, kBefore, kEnd };
    Drop GetDrop() const { return drop_; }
    ChatItem* DropItem() const { return dropItem_; }

protected:
    // The drag plane's size (the grid makes it its own size).
    virtual void CreateDragPlane(int32_t width, int32_t height);
    // The cell of an event's data, when it is still one of this window's.
    CLumarexTarget* TargetOfEvent(const GameEvent& event);
    CLumarexTarget* TargetOfItem(ChatItem* item);
    // The item whose cell holds the content point, or null.
    ChatItem* ItemUnder(int32_t cx, int32_t cy);
    void ForgetDrag();
    void HideDragParts();
    void PlaceMarker();

    ChatItem* dragged_ = nullptr;
    CLumarexTarget* hovered_ = nullptr;
    PlaneObject* dragPlane_ = nullptr;
    PlaneObject* marker_ = nullptr;
    Drop drop_ = Drop::kNone;
    ChatItem* dropItem_ = nullptr;
};

}  // namespace Lumarex

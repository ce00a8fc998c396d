// The system area's user list ("UserListBar"): the column header, the list
// of players and lookers below it, a vertical and a horizontal scroll bar
// and the corner between them. Rows are rebuilt from the game context at
// every layout and on the framework's refresh; the scroll positions stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "gameframe/SystemBars.h"
#include "gameframe/UserListRows.h"

namespace Lumarex {

class CWynScrollBar;
class CWynUserList;

// The framework's events to the bar.
enum : uint32_t {
    USERLIST_CMD_REBUILD = 80000055,
    USERLIST_CMD_RESET_LOOKON = 80000056,
};

class CWynPlayerListBar : public CLumarexGui, public SystemBar {
public:
    CWynPlayerListBar() = default;

    // Names itself "UserListBar".
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;
    void LayoutBar() override { Layout(); }

    // Header, list, scroll bars and cells; without the header picture an
    // error to the engine and nothing.
    virtual void Create();
    virtual void Layout();
    virtual int32_t AddColumn(const _tagUSERLIST_COLUMN& column);
    virtual int32_t AddColumnEx(int32_t kind, int32_t width, const char* title);
    virtual int32_t RebuildRows();
    virtual void DrawHeader();
    virtual CWynUserList* GetUserList() { return list_; }
    virtual int32_t CountRows();
    virtual void ScrollLeft();
    virtual void ScrollRight();
    virtual void ScrollUp();
    virtual void ScrollDown();
    // The record {position, view, content} a bar announced.
    virtual void ScrollTo(const double* record, bool vertical);

    const std::vector<_tagUSERLIST_COLUMN>& Columns() const { return columns_; }
    int32_t GetTotalWidth() const { return totalWidth_; }
    PlaneObject* GetHeader() { return header_; }
    CWynScrollBar* GetVerticalBar() { return vertical_; }
    CWynScrollBar* GetHorizontalBar() { return horizontal_; }

private:
    int32_t HeaderHeight();
    int32_t RowHeight();
    // Clip and place the list in the view below the header.
    void PlaceList();
    void Scroll(CWynScrollBar* bar, double step, double content);

    PlaneObject* header_ = nullptr;
    PlaneObject* headerCell_ = nullptr;
    PlaneObject* corner_ = nullptr;
    CWynScrollBar* horizontal_ = nullptr;
    CWynScrollBar* vertical_ = nullptr;
    CWynUserList* list_ = nullptr;
    std::vector<_tagUSERLIST_COLUMN> columns_;
    int32_t totalWidth_ = 0;
};

}  // namespace Lumarex

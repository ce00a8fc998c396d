// The user list's scrolling surface inside the "UserListBar": one band per
// row (a striped background, the own row bold, each column's cell), the
// hover mark, the selected row, the right-click menu (the user's silver,
// score and level; details, look-on permission, call, copy name) and the
// set of lookers the own player lets see the own cards. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "gameframe/UserListRows.h"

namespace Lumarex {

class CWynPopMenu;

// The list's commands (sent by its own body and menu to itself).
enum UserListCommand : uint32_t {
    USERLIST_CMD_CLICK = 1052,
    USERLIST_CMD_RCLICK = 1053,
    USERLIST_CMD_COPY_NAME = 1054,
    USERLIST_CMD_CLOSE_MENU = 1055,
    USERLIST_CMD_VIEW_DETAILS = 1056,
    USERLIST_CMD_CALL_PLAYER = 1057,
    USERLIST_CMD_NOP = 1058,
    USERLIST_CMD_LEAVE = 1059,
    USERLIST_CMD_MENU_INFO = 1060,
    USERLIST_CMD_HOVER = 1061,
    USERLIST_CMD_TOGGLE_LOOKON = 1062,
};

// The look-on line's colour.
inline constexpr uint32_t kLookOnLineColour = 2906200;
inline constexpr const char* kAllowLookOn = "允许旁观看牌";
inline constexpr const char* kForbidLookOn = "禁止旁观看牌";

class CWynUserList : public CLumarexGui {
public:
    CWynUserList() = default;

    int OnEvent(GameEvent* event) override;

    virtual void Create(int32_t width, int32_t height);
    virtual void BuildPopupMenu();
    virtual void SelectRow(int32_t index);
    // show false hides the menu; a point (both 0 or more) opens it beside
    // the pointer, none at the list's right edge.
    virtual void ShowPopupMenu(bool show, int32_t x, int32_t y);
    virtual void Clear();
    virtual void SetColumns(const std::vector<_tagUSERLIST_COLUMN>* columns) { columns_ = columns; }
    virtual int32_t AddRow(const _tagUSERLIST_ROW& row);
    virtual int32_t RedrawAll();
    virtual void DrawRow(int32_t index);
    virtual void Resize(int32_t width, int32_t height);
    // The row under a world point, -1 outside the list or without a row height.
    virtual int32_t RowFromPoint(double x, double y);
    virtual std::string GetRowName(int32_t index);
    virtual int32_t GetRowUserId(int32_t index);
    virtual int32_t GetRowPortrait(int32_t index);
    virtual int32_t GetRowSilver(int32_t index);
    virtual int32_t GetRowScore(int32_t index);
    virtual std::string GetRowLevel(int32_t index);

    void RemoveLookOnAllowed(int32_t userId) { lookOnAllowed_.erase(userId); }
    void ResetLookOnAllowed() { lookOnAllowed_.clear(); }
    bool IsLookOnAllowed(int32_t userId) const { return lookOnAllowed_.count(userId) != 0; }

    int32_t RowCount() const { return int32_t(rows_.size()); }
    const _tagUSERLIST_ROW& Row(int32_t index) const { return rows_[size_t(index)]; }
    int32_t GetHoveredRow() const { return hovered_; }
    int32_t GetSelectedRow() const { return selected_; }
    int32_t RowHeight();
    CWynPopMenu* GetMenu() { return menu_; }
    PlaneObject* GetPlane() { return body_; }

private:
    bool HasRow(int32_t index) const { return index >= 0 && index < RowCount(); }
    // The pointer's row of an input event, -1 when none.
    int32_t EventRow(const GameEvent& event);
    void SetHover(int32_t index);
    void OnClick(const GameEvent& event);
    void CopyName();
    void ViewDetails();
    void CallPlayer();
    // True when the permission changed (the event then goes on).
    bool ToggleLookOn();
    void DrawCells(const _tagUSER_DATA& user, int32_t top);

    PlaneObject* body_ = nullptr;
    CWynPopMenu* menu_ = nullptr;
    const std::vector<_tagUSERLIST_COLUMN>* columns_ = nullptr;
    std::vector<_tagUSERLIST_ROW> rows_;
    int32_t hovered_ = -1;
    int32_t selected_ = -1;
    std::unordered_set<int32_t> lookOnAllowed_;
};

}  // namespace Lumarex

// The user list's model: its rows built from the game context (seated
// players, then lookers, then blank rows up to chairs + 3), the text of each
// kind of cell, and what the row menu offers for a user. Pure functions over
// the application, so each rule has its table of cases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qoFrameNT/GameRecords.h"

class CGameWinApp;

namespace Lumarex {

// What a column shows (UserListColumnKind).
enum UserListColumnKind : int32_t {
    kUserColumnHead = 0,  // picture and name
    kUserColumnScore = 1,
    kUserColumnSilver = 2,
    kUserColumnLevel = 3,
    kUserColumnWealth = 4,
    kUserColumnWatched = 5,  // a looker's player
    kUserColumnNone = 6,
    kUserColumnRemark = 7,
    kUserColumnGender = 8,
};

struct _tagUSERLIST_COLUMN {
    int32_t kind = 0;
    int32_t width = 0;
    std::string title;
};

struct _tagUSERLIST_ROW {
    _tagUSER_DATA player;  // all zero in a blank row
    int32_t stripe = 1;    // 1 even index, 2 odd
    int32_t hover = 0;
};

// Players (only the own record among them for a player of a random-table
// room), lookers, then blank rows up to the chair count + 3.
std::vector<_tagUSERLIST_ROW> BuildUserListRows(CGameWinApp& app);
// Occupied chairs and lookers, at least the chair count + 3.
int32_t CountUserListRows(CGameWinApp& app);

// The cell's text (the head column: the name); cut texts end in "..".
std::string UserListCellText(CGameWinApp& app, const _tagUSER_DATA& user, int32_t kind);

// The menu's state for the user of a row.
struct UserMenuState {
    bool callEnabled = false;
    bool lookOnEnabled = false;
    bool lookOnAllowed = false;  // the caption reads "禁止旁观看牌"
};
UserMenuState ComputeUserMenuState(CGameWinApp& app, int32_t userId, bool allowed);

// The menu's centre for a right click at (x, y), pulled back inside the
// system area's right and bottom edges (when they are above 0).
struct MenuCentre {
    int32_t x = 0, y = 0;
};
MenuCentre PlaceUserMenu(int32_t x, int32_t y, int32_t menuWidth, int32_t menuHeight,
                         int32_t areaRight, int32_t areaBottom);

}  // namespace Lumarex

/*
 * Derives the user list's rows, cell texts, row menu state and menu position from the
 * application's current records, keeping nothing itself. BuildUserListRows and CountUserListRows
 * scan the same chairs and looker slots and share the same minimum, but the own-record filter is
 * applied only when building, so the count can exceed the rows built.
 */
#include "gameframe/UserListRows.h"

#include "comm/TextHelpers.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

namespace {

void AddRow(std::vector<_tagUSERLIST_ROW>& rows, const _tagUSER_DATA* user) {
    _tagUSERLIST_ROW row;
    if (user != nullptr) {
        row.player = *user;
    }
    // Taken before the push, so the size is the new row's index: row 0 gets stripe 1, row 1 gets
    // 2.
    row.stripe = int32_t(rows.size() % 2) + 1;
    rows.push_back(row);
}

// The size must not exceed the 64 bytes of the local buffer; the callers here pass 10 or 12.
std::string Cut(const std::string& text, int32_t size) {
    char out[64] = {};
    CopyTextEllipsis(text.c_str(), out, size);
    // A text too short to cut but too long to fit stays whole.
    return out[0] != '\0' || text.empty() ? std::string(out) : text;
}

}  // namespace

std::vector<_tagUSERLIST_ROW> BuildUserListRows(CGameWinApp& app) {
    std::vector<_tagUSERLIST_ROW> rows;
    // The filter holds only while the user plays; someone looking on in a random-table room still
    // gets the whole list.
    const bool ownOnly = app.IsRandomRoom() != 0 && app.IsLookOn() == 0;
    for (int32_t chair = 0; chair < kMaxPlayers; ++chair) {
        if (app.IsChairOccupied(chair) == 0) {
            continue;
        }
        const _tagUSER_DATA& user = app.PlayerRecord(chair);
        if (ownOnly && user.userId() != app.GetUserID()) {
            continue;
        }
        AddRow(rows, &user);
    }
    for (int32_t slot = 0; slot < kMaxLookers; ++slot) {
        const _tagUSER_DATA& looker = app.LookerRecord(slot);
        if (looker.userId() != 0) {
            AddRow(rows, &looker);
        }
    }
    // With 3 chairs, 2 players and 1 looker, 3 blank rows bring the list to 6; with 6 or more real
    // rows none is added.
    while (int32_t(rows.size()) < app.GetChairCount() + 3) {
        AddRow(rows, nullptr);
    }
    return rows;
}

int32_t CountUserListRows(CGameWinApp& app) {
    int32_t n = 0;
    for (int32_t chair = 0; chair < kMaxPlayers; ++chair) {
        n += app.IsChairOccupied(chair) != 0 ? 1 : 0;
    }
    for (int32_t slot = 0; slot < kMaxLookers; ++slot) {
        n += app.LookerRecord(slot).userId() != 0 ? 1 : 0;
    }
    return std::max(n, app.GetChairCount() + 3);
}

std::string UserListCellText(CGameWinApp& app, const _tagUSER_DATA& user, int32_t kind) {
    switch (kind) {
        case kUserColumnHead:
            return user.userName();
        case kUserColumnScore:
            return std::to_string(user.score());
        case kUserColumnSilver:
            return std::to_string(user.silver());
        case kUserColumnLevel:
            return Cut(user.levelText(), 10);
        case kUserColumnWealth: {
            char title[kWealthTitleSize] = {};
            GetWealthTitle(user.silver(), title);
            return Cut(title, 10);
        }
        case kUserColumnWatched:
            // For a looker the chair number is that of the player being watched, so it leads to
            // the name shown.
            return user.lookOn() != 0 ? Cut(app.GetPlayerNameByChair(user.chairNo()), 10)
                                      : std::string();
        case kUserColumnRemark:
            return Cut(user.remark(), 12);
        case kUserColumnGender:
            return user.gender() == 1 ? "美女" : user.gender() == 0 ? "帅哥" : "";
        default:
            return {};
    }
}

UserMenuState ComputeUserMenuState(CGameWinApp& app, int32_t userId, bool allowed) {
    UserMenuState state;
    const int32_t chair = app.GetChairNOByUserID(userId);
    const bool looker = app.IsLookerUser(userId) != 0;
    // A looker can share the user's own chair number, so that chair alone does not rule out a
    // call; without the looker test the user's own lookers could not be called.
    state.callEnabled = app.IsLookOn() == 0 && chair != -1 && (chair != app.GetChairNO() || looker);
    state.lookOnEnabled =
        app.IsPlaying() != 0 && looker && app.IsLookOn() == 0 && chair == app.GetChairNO();
    state.lookOnAllowed = state.lookOnEnabled && allowed;
    return state;
}

MenuCentre PlaceUserMenu(int32_t x, int32_t y, int32_t menuWidth, int32_t menuHeight,
                         int32_t areaRight, int32_t areaBottom) {
    // Half the size is rounded up and one more added, so the menu opens just right of and below
    // the click: x = 100 and width 81 give 142. With areaRight = 150 that is pulled back to 150 -
    // 40 = 110.
    MenuCentre c{x + (menuWidth + 1) / 2 + 1, y + (menuHeight + 1) / 2 + 1};
    if (areaRight > 0 && c.x > areaRight - menuWidth / 2) {
        c.x = areaRight - menuWidth / 2;
    }
    if (areaBottom > 0 && c.y > areaBottom - menuHeight / 2) {
        c.y = areaBottom - menuHeight / 2;
    }
    return c;
}

}  // namespace Lumarex

/*
 * Tests the user list of the system area, from the rows built out of the application's seats and
 * lookers to what a click on a row does. The first tests call the row, cell text, menu state and
 * menu placement functions directly. The later ones seat users, build the area with MakeArea, and
 * then hand events to the list itself. A right click selects a row and fills the menu, and the
 * call and look-on commands that follow act on that selected user. Results are read from the list,
 * the requests recorded by the connection, the chat lines and the input box.
 */
#include "gameframe/WynUserList.h"

#include <gtest/gtest.h>

#include "SystemAreaFixture.h"
#include "gameframe/UserListRows.h"
#include "widgets/WynPopMenu.h"

namespace {

using namespace Lumarex;
using system_area_fixture::SystemAreaTest;

class UserListTest : public SystemAreaTest {
protected:
    // The application's own player sits on chair 0 with id 101; the next player is 102 and the
    // previous one 103.
    void SeatThree() {
        Seat(0, 101, "自己", 1);
        Seat(1, 102, "下家", 2);
        Seat(2, 103, "上家", 3);
    }
    // The pointer of an input event at the centre of row `index`.
    GameEvent RowEvent(uint32_t code, int32_t index) {
        // The point lies 5 px below the row's top edge. The event carries only the address of
        // state_, so the state is a member that outlives this call, and the next RowEvent
        // overwrites it.
        PlaneObject* body = List()->GetPlane();
        state_.x = int32_t(body->GetLeft() + 20);
        state_.y = int32_t(body->GetTop() + index * List()->RowHeight() + 5);
        return MakeGameEvent(List()->GetId(), code, 0, uintptr_t(&state_));
    }
    int ToList(GameEvent event) { return List()->OnEvent(&event); }
    InputState state_{};
};

// The list has at least six rows: three players and two lookers are padded with one blank, while
// three and eight give 11.
TEST_F(UserListTest, RowsPlayersThenLookersThenBlanks) {
    struct Case {
        const char* what;
        int players;
        int lookers;
        size_t rows;
    } cases[] = {
        {"empty table", 0, 0, 6},
        {"three and two lookers", 3, 2, 6},
        {"three and eight lookers", 3, 8, 11},
    };
    for (const Case& c : cases) {
        for (int chair = 0; chair < 3; ++chair) {
            // The cases share one application, so an id of 0 empties the seats and looker slots a
            // former case filled.
            Seat(chair, chair < c.players ? 101 + chair : 0, "p", 1);
        }
        for (int slot = 0; slot < kMaxLookers; ++slot) {
            Look(slot, slot < c.lookers ? 201 + slot : 0, "l", 0);
        }
        const std::vector<_tagUSERLIST_ROW> rows = BuildUserListRows(app);
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_EQ(CountUserListRows(app), int32_t(c.rows)) << c.what;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Stripes alternate 1, 2, 1, 2 down the list, blank rows included.
            EXPECT_EQ(rows[i].stripe, int32_t(i % 2) + 1) << c.what;
            const int32_t id = rows[i].player.userId();
            if (int(i) < c.players) {
                EXPECT_EQ(id, 101 + int32_t(i)) << c.what;
            } else if (int(i) < c.players + c.lookers) {
                EXPECT_EQ(id, 201 + int32_t(i) - c.players) << c.what;
            } else {
                EXPECT_EQ(id, 0) << c.what;
            }
        }
    }
}

TEST_F(UserListTest, ARandomTablePlayerSeesOnlyHimselfAmongThePlayers) {
    SeatThree();
    Look(0, 201, "看客", 1);
    app.SetRoomConfigs(kRoomConfigRandomTable);
    std::vector<_tagUSERLIST_ROW> rows = BuildUserListRows(app);
    EXPECT_EQ(rows[0].player.userId(), 101);
    // The looker follows directly on the own row, so the two other seated players take no row at
    // all.
    EXPECT_EQ(rows[1].player.userId(), 201);
    app.SetLookOn(1);
    rows = BuildUserListRows(app);
    EXPECT_EQ(rows[2].player.userId(), 103) << "a looker sees all seated players";
}

TEST_F(UserListTest, CellTexts) {
    SeatThree();
    Look(0, 201, "看客", 1);
    _tagUSER_DATA& own = app.PlayerRecord(0);
    own.SetI32(80, 2000);
    own.SetI32(104, -5);
    // A level cell has room for 9 bytes besides its zero. Four characters of two bytes take 8 and
    // leave one dot; seven letters leave two. The remark has 11 bytes, so five characters and one
    // dot fit.
    own.SetText(88, kLevelTextWidth, "九段高手大师级别");
    own.SetText(52, kRemarkWidth, "一二三四五六七");
    own.SetI32(68, 1);
    EXPECT_EQ(UserListCellText(app, own, kUserColumnSilver), "2000");
    EXPECT_EQ(UserListCellText(app, own, kUserColumnScore), "-5");
    EXPECT_EQ(UserListCellText(app, own, kUserColumnWealth), "主管");
    // Cut to 10 and 12 bytes with their zero, a cut character ending in ".".
    EXPECT_EQ(UserListCellText(app, own, kUserColumnLevel), "九段高手.");
    EXPECT_EQ(UserListCellText(app, own, kUserColumnRemark), "一二三四五.");
    own.SetText(88, kLevelTextWidth, "abcdefghijkl");
    EXPECT_EQ(UserListCellText(app, own, kUserColumnLevel), "abcdefg..");
    EXPECT_EQ(UserListCellText(app, own, kUserColumnGender), "美女");
    EXPECT_EQ(UserListCellText(app, own, kUserColumnWatched), "");
    // The watched column names the player on the chair a looker watches, here chair 1; a seated
    // player watches nobody and gets an empty cell.
    EXPECT_EQ(UserListCellText(app, app.LookerRecord(0), kUserColumnWatched), "下家");
}

// The look-on item is enabled only for a looker of the own chair while a hand is played. Calling
// is closed for the own row and for a client that is itself looking on.
TEST_F(UserListTest, MenuStateForEachKindOfUser) {
    SeatThree();
    Look(0, 201, "看我", 0);
    Look(1, 202, "看别人", 1);
    struct Case {
        const char* what;
        int32_t userId;
        bool playing;
        int32_t lookOn;
        UserMenuState state;
    } cases[] = {
        {"own row", 101, true, 0, {false, false, false}},
        {"another player", 102, true, 0, {true, false, false}},
        {"own looker while playing", 201, true, 0, {true, true, false}},
        {"own looker between hands", 201, false, 0, {true, false, false}},
        {"another chair's looker", 202, true, 0, {true, false, false}},
        {"on a looking-on client", 102, true, 1, {false, false, false}},
    };
    for (const Case& c : cases) {
        // Both settings are written for each case, because the application keeps those of the case
        // before.
        c.playing ? app.SetPlaying() : app.ClearPlaying();
        app.SetLookOn(c.lookOn);
        const UserMenuState s = ComputeUserMenuState(app, c.userId, false);
        EXPECT_EQ(s.callEnabled, c.state.callEnabled) << c.what;
        EXPECT_EQ(s.lookOnEnabled, c.state.lookOnEnabled) << c.what;
    }
}

TEST_F(UserListTest, MenuIsPulledBackInsideTheArea) {
    // The result is the menu's centre: half of 166 x 244 plus one pixel from the pointer. For the
    // second point that would be 1334 and 823, so it is held at 1197 and 594, where the menu just
    // touches the edges.
    const MenuCentre free = PlaceUserMenu(100, 100, 166, 244, 1280, 716);
    EXPECT_EQ(free.x, 100 + 83 + 1);
    EXPECT_EQ(free.y, 100 + 122 + 1);
    const MenuCentre edge = PlaceUserMenu(1250, 700, 166, 244, 1280, 716);
    EXPECT_EQ(edge.x, 1280 - 83);
    EXPECT_EQ(edge.y, 716 - 122);
}

TEST_F(UserListTest, OwnRowBoldHoverAndBlankRows) {
    SeatThree();
    MakeArea();
    // Three players are padded to six rows, so rows 3 to 5 are blank.
    ASSERT_EQ(List()->RowCount(), 6);
    ToList(RowEvent(USERLIST_CMD_HOVER, 1));
    EXPECT_EQ(List()->GetHoveredRow(), 1);
    ToList(RowEvent(USERLIST_CMD_HOVER, 4));  // a blank row keeps the mark
    EXPECT_EQ(List()->GetHoveredRow(), 1);
    EXPECT_EQ(List()->Row(1).hover, 1);
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_LEAVE));
    EXPECT_EQ(List()->GetHoveredRow(), -1);
    ToList(RowEvent(USERLIST_CMD_HOVER, 2));
    Send(80000019);  // a rebuild forgets the hover
    EXPECT_EQ(List()->GetHoveredRow(), -1);
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_LEAVE));
    ToList(RowEvent(USERLIST_CMD_RCLICK, 4));
    EXPECT_EQ(List()->GetSelectedRow(), -1) << "a blank row does not react";
}

TEST_F(UserListTest, RightClickFillsTheMenu) {
    SeatThree();
    // The silver is set before the area is built, so the rows already hold it when the menu is
    // filled.
    SetSilver(1, 3456);
    MakeArea();
    ToList(RowEvent(USERLIST_CMD_RCLICK, 1));
    EXPECT_EQ(List()->GetSelectedRow(), 1);
    CWynPopMenu* menu = List()->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->GetItem(0)->GetCaption(), "下家");
    EXPECT_EQ(menu->GetItem(2)->GetCaption(), "银子：3456两");
    EXPECT_EQ(menu->GetItem(5)->GetCaption(), kAllowLookOn);
    // The clicked user is a seated player and not a looker, so the look-on item is disabled.
    EXPECT_FALSE(menu->GetItem(5)->IsInputEnabled());
    EXPECT_TRUE(menu->GetItem(6)->IsInputEnabled());
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_CLOSE_MENU));
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(UserListTest, CallingAPlayerSendsTheCallAndShowsIt) {
    SeatThree();
    MakeArea();
    ToList(RowEvent(USERLIST_CMD_RCLICK, 2));
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_CALL_PLAYER));
    ASSERT_EQ(app.connect.sent.size(), 1u);
    EXPECT_EQ(app.connect.sent[0].id, 201200u);
    // The request names the called user by id and by chair: 103 on chair 2.
    EXPECT_EQ(app.connect.sent[0].Word(16), 103);
    EXPECT_EQ(app.connect.sent[0].Word(20), 2);
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    EXPECT_NE(area->Chat()->lines[0].find("呼叫"), std::string::npos);
    // The row is still selected, so only the room's rule can stop this second call.
    app.SetRoomConfigs(kRoomConfigRandomTable);
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_CALL_PLAYER));
    EXPECT_EQ(app.connect.sent.size(), 1u) << "no calls in a random-table room";
}

TEST_F(UserListTest, LookOnPermissionToggles) {
    SeatThree();
    // The name holds a colour tag to show what the chat does with it: its brackets come out as #<
    // and #>.
    Look(0, 201, "看<c=255>客", 0);
    // Between hands the look-on item would be disabled.
    app.SetPlaying();
    MakeArea();
    // Row 3 is the first looker, after the three players.
    ToList(RowEvent(USERLIST_CMD_RCLICK, 3));
    ASSERT_EQ(List()->GetRowUserId(3), 201);
    EXPECT_TRUE(List()->GetMenu()->GetItem(5)->IsInputEnabled());
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_TOGGLE_LOOKON));
    ASSERT_EQ(app.connect.sent.size(), 1u);
    EXPECT_EQ(app.connect.sent[0].id, 229560u);
    EXPECT_EQ(app.connect.sent[0].Word(16), 201);
    // The last word is the new permission, 1 to allow and 0 to forbid.
    EXPECT_EQ(app.connect.sent[0].Word(20), 1);
    EXPECT_TRUE(List()->IsLookOnAllowed(201));
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    EXPECT_NE(area->Chat()->lines[0].find("自己允许看#<c=255#>客看牌"), std::string::npos)
        << area->Chat()->lines[0];
    // The menu is filled on each right click, so the new caption shows only after another one.
    ToList(RowEvent(USERLIST_CMD_RCLICK, 3));
    EXPECT_EQ(List()->GetMenu()->GetItem(5)->GetCaption(), kForbidLookOn);
    // The permission may change only once the request has gone out; otherwise the list would
    // disagree with the server.
    app.connect.refuse = true;
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_TOGGLE_LOOKON));
    EXPECT_TRUE(List()->IsLookOnAllowed(201)) << "a failed request changes nothing";
    app.connect.refuse = false;
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_TOGGLE_LOOKON));
    EXPECT_FALSE(List()->IsLookOnAllowed(201));
    EXPECT_EQ(app.connect.sent.back().Word(20), 0);
    ToList(RowEvent(USERLIST_CMD_RCLICK, 3));
    ToList(MakeGameEvent(List()->GetId(), USERLIST_CMD_TOGGLE_LOOKON));
    // The looker is allowed once more first, so that the reset has something to clear.
    app.ResetLookOnPermissions();
    EXPECT_FALSE(List()->IsLookOnAllowed(201));
}

TEST_F(UserListTest, LeftClickPutsTheNameIntoTheInput) {
    SeatThree();
    MakeArea();
    ToList(RowEvent(USERLIST_CMD_CLICK, 1));
    // The name is followed by a full-width comma, ready for the message.
    EXPECT_EQ(area->Input()->text, "下家，");
    EXPECT_EQ(List()->GetSelectedRow(), 1);
}

TEST_F(UserListTest, RefreshFromTheApplicationRebuildsTheRows) {
    Seat(0, 101, "自己", 1);
    MakeArea();
    EXPECT_EQ(List()->GetRowUserId(1), 0);
    Seat(1, 102, "新来", 2);
    // Seating a user alone does not touch the list; the rows change with this call.
    app.RefreshUserList();
    EXPECT_EQ(List()->GetRowUserId(1), 102);
    EXPECT_EQ(List()->GetRowName(1), "新来");
    // Rows past the end or below zero answer with an empty name and no silver.
    EXPECT_EQ(List()->GetRowName(9), "");
    EXPECT_EQ(List()->GetRowSilver(-1), 0);
}

}  // namespace

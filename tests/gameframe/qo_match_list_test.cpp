// The match ranking list on the hosted engine with the skin's pictures: row
// texts and styles, selection and hover, the details request, the menu with
// its call (only to the own table, never in a random room) and its copy, and
// a list cleared under an open menu.
#include "gameframe/QoMatchList.h"

#include <gtest/gtest.h>

#include <string>

#include "SystemAreaFixture.h"
#include "platform/Clipboard.h"
#include "widgets/QoPopButton.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using system_area_fixture::SystemAreaTest;

constexpr uint32_t kRequestUserDetail = 201230;
constexpr uint32_t kRequestCallPlayer = 201200;

// Fields are set by byte offset, and the name field covers bytes 32 to 63. The offsets must match
// the ones the list reads, because nothing here goes by field name.
MatchRankEntry Entry(int32_t userId, int32_t score, int32_t rank, const std::string& name,
                     int32_t state = 0, int32_t out = 0) {
    MatchRankEntry entry;
    entry.SetI32(0, userId);
    entry.SetI32(4, score);
    entry.SetI32(12, rank);
    entry.SetI32(16, state);
    entry.SetI32(20, out);
    entry.SetText(32, 32, name);
    return entry;
}

// Users 101 to 103 sit at the table, while the rows hold 102, 101 and 555. Row 2 is therefore the
// player from elsewhere, and row 0 is a neighbour who can be called.
class MatchListTest : public SystemAreaTest {
protected:
    // The list is created before its rows because each row takes the list's id and view width.
    MatchListTest() {
        Seat(0, 101, "自己", 1);
        Seat(1, 102, "下家", 2);
        Seat(2, 103, "上家", 3);
        MakeArea();
        list = new CQoMatchList();
        frame->AddObject(list);
        list->Create(248, 168, CHATBOX_FLAG_SCROLLBAR | CHATBOX_FLAG_LINKS, 512);
        list->CreateMenu();
        list->MoveTo(1130, 500);
        PlaceZ(*list, 10);
        list->Show();
        const MatchRankEntry entries[] = {
            Entry(102, 900, 1, "下家"),
            Entry(101, 700, 2, "自己"),
            Entry(555, 300, 3, "别桌的人"),
        };
        for (const MatchRankEntry& entry : entries) {
            auto* row = new CQoMatchBlock();
            list->AddObject(row);
            row->Create(list->GetId(), int32_t(list->GetViewWidth()), 24, entry, kMatchRowOther);
            list->AppendObject(row);
            rows.push_back(row);
        }
    }
    // The event goes straight into OnEvent, so its effects can be checked on return without
    // stepping the engine.
    int ToList(uint32_t code, uintptr_t data = 0) {
        GameEvent event = MakeGameEvent(list->GetId(), code, data);
        return list->OnEvent(&event);
    }
    // The list receives the row's command, with the row's id as data to find it by.
    int ToRow(uint32_t code, size_t row) { return ToList(code, rows[row]->GetId()); }
    bool MenuShown() { return list->GetMenu() != nullptr && list->GetMenu()->IsShown(); }
    // Counts over the whole log, which is not emptied between steps, so a second request of the
    // same kind makes it 2.
    size_t Sent(uint32_t id) {
        size_t n = 0;
        for (const auto& request : app.connect.sent) {
            n += request.id == id ? 1 : 0;
        }
        return n;
    }

    CQoMatchList* list = nullptr;
    // In the order of the entries above; the tests pick their players by this index.
    std::vector<CQoMatchBlock*> rows;
};

// Both fields decide: out = 1 gives the word instead of the score, except in state -4, where 1250
// stays visible.
TEST(MatchBlockText, TheRightColumnSaysOutOnlyForAnEliminatedPlayer) {
    const struct {
        int32_t state;
        int32_t out;
        const char* text;
    } cases[] = {
        {0, 0, "1250"},  {0, 1, "出局"},
        {-2, 1, "出局"}, {-4, 1, "1250"},  // still scored while out
        {-4, 0, "1250"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQoMatchBlock::ScoreText(Entry(7, 1250, 1, "x", c.state, c.out)), c.text)
            << c.state << " " << c.out;
    }
}

TEST(MatchBlockText, StylesAndPictureFrames) {
    // The first row; promoted rows alternate 1 and 2, the others 3 and 4.
    const struct {
        int32_t index;
        bool promotion;
        int32_t promoted;
        int32_t style;
    } styles[] = {
        {0, true, 3, 5}, {1, true, 3, 2},  {2, true, 3, 1},  {3, true, 3, 4},
        {4, true, 3, 3}, {1, false, 3, 4}, {2, false, 3, 3}, {0, false, 0, 5},
    };
    // Parity picks within each pair: odd rows get 2 or 4, even rows 1 or 3. With promotion on and
    // 3 promoted, index 2 gives style 1 but index 3 is already past the limit and gives 4. With
    // promotion off the count has no effect.
    for (const auto& c : styles) {
        EXPECT_EQ(CQoMatchBlock::StyleOf(c.index, c.promotion, c.promoted), c.style) << c.index;
    }
    // A true first argument gives frame 0 for these styles. Otherwise the style is the frame
    // number, except that style 5 shares frame 1 with style 1.
    EXPECT_EQ(CQoMatchBlock::PictureFrame(true, 5), 0);
    EXPECT_EQ(CQoMatchBlock::PictureFrame(false, 5), 1);
    for (int32_t style = 1; style <= 4; ++style) {
        EXPECT_EQ(CQoMatchBlock::PictureFrame(false, style), style);
        EXPECT_EQ(CQoMatchBlock::PictureFrame(true, style), 0);
    }
}

TEST_F(MatchListTest, ANameThatFillsItsFieldIsReadWithinIt) {
    MatchRankEntry entry = Entry(9, 1, 1, "");
    // All 32 bytes become letters, leaving no terminating zero in the field, so the reader has to
    // stop at the field's width.
    for (size_t i = 0; i < 32; ++i) {
        entry.Data()[32 + i] = 'a';
    }
    auto* row = new CQoMatchBlock();
    list->AddObject(row);
    row->Create(list->GetId(), 200, 24, entry, kMatchRowFirst);
    EXPECT_EQ(row->GetName(), std::string(32, 'a'));
    EXPECT_EQ(row->GetUserId(), 9);
}

TEST_F(MatchListTest, RowsTakeTheViewWidthAndStackInOrder) {
    engine.Step(400);  // the list's deferred redraw lays the rows out
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->GetPlane()->GetCanvasWidth(), int32_t(list->GetViewWidth())) << i;
        if (i > 0) {
            EXPECT_GT(rows[i]->GetY(), rows[i - 1]->GetY()) << i;
        }
    }
    // A narrower view narrows the rows.
    GameEvent narrower = MakeGameEvent(rows[0]->GetId(), kChatObjectViewSize, 150, 24);
    // The event goes to this row alone, and the check is on the canvas, which has to be resized
    // along with the row.
    rows[0]->OnEvent(&narrower);
    EXPECT_EQ(rows[0]->GetPlane()->GetCanvasWidth(), 150);
}

TEST_F(MatchListTest, APressSelectsTheRowAndAsksForTheDetails) {
    ToRow(MATCHLIST_CMD_PRESS, 2);
    EXPECT_EQ(list->GetSelected(), rows[2]);
    EXPECT_TRUE(rows[2]->IsHighlighted());
    // Must hold before the next line, since back() on an empty log is undefined.
    ASSERT_EQ(Sent(kRequestUserDetail), 1u);
    EXPECT_EQ(app.connect.sent.back().Word(8), 555);
    EXPECT_FALSE(MenuShown());
    // Another row takes the highlight; the same row again changes nothing.
    ToRow(MATCHLIST_CMD_PRESS, 0);
    EXPECT_TRUE(rows[0]->IsHighlighted());
    EXPECT_FALSE(rows[2]->IsHighlighted());
    EXPECT_EQ(Sent(kRequestUserDetail), 2u);
}

// Hover and selection are separate states: entering a row highlights it but leaves the selection
// null.
TEST_F(MatchListTest, ThePointerHighlightsTheRowUnderIt) {
    ToRow(MATCHLIST_CMD_ENTER, 1);
    EXPECT_TRUE(rows[1]->IsHighlighted());
    ToRow(MATCHLIST_CMD_LEAVE, 1);
    EXPECT_FALSE(rows[1]->IsHighlighted());
    EXPECT_EQ(list->GetSelected(), nullptr);
}

TEST_F(MatchListTest, TheMenuCallsOnlyAPlayerAtTheOwnTable) {
    // Not at the own table: the call is off and does nothing.
    ToRow(MATCHLIST_CMD_RPRESS, 2);
    ASSERT_TRUE(MenuShown());
    // The same button is checked again after the second right press, so opening the menu for
    // another row must update its items, not replace them.
    CQoPopButton* call = list->GetMenuItem(MATCHLIST_CMD_CALL_PLAYER);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetName(), std::string(kMatchMenuCallName));
    EXPECT_FALSE(call->IsInputEnabled());
    // The command skips the disabled button, so the list's own handler has to refuse user 555. A
    // refused call leaves the menu open.
    ToList(MATCHLIST_CMD_CALL_PLAYER);
    EXPECT_EQ(Sent(kRequestCallPlayer), 0u);
    EXPECT_TRUE(MenuShown());
    // The menu stands by the selected row, inside the list's right edge.
    EXPECT_EQ(list->GetMenu()->GetY(), rows[2]->GetY());
    // That is 51 + 20 = 71 left of the list's right edge; this 102 is part of the position, not
    // the user id of row 0.
    EXPECT_EQ(list->GetMenu()->GetX(), list->GetRight() - 102 / 2.0 - 20);

    // At the own table: the call goes out and shows here.
    ToRow(MATCHLIST_CMD_RPRESS, 0);
    EXPECT_TRUE(call->IsInputEnabled());
    ToList(MATCHLIST_CMD_CALL_PLAYER);
    ASSERT_EQ(Sent(kRequestCallPlayer), 1u);
    EXPECT_EQ(app.connect.sent.back().Word(16), 102);
    EXPECT_EQ(app.connect.sent.back().Word(20), 1);
    EXPECT_FALSE(MenuShown());
    ASSERT_EQ(area->Chat()->lines.size(), 1u);
    EXPECT_NE(area->Chat()->lines[0].find("呼叫"), std::string::npos);
}

// User 102 is at the own table, so the item stays enabled and the refusal has to come from the
// command handler.
TEST_F(MatchListTest, InARandomRoomACallSendsNothing) {
    app.SetRoomConfigs(kRoomConfigRandomTable);
    ToRow(MATCHLIST_CMD_RPRESS, 0);
    EXPECT_TRUE(list->GetMenuItem(MATCHLIST_CMD_CALL_PLAYER)->IsInputEnabled());
    ToList(MATCHLIST_CMD_CALL_PLAYER);
    // Checks the whole log, so it also shows that a right press, unlike a plain press, does not
    // ask for details.
    EXPECT_TRUE(app.connect.sent.empty());
    EXPECT_TRUE(area->Chat()->lines.empty());
    EXPECT_TRUE(MenuShown());
}

// Each of these commands closes the menu, so it is opened again before the next one. The single
// details request comes from the menu command, not from the right presses.
TEST_F(MatchListTest, TheMenuCopiesTheNameAndShowsTheDetails) {
    ToRow(MATCHLIST_CMD_RPRESS, 1);
    ToList(MATCHLIST_CMD_COPY_NAME);
    EXPECT_EQ(plat::GetClipboardText(), "自己");
    EXPECT_FALSE(MenuShown());
    ToRow(MATCHLIST_CMD_RPRESS, 1);
    ToList(MATCHLIST_CMD_VIEW_DETAILS);
    EXPECT_EQ(Sent(kRequestUserDetail), 1u);
    EXPECT_FALSE(MenuShown());
    ToRow(MATCHLIST_CMD_RPRESS, 1);
    ToList(MATCHLIST_CMD_CLOSE_MENU);
    EXPECT_FALSE(MenuShown());
}

TEST_F(MatchListTest, AClearedListHasNoSelectionAndItsMenuDoesNothing) {
    ToRow(MATCHLIST_CMD_RPRESS, 0);
    // Read before Clear, because the row pointers are not used after it.
    const uint32_t stale = rows[0]->GetId();
    list->Clear();
    EXPECT_EQ(list->GetSelected(), nullptr);
    EXPECT_FALSE(MenuShown());
    // With no row selected, each command must still return 1 and must not reach for a player.
    for (uint32_t code : {MATCHLIST_CMD_CALL_PLAYER, MATCHLIST_CMD_VIEW_DETAILS,
                          MATCHLIST_CMD_COPY_NAME, MATCHLIST_CMD_CLOSE_MENU}) {
        EXPECT_EQ(ToList(code), 1) << code;
    }
    // A row's event that arrives after the clear finds no row.
    ToList(MATCHLIST_CMD_PRESS, stale);
    EXPECT_TRUE(app.connect.sent.empty());
}

TEST_F(MatchListTest, TheStyleResetGoesBackToThePlainListFont) {
    list->ParseMarkup("c=255 e=b e=u e=i size=20 face=黑体");
    // Makes sure the markup took effect, so that the reset below has something to undo.
    ASSERT_EQ(list->GetStyle().size, 20);
    list->ResetStyle();
    const ChatStyle& style = list->GetStyle();
    EXPECT_EQ(style.size, 12);
    EXPECT_EQ(style.colour, 0u);
    EXPECT_EQ(std::string(style.face), "宋体");
    // The mask limits the check to the three font bits; other style bits may be set.
    EXPECT_EQ(style.bits & (CHATITEM_BOLD | CHATITEM_ITALIC | CHATITEM_UNDERLINE), 0u);
}

}  // namespace

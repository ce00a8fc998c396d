#include "game/QoCardMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BoardsFixture.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

using namespace Lumarex;
using namespace boards_fixture;

class CardMasterTest : public BoardsTest {
protected:
    CQoCardMaster* MakeCounter(int32_t ownChair = 0) {
        auto* counter = new CQoCardMaster();
        counter->SetTableSource([ownChair] { return ThreeSeats(ownChair); });
        root->AddObject(counter);
        return counter;
    }
    // The seat's name plate the boards are placed on.
    PObject* Plate(int32_t view, double x, double y) {
        PObject* plate = engine.Objects().CreatePlaneObject(80, 24, 0x808080, nullptr);
        plate->SetName(("玩家姓名板" + std::to_string(view)).c_str());
        plate->MoveTo(x, y);
        return plate;
    }
};

// A hand the table plays by itself, fed to the counter as the scene feeds
// it: the whole pack, the own hand out, the bottom out when the own chair
// is the banker, 16 backs for each other seat, then every throw.
TEST_F(CardMasterTest, AfterAScriptedHandItHoldsWhatThePlayerHasNotSeen) {
    for (uint32_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        DumeRoom room(DumeRoomSettings{}, seed);
        const HandLog* hand = room.PlayHand();
        ASSERT_NE(hand, nullptr);
        for (int32_t own = 0; own < 3; ++own) {
            CQoCardMaster* counter = MakeCounter(own);
            counter->Reset();
            for (CardId card = 0; card < 52; ++card) {
                ASSERT_LT(counter->AddCard(card), 52);
            }
            for (CardId card : hand->deal[own]) {
                counter->RemoveCard(card);
            }
            if (hand->banker == own) {
                for (CardId card : hand->bottom) {
                    counter->RemoveCard(card);
                }
            }
            for (int32_t chair = 0; chair < 3; ++chair) {
                for (int i = 0; chair != own && i < 16; ++i) {
                    counter->AddPlayerCard(chair, kHiddenCard);
                }
            }
            std::set<CardId> unseen;
            for (CardId card = 0; card < 52; ++card) {
                unseen.insert(card);
            }
            for (CardId card : hand->deal[own]) {
                unseen.erase(card);
            }
            if (hand->banker == own) {
                for (CardId card : hand->bottom) {
                    unseen.erase(card);
                }
            }
            std::vector<CardId> thrown[3];
            for (const HandAction& action : hand->actions) {
                if (action.kind != HandActionKind::kThrow) {
                    continue;
                }
                for (CardId card : action.cards) {
                    counter->RemoveCard(card);
                    if (action.chair != own) {
                        counter->AddPlayerCard(action.chair, card);
                        thrown[action.chair].push_back(card);
                        unseen.erase(card);
                    }
                }
            }
            const CardMasterSlots& slots = counter->Slots();
            ASSERT_EQ(slots.Count(), int32_t(unseen.size()));
            std::set<CardId> held(slots.Remaining().begin(),
                                  slots.Remaining().begin() + slots.Count());
            EXPECT_EQ(held, unseen);
            EXPECT_TRUE(std::all_of(slots.Remaining().begin() + slots.Count(),
                                    slots.Remaining().end(),
                                    [](CardId c) { return c == kNoCard; }));
            for (int32_t chair = 0; chair < 3; ++chair) {
                if (chair == own) {
                    continue;
                }
                const auto& row = slots.Row(counter->ChairToIndex(chair));
                const size_t t = thrown[chair].size();
                std::vector<CardId> expected(thrown[chair].begin(),
                                             thrown[chair].begin() + std::min<size_t>(t, 16));
                expected.insert(expected.end(), 16 - std::min<size_t>(t, 16), kHiddenCard);
                if (t > 16) {
                    expected.insert(expected.end(), thrown[chair].begin() + 16,
                                    thrown[chair].end());
                }
                expected.resize(kCounterRowSlots, kNoCard);
                EXPECT_EQ(std::vector<CardId>(row.begin(), row.end()), expected)
                    << "chair " << chair;
            }
            // The own view's row is never written.
            EXPECT_EQ(slots.Row(0)[0], kNoCard);
            root->DeleteObject(counter, false);
        }
    }
}

TEST_F(CardMasterTest, TheBodyShowsTheCountAndARankMarkPerCard) {
    CQoCardMaster* counter = MakeCounter();
    ASSERT_NE(counter->GetBodyPlane(), nullptr);
    EXPECT_FALSE(counter->IsShown());  // the scene's button shows it
    EXPECT_EQ(counter->GetWidth(), 244);
    for (CardId card : {1, 40, 38}) {
        counter->AddCard(card);
    }
    counter->Show();
    counter->PlaceAll();
    counter->Draw();
    EXPECT_EQ(counter->GetX(), kWidth - 244 / 2);
    EXPECT_EQ(counter->GetY(), kHeight - 30 - 92 / 2);
    // The rank marks are drawn where the slots say, over the board's colour.
    PlaneObject* body = counter->GetBodyPlane();
    const auto marks = counter->Slots().RankMarks();
    ASSERT_EQ(marks.size(), 3u);
    const uint32_t plain = body->GetPixel(5 + 200, 80);
    int drawn = 0;
    for (const auto& mark : marks) {
        for (int dy = 0; dy < 13; ++dy) {
            for (int dx = 0; dx < 16; ++dx) {
                drawn += body->GetPixel(mark.x + dx, mark.y + dy) != plain;
            }
        }
    }
    EXPECT_GT(drawn, 3 * 20);
    // Dragged by its body, then put back in its corner.
    DragBy(counter->GetX() - 60, counter->GetY() + 30, -200, -100);
    EXPECT_EQ(counter->GetBodyPlane()->GetX(), kWidth - 244 / 2 - 200);
    counter->PlaceAll();
    EXPECT_EQ(counter->GetBodyPlane()->GetX(), kWidth - 244 / 2);
    EXPECT_EQ(counter->GetBodyPlane()->GetY(), kHeight - 30 - 92 / 2);
    // A removal redraws a shown counter even when the card is not held.
    counter->RemoveCard(51);
    EXPECT_EQ(counter->GetCount(), 3);
}

TEST_F(CardMasterTest, TheMenuOpensBoardsOnTheSeatPlatesInsideTheGameArea) {
    CQoCardMaster* counter = MakeCounter(0);
    Plate(1, 100, 300);
    Plate(2, 1270, 300);  // too near the edge: the board is kept inside
    counter->Show();
    counter->PlaceAll();
    engine.Render();
    RightClickAt(int32_t(counter->GetX()), int32_t(counter->GetY()));
    CQoPopMenu* menu = counter->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsShown());
    ASSERT_NE(menu->GetItem(0), nullptr);
    EXPECT_EQ(menu->GetItem(0)->GetCaption(), "南家");
    EXPECT_EQ(menu->GetItem(1)->GetCaption(), "西家");
    EXPECT_EQ(menu->GetItem(2)->GetCaption(), "全部展开");
    // "全部关闭" with no board open only hides the menu.
    ClickAt(menu->GetItem(3)->GetX(), menu->GetItem(3)->GetY());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(counter->GetBoard(1), nullptr);
    // The menu button opens it again; a name opens that seat's board.
    GameEvent open = MakeGameEvent(counter->GetId(), CARDMASTER_CMD_MENU);
    counter->OnEvent(&open);
    ASSERT_TRUE(menu->IsShown());
    ClickAt(menu->GetItem(0)->GetX(), menu->GetItem(0)->GetY());
    ASSERT_NE(counter->GetBoard(1), nullptr);
    EXPECT_TRUE(counter->GetBoard(1)->IsShown());
    EXPECT_EQ(counter->GetBoard(1)->GetX(), 100);
    EXPECT_EQ(counter->GetBoard(1)->GetY(), 300);
    EXPECT_FALSE(menu->IsShown());
    GameEvent all = MakeGameEvent(counter->GetId(), CARDMASTER_CMD_OPEN_ALL);
    counter->OnEvent(&all);
    ASSERT_NE(counter->GetBoard(2), nullptr);
    EXPECT_EQ(counter->GetBoard(2)->GetX(), kWidth - 150 / 2);
    GameEvent close = MakeGameEvent(counter->GetId(), CARDMASTER_CMD_CLOSE_ALL);
    counter->OnEvent(&close);
    EXPECT_FALSE(counter->GetBoard(1)->IsShown());
    EXPECT_FALSE(counter->GetBoard(2)->IsShown());
    // A menu opened near the top sits with its top edge half its height down.
    counter->OnPopupMenu(10, 5);
    EXPECT_EQ(menu->GetTop(), menu->GetHeight() / 2);
    // The close button hides the counter.
    counter->Reset();
    EXPECT_TRUE(counter->IsShown());
    GameEvent hide = MakeGameEvent(counter->GetId(), LUMAREX_EVENT_HIDE);
    counter->OnEvent(&hide);
    EXPECT_FALSE(counter->IsShown());
}

TEST_F(CardMasterTest, TheMenuTakesTheSeatsNewNames) {
    BoardTableView table = ThreeSeats(2);
    auto* counter = new CQoCardMaster();
    counter->SetTableSource([&table] { return table; });
    root->AddObject(counter);
    counter->RefreshMenuNames();  // no menu yet: nothing happens
    counter->OnPopupMenu(400, 400);
    ASSERT_NE(counter->GetMenu(), nullptr);
    EXPECT_EQ(counter->GetMenu()->GetItem(0)->GetCaption(), "东家");
    EXPECT_EQ(counter->GetMenu()->GetItem(1)->GetCaption(), "南家");
    table.names = {"新来的", "换了人", "自己"};
    counter->RefreshMenuNames();
    EXPECT_EQ(counter->GetMenu()->GetItem(0)->GetCaption(), "新来的");
    EXPECT_EQ(counter->GetMenu()->GetItem(1)->GetCaption(), "换了人");
    EXPECT_EQ(counter->GetMenu()->GetItem(2)->GetCaption(), "全部展开");
    // Own chair 2: chair 0 is the next seat (view 1), chair 1 view 2.
    EXPECT_EQ(counter->ChairToIndex(0), 1);
    EXPECT_EQ(counter->ChairToIndex(1), 2);
    EXPECT_EQ(counter->ChairToIndex(2), 0);
    EXPECT_EQ(counter->ChairToIndex(3), -1);
}

TEST_F(CardMasterTest, ASeatBoardShowsTheNameAndTheCardCorners) {
    CQoCardMaster* counter = MakeCounter(0);
    Plate(1, 300, 300);
    counter->AddPlayerCard(1, 5);
    counter->AddPlayerCard(1, kHiddenCard);
    counter->ShowPlayerBoard(1);
    PlaneObject* board = counter->GetBoard(1);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetZ(), 11001);
    // The first corner is the face's (light), the second the back's, the
    // third slot is free and stays the board.
    const uint32_t face = board->GetPixel(13 + 6, 20 + 20);
    const uint32_t back = board->GetPixel(25 + 6, 20 + 20);
    const uint32_t free = board->GetPixel(37 + 6, 20 + 20);
    EXPECT_NE(face, back);
    EXPECT_NE(back, free);
    // A chair not at the table gets no board.
    counter->ShowPlayerBoard(5);
    EXPECT_EQ(counter->GetBoard(2), nullptr);
}

}  // namespace

// Card ids of the server's records: a card of the pack or -1, nothing else.
#include "game/ServerCardIds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Accepted ids are 0 to 51 and -1, so 52 and above are refused. Ids are judged singly: a repeated
// card passes, and one bad id among good ones fails the whole list. An empty list passes.
TEST(ServerCardIds, EveryIdIsACardOfThePackOrHidden) {
    const struct {
        std::vector<int32_t> ids;
        bool fit;
    } cases[] = {
        {{}, true},         {{0, 51, -1}, true}, {{52}, false},        {{54}, false},
        {{1000}, false},    {{-5}, false},       {{-2}, false},        {{INT_MAX}, false},
        {{INT_MIN}, false}, {{3, 3}, true},      {{0, 0, 0, 0}, true}, {{7, 53, 8}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardIdsFit(c.ids.data(), int32_t(c.ids.size())), c.fit)
            << testing::PrintToString(c.ids);
    }
    // A null list is refused when it claims a card, and also with a negative count.
    EXPECT_FALSE(CardIdsFit(nullptr, 1));
    EXPECT_FALSE(CardIdsFit(nullptr, -1));
}

TEST(ServerCardIds, AUnitFitsWithItsCountedIdsOnly) {
    _tagCARDS_UNIT unit{};
    ClearUnit(unit);
    unit.nCardCount = 2;
    unit.nCards[0] = 5;
    unit.nCards[1] = 51;
    unit.nCards[2] = 1000;  // past the count: not read
    EXPECT_TRUE(UnitCardsFit(unit));
    unit.nCards[1] = 52;
    EXPECT_FALSE(UnitCardsFit(unit));
    unit.nCards[1] = 6;
    // The ids are good again here, so the count alone causes the refusal. It may be neither
    // negative nor above kUnitCardSlots.
    for (const int32_t count : {-1, kUnitCardSlots + 1, INT_MAX}) {
        unit.nCardCount = count;
        EXPECT_FALSE(UnitCardsFit(unit)) << count;
    }
}

TEST(ServerCardIds, ATableStateIsCheckedInItsHeadItsUnitAndItsCards) {
    _tagGAME_TABLE_INFO info;
    std::memset(&info, 0, sizeof info);
    InitGameData(&info);
    EXPECT_TRUE(TableStateCardsFit(info));
    info.state.nBottomCards[2] = 60;
    EXPECT_FALSE(TableStateCardsFit(info));
    // Each bad value is put right before the next is set, so every refusal has one cause.
    info.state.nBottomCards[2] = -1;
    info.cards[30].nCardId = -7;
    EXPECT_FALSE(TableStateCardsFit(info));
    info.cards[30].nCardId = 30;
    // The unit on the table counts only while a chair's throw lies there.
    info.unitOnTable.nCardCount = 1;
    info.unitOnTable.nCards[0] = 99;
    EXPECT_TRUE(TableStateCardsFit(info));
    // The id 99 was there all along; naming a thrower is what makes it count.
    info.nLastThrowChair = 2;
    EXPECT_FALSE(TableStateCardsFit(info));
}

}  // namespace

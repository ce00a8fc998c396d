/*
 * Checks how a hand is put in order and how the sort buttons move between modes. Sorted builds a
 * hand, sorts it by a mode number and spells the result from the card ids. The button cases need
 * no hand: they work on SkSortState alone, which turns a press into the next mode. The last test
 * sorts a plain id array in which -1 entries go behind the cards.
 */
#include "gameframe/SkHandSort.h"

#include <gtest/gtest.h>

#include "SkHandFixtures.h"

namespace {

using namespace skhand;

// The faces in hand order after a sort (suits as lower-case d c h s after
// each face where they matter).
std::string Sorted(const char* faces, int32_t mode, bool suits = false) {
    SkHand hand = skfix::HandOf(faces);
    SortHand(hand, mode);
    static constexpr char kFaces[] = "23456789TJQKA";
    static constexpr char kSuits[] = "dchs";
    std::string out;
    for (int32_t id : hand.HandCardIds()) {
        // An id splits into face and suit: 16 gives 16 % 13 = 3, a 5, and 16 / 13 = 1, clubs. With
        // suits on, ids must stay below 52, as the table has four suits.
        out += kFaces[id % 13];
        if (suits) {
            out += kSuits[id / 13];
        }
    }
    return out;
}

struct SortCase {
    int32_t mode;
    const char* faces;
    bool suits;
    const char* sorted;
};

class SkHandSortTest : public ::testing::TestWithParam<SortCase> {};

// In these cases modes 1 and 4 mirror each other, equal ranks included: 5c stands before 5d in one
// and after it in the other. Modes 5 and 6 order by group size and then rank, so the singles 3KA
// come before 555 in mode 5. Mode 2 leaves the order alone.
TEST_P(SkHandSortTest, OrdersTheHandByTheModesKey) {
    const SortCase& c = GetParam();
    EXPECT_EQ(Sorted(c.faces, c.mode, c.suits), c.sorted);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkHandSortTest,
                         ::testing::Values(SortCase{1, "3A5K5", true, "AdKd5c5d3d"},
                                           SortCase{4, "3A5K5", true, "3d5d5cKdAd"},
                                           // Suit first: the clubs (suit 1) before the diamonds.
                                           SortCase{3, "3A5K5", true, "5cAdKd5d3d"},
                                           SortCase{5, "3A55K5", false, "3KA555"},
                                           SortCase{6, "3A55K5", false, "555AK3"},
                                           SortCase{2, "3A5K", false, "3A5K"}));

struct ButtonCase {
    const char* name;
    int32_t mode;
    int32_t previous;
    char button;  // c by count, s suit, b big/small
    int32_t modeAfter;
    int32_t previousAfter;
};

class SkSortButtonsTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(SkSortButtonsTest, SwitchTheMode) {
    const ButtonCase& c = GetParam();
    SkSortState state{c.mode, c.previous};
    switch (c.button) {
        case 'c':
            state.SortByCount();
            break;
        case 's':
            state.SortByCount2();
            break;
        default:
            state.ToggleBigSmall();
            break;
    }
    EXPECT_EQ(state.mode, c.modeAfter);
    EXPECT_EQ(state.previous, c.previousAfter);
}

// Entering the suit sort stores mode 4 in previous, and the next press restores it. The big/small
// button on mode 3 toggles from the stored mode, so 3 with 4 stored gives 1 and 3 with 1 stored
// gives 4.
INSTANTIATE_TEST_SUITE_P(Cases, SkSortButtonsTest,
                         ::testing::Values(ButtonCase{"count_from_big", 1, 1, 'c', 5, 1},
                                           ButtonCase{"count_alternates_up", 5, 1, 'c', 6, 1},
                                           ButtonCase{"count_alternates_down", 6, 1, 'c', 5, 1},
                                           ButtonCase{"suit_from_small", 4, 1, 's', 3, 4},
                                           ButtonCase{"suit_back", 3, 4, 's', 4, 4},
                                           ButtonCase{"big_to_small", 1, 1, 'b', 4, 1},
                                           ButtonCase{"small_to_big", 4, 1, 'b', 1, 1},
                                           ButtonCase{"count_to_big", 5, 1, 'b', 1, 1},
                                           // From the suit sort: back to small first, then big.
                                           ButtonCase{"suit_returns_first", 3, 4, 'b', 1, 4},
                                           ButtonCase{"suit_returns_to_big", 3, 1, 'b', 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkSortButtons, BigSmallPictureFollowsTheMode) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_STREQ((SkSortState{4, 1}.BigSmallPicture()), "btn_SortSmall");
    EXPECT_STREQ((SkSortState{1, 1}.BigSmallPicture()), "btn_SortBig");
}

TEST(SkSortIdsByValue, LargestFirstMinusOnesBehind) {
    std::vector<int32_t> ids = Hand("3A5");
    ids.insert(ids.begin() + 1, -1);
    // The input is 1, -1, 12, 3. The return value counts the real cards, so index 3 is where the
    // -1 entries begin.
    EXPECT_EQ(SortIdsByValue(ids.data(), int32_t(ids.size()), 0), 3);
    EXPECT_EQ(ids, (std::vector<int32_t>{12, 3, 1, -1}));
}

}  // namespace

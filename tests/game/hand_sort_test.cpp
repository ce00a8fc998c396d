// The sort orders of the own hand.
#include "game/HandSort.h"

#include "game/HandFixtures.h"

namespace {

// The faces in hand order, suits as letters after each face.
std::string Sorted(const char* faces, int32_t mode) {
    OwnHand hand = HandOf(faces);
    SortHandCards(hand, mode);
    std::string out;
    for (const int32_t id : hand.HandCardIds()) {
        out += "23456789TJQKA"[id % 13];
        out += "DCHS"[id / 13];
    }
    return out;
}

TEST(SortHandCards, OrdersByEachMode) {
    EXPECT_EQ(Sorted("4A32K", kSortValueDown), "3D2DADKD4D");
    EXPECT_EQ(Sorted("4A32K", kSortValueUp), "4DKDAD2D3D");
    // Higher suit first among equal faces.
    EXPECT_EQ(Sorted("4444", kSortValueDown), "4S4H4C4D");
    EXPECT_EQ(Sorted("4444", kSortValueUp), "4D4C4H4S");
    // By suit, then value.
    EXPECT_EQ(Sorted("4455", kSortSuitDown), "5C4C5D4D");
    // By how often the rank is held.
    EXPECT_EQ(Sorted("KK5555999A2", kSortCountDown), "5S5H5C5D9H9C9DKCKD2DAD");
    EXPECT_EQ(Sorted("KK5555999A2", kSortCountUp), "AD2DKDKC9D9C9H5D5C5H5S");
}

TEST(SortHandCards, AnyOtherModeClosesUpThePositions) {
    OwnHand hand = HandOf("456");
    hand.Cards()[0].position = 9;
    hand.Cards()[1].position = 2;
    hand.Cards()[2].position = 5;
    SortHandCards(hand, 0);
    EXPECT_EQ(hand.Cards()[0].position, 2);
    EXPECT_EQ(hand.Cards()[1].position, 0);
    EXPECT_EQ(hand.Cards()[2].position, 1);
    SortHandCards(hand, 2);
    EXPECT_EQ(hand.Cards()[0].position, 2);
}

TEST(SortHandCards, KeysFollowTheDigPitValues) {
    const OwnHand hand = HandOf("23A");
    EXPECT_EQ(SortKey(hand, hand.Cards()[0], kSortValueDown), 390);
    EXPECT_EQ(SortKey(hand, hand.Cards()[1], kSortValueDown), 400);
    EXPECT_EQ(SortKey(hand, hand.Cards()[2], kSortSuitDown), 13);
    EXPECT_EQ(SortKey(hand, hand.Cards()[2], kSortCountUp), 100130);
    EXPECT_EQ(SortKey(hand, HandCard{}, kSortValueDown), 0);
}

}  // namespace

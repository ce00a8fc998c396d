// The own hand: hand order, raising and lowering, and the drag marks.
#include "game/OwnHand.h"

#include "game/HandFixtures.h"

namespace {

// The second value of each card is its position, so ids 5, 6, 7 at positions 2, 0, 1 are listed as
// 6, 7, 5. Raised cards keep that order.
TEST(OwnHand, ListsIdsInHandOrder) {
    OwnHand hand({{5, 2, true, false}, {6, 0, false, false}, {7, 1, true, false}});
    EXPECT_EQ(hand.HandCardIds(), (std::vector<int32_t>{6, 7, 5}));
    EXPECT_EQ(hand.RaisedCardIds(), (std::vector<int32_t>{7, 5}));
    EXPECT_EQ(hand.CountRaisedCards(), 2);
    hand.LowerRaisedCards();
    EXPECT_EQ(hand.CountRaisedCards(), 0);
}

TEST(OwnHand, RaisesByIdAndByRank) {
    OwnHand hand = HandOf("4456");
    // Ids the hand does not hold are passed over, so only the 6 goes up.
    hand.RaiseCardsById({Hand("4456")[3], kNoCard, 51});
    EXPECT_EQ(hand.RaisedCardIds(), (std::vector<int32_t>{Hand("4456")[3]}));
    // Index 3 is the rank of the fours; both go up and make three raised cards with the 6.
    EXPECT_EQ(hand.RaiseCardsOfRank(3), 2);
    EXPECT_EQ(hand.CountRaisedCards(), 3);
    int32_t counts[kRankRowSize];
    hand.CountHandRanks(counts);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[4], 1);
    EXPECT_EQ(counts[0], 0);
}

TEST(OwnHand, MarksTheDraggedRange) {
    OwnHand hand = HandOf("456789");
    auto marks = [&] {
        std::string out;
        for (const HandCard& card : hand.Cards()) {
            out += card.marked ? 'x' : '.';
        }
        return out;
    };
    // The ends may come in either order: 3 to 1 marks positions 1, 2 and 3.
    hand.MarkDragRange(3, 1, false);
    EXPECT_EQ(marks(), ".xxx..");
    // Beyond the last card, up to the highest position; before the first, down to 0.
    hand.MarkDragRange(2, -1, true);
    EXPECT_EQ(marks(), "..xxxx");
    hand.MarkDragRange(2, -1, false);
    EXPECT_EQ(marks(), "xxx...");
}

}  // namespace

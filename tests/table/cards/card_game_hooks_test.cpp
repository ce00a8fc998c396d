// The card-game table's bidding and hooks of a hand.
#include <vector>

#include <gtest/gtest.h>

#include "table/cards/CardTestHelpers.h"

namespace {

// Builds the same dig-pit settings as MakeDumeTable but on the plain card-game class and with the
// caller's game flags, so the auction tests see the base class rules and choose how the bidding
// ends.
std::unique_ptr<CSkTable> BiddingTable(int32_t gameFlags) {
    return std::make_unique<CSkTable>(-1, -1, 1, 3, gameFlags, 0, 3, 52, 1, 20, 0, 16, 13, 0,
                                      nullptr, 30, 4, 2, 3, 0, 1, DefaultGetCardRank,
                                      DefaultGetCardSuit, DefaultGetCardNumber, DefaultGetCardScore,
                                      GetCardValue, DumeGetRankValue);
}

// A bid of 0 is sent as a pass. The return value says whether the bid was accepted, and `finished`
// whether it ended the auction.
int32_t Bid(CSkTable& table, int32_t chair, int32_t bid, int32_t* finished) {
    _tagAUCTION_REQUEST request{};
    request.nChairNo = chair;
    request.nPassed = bid == 0 ? 1 : 0;
    request.nBid = bid;
    return table.OnAuctionBanker(request, finished);
}

struct BidCase {
    std::vector<int32_t> bids;  // chairs 0, 1, 2 in order
    int32_t banker;
    int32_t value;
    int32_t finishedAfter;
};

class CardGameAuction : public ::testing::TestWithParam<BidCase> {};

TEST_P(CardGameAuction, DecidesTheBanker) {
    auto table = BiddingTable(kGameFlagAuctionEndsWhenAllBid);
    int32_t finished = 0;
    int32_t calls = 0;
    // Stops as soon as a bid ends the auction, so `calls` counts the bids that were really needed;
    // for 3, 1, 1 that is one.
    for (size_t i = 0; i < GetParam().bids.size() && finished == 0; ++i) {
        ASSERT_EQ(Bid(*table, static_cast<int32_t>(i), GetParam().bids[i], &finished), 1);
        ++calls;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(calls, GetParam().finishedAfter);
    EXPECT_EQ(table->BankerChair(), GetParam().banker);
    EXPECT_EQ(table->WinningBid(), GetParam().value);
}

// In the second case chair 1 repeats the bid 2 and wins, so a later equal bid takes over. When all
// three pass, chair 0 becomes banker with a value of 1. A bid of 3 ends the auction at once,
// before the others speak.
INSTANTIATE_TEST_SUITE_P(Cases, CardGameAuction,
                         ::testing::Values(BidCase{{1, 0, 2}, 2, 2, 3}, BidCase{{2, 2, 0}, 1, 2, 3},
                                           BidCase{{0, 0, 0}, 0, 1, 3},
                                           BidCase{{3, 1, 1}, 0, 3, 1}));

TEST(CardGameAuction, LowestBidModeEndsAtTheFloor) {
    auto table = BiddingTable(kGameFlagDescendingAuction);
    int32_t finished = 0;
    // Zero-filled, so this is a bid of 0 with the pass mark off. In this mode it wins straight
    // away, unlike the bid of 0 that the helper sends as a pass.
    _tagAUCTION_REQUEST request{};
    request.nChairNo = 2;
    EXPECT_EQ(table->OnAuctionBanker(request, &finished), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(table->BankerChair(), 2);
}

TEST(CardGameAuction, RecordsRunOutAfterThirtyTwo) {
    // Without the flag that ends the auction once all have bid, repeated bids of 1 keep it open,
    // so the loop can fill all 32 records and the next bid is refused.
    auto table = BiddingTable(0);
    int32_t finished = 0;
    for (int32_t i = 0; i < 32; ++i) {
        ASSERT_EQ(Bid(*table, i % 3, 1, &finished), 1) << i;
    }
    EXPECT_EQ(Bid(*table, 0, 1, &finished), 0);
    EXPECT_EQ(Bid(*table, 5, 1, &finished), 0) << "a chair outside the table";
    EXPECT_EQ(finished, 0);
}

TEST(CardGameHooks, StatusAndSmallQuestions) {
    auto table = BiddingTable(0);
    // Two steps back from chair 0 among three chairs go to 2 and then to 1.
    EXPECT_EQ(table->GetSecondPrevChair(0), 1);
    EXPECT_EQ(table->SetPlaying(), 0x101);
    _tagPASS_REQUEST pass{};
    pass.nChairNo = table->GetCurrentChair();
    // The same request gives 1 while playing and 0 after SetWaiting, so the answer depends on the
    // table's status as well as on the chair.
    EXPECT_EQ(table->IsCurrentThrower(pass), 1);
    EXPECT_EQ(table->SetWaiting(), 0);
    EXPECT_EQ(table->IsCurrentThrower(pass), 0);
    EXPECT_EQ(table->EnterPlayStatus(), 0x101);
    EXPECT_EQ(table->GetGameResultSize(), 456);
    EXPECT_EQ(table->GetEnterGameInfoSize(), 1096);
    for (const int32_t code : {19840324, 19840332, 19840335, 19840337}) {
        EXPECT_EQ(table->IsKnownEventId(code), 1) << code;
    }
    for (const int32_t code : {19840333, 19840334, 19840339}) {
        EXPECT_EQ(table->IsKnownEventId(code), 0) << code;
    }
    table->OnAuctionFinished();
    // Ending the auction clears the status bit 0x10 and gives the turn to the banker.
    EXPECT_EQ(table->Status() & 0x10, 0);
    EXPECT_EQ(table->GetCurrentChair(), table->BankerChair());
}

}  // namespace

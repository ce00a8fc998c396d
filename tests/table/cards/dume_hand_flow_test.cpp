// The dig-pit hand on the server: start, auction, bottom cards, throws,
// passes and what clients are told.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "comm/LittleEndian.h"
#include "table/cards/DumeServerHelpers.h"

namespace {

// Chair 0 holds the hearts from the 4 up only when the deck says so.
std::vector<int32_t> Hearts(int32_t from, int32_t to) {
    // Both ends are included. An id divided by 13 gives the suit and the remainder the face,
    // counted from the 2, so suit 2 starts at 26 and Hearts(28, 38) is the eleven hearts from the
    // 4 to the A.
    std::vector<int32_t> ids;
    for (int32_t id = from; id <= to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// A hand number is used up by a start that succeeds, not by an attempt. The second Start is
// refused, the index stays at 1, and the status has gone from playing and black dig to 0.
TEST(DumeStart, RefusedStartKeepsTheHandNumber) {
    DumeServerHand hand;
    ASSERT_EQ(hand.Start(1), 1);
    EXPECT_EQ(hand.table->GameBoutIndex(), 1);
    EXPECT_EQ(hand.table->Status(), kStatusPlaying | kStatusBlackDig);
    hand.table->StartGame(nullptr, 0);
    EXPECT_EQ(hand.Start(1), kStartRefusedBouts);
    EXPECT_EQ(hand.table->GameBoutIndex(), 1);
    EXPECT_EQ(hand.table->Status(), 0);
}

// Deal hands out 3 x 16 = 48 cards, so exactly four more can be dealt. The fifth call returns -1
// and leaves the dealt count at 52 and chair 0 at 16 + 4 = 20.
TEST(DumeStart, DealStopsAfterTheDeck) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_GE(hand.table->DealCardToChair(0), 0);
    }
    EXPECT_EQ(hand.table->DealCardToChair(0), -1);
    EXPECT_EQ(hand.table->GameData()->nDealtCount, 52);
    EXPECT_EQ(hand.table->GetHandCount(0), 20);
    EXPECT_EQ(hand.table->IsDeckComplete(), 1);
}

// An order is refused when a card appears twice (which also means another is missing), when an id
// lies outside the deck, and when the cards have already been dealt, even if the order itself is
// whole.
TEST(DumeStart, DeckMustBeWholeAndSetBeforeTheDeal) {
    DumeServerHand hand;
    std::vector<int32_t> deck = DeckFor({});
    deck[5] = deck[6];
    EXPECT_FALSE(hand.table->SetDeckOrder(deck.data(), 52));
    deck[5] = 99;
    EXPECT_FALSE(hand.table->SetDeckOrder(deck.data(), 52));
    hand.Deal(DeckFor({}));
    const std::vector<int32_t> again = DeckFor({});
    EXPECT_FALSE(hand.table->SetDeckOrder(again.data(), 52));
}

// One auction, described relative to whoever bids first, because the test reads the first bidder
// from the table instead of assuming a chair.
struct AuctionCase {
    const char* name;
    std::vector<int32_t> bids;  // in turn order; 0 passes
    // Turns run through GetPrevChair, so an offset of 2 means two steps back from the first
    // bidder, not chair 2.
    int32_t bankerOffset;       // turns after the first bidder; -1 default banker
    int32_t bid;
    int32_t requests;  // how many are taken before the auction ends
};

// The plain TESTs of the same name do not use this fixture. The instantiated suite runs under the
// prefix "Cases/", which keeps the two sets of tests apart.
class DumeAuction : public ::testing::TestWithParam<AuctionCase> {};

// Feeds the bids in turn order until the table reports the auction over, then checks who took the
// pit and for how much. For {1, 0, 2} all three are taken, and the last bidder, at offset 2, is
// banker with a bid of 2.
TEST_P(DumeAuction, DecidesThePit) {
    const AuctionCase& c = GetParam();
    DumeServerHand hand;
    // Chair 1 holds every heart from the 4 up: the default banker.
    hand.Deal(DeckFor({{}, Hearts(28, 38)}));
    hand.DeclineBlackDig();
    const int32_t first = hand.table->GetCurrentChair();
    int32_t done = 0;
    int32_t taken = 0;
    for (const int32_t bid : c.bids) {
        // Bids left over after the end are not sent: in {3, 1, 2} the 3 closes the auction, so one
        // request is taken and the 1 and 2 stay unused.
        if (done != 0) {
            break;
        }
        ASSERT_EQ(hand.Bid(bid, &done), 1) << c.name;
        ++taken;
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(taken, c.requests);
    int32_t banker = first;
    for (int32_t i = 0; i < c.bankerOffset; ++i) {
        banker = hand.table->GetPrevChair(banker);
    }
    // When everyone passes, the hearts choose chair 1 whatever chair began, and the recorded bid
    // is 1, not 0.
    EXPECT_EQ(hand.table->BankerChair(), c.bankerOffset < 0 ? 1 : banker);
    EXPECT_EQ(hand.table->Bid(), c.bid);
}

// Test names are built from the index because googletest accepts only letters, digits and
// underscores there, and the case names hold spaces, commas and colons.
INSTANTIATE_TEST_SUITE_P(
    Cases, DumeAuction,
    ::testing::Values(AuctionCase{"three passes: hearts decide", {0, 0, 0}, -1, 1, 3},
                      AuctionCase{"a bid of 3 ends at once", {3, 1, 2}, 0, 3, 1},
                      AuctionCase{"1, pass, 2", {1, 0, 2}, 2, 2, 3},
                      AuctionCase{"later equal bid wins", {0, 2, 2}, 2, 2, 3},
                      AuctionCase{"2, pass, pass", {2, 0, 0}, 0, 2, 3}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DumeAuction, RefusesBadBidsAndChairs) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    int32_t done = 0;
    // Not bidding yet: the black dig is still being decided.
    EXPECT_EQ(hand.Bid(1, &done), 0);
    hand.DeclineBlackDig();
    const int32_t current = hand.table->GetCurrentChair();
    // Bids run from 0 to 3. These requests come from the chair whose turn it is, so only the
    // amount can be the reason for refusal.
    for (const int32_t bid : {0x7fffffff, 4, -1}) {
        _tagAUCTION_REQUEST request{};
        request.nChairNo = current;
        request.nBid = bid;
        EXPECT_EQ(hand.table->OnAuctionBanker(request, &done), 0) << bid;
    }
    // Here the bid is valid and the chair is not. The last entry is a real chair that is next in
    // turn, so being at the table is not enough.
    for (const int32_t chair : {-1, 3, 1000000, hand.table->GetPrevChair(current)}) {
        _tagAUCTION_REQUEST request{};
        request.nChairNo = chair;
        request.nBid = 1;
        EXPECT_EQ(hand.table->OnAuctionBanker(request, &done), 0) << chair;
    }
    // A refused request leaves no trace: it is not counted as a bid or a pass and does not end the
    // auction.
    EXPECT_EQ(hand.table->BidCount(), 0);
    EXPECT_EQ(done, 0);
}

TEST(DumeAuction, NoHeartFromFourUpDealtLeavesNoBanker) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    // The card records are changed directly because no deal can produce this: eleven hearts count,
    // and only four cards can lie at the bottom.
    for (CardEntry& entry : hand.table->GameData()->cards) {
        if (entry.nSuit == 2 && entry.nCardId > 27) {
            entry.nState = kCardNotDealt;
        }
    }
    EXPECT_EQ(hand.table->FindDefaultBanker(), -1);
}

// Follows the bottom cards from hidden to shown. The calls must run in this order: the bid settles
// the banker, SetFirstChairAfterAuction gives that chair the lead, and OnAuctionFinished moves the
// four cards and opens the throwing stage.
TEST(DumeAuction, BankerTakesTheBottomWhichStaysHiddenUntilThen) {
    DumeServerHand hand;
    const std::vector<int32_t> deck = DeckFor({});
    hand.Deal(deck);
    hand.DeclineBlackDig();
    uint8_t info[kGameTableInfoSize];
    hand.table->FillTableInfo(info, sizeof(info), 0, 0);
    _tagGAME_TABLE_INFO record;
    ASSERT_TRUE(ReadGameTableInfo(info, sizeof(info), record));
    for (const int32_t card : record.state.nBottomCards) {
        EXPECT_EQ(card, -1);
    }
    // The card records must hide the ids of undealt cards as well, or a client could work out the
    // bottom from them while nBottomCards shows -1.
    for (const CardEntry& entry : record.cards) {
        if (entry.nState == kCardNotDealt) {
            EXPECT_EQ(entry.nCardId, -1);
        }
    }
    int32_t done = 0;
    ASSERT_EQ(hand.Bid(3, &done), 1);
    const int32_t banker = hand.table->BankerChair();
    hand.table->SetFirstChairAfterAuction(banker);
    ASSERT_EQ(hand.table->OnAuctionFinished(), 1);
    EXPECT_EQ(hand.table->Status(), kStatusPlaying | kStatusThrowing);
    EXPECT_EQ(hand.table->GetCurrentChair(), banker);
    EXPECT_EQ(hand.table->GetHandCount(banker), 20);
    // Asks on behalf of a chair other than the banker, since after the auction the bottom is shown
    // to the other players too. Its cards are the last four of the deck order, 48 to 51.
    hand.table->FillTableInfo(info, sizeof(info), (banker + 1) % 3, 0);
    ASSERT_TRUE(ReadGameTableInfo(info, sizeof(info), record));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(record.state.nBottomCards[i], deck[48 + i]);
    }
    EXPECT_EQ(hand.table->OnAuctionFinished(), 0) << "the bottom is taken once";
}

// The last argument set to 1 withholds even the receiver's own ids, so 16 ids are shown with 0 and
// none with 1. The number of cards left is sent in both cases.
TEST(DumeTableInfo, ShowsOnlyTheReceiversCards) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    for (const int32_t noCards : {0, 1}) {
        uint8_t info[kGameTableInfoSize];
        ASSERT_EQ(hand.table->FillTableInfo(info, sizeof(info), 1, noCards), 1);
        _tagGAME_TABLE_INFO record;
        ASSERT_TRUE(ReadGameTableInfo(info, sizeof(info), record));
        int32_t shown = 0;
        for (const CardEntry& entry : record.cards) {
            if (entry.nState == kCardInHand) {
                EXPECT_EQ(entry.nThrowCount, 16);
                if (entry.nCardId != -1) {
                    EXPECT_EQ(entry.nChair, 1);
                    ++shown;
                }
            }
        }
        EXPECT_EQ(shown, noCards != 0 ? 0 : 16);
        EXPECT_EQ(record.chairs[1].nCardsLeft, 16);
    }
    // A buffer too small for the whole record is refused with 0.
    uint8_t small[100];
    EXPECT_EQ(hand.table->FillTableInfo(small, sizeof(small), 1, 0), 0);
}

TEST(DumeTableInfo, TurnSecondsStayBelowTheOperateTime) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    hand.clock.Advance(600000);
    uint8_t info[kGameTableInfoSize];
    hand.table->FillTableInfo(info, sizeof(info), 0, 0);
    // The turn time on the wire is capped: after so long a wait it reads exactly 5 below the
    // operate time, not the time that really passed.
    EXPECT_EQ(ReadI32Le(info + 188), hand.table->OperateTime() - 5);
}

// The extra 92 bytes follow the plain record, so its offsets stay as they are and the new fields
// are read from kGameTableInfoSize on.
TEST(DumeTableInfo, ExtendedFormAddsTheMatchCountersAndPlayers) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    std::vector<uint8_t> info(hand.table->GetTableInfoExSize());
    ASSERT_EQ(info.size(), kGameTableInfoSize + 92);
    ASSERT_EQ(hand.table->FillTableInfoEx(info.data(), static_cast<int32_t>(info.size()), 0, 0), 1);
    EXPECT_EQ(ReadI32Le(info.data() + kGameTableInfoSize), 1);
    EXPECT_EQ(ReadI32Le(info.data() + kGameTableInfoSize + 4), 6);
    EXPECT_EQ(ReadI32Le(info.data() + kGameTableInfoSize + 28 + 8), 103);
    // The buffer is the same one that was just filled; only the length passed differs, and that
    // length decides the refusal.
    EXPECT_EQ(hand.table->FillTableInfoEx(info.data(), 3400, 0, 0), 0);
}

TEST(DumeStartData, CarriesTheReceiversHand) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    uint8_t data[kGameStartDataSize];
    ASSERT_EQ(hand.table->FillStartData(data, sizeof(data), 2, 0), 1);
    GameTableState state;
    ASSERT_TRUE(ReadGameStartData(data, sizeof(data), state));
    int32_t cards[20];
    // The message has 20 card slots but the hand holds 16 cards at this stage. The -1 filling
    // gives the expected content of the last four.
    std::fill(std::begin(cards), std::end(cards), -1);
    hand.table->GetChairCards(2, cards, 20);
    EXPECT_EQ(std::vector<int32_t>(state.nCards, state.nCards + 20),
              std::vector<int32_t>(cards, cards + 20));
    EXPECT_EQ(state.nHandSize, 16);
    EXPECT_EQ(state.nStatus, kStatusPlaying | kStatusBlackDig);
    EXPECT_EQ(state.nBlackDigTime, 5);
    EXPECT_EQ(state.nBottomCards[0], -1);
}

// A hand ready to throw: chair `banker` leads with the hand dealt to it.
struct PlayHand : DumeServerHand {
    // The first bidder takes the pit with a 3, which ends the auction at once, so the banker need
    // not be chair 0. Tests built on this ask GetCurrentChair who leads.
    explicit PlayHand(const std::vector<std::vector<int32_t>>& hands) {
        Deal(DeckFor(hands));
        DeclineBlackDig();
        int32_t done = 0;
        EXPECT_EQ(Bid(3, &done), 1);
        table->SetFirstChairAfterAuction(table->BankerChair());
        table->OnAuctionFinished();
    }
};

TEST(DumeThrow, ClaimedValueMustBeTheTablesReading) {
    PlayHand hand({Hand("4445"), {}, {}});
    const int32_t chair = hand.table->GetCurrentChair();
    int32_t cards[20];
    hand.table->GetChairCards(chair, cards, 20);
    _tagCARDS_THROW single = hand.ThrowOf({cards[0]});
    EXPECT_EQ(hand.table->ValidateThrow(single), 1);
    // Each altered copy starts from the accepted throw, so exactly one field is wrong. A single's
    // mask is its own kind; claiming kDumeCardKinds would give it the reach of a bomb.
    _tagCARDS_THROW wrong = single;
    wrong.unit.nValue += 1;
    EXPECT_EQ(hand.table->ValidateThrow(wrong), 0);
    wrong = single;
    wrong.unit.nBeatMask = kDumeCardKinds;
    EXPECT_EQ(hand.table->ValidateThrow(wrong), 0);
}

TEST(DumeThrow, ShorterStraightDoesNotBeatALongerOne) {
    // Chair 1 throws 5-T; the next chair holds 6-J, a higher straight of five.
    const std::vector<int32_t> six = Hand("56789T");
    std::vector<int32_t> five;
    for (const char face : std::string_view("6789TJ")) {
        // Suit 1 keeps these cards apart from the ones in `six`, as a deck order may name a card
        // only once.
        five.push_back(CardOf(face, 1));
    }
    DumeServerHand hand;
    hand.Deal(DeckFor({five, six, {}}));
    hand.DeclineBlackDig();
    int32_t done = 0;
    // Passes until it is chair 1's turn, which takes two passes at most, so the auction is still
    // open for chair 1 to bid 3.
    while (hand.table->GetCurrentChair() != 1 && done == 0) {
        hand.Bid(0, &done);
    }
    if (done == 0) {
        ASSERT_EQ(hand.Bid(3, &done), 1);
    }
    ASSERT_EQ(hand.table->BankerChair(), 1);
    hand.table->SetFirstChairAfterAuction(1);
    hand.table->OnAuctionFinished();
    _tagCARDS_THROW lead = hand.ThrowOf(six);
    ASSERT_EQ(hand.table->ValidateThrow(lead), 1);
    hand.table->OnCardsThrown(lead);
    ASSERT_EQ(hand.table->NextAfterThrow(lead), 0);
    ASSERT_EQ(hand.table->GetCurrentChair(), 0);
    const std::vector<int32_t> higherFive(five.begin(), five.begin() + 5);
    _tagCARDS_THROW answer =
        hand.ThrowOf({higherFive[1], higherFive[2], higherFive[3], higherFive[4], five[5]});
    // The answer is 7 8 9 T J, worth 106, against 104 for the six cards from the 5. The value is
    // higher, so the refusal can only come from the length.
    EXPECT_GT(answer.unit.nValue, lead.unit.nValue);
    EXPECT_EQ(hand.table->ValidateThrow(answer), 0);
}

// A throw goes through ValidateThrow, OnCardsThrown and NextAfterThrow, in that order. A pass is
// checked with IsCurrentThrower before NextAfterPass, which moves the turn on.
TEST(DumeThrow, PassClearsTheTableWhenTheTurnComesBack) {
    PlayHand hand({Hand("4"), {}, {}});
    const int32_t leader = hand.table->GetCurrentChair();
    int32_t cards[20];
    hand.table->GetChairCards(leader, cards, 20);
    _tagCARDS_THROW lead = hand.ThrowOf({cards[0]});
    ASSERT_EQ(hand.table->ValidateThrow(lead), 1);
    hand.table->OnCardsThrown(lead);
    EXPECT_EQ(hand.table->Status(), kStatusPlaying | kStatusThrowing);
    ASSERT_EQ(hand.table->NextAfterThrow(lead), 0);
    EXPECT_EQ(lead.nNextChair, hand.table->GetPrevChair(leader));
    for (int32_t i = 0; i < 2; ++i) {
        _tagPASS_REQUEST pass{};
        pass.nChairNo = hand.table->GetCurrentChair();
        ASSERT_EQ(hand.table->IsCurrentThrower(pass), 1);
        hand.table->NextAfterPass(pass);
        // The second pass brings the turn back to the leader and reports a new lead. The last
        // thrower is then cleared to -1 and the thrown card becomes played.
        EXPECT_EQ(pass.nNewLead, i == 1 ? 1 : 0);
    }
    EXPECT_EQ(hand.table->GetCurrentChair(), leader);
    EXPECT_EQ(hand.table->GameData()->nLastThrowChair, -1);
    const CardEntry* entry = hand.table->GetCardEntry(cards[0]);
    EXPECT_EQ(entry->nState, kCardPlayed);
    // Nothing on the table: the leader may not pass.
    _tagPASS_REQUEST pass{};
    pass.nChairNo = leader;
    EXPECT_EQ(hand.table->IsCurrentThrower(pass), 0);
}

TEST(DumeHandRecord, MoveCardAndTableCards) {
    DumeServerHand hand;
    hand.Deal(DeckFor({}));
    int32_t cards[20];
    ASSERT_EQ(hand.table->GetChairCards(0, cards, 20), 16);
    // A move needs the card to be in the giving chair's hand and the receiving chair to exist. The
    // two refused moves change nothing, so the counts afterwards show one card moved: 15 and 17.
    EXPECT_EQ(hand.table->MoveCard(1, 2, cards[0]), 0);
    EXPECT_EQ(hand.table->MoveCard(0, 7, cards[0]), 0);
    EXPECT_EQ(hand.table->MoveCard(0, 2, cards[0]), 1);
    EXPECT_EQ(hand.table->GetHandCount(0), 15);
    EXPECT_EQ(hand.table->GetHandCount(2), 17);
    EXPECT_EQ(hand.table->SetCardState(99, 0, kCardOnTable), 0);
    EXPECT_EQ(hand.table->SetCardState(cards[1], 0, kCardOnTable), 1);
    // Called for its side effect: the chair's card on the table becomes a played one.
    hand.table->GetTableCardOfChair(0);
    EXPECT_EQ(hand.table->GetCardEntry(cards[1])->nState, kCardPlayed);
    EXPECT_EQ(hand.table->IsKnownEventId(19840339), 1);
    EXPECT_EQ(hand.table->IsKnownEventId(19840333), 0);
}

}  // namespace

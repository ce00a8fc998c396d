// The automatic action of the own turn in each phase.
#include "game/AutoPlay.h"

#include "game/HandFixtures.h"

namespace {

// Checks which action automatic play picks and which cards it raises, one small hand at a time. A
// Turn holds the rules, the own hand, the table view and the hint buffers; its chained setters
// shape the situation, Decide runs DoAutoPlay on it, and the raised cards are then read back as
// faces. The cases go from the phases before play, through leading, to following a partner or an
// opponent. The banker plays alone against the other two chairs, so moving the banker changes who
// counts as partner.
constexpr int32_t kPartner = kRightChair;  // plays after us; the banker sits left

// One situation for DoAutoPlay, by default a lead in the play phase with the banker on the left.
// state.start points into the object itself, so a Turn must stay where it was built; the setters
// return a reference for chaining for the same reason.
struct Turn {
    explicit Turn(const char* faces) : hand(HandOf(faces)) {
        state.currentChair = kOwnChair;
        state.phase = kPhasePlay;
        start.nHandSize = 0;
        state.start = &start;
        view = TurnOf(*rules, {});
        view.handCounts[kOwnChair] = hand.Count();
    }
    // The unit of another chair on the table.
    Turn& Facing(const char* tableFaces, int32_t thrower, int32_t throwerLeft) {
        // A new view sets all hand counts back to 10 and keeps only the banker and the room
        // option. So BankerAt may come before Facing, but NextHolds has to come after it or its
        // count is lost.
        view = TurnOf(*rules, TableCards(tableFaces), thrower, view.bankerChair, view.roomOptionA);
        view.handCounts[kOwnChair] = hand.Count();
        view.handCounts[thrower] = throwerLeft;
        return *this;
    }
    Turn& NextHolds(int32_t left) {
        // Sets the count of the right chair, which plays next, whether the banker sits there or
        // not.
        view.handCounts[kPartner] = left;
        return *this;
    }
    Turn& BankerAt(int32_t chair) {
        view.bankerChair = chair;
        return *this;
    }
    AutoPlayDecision Decide() { return DoAutoPlay(state, hand, view, *rules, hints); }
    std::string RaisedFaces() const {
        std::string faces;
        for (const int32_t id : hand.RaisedCardIds()) {
            // Ids run through 13 faces per suit starting at the 2, so id 0 is a 2, id 14 a 3 and
            // id 12 an ace.
            faces += "23456789TJQKA"[id % 13];
        }
        return faces;
    }

    std::unique_ptr<CGameTable> rules = MakeDumeTable();
    OwnHand hand;
    GameTableState start{};
    AutoPlayState state;
    TurnView view;
    HintBuffers hints;
};

TEST(DoAutoPlay, NothingForALookerOrOutOfTurn) {
    Turn turn("45");
    // The own chair is current here, so only the looker flag can stop the action.
    turn.state.looker = true;
    EXPECT_EQ(turn.Decide().action, AutoAction::kNone);
    turn.state.looker = false;
    turn.state.currentChair = kLeftChair;
    EXPECT_EQ(turn.Decide().action, AutoAction::kNone);
    EXPECT_EQ(turn.hand.CountRaisedCards(), 0);
}

TEST(DoAutoPlay, GivesUpTheBlackDigAndDoesNotDouble) {
    Turn turn("45");
    turn.state.phase = kPhaseBlackDig;
    EXPECT_EQ(turn.Decide().action, AutoAction::kGiveUpBlackDig);
    turn.state.phase = kPhaseDouble;
    EXPECT_EQ(turn.Decide().action, AutoAction::kNoDouble);
    // Once the own double is sent, nothing is left to do.
    turn.state.doubleWaitShown = true;
    EXPECT_EQ(turn.Decide().action, AutoAction::kNone);
    EXPECT_FALSE(turn.Decide().switchAutoPlayOn);
}

TEST(DoAutoPlay, BidsOnePointPerThreeAboveTheBidSoFar) {
    struct Case {
        std::vector<int32_t> dealt;
        int32_t bid;
        AutoAction action;
        int32_t points;
    };
    // Ids 1, 14, 27 and 40 are the four threes. Two of them bid 2 over no bid but not over a bid
    // of 2, since a bid must be higher; all four give 3 points, not 4.
    for (const Case& c :
         {Case{{5, 6}, 0, AutoAction::kNoBid, 0}, Case{{1, 14, 5}, 0, AutoAction::kBid, 2},
          Case{{1, 14, 5}, 2, AutoAction::kNoBid, 0},
          Case{{1, 14, 27, 40}, 2, AutoAction::kBid, 3}}) {
        Turn turn("45");
        turn.state.phase = kPhaseBid;
        turn.state.bidScore = c.bid;
        // Slots without a card must be -1, because the zeros of a fresh start record would read as
        // card id 0, a 2.
        std::fill(std::begin(turn.start.nCards), std::end(turn.start.nCards), -1);
        std::copy(c.dealt.begin(), c.dealt.end(), turn.start.nCards);
        turn.start.nHandSize = 16;
        const AutoPlayDecision decision = turn.Decide();
        EXPECT_EQ(decision.action, c.action) << c.bid;
        EXPECT_EQ(decision.points, c.points) << c.bid;
    }
}

TEST(DoAutoPlay, LeadsThePreferredGroupAndSwitchesAutomaticPlayOn) {
    Turn turn("44567K");
    const AutoPlayDecision decision = turn.Decide();
    EXPECT_EQ(decision.action, AutoAction::kThrow);
    EXPECT_TRUE(decision.switchAutoPlayOn);
    // Only one 4 of the pair is raised.
    EXPECT_EQ(turn.RaisedFaces(), "4");
    turn.state.autoPlayOn = true;
    EXPECT_FALSE(turn.Decide().switchAutoPlayOn);
}

TEST(DoAutoPlay, LeadsTheLowestSingleToAPartnerWithOneCard) {
    Turn turn("55K");
    // One card left with the partner makes a single the lead that lets it go out, so the pair of
    // fives is split.
    turn.BankerAt(kLeftChair).NextHolds(1);
    EXPECT_EQ(turn.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(turn.RaisedFaces(), "5");
}

TEST(DoAutoPlay, LeadsNoSingleToAnOpponentWithOneCard) {
    Turn pair("4KK");
    // With the banker in the next chair, kPartner names an opponent. A pair can't be answered by
    // its last card; when the hand has only singles, the highest goes instead of the lowest.
    pair.BankerAt(kPartner).NextHolds(1);
    EXPECT_EQ(pair.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(pair.RaisedFaces(), "KK");
    Turn singles("4K");
    singles.BankerAt(kPartner).NextHolds(1);
    EXPECT_EQ(singles.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(singles.RaisedFaces(), "K");
    // With more cards left the single goes.
    Turn many("4K");
    many.BankerAt(kPartner).NextHolds(5);
    many.Decide();
    EXPECT_EQ(many.RaisedFaces(), "4");
}

TEST(DoAutoPlay, PassesOnAPartnersLowSingleWhileItHoldsFewCards) {
    Turn few("TJ");
    // The same 9 is passed with 3 cards left in the partner's hand and beaten with 8, then by the
    // lowest card that is enough, the T and not the J.
    few.BankerAt(kLeftChair).Facing("9", kPartner, 3);
    EXPECT_EQ(few.Decide().action, AutoAction::kPass);
    Turn many("TJ");
    many.BankerAt(kLeftChair).Facing("9", kPartner, 8);
    EXPECT_EQ(many.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(many.RaisedFaces(), "T");
    // A high unit or one beaten only with a kept card is left to the partner.
    Turn high("2K");
    high.BankerAt(kLeftChair).Facing("A", kPartner, 8);
    EXPECT_EQ(high.Decide().action, AutoAction::kPass);
    Turn kept("2K");
    kept.BankerAt(kLeftChair).Facing("Q", kPartner, 8);
    EXPECT_EQ(kept.Decide().action, AutoAction::kThrow);
    // The ace is the only card here above the queen, and it is held back, so nothing is left to
    // throw.
    Turn diamondAce("A7");
    diamondAce.BankerAt(kLeftChair).Facing("Q", kPartner, 8);
    EXPECT_EQ(diamondAce.Decide().action, AutoAction::kPass);
}

// The partner before us threw as many cards as the banker after us holds:
// even a high single is beaten then.
TEST(DoAutoPlay, BeatsAPartnerWhenTheBankerCouldGoOut) {
    Turn out("2K");
    // The banker sits right, so the left chair is the partner. One card on the table and one in
    // the banker's hand match; with 5 in the banker's hand, or only 3 left with the partner, the
    // ace is left alone.
    out.BankerAt(kRightChair).Facing("A", kLeftChair, 8).NextHolds(1);
    EXPECT_EQ(out.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(out.RaisedFaces(), "2");
    Turn more("2K");
    more.BankerAt(kRightChair).Facing("A", kLeftChair, 8).NextHolds(5);
    EXPECT_EQ(more.Decide().action, AutoAction::kPass);
    Turn fewLeft("2K");
    fewLeft.BankerAt(kRightChair).Facing("A", kLeftChair, 3).NextHolds(1);
    EXPECT_EQ(fewLeft.Decide().action, AutoAction::kPass);
}

TEST(DoAutoPlay, FollowsAPartnersStraightOnlyInTheMiddle) {
    Turn low("6789TK");
    low.BankerAt(kLeftChair).Facing("45678", kPartner, 8);
    EXPECT_EQ(low.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(low.RaisedFaces(), "6789T");
    // TJQKA ranks above 89TJQ, but the partner's high straight is left standing.
    Turn high("TJQKA");
    high.BankerAt(kLeftChair).Facing("89TJQ", kPartner, 8);
    EXPECT_EQ(high.Decide().action, AutoAction::kPass);
}

TEST(DoAutoPlay, BeatsAnOpponentUnlessItWouldLeaveTheNextChairOut) {
    Turn turn("TJ");
    turn.BankerAt(kPartner).Facing("9", kPartner, 8);
    EXPECT_EQ(turn.Decide().action, AutoAction::kThrow);
    // The banker before us threw as many cards as the partner after us holds.
    Turn letGo("TJ");
    // The partner next to play can go out on this single, so the banker's 9 is left for it, unless
    // the banker itself is down to 2 cards.
    letGo.BankerAt(kLeftChair).Facing("9", kLeftChair, 8).NextHolds(1);
    EXPECT_EQ(letGo.Decide().action, AutoAction::kPass);
    Turn fewLeft("TJ");
    fewLeft.BankerAt(kLeftChair).Facing("9", kLeftChair, 2).NextHolds(1);
    EXPECT_EQ(fewLeft.Decide().action, AutoAction::kThrow);
}

TEST(DoAutoPlay, ThrowsTheWholeHandAndPassesWithNothing) {
    Turn last("T");
    // A partner with so few cards would normally be passed, but throwing the last card ends the
    // hand.
    last.BankerAt(kLeftChair).Facing("9", kPartner, 2);
    EXPECT_EQ(last.Decide().action, AutoAction::kThrow);
    Turn none("45");
    none.Facing("9", kLeftChair, 8);
    EXPECT_EQ(none.Decide().action, AutoAction::kPass);
    EXPECT_EQ(none.hand.CountRaisedCards(), 0);
}

TEST(DoAutoPlay, FollowingZeroesTheHintBuffersAndFallsBackToTheHint) {
    Turn turn("QQ");
    // A stale type is planted so that the final check proves the buffer was cleared. The only
    // answer splits the pair of queens, which turns up in the general hint and not in the clean
    // one.
    turn.hints.clean.nType = kCardPair;
    turn.Facing("J", kLeftChair, 8);
    EXPECT_EQ(turn.Decide().action, AutoAction::kThrow);
    EXPECT_EQ(turn.RaisedFaces(), "Q");
    EXPECT_EQ(turn.hints.clean.nType, 0);
    EXPECT_EQ(turn.hints.general.nType, kCardSingle);
}

}  // namespace

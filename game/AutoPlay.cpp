/*
 * Chooses what the own seat does when it acts automatically, by the phase of the hand. In play the
 * result lies in two places: the raised cards are the unit to throw, and the returned action says
 * whether to throw them. Leading and following both lower the hand first, let the searches raise
 * cards, then judge by how many are up. A pass can leave cards raised, so the action has to be
 * read before the hand.
 */
#include "game/AutoPlay.h"

#include <algorithm>

#include "game/HandChoice.h"

namespace {

// Units of these kinds are followed from the hint search alone.
bool IsStraightKind(int32_t type) {
    return CGameTable::GetStraightKind(type) != 0;
}

bool IsSameRankKind(int32_t type) {
    return type == kCardSingle || type == kCardPair || type == kCardThree || type == kCardBomb;
}

// A small unit is worth beating while the thrower still holds many cards.
constexpr int32_t kFewCards = 3;
constexpr int32_t kHighestCheapValue = 11;  // the Q; above it the K, the A, the 2, the 3
constexpr int32_t kLowestCheapStraightFace = 4;
constexpr int32_t kHighestCheapStraightFace = 10;

AutoAction Lead(OwnHand& hand, const TurnView& table, int32_t left) {
    hand.LowerRaisedCards();
    const int32_t next = (table.ownChair + 2) % kDumeChairs;
    if (table.IsNextChair(next)) {
        // The partner after us goes out with its last card on our lowest single.
        if (!(left == 1 && RaiseLowestCard(hand)) &&
            !FindHintUnits(hand, table.ownChair, nullptr)) {
            FindBestRank(hand);
        }
    } else {
        int32_t raised = 0;
        if (!FindHintUnits(hand, table.ownChair, &raised)) {
            FindBestRank(hand);
        } else if (raised == 1 && left == 1) {
            // An opponent with one card left: no single it could beat.
            hand.LowerRaisedCards();
            // A group comes first because one remaining card cannot answer several. Only when no
            // group is raised does the highest single go out.
            if (!RaiseLowestGroup(hand)) {
                RaiseHighestCard(hand);
            }
        }
    }
    return hand.CountRaisedCards() > 0 ? AutoAction::kThrow : AutoAction::kNone;
}

// Whether to beat a partner's unit with the raised cards.
bool BeatsPartner(const _tagCARDS_UNIT& unit, const OwnHand& hand, int32_t left,
                  int32_t throwerLeft) {
    const int32_t cards = unit.nCardCount;
    // With a pair on the table, two cards in `left` and five with the thrower, the pair is beaten
    // whatever its rank.
    if (cards == left && throwerLeft > kFewCards) {
        return true;
    }
    if (IsSameRankKind(unit.nType)) {
        const std::vector<CardId> raised = hand.RaisedCardIds();
        // front() needs at least one raised card; Follow has already passed when there is none.
        if (unit.nValue > kHighestCheapValue || IsKeepCard(raised.front())) {
            return false;
        }
        return throwerLeft > kFewCards;
    }
    if (IsStraightKind(unit.nType)) {
        // The clamp keeps the index inside nCards even for a count of zero or one beyond the
        // slots. A last card of 21 gives face 8, inside 4..10.
        const CardId last = unit.nCards[std::clamp(cards, 1, kUnitCardSlots) - 1];
        const int32_t face = last % 13;
        return face >= kLowestCheapStraightFace && face <= kHighestCheapStraightFace &&
               throwerLeft > kFewCards;
    }
    return false;
}

AutoAction Follow(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints,
                  int32_t left) {
    const _tagCARDS_UNIT& unit = table.tableUnit;
    hand.LowerRaisedCards();
    hints.Zero();
    // For a straight the short circuit skips FindAutoBeat; for other kinds NextHint runs only when
    // that search fails.
    if (IsStraightKind(unit.nType) || !FindAutoBeat(hand, table.ownChair, unit)) {
        NextHint(hand, table, rules, hints);
    }
    const int32_t raised = hand.CountRaisedCards();
    if (raised == 0) {
        return AutoAction::kPass;
    }
    // Throwing the whole hand is settled before the partner question, so the last cards go out
    // even over a partner's unit.
    if (raised == hand.Count()) {
        return AutoAction::kThrow;
    }
    const int32_t throwerLeft = table.HandCount(table.lastThrower);
    if (table.IsNextChair(table.lastThrower)) {
        return BeatsPartner(unit, hand, left, throwerLeft) ? AutoAction::kThrow : AutoAction::kPass;
    }
    // A pair on the table with `left` at two and the thrower at five is passed; with the thrower
    // at three it is beaten.
    const bool letGo =
        unit.nCardCount <= kFewCards && unit.nCardCount == left && throwerLeft > kFewCards;
    return letGo ? AutoAction::kPass : AutoAction::kThrow;
}

}  // namespace

AutoPlayDecision DoAutoPlay(const AutoPlayState& state, OwnHand& hand, const TurnView& table,
                            CGameTable& rules, HintBuffers& hints) {
    AutoPlayDecision decision;
    if (state.looker || table.ownChair != state.currentChair) {
        return decision;
    }
    switch (state.phase) {
        case kPhaseBlackDig:
            decision.action = AutoAction::kGiveUpBlackDig;
            break;
        case kPhaseBid: {
            // Without start data the count is 0. Two threes over a bid of 1 bid 2; over a bid of 2
            // they do not bid.
            const int32_t threes = state.start != nullptr ? CountThrees(*state.start) : 0;
            if (state.bidScore < threes) {
                decision.action = AutoAction::kBid;
                decision.points = threes;
            } else {
                decision.action = AutoAction::kNoBid;
            }
            break;
        }
        case kPhaseDouble:
            if (!state.doubleWaitShown) {
                decision.action = AutoAction::kNoDouble;
            }
            break;
        case kPhasePlay: {
            const int32_t left = table.HandCount((table.ownChair + 2) % kDumeChairs);
            decision.action = table.TableClear() ? Lead(hand, table, left)
                                                 : Follow(hand, table, rules, hints, left);
            // Set whatever the action turned out to be, a pass included.
            decision.switchAutoPlayOn = !state.autoPlayOn;
            break;
        }
        default:
            break;
    }
    return decision;
}

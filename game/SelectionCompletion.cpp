/*
 * Turns a rough choice of cards into a playable unit. ApplyDragSelection settles the marks first,
 * then lets AutoSelectCombination look for a single fitting unit in the whole hand. If that
 * changes nothing and the raised cards are just the dragged ones, a narrower search runs among
 * those cards alone: CompleteDraggedLead on a clear table, one search for the table unit's own
 * type otherwise. The result lives in the raised flags of the hand, so the marks have to be turned
 * into raised cards before any search.
 */
#include "game/SelectionCompletion.h"

#include <algorithm>

#include "game/HandSearch.h"

namespace {

constexpr int32_t kCompletionKinds[] = {kCardSingle,       kCardPairStraight, kCardBomb,
                                        kCardBombStraight, kCardPair,         kCardThreeStraight,
                                        kCardThree,        kCardStraight};
constexpr int32_t kDragLeadKinds[] = {kCardThreeStraight, kCardPairStraight, kCardStraight};
constexpr int32_t kMaxSearchRounds = 64;
// Dragged cards are completed from this many on.
constexpr int32_t kDragCompletionCards = 5;
constexpr int32_t kFollowCompletionCards = 4;

int32_t DistinctRanks(const CARD_RULE_CALLBACKS& rules, const std::vector<CardId>& ids) {
    int32_t counts[kRankRowSize];
    CountIdRanks(rules, ids, counts);
    return static_cast<int32_t>(
        std::count_if(counts, counts + kRankRowSize, [](int32_t n) { return n != 0; }));
}

// Everything goes down first, so that raised cards outside ids do not stay up beside the unit.
void RaiseOnly(OwnHand& hand, const std::vector<CardId>& ids) {
    hand.LowerRaisedCards();
    hand.RaiseCardsById(ids);
}

// Dragged cards on a clear table that are no unit yet: the straight-like unit
// among them with the most ranks, then the most cards.
void CompleteDraggedLead(OwnHand& hand, const TurnView& table, CGameTable& rules,
                         const std::vector<CardId>& raised) {
    _tagCARDS_UNITS units;
    ClearUnits(units);
    // Cards that already read as a unit of any dig-pit kind stay as the player dragged them.
    if (rules.GetCardType(table.ownChair, raised.data(), static_cast<int32_t>(raised.size()), units,
                          kDumeCardKinds)) {
        return;
    }
    std::vector<CardId> winner;
    int32_t bestScore = 0;
    for (const int32_t kind : kDragLeadKinds) {
        _tagCARDS_UNIT unit;
        ClearUnit(unit);
        std::vector<CardId> ids;
        if (!AnalyseIds2(rules, table.roomOptionA, raised, unit, kind, 0, unit, &ids)) {
            continue;
        }
        // The factor 1000 puts ranks before cards: a pair straight of 4 ranks scores 4008 and wins
        // over a three straight of 3 ranks with 3009. On equal scores the kind listed earlier in
        // kDragLeadKinds stays.
        const int32_t score = DistinctRanks(hand.Rules(), ids) * 1000 + unit.nCardCount;
        if (winner.empty() || score > bestScore) {
            winner = ids;
            bestScore = score;
        }
    }
    if (!winner.empty()) {
        RaiseOnly(hand, winner);
    }
}

}  // namespace

int32_t AutoSelectCombination(OwnHand& hand, const TurnView& table, CGameTable& rules) {
    const std::vector<CardId> raised = hand.RaisedCardIds();
    if (raised.empty() || table.TableClear() || table.lastThrower == table.ownChair) {
        return 0;
    }
    int32_t raisedCounts[kRankRowSize];
    CountIdRanks(hand.Rules(), raised, raisedCounts);
    const std::vector<CardId> ids = hand.HandCardIds();
    int32_t matches = 0;
    std::vector<CardId> best;
    for (const int32_t kind : kCompletionKinds) {
        // Each kind starts again from the table unit. Every unit found becomes the one to beat in
        // the next round, so the search moves on through the hand until nothing more is found or
        // the round limit ends it.
        _tagCARDS_UNIT current = table.tableUnit;
        for (int32_t round = 0; round < kMaxSearchRounds; ++round) {
            _tagCARDS_UNIT unit;
            std::vector<CardId> unitIds;
            if (!AnalyseIds(rules, table.roomOptionA, ids, current, kind, 0, unit, &unitIds)) {
                break;
            }
            int32_t unitCounts[kRankRowSize];
            CountIdRanks(hand.Rules(), unitIds, unitCounts);
            if (CountsCoverNeeds(unitCounts, raisedCounts, kRankRowSize)) {
                // The count runs across all kinds, and best holds just the latest match. It is
                // therefore usable only when the final count is exactly one; with two or more the
                // choice is ambiguous and the hand is left alone.
                ++matches;
                best = unitIds;
            }
            current = unit;
        }
    }
    if (matches != 1) {
        return 0;
    }
    // The player's own cards take the place of unit cards of their rank.
    for (const CardId chosen : raised) {
        if (std::find(best.begin(), best.end(), chosen) != best.end()) {
            continue;
        }
        // If the player raised one king and the unit was built with another, the raised king takes
        // its place. A unit card that is itself raised is never displaced, so two raised kings end
        // up in two different places.
        const auto swapped = std::find_if(best.begin(), best.end(), [&](CardId id) {
            return hand.RankOf(id) == hand.RankOf(chosen) &&
                   std::find(raised.begin(), raised.end(), id) == raised.end();
        });
        if (swapped != best.end()) {
            *swapped = chosen;
        }
    }
    hand.RaiseCardsById(best);
    return 1;
}

void ApplyDragSelection(OwnHand& hand, const TurnView& table, CGameTable& rules) {
    int32_t raisedMarks = 0;
    int32_t loweredMarks = 0;
    for (const HandCard& card : hand.Cards()) {
        if (card.marked) {
            ++(card.raised ? raisedMarks : loweredMarks);
        }
    }
    // One lowered card among the marked ones is enough to skip this branch and raise them all.
    // Lowering ends here, without any completion.
    if (raisedMarks >= 1 && loweredMarks == 0) {
        for (HandCard& card : hand.Cards()) {
            if (card.marked) {
                card.raised = false;
                card.marked = false;
            }
        }
        return;
    }
    for (HandCard& card : hand.Cards()) {
        if (card.marked) {
            card.raised = true;
            card.marked = false;
        }
    }
    const int32_t marked = raisedMarks + loweredMarks;
    // After the loop above every marked card is raised, so equal counts mean that nothing else was
    // up before the drag. With cards raised earlier, or after a click on one card, the selection
    // stays as it is.
    if (AutoSelectCombination(hand, table, rules) != 0 || marked < 2 ||
        marked != hand.CountRaisedCards()) {
        return;
    }
    const std::vector<CardId> raised = hand.RaisedCardIds();
    if (static_cast<int32_t>(raised.size()) < kDragCompletionCards) {
        return;
    }
    if (table.TableClear()) {
        CompleteDraggedLead(hand, table, rules, raised);
        return;
    }
    // Only the raised cards are searched here, and only for the table unit's type; table units
    // below four cards are not completed this way.
    if (table.tableUnit.nCardCount >= kFollowCompletionCards) {
        _tagCARDS_UNIT unit;
        std::vector<CardId> ids;
        if (AnalyseIds(rules, table.roomOptionA, raised, table.tableUnit, table.tableUnit.nType, 0,
                       unit, &ids)) {
            RaiseOnly(hand, ids);
        }
    }
}

/*
 * Turns presses, drags, select buttons and hint requests into raised and lowered cards of an
 * SkHand. A finished drag settles its marks first, then tries to complete the selection from the
 * whole hand, and last looks for a straight-like unit among the dragged cards. Unit searches go
 * through SearchIds, and the ids found are raised on the hand. Hints climb by feeding the unit
 * just found back in as the one to beat; how far they got stays in the caller's SkHintUnits
 * between presses.
 */
#include "gameframe/SkHandSelection.h"

#include <algorithm>

namespace skhand {

namespace {

// Every repeated search climbs to a higher unit each round; a search that
// kept answering the same unit (a game's own rules) still ends here.
constexpr int32_t kMaxSearchRounds = 512;

// Compares every card slot, not just the first nCardCount, so two units count as equal only when
// their unused slots match too.
bool SameUnit(const _tagCARDS_UNIT& a, const _tagCARDS_UNIT& b) {
    return a.nType == b.nType && a.nValue == b.nValue && a.nCardCount == b.nCardCount &&
           std::equal(a.nCards, a.nCards + kUnitCardSlots, b.nCards);
}

std::vector<CardId> HandIdsOf(const SkHand& hand, int32_t* counts) {
    hand.CountHandRanks(counts);
    return hand.HandCardIds();
}

}  // namespace

_tagCARDS_UNIT NoUnit() {
    _tagCARDS_UNIT unit;
    ClearUnit(unit);
    return unit;
}

// Stops at the first empty slot even when nCardCount claims more cards.
std::vector<CardId> UnitIds(const _tagCARDS_UNIT& unit) {
    const int32_t n = std::clamp(unit.nCardCount, 0, kUnitCardSlots);
    std::vector<CardId> ids;
    for (int32_t i = 0; i < n && unit.nCards[i] != kNoCard; ++i) {
        ids.push_back(unit.nCards[i]);
    }
    return ids;
}

// On failure foundIds keeps its old content, so callers read it only after true. Ids beyond the
// first kUnitCardSlots are not searched.
bool SearchIds(SkUnitSearch& search, bool longestFirst, const std::vector<CardId>& ids,
               const _tagCARDS_UNIT& toBeat, int32_t kinds, int32_t flag, _tagCARDS_UNIT& found,
               std::vector<CardId>* foundIds) {
    int32_t out[kUnitCardSlots];
    // The -1 fill marks where the answer ends: the copy loop below stops at the first kNoCard.
    FillMinusOne(out, kUnitCardSlots);
    const int32_t count = int32_t(std::min(ids.size(), size_t(kUnitCardSlots)));
    const int32_t result = longestFirst
                               ? search.AnalyseHand2(ids.data(), count, out, kUnitCardSlots, toBeat,
                                                     found, kinds, flag)
                               : search.AnalyseHand(ids.data(), count, out, kUnitCardSlots, toBeat,
                                                    found, kinds, flag);
    if (result == 0) {
        return false;
    }
    if (foundIds != nullptr) {
        foundIds->clear();
        for (int32_t id : out) {
            if (id == kNoCard) {
                break;
            }
            foundIds->push_back(id);
        }
    }
    return true;
}

// ---- press and drag ----

SkDragMarks ApplyDragMarks(SkHand& hand, uint32_t now) {
    SkDragMarks marks;
    int32_t raised = 0;
    int32_t lowered = 0;
    // Both counts are needed before any card changes, because one lowered card among the marked
    // ones decides for all. Three marked cards that are all raised go down; two raised and one
    // lowered all end up raised.
    for (const SkHandCard& card : hand.Cards()) {
        if (card.marked) {
            (card.raised ? raised : lowered) += 1;
        }
    }
    if (raised >= 1 && lowered == 0) {
        for (SkHandCard& card : hand.Cards()) {
            if (card.marked) {
                card.raised = false;
                card.marked = false;
            }
        }
        marks.lowered = true;
    } else {
        for (SkHandCard& card : hand.Cards()) {
            if (card.marked) {
                card.raised = true;
                card.raiseTime = now;
                card.marked = false;
                ++marks.marked;
            }
        }
    }
    // Counts the whole hand, so cards raised before this drag make it larger than marks.marked.
    // CompleteDraggedStraight compares the two to detect them.
    marks.raised = hand.CountRaisedCards();
    return marks;
}

void CompleteDraggedStraight(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                             const SkDragMarks& marks, int32_t autoSelected) {
    // With older raised cards in the hand the selection is more than this drag, so it is left as
    // the player built it.
    if (marks.lowered || marks.marked < 2 || autoSelected != 0 || marks.raised != marks.marked) {
        return;
    }
    const std::vector<CardId> ids = hand.RaisedCardIds();
    if (ids.size() < 5) {
        return;
    }
    if (table.FreeLead()) {
        // The order settles ties: a later kind replaces the best only with a strictly higher
        // score.
        static constexpr int32_t kStraightKinds[] = {0x400, 0x20, 0x200, 0x100, 0x40};
        _tagCARDS_UNIT best = NoUnit();
        int32_t bestScore = -1;
        for (int32_t kind : kStraightKinds) {
            _tagCARDS_UNIT candidate;
            std::vector<CardId> found;
            if (!SearchIds(search, true, ids, NoUnit(), kind, 0, candidate, &found)) {
                continue;
            }
            // The factor 1000 puts distinct ranks ahead of card count: five ranks in five cards
            // score 5005 and beat three ranks in six cards with 3006.
            const int32_t score = CountDistinctRanks(found) * 1000 + candidate.nCardCount;
            if (score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        // The type is still 0 when no kind was found; the dragged cards then stay raised as they
        // are.
        if (best.nType != 0) {
            hand.LowerRaisedCards();
            hand.RaiseCardsById(UnitIds(best));
        }
    } else if (table.unit.nCardCount >= 4) {
        _tagCARDS_UNIT candidate;
        std::vector<CardId> found;
        // The table unit's own type is the only kind asked for, so a drag is not turned into a
        // different kind of unit here.
        if (SearchIds(search, false, ids, table.unit, table.unit.nType, 0, candidate, &found)) {
            hand.LowerRaisedCards();
            hand.RaiseCardsById(found);
        }
    }
}

// ---- completion ----

int32_t AutoSelectCombination(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search) {
    int32_t handCounts[kRankRowSize];
    const std::vector<CardId> handIds = HandIdsOf(hand, handCounts);
    const std::vector<CardId> raisedIds = hand.RaisedCardIds();
    // An empty selection is never completed, not even when the whole hand would form one unit.
    if (raisedIds.empty()) {
        return 0;
    }
    int32_t raisedCounts[kRankRowSize];
    CountIdRanks(raisedIds, raisedCounts);

    if (table.FreeLead()) {
        for (int32_t kind : kAutoSelectKinds) {
            _tagCARDS_UNIT unit;
            std::vector<CardId> found;
            if (!SearchIds(search, true, handIds, NoUnit(), kind, 0, unit, &found)) {
                continue;
            }
            int32_t unitCounts[kRankRowSize];
            CountIdRanks(found, unitCounts);
            // The unit has to cover the rank counts of the whole hand, not just of the raised
            // cards, so this succeeds only when one unit uses up the hand.
            if (CountsCoverNeeds(unitCounts, handCounts, kRankRowSize) != 0) {
                hand.RaiseCardsById(handIds);
                return 1;
            }
        }
        return 0;
    }

    int32_t matches = 0;
    std::vector<CardId> best;
    for (int32_t kind : kAutoSelectKinds) {
        // Each kind starts again from the table's unit; within a kind, the unit just found becomes
        // the next one to beat.
        _tagCARDS_UNIT current = table.unit;
        for (int32_t round = 0; round < kMaxSearchRounds; ++round) {
            _tagCARDS_UNIT next;
            std::vector<CardId> found;
            if (!SearchIds(search, false, handIds, current, kind, 0, next, &found) ||
                SameUnit(next, current)) {
                break;
            }
            current = next;
            int32_t unitCounts[kRankRowSize];
            CountIdRanks(found, unitCounts);
            if (CountsCoverNeeds(unitCounts, raisedCounts, kRankRowSize) != 0) {
                // Counts matches over all kinds together. Best holds merely the latest one, which
                // is why it is used only when the final count is exactly 1: if two units could
                // hold the raised cards, the choice stays with the player.
                ++matches;
                best = found;
            }
        }
    }
    if (matches != 1) {
        return 0;
    }
    // The player's own choice of suits wins: each raised card takes the place
    // of a card of its rank that the unit found instead.
    for (CardId raisedId : raisedIds) {
        if (std::find(best.begin(), best.end(), raisedId) != best.end()) {
            continue;
        }
        const int32_t rank = GetCardRank(raisedId);
        for (CardId& id : best) {
            // A slot that already holds a raised card is passed over, so two raised cards of one
            // rank take two different slots. If 7a is raised and the unit found 7b, 7b gives way
            // to 7a.
            if (GetCardRank(id) == rank &&
                std::find(raisedIds.begin(), raisedIds.end(), id) == raisedIds.end()) {
                id = raisedId;
                break;
            }
        }
    }
    hand.RaiseCardsById(best);
    return 1;
}

void ApplyDragSelection(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                        uint32_t now) {
    const SkDragMarks marks = ApplyDragMarks(hand, now);
    // Without this return, the completion could raise the cards just lowered again whenever other
    // cards are still raised.
    if (marks.lowered) {
        return;
    }
    const int32_t autoSelected = AutoSelectCombination(hand, table, search);
    CompleteDraggedStraight(hand, table, search, marks, autoSelected);
}

// ---- select buttons ----

int32_t MatchUnit(SkHand& hand, const std::vector<CardId>& ids, int32_t kind, bool raise,
                  SkUnitSearch& search) {
    // The selection is dropped even when the search then fails or raise is false.
    hand.LowerRaisedCards();
    _tagCARDS_UNIT unit;
    std::vector<CardId> found;
    if (!SearchIds(search, false, ids, NoUnit(), kind, 1, unit, &found)) {
        return 0;
    }
    if (raise) {
        hand.RaiseCardsById(found);
    }
    return 1;
}

void SelectButton(SkHand& hand, int32_t command, int32_t& activeCommand, SkUnitSearch& search) {
    hand.LowerRaisedCards();
    // The cards are already down here, so a second press only has to forget the command.
    if (command == activeCommand) {
        activeCommand = 0;
        return;
    }
    switch (command) {
        case kSelectSinglesCommand:
            hand.RaiseRanksWithCount(1);
            break;
        case kSelectPairsCommand:
            hand.RaiseRanksWithCount(2);
            break;
        case kSelectTriplesCommand:
            hand.RaiseRanksWithCount(3);
            break;
        case kSelectBombsCommand:
            // Has to run before the loop, since MatchUnit lowers every raised card and would undo
            // the ranks of 4 to 8. Its result is not needed: the button becomes active even if
            // nothing is raised.
            MatchUnit(hand, hand.HandCardIds(), kCardFourJokers, true, search);
            for (int32_t n = 4; n <= 8; ++n) {
                hand.RaiseRanksWithCount(n);
            }
            break;
        default:
            // An unknown command leaves activeCommand as it was, though the cards have been
            // lowered.
            return;
    }
    activeCommand = command;
}

// ---- hints and the automatic lead ----

bool KeepsRankGroups(const int32_t* handCounts, const std::vector<CardId>& unitIds) {
    // With three 9s in the hand, a unit using two of them fails (2 against 3) and one using all
    // three passes. Ranks the unit doesn't use are ignored.
    int32_t unitCounts[kRankRowSize];
    CountIdRanks(unitIds, unitCounts);
    for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
        if (unitCounts[rank] != 0 && unitCounts[rank] != handCounts[rank]) {
            return false;
        }
    }
    return true;
}

// Raises without lowering first, so callers lower the hand beforehand. hints.clean moves only on
// success; after a failure the next call resumes from the same unit.
bool SelectHintCards(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                     SkHintUnits& hints) {
    int32_t handCounts[kRankRowSize];
    const std::vector<CardId> handIds = HandIdsOf(hand, handCounts);
    _tagCARDS_UNIT current = hints.clean.nType != 0 ? hints.clean : table.unit;
    for (int32_t round = 0; round < kMaxSearchRounds; ++round) {
        _tagCARDS_UNIT next;
        std::vector<CardId> found;
        if (!SearchIds(search, false, handIds, current, kSkCardKinds, 1, next, &found) ||
            SameUnit(next, current)) {
            return false;
        }
        current = next;
        if (KeepsRankGroups(handCounts, found)) {
            hints.clean = current;
            hand.RaiseCardsById(found);
            return true;
        }
    }
    return false;
}

SkHintOutcome OnHint(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                     SkHintUnits& hints) {
    if (table.FreeLead()) {
        return SkHintOutcome::kNothing;
    }
    hand.LowerRaisedCards();
    if (SelectHintCards(hand, table, search, hints)) {
        return SkHintOutcome::kRaised;
    }
    const std::vector<CardId> handIds = hand.HandCardIds();
    // A set hint means an earlier press already ran out of whole-group units, so the climb through
    // the splitting ones goes on from there.
    if (hints.hint.nType != 0) {
        _tagCARDS_UNIT next;
        std::vector<CardId> found;
        if (SearchIds(search, false, handIds, hints.hint, kSkCardKinds, 1, next, &found) &&
            !SameUnit(next, hints.hint)) {
            hints.hint = next;
            hand.RaiseCardsById(found);
            return SkHintOutcome::kRaised;
        }
        // The units that split groups ran out: start again from the whole
        // ones.
        hints.clean = _tagCARDS_UNIT{};
        // With clean reset, this search begins at the table's unit again. On success hint is
        // emptied too, so the next round of splitting units also starts from the table.
        if (SelectHintCards(hand, table, search, hints)) {
            hints.hint = _tagCARDS_UNIT{};
            return SkHintOutcome::kRaised;
        }
    }
    _tagCARDS_UNIT next;
    std::vector<CardId> found;
    // Reached on the first splitting hint, and also when both climbs are exhausted, where it wraps
    // round to the first unit above the table.
    if (SearchIds(search, false, handIds, table.unit, kSkCardKinds, 1, next, &found)) {
        hints.hint = next;
        hand.RaiseCardsById(found);
        return SkHintOutcome::kRaised;
    }
    return SkHintOutcome::kPass;
}

bool NextHint(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search, SkHintUnits& hints) {
    if (table.FreeLead()) {
        return false;
    }
    hand.LowerRaisedCards();
    int32_t handCounts[kRankRowSize];
    const std::vector<CardId> handIds = HandIdsOf(hand, handCounts);
    // Flag 0 is tried first at each step, and flag 1 only when that finds nothing.
    auto searchEither = [&](const _tagCARDS_UNIT& from, _tagCARDS_UNIT& next,
                            std::vector<CardId>& found) {
        return SearchIds(search, false, handIds, from, kSkCardKinds, 0, next, &found) ||
               SearchIds(search, false, handIds, from, kSkCardKinds, 1, next, &found);
    };
    // Starts from the table on every call and ignores hints.clean, unlike SelectHintCards.
    _tagCARDS_UNIT current = table.unit;
    for (int32_t round = 0; round < kMaxSearchRounds; ++round) {
        _tagCARDS_UNIT next;
        std::vector<CardId> found;
        if (!searchEither(current, next, found) || SameUnit(next, current)) {
            break;
        }
        current = next;
        if (KeepsRankGroups(handCounts, found)) {
            hand.RaiseCardsById(found);
            return true;
        }
    }
    _tagCARDS_UNIT next;
    std::vector<CardId> found;
    if (searchEither(table.unit, next, found)) {
        // Remembered so that a later OnHint can go on from this unit; the whole-group case above
        // stores nothing.
        hints.hint = next;
        hand.RaiseCardsById(found);
        return true;
    }
    return false;
}

void FindBestRank(SkHand& hand) {
    int32_t counts[kRankRowSize];
    std::vector<CardId> ids = HandIdsOf(hand, counts);
    // Sorts a local copy, so the hand's order stays. Invalid ids land at the end, which puts the
    // lowest real card at valid - 1.
    const int32_t valid = SortIdsByValue(ids.data(), int32_t(ids.size()), hand.LevelRank());
    if (valid <= 0) {
        return;
    }
    const int32_t rank = GetCardRank(ids[size_t(valid - 1)]);
    if (rank >= 0 && rank < kRankRowSize && counts[rank] <= 3) {
        hand.RaiseCardsOfRank(rank);
        return;
    }
    // Reached when the lowest rank is held four times or more. With no single cards but a pair of
    // 9s, n = 1 raises nothing and n = 2 raises the 9s and stops.
    for (int32_t n = 1; n <= 8; ++n) {
        if (hand.RaiseLowestRankWithCount(n) > 0) {
            return;
        }
    }
}

}  // namespace skhand

/*
 * Finds the next unit to raise from the own hand by repeated searches, each starting above the
 * last result. FirstWholeUnit filters the results down to units that split no rank group, and both
 * entry points try it before they accept a splitting unit. OnHint carries its place from press to
 * press in the two hint buffers, while NextHint starts from the table unit every time. Both lower
 * the raised cards before they search, so an earlier hint does not stay up beside the new one.
 */
#include "game/HintCycle.h"

#include "game/HandSearch.h"

namespace {

// Each search beats the unit found before it, so a cycle never repeats; the
// bound only guards against a rules table that does not rise.
constexpr int32_t kMaxSearchRounds = 64;

// Searches with the option flag 0, then 1.
bool SearchEitherWay(CGameTable& rules, const TurnView& table, const std::vector<CardId>& ids,
                     const _tagCARDS_UNIT& from, _tagCARDS_UNIT& found,
                     std::vector<CardId>& foundIds) {
    // The second search runs only when the first finds nothing, so a unit found with flag 0 is
    // taken without looking at flag 1.
    return AnalyseIds(rules, table.roomOptionA, ids, from, kDumeCardKinds, 0, found, &foundIds) ||
           AnalyseIds(rules, table.roomOptionA, ids, from, kDumeCardKinds, 1, found, &foundIds);
}

// The first unit above `from` that keeps the rank groups whole, searched
// with `search`; the unit and its ids, or false.
template <class Search>
bool FirstWholeUnit(const OwnHand& hand, const _tagCARDS_UNIT& from, Search&& search,
                    _tagCARDS_UNIT& unit, std::vector<CardId>& unitIds) {
    const std::vector<CardId> ids = hand.HandCardIds();
    int32_t counts[kRankRowSize];
    hand.CountHandRanks(counts);
    _tagCARDS_UNIT current = from;
    for (int32_t round = 0; round < kMaxSearchRounds; ++round) {
        if (!search(ids, current, unit, unitIds)) {
            return false;
        }
        // A pair taken from three held sevens uses 2 of 3, so it is rejected and becomes the unit
        // to beat in the next round.
        if (KeepsRanksWhole(hand.Rules(), counts, unitIds)) {
            return true;
        }
        current = unit;
    }
    return false;
}

}  // namespace

bool SelectHintCards(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints) {
    // An nType of 0 marks an empty buffer, so the first press of a cycle starts from the table
    // unit.
    const _tagCARDS_UNIT& from = hints.clean.nType != 0 ? hints.clean : table.tableUnit;
    _tagCARDS_UNIT unit;
    std::vector<CardId> unitIds;
    const bool found = FirstWholeUnit(
        hand, from,
        [&](const std::vector<CardId>& ids, const _tagCARDS_UNIT& above, _tagCARDS_UNIT& out,
            std::vector<CardId>& outIds) {
            return AnalyseIds(rules, table.roomOptionA, ids, above, kDumeCardKinds, 1, out,
                              &outIds);
        },
        unit, unitIds);
    if (!found) {
        return false;
    }
    hints.clean = unit;
    hand.RaiseCardsById(unitIds);
    return true;
}

HintOutcome OnHint(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints) {
    if (table.TableClear()) {
        return HintOutcome::kNothing;
    }
    hand.LowerRaisedCards();
    // After the whole groups run out, the clean buffer keeps its last unit. Later presses
    // therefore fail here again and go on with the general search until the cycle restarts.
    if (SelectHintCards(hand, table, rules, hints)) {
        return HintOutcome::kRaised;
    }
    const std::vector<CardId> ids = hand.HandCardIds();
    std::vector<CardId> unitIds;
    if (hints.general.nType != 0) {
        // The general unit is both the one to beat and the receiver of the result, so each success
        // moves the cycle on by itself.
        if (AnalyseIds(rules, table.roomOptionA, ids, hints.general, kDumeCardKinds, 1,
                       hints.general, &unitIds)) {
            hand.RaiseCardsById(unitIds);
            return HintOutcome::kRaised;
        }
        // Every unit was shown: the cycle starts again with the whole groups.
        hints.clean = _tagCARDS_UNIT{};
        if (SelectHintCards(hand, table, rules, hints)) {
            // Emptying the general buffer makes the next splitting search start from the table
            // unit again once the whole groups are used up.
            hints.general = _tagCARDS_UNIT{};
            return HintOutcome::kRaised;
        }
    }
    // Reached when no splitting unit has been shown yet, or when a restart found no whole group.
    // It begins the general search at the table unit.
    if (AnalyseIds(rules, table.roomOptionA, ids, table.tableUnit, kDumeCardKinds, 1, hints.general,
                   &unitIds)) {
        hand.RaiseCardsById(unitIds);
        return HintOutcome::kRaised;
    }
    return HintOutcome::kPass;
}

bool NextHint(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints) {
    if (table.TableClear()) {
        return false;
    }
    hand.LowerRaisedCards();
    _tagCARDS_UNIT unit;
    std::vector<CardId> unitIds;
    const bool whole = FirstWholeUnit(
        hand, table.tableUnit,
        [&](const std::vector<CardId>& ids, const _tagCARDS_UNIT& above, _tagCARDS_UNIT& out,
            std::vector<CardId>& outIds) {
            return SearchEitherWay(rules, table, ids, above, out, outIds);
        },
        unit, unitIds);
    // The fallback writes its unit straight into the general buffer; a whole unit found above is
    // raised without being stored in either buffer.
    if (!whole && !SearchEitherWay(rules, table, hand.HandCardIds(), table.tableUnit, hints.general,
                                   unitIds)) {
        return false;
    }
    hand.RaiseCardsById(unitIds);
    return true;
}

/*
 * Answers which card unit a hand can play and whether a selection may be thrown. Both hand
 * searches run the same Search and differ in the order the lengths are tried; SkIsThrowable asks
 * SkReadThrow and adds the demand that the unit beats the table. Each search or reading builds its
 * own SkRulesTable as a local, because creating the table replaces the process-wide card rules and
 * destroying it puts the earlier ones back. Overlapping instances therefore have to go in reverse
 * order of their creation.
 */
#include "gameframe/SkRulesTable.h"

#include "table/UnitSearch.h"

namespace skhand {

namespace {

// Kinds a bomb may beat, and those four kings may beat.
constexpr int32_t kBombBeats = kBeatMaskBomb;
constexpr int32_t kFourKingsBeats = kBeatMaskFourJokers;

// True when the type has no bit outside the mask. Type 0 passes for any mask, so an empty unit
// lets bombs and four kings be tried as well.
bool Inside(int32_t type, int32_t mask) {
    return (type & ~mask) == 0;
}

// A kind asked for whose finder may beat the unit: an empty unit, or one of
// that kind.
bool Tried(const UnitFinderRun<CSkTable>& run, int32_t kind) {
    return run.Asked(kind) && (run.Type() == 0 || (run.Type() & kind) != 0);
}

constexpr auto kStraightFlush = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                   _tagCARDS_UNIT& u) {
    return t.GetStraightFlush(c, n, r, kRankRowSize, w, u, 5);
};
constexpr auto kSixToEight = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                _tagCARDS_UNIT& u) {
    return t.GetType8000(c, n, r, kRankRowSize, w, u, 0);
};
constexpr auto kFourKings = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                               _tagCARDS_UNIT& u) {
    return t.GetFourKings(c, n, r, kRankRowSize, w, u);
};

// Both searches: the same order of kinds; `longestFirst` turns the lengths.
int32_t Search(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
               const _tagCARDS_UNIT& toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t flag,
               bool longestFirst) {
    // Declared before the run that works on its table, so it is destroyed after it.
    SkRulesTable rules;
    // Flag 0: wild cards are counted by rank, so the option word is cleared
    // before the cards are counted.
    if (flag == 0) {
        rules.Table().SetGameFlags(0);
    }
    UnitFinderRun<CSkTable> run(rules.Table(), ids, count, toBeat, outUnit, kinds);
    // Swapping the two bounds is all that turns the search: straights run as Sizes(5, 12) or, with
    // longestFirst, as Sizes(12, 5).
    auto sizes = [&](int32_t shortest, int32_t longest, auto&& finder) {
        return longestFirst ? run.Sizes(longest, shortest, finder)
                            : run.Sizes(shortest, longest, finder);
    };
    namespace f = unit_finders;
    const int32_t t = run.Type();
    // The chain stops at the first kind that succeeds, so the order is a priority: a bomb is tried
    // after all the plain kinds have failed. Bombs and four kings skip Tried because they may beat
    // units of other kinds, which their masks describe. Straight flushes and the six-to-eight kind
    // are tried just when there is nothing to beat.
    const bool found =
        (Tried(run, kCardSingle) && run.Attempt(f::kSingle)) ||
        (Tried(run, kCardPair) && run.Attempt(f::kPair)) ||
        (Tried(run, kCardThree) && run.Attempt(f::kThree)) ||
        (Tried(run, kCardThreeWithPair) && run.Attempt(f::kThreeWithPair)) ||
        (Tried(run, kCardStraight) && sizes(5, 12, f::kStraight)) ||
        (Tried(run, kCardPairStraight) && sizes(2, 12, f::kPairStraight)) ||
        (Tried(run, kCardThreeStraight) && sizes(2, 12, f::kThreeStraight)) ||
        (Tried(run, kCardThreePairStraight) && sizes(2, 12, f::kThreePairStraight)) ||
        (run.Asked(kCardBomb) && Inside(t, kBombBeats) && sizes(4, 8, f::kBomb)) ||
        (run.Asked(kCardStraightFlush) && t == 0 && run.Attempt(kStraightFlush)) ||
        (run.Asked(kCardSixToEight) && t == 0 && run.Attempt(kSixToEight)) ||
        (run.Asked(kCardFourJokers) && Inside(t, kFourKingsBeats) && run.Attempt(kFourKings));
    return run.Finish(found, outIds, outCapacity);
}

}  // namespace

// The installed callbacks are copied in the initialiser list, before the body builds the table;
// copied any later, they would already be the new table's set.
SkRulesTable::SkRulesTable() : previous_(CardRuleCallbacks()) {
    table_ = std::make_unique<CSkTable>(-1, -1, 1, 8, 0, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30,
                                        4, 2, 400, 0, 100, DefaultGetCardRank, DefaultGetCardSuit,
                                        DefaultGetCardNumber, DefaultGetCardScore, GetCardValue,
                                        DefaultGetRankValue);
}

SkRulesTable::~SkRulesTable() {
    // The table goes while its own rules are still installed, and the restore comes last so that
    // nothing done by the table's destructor can follow it.
    table_.reset();
    InstallCardRuleCallbacks(previous_);
}

int32_t SkAnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                      const _tagCARDS_UNIT& toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                      int32_t flag) {
    return Search(ids, count, outIds, outCapacity, toBeat, outUnit, kinds, flag, false);
}

int32_t SkAnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                       const _tagCARDS_UNIT& toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                       int32_t flag) {
    return Search(ids, count, outIds, outCapacity, toBeat, outUnit, kinds, flag, true);
}

bool SkReadThrow(int32_t chair, const std::vector<CardId>& ids, const SkTableUnit& table,
                 _tagCARDS_UNIT& unit, bool& beats) {
    beats = false;
    // Checked on the full size_t value, before the size is narrowed to int32_t for the
    // recognition.
    if (ids.empty() || ids.size() > size_t(kUnitCardSlots)) {
        return false;
    }
    SkRulesTable rules;
    _tagCARDS_UNITS units;
    ClearUnits(units);
    if (rules.Table().GetCardType(chair, ids.data(), int32_t(ids.size()), units, kSkCardKinds) ==
            0 ||
        units.nCount <= 0) {
        return false;
    }
    // Both branches work on the list of readings in place, and slot 0 is read afterwards as the
    // answer. The nCount test above makes sure there is a first reading.
    if (table.FreeLead()) {
        rules.Table().SelectBestUnit(units);
        beats = true;
    } else {
        beats = rules.Table().FindBeatingUnit(table.unit, units) != 0;
    }
    unit = units.units[0];
    return true;
}

bool SkIsThrowable(int32_t chair, const std::vector<CardId>& ids, const SkTableUnit& table) {
    _tagCARDS_UNIT unit;
    bool beats = false;
    // Both results are needed: a valid unit that loses to the table still makes SkReadThrow answer
    // true.
    return SkReadThrow(chair, ids, table, unit, beats) && beats;
}

}  // namespace skhand

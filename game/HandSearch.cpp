/*
 * Searches a set of cards for a unit of the asked kinds that can lead or beat a given unit.
 * AnalyseHand and AnalyseHand2 both set the options on the rules table, start a Run over the
 * cards, try the finders in a fixed order until one succeeds, and let the run's Finish give the
 * answer. They differ in which kinds they try, the order of the sizes and the rule for bombs.
 * AnalyseIds and AnalyseIds2 wrap them for card vectors, and KeepsRanksWhole is a separate test on
 * a unit already found.
 */
#include "game/HandSearch.h"

#include <algorithm>

#include "game/TurnView.h"
#include "table/UnitSearch.h"

namespace {

bool IsDumeKind(int32_t type) {
    // True when type has no bit outside kDumeCardKinds. Type 0, the empty unit, would pass the
    // mask test, so it is excluded first.
    return type != 0 && (type & kDumeCardKinds) == type;
}

using Run = UnitFinderRun<CGameTable>;

// The dig-pit table's option words for one search, set before the run counts
// the cards: bit 0 of the option word (wild cards counted apart) cleared for
// flag 0, the room's option word A in every chair's option word.
void SetSearchOptions(CGameTable& rules, int32_t roomOptionA, int32_t optionFlag) {
    // Only flag 0 changes the option word; any other value leaves bit 0 as it was rather than
    // setting it. The change is made on the caller's rules table, not on a copy.
    if (optionFlag == 0) {
        rules.SetGameFlags(rules.GameFlags() & ~0x1);
    }
    for (int32_t chair = 0; chair < kMaxChairs; ++chair) {
        rules.SetChairUserFlags(chair, roomOptionA);
    }
}

// A kind is searched when it is asked for and the unit to beat is of the
// same kind or empty.
bool Tried(const Run& run, int32_t kind) {
    return run.Asked(kind) && (run.Type() == 0 || run.Type() == kind);
}
// Bombs may beat any dig-pit unit.
bool BombsTried(const Run& run) {
    return run.Asked(kCardBomb) && (run.Type() == 0 || IsDumeKind(run.Type()));
}

// The dig-pit table's own finders under the run's calling shapes.
constexpr auto kThreeWithSingle = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                     int32_t w, _tagCARDS_UNIT& u) {
    // The run passes a bare row pointer, while the table's finder also takes the row's length;
    // kRankRowSize supplies it here and in the finders below.
    return t.GetTripleWithSingle(c, n, r, kRankRowSize, w, u);
};
// The finders with a trailing size are driven by run.Sizes, which supplies it; the ones without it
// go through run.Attempt.
constexpr auto kBombStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                  _tagCARDS_UNIT& u, int32_t size) {
    return t.GetBombStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kThreeSingleStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                         int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetTripleSingleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kFourWithTwo = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                 _tagCARDS_UNIT& u) {
    return t.GetFourWithTwo(c, n, r, kRankRowSize, w, u);
};
constexpr auto kFourWithFour = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                  _tagCARDS_UNIT& u) {
    return t.GetFourWithFour(c, n, r, kRankRowSize, w, u);
};
constexpr auto kRocket = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                            _tagCARDS_UNIT& u) { return t.GetRocket(c, n, r, kRankRowSize, w, u); };

namespace f = unit_finders;

// The same-rank kinds and the triples with attachments come first in both searches.
bool FindPlainKinds(Run& run) {
    // The first finder that succeeds ends the chain, so with several kinds asked for and nothing
    // to beat, a single is preferred to a pair and a pair to a three. When there is a unit to
    // beat, Tried lets through its own kind only.
    return (Tried(run, kCardSingle) && run.Attempt(f::kSingle)) ||
           (Tried(run, kCardPair) && run.Attempt(f::kPair)) ||
           (Tried(run, kCardThree) && run.Attempt(f::kThree)) ||
           (Tried(run, kCardThreeWithSingle) && run.Attempt(kThreeWithSingle)) ||
           (Tried(run, kCardThreeWithPair) && run.Attempt(f::kThreeWithPair));
}

}  // namespace

int32_t AnalyseHand(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
                    int32_t* outIds, int32_t outCapacity, const _tagCARDS_UNIT& toBeat,
                    _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t optionFlag) {
    SetSearchOptions(rules, roomOptionA, optionFlag);
    Run run(rules, ids, count, toBeat, outUnit, kinds);
    // A bomb beats a unit of another kind only under the room's bomb option;
    // it may always lead or beat a lower bomb.
    const bool bombOption = (roomOptionA & kBombRoomOption) != 0;
    // Against a straight, bombs are searched only with the room's bomb option; against a bomb or
    // an empty unit they are searched without it too.
    const bool bombsCount = bombOption || run.Type() == kCardBomb || run.Type() == 0;
    // Bombs stand last, so one is offered only when no other asked kind gives a unit. The size
    // bounds are given from small to large, the reverse of AnalyseHand2.
    const bool found = FindPlainKinds(run) ||
                       (Tried(run, kCardStraight) && run.Sizes(5, 12, f::kStraight)) ||
                       (Tried(run, kCardPairStraight) && run.Sizes(3, 12, f::kPairStraight)) ||
                       (Tried(run, kCardThreeStraight) && run.Sizes(2, 12, f::kThreeStraight)) ||
                       (Tried(run, kCardBombStraight) && run.Sizes(3, 10, kBombStraight)) ||
                       (BombsTried(run) && bombsCount && run.Sizes(4, 8, f::kBomb));
    // Finish is called whether or not a unit was found, and its value is the answer; SearchIds
    // takes 0 as failure.
    return run.Finish(found, outIds, outCapacity);
}

int32_t AnalyseHand2(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
                     int32_t* outIds, int32_t outCapacity, const _tagCARDS_UNIT& toBeat,
                     _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t optionFlag) {
    SetSearchOptions(rules, roomOptionA, optionFlag);
    Run run(rules, ids, count, toBeat, outUnit, kinds);
    const bool bombOption = (roomOptionA & kBombRoomOption) != 0;
    // Compared with AnalyseHand, this chain leaves out bomb straights and adds the straights of
    // threes with attachments, the fours with attachments and the two jokers. Size bounds are
    // given from large to small. Bombs need the room option here even when leading or when the
    // unit to beat is a bomb.
    const bool found =
        FindPlainKinds(run) || (Tried(run, kCardStraight) && run.Sizes(12, 3, f::kStraight)) ||
        (Tried(run, kCardPairStraight) && run.Sizes(12, 3, f::kPairStraight)) ||
        (Tried(run, kCardThreeStraight) && run.Sizes(12, 2, f::kThreeStraight)) ||
        (Tried(run, kCardThreeSingleStraight) && run.Sizes(12, 2, kThreeSingleStraight)) ||
        (Tried(run, kCardThreePairStraight) && run.Sizes(12, 2, f::kThreePairStraight)) ||
        (Tried(run, kCardFourWithTwo) && run.Attempt(kFourWithTwo)) ||
        (Tried(run, kCardFourWithPairs) && run.Attempt(kFourWithFour)) ||
        (BombsTried(run) && bombOption && run.Sizes(8, 4, f::kBomb)) ||
        (Tried(run, kCardTwoJokers) && run.Attempt(kRocket));
    return run.Finish(found, outIds, outCapacity);
}

namespace {

// The shared body of the two wrappers; search is AnalyseHand or AnalyseHand2, which take the same
// arguments.
template <class Search>
bool SearchIds(Search&& search, CGameTable& rules, int32_t roomOptionA,
               const std::vector<CardId>& ids, const _tagCARDS_UNIT& toBeat, int32_t kinds,
               int32_t optionFlag, _tagCARDS_UNIT& found, std::vector<CardId>* foundIds) {
    int32_t out[kUnitCardSlots];
    // Slots the search does not write then hold kNoCard instead of stray values.
    std::fill(std::begin(out), std::end(out), kNoCard);
    if (!search(rules, roomOptionA, ids.data(), static_cast<int32_t>(ids.size()), out,
                kUnitCardSlots, toBeat, found, kinds, optionFlag)) {
        // On failure foundIds keeps its old content, so callers must go by the return value and
        // not by the list.
        return false;
    }
    // A caller that needs only the unit may pass null. The clamp keeps the copy inside out: a
    // negative count gives an empty list, and one above kUnitCardSlots stops at the last slot.
    if (foundIds != nullptr) {
        foundIds->assign(out, out + std::clamp(found.nCardCount, 0, kUnitCardSlots));
    }
    return true;
}

}  // namespace

bool AnalyseIds(CGameTable& rules, int32_t roomOptionA, const std::vector<CardId>& ids,
                const _tagCARDS_UNIT& toBeat, int32_t kinds, int32_t optionFlag,
                _tagCARDS_UNIT& found, std::vector<CardId>* foundIds) {
    return SearchIds(AnalyseHand, rules, roomOptionA, ids, toBeat, kinds, optionFlag, found,
                     foundIds);
}

bool AnalyseIds2(CGameTable& rules, int32_t roomOptionA, const std::vector<CardId>& ids,
                 const _tagCARDS_UNIT& toBeat, int32_t kinds, int32_t optionFlag,
                 _tagCARDS_UNIT& found, std::vector<CardId>* foundIds) {
    return SearchIds(AnalyseHand2, rules, roomOptionA, ids, toBeat, kinds, optionFlag, found,
                     foundIds);
}

// Tells whether a unit uses up each rank it touches, so that playing it splits no group.
// handCounts must have kRankRowSize entries. With two cards of one rank and three of another in
// the hand, the pair of the first passes (2 = 2), but a pair taken from the three fails (2 against
// 3). An empty unit passes.
bool KeepsRanksWhole(const CARD_RULE_CALLBACKS& rules, const int32_t* handCounts,
                     const std::vector<CardId>& unitIds) {
    int32_t unitCounts[kRankRowSize] = {};
    for (const CardId id : unitIds) {
        const int32_t rank = rules.getCardRank(id, 0);
        // A rank outside the row has no count to compare, so the answer is false before it can
        // index unitCounts.
        if (rank < 0 || rank >= kRankRowSize) {
            return false;
        }
        ++unitCounts[rank];
    }
    for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
        // Ranks the unit does not use are skipped; otherwise every other card in the hand would
        // make the test fail.
        if (unitCounts[rank] != 0 && unitCounts[rank] != handCounts[rank]) {
            return false;
        }
    }
    return true;
}

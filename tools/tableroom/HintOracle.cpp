/*
 * Finds a hint the slow way, as a yardstick for a faster search. It has the table recognise each
 * subset of the hand, gathers the resulting units, then walks the kinds in order and returns the
 * best unit of the first kind that has one.
 */
#include "tools/tableroom/HintOracle.h"

namespace {

// The order decides the answer: a bomb is offered only when no earlier kind fits.
constexpr int32_t kKindOrder[] = {kCardSingle,       kCardPair,         kCardThree,
                                  kCardStraight,     kCardPairStraight, kCardThreeStraight,
                                  kCardBombStraight, kCardBomb};

// True only when the type is nonzero and has no bit outside the known kinds.
bool IsDumeKind(int32_t type) {
    return type != 0 && (type & kDumeCardKinds) == type;
}

}  // namespace

bool HintKindFixesLength(int32_t type) {
    return type == kCardStraight || type == kCardPairStraight || type == kCardThreeStraight ||
           type == kCardBombStraight;
}

HintOracleAnswer BruteForceUnitOfTypes(CGameTable& table, const std::vector<int32_t>& hand,
                                       const _tagCARDS_UNIT& target, int32_t kindMask) {
    // Cards past the 24th are ignored. The work doubles with each card: 16 cards make 65,535
    // subsets.
    const size_t n = std::min<size_t>(hand.size(), 24);
    std::vector<_tagCARDS_UNIT> units;
    std::vector<int32_t> cards;
    for (uint32_t subset = 1; subset < (1u << n); ++subset) {
        cards.clear();
        for (size_t i = 0; i < n; ++i) {
            if ((subset >> i) & 1u) {
                cards.push_back(hand[i]);
            }
        }
        _tagCARDS_UNITS found;
        ClearUnits(found);
        // One subset can have several readings, and all are kept.
        table.GetCardType(0, cards.data(), static_cast<int32_t>(cards.size()), found,
                          kDumeCardKinds);
        for (int32_t i = 0; i < found.nCount; ++i) {
            units.push_back(found.units[i]);
        }
    }
    for (const int32_t kind : kKindOrder) {
        // With no target each kind in the mask is tried; otherwise only the target's own kind, and
        // bombs.
        const bool tried =
            (kindMask & kind) != 0 && (target.nType == 0 || target.nType == kind ||
                                       (kind == kCardBomb && IsDumeKind(target.nType)));
        if (!tried) {
            continue;
        }
        HintOracleAnswer best;
        int32_t bestRank = 0;
        for (const _tagCARDS_UNIT& unit : units) {
            if (unit.nType != kind) {
                continue;
            }
            // A bomb against another kind skips these tests, so its value does not matter.
            if (target.nType == kind) {
                if (HintKindFixesLength(kind) && unit.nCardCount != target.nCardCount) {
                    continue;
                }
                // Equal does not beat: against 5, a 5 is skipped and a 6 passes.
                if (static_cast<uint32_t>(unit.nValue) <= static_cast<uint32_t>(target.nValue)) {
                    continue;
                }
            }
            const int32_t rank = table.Rules().getCardRank(unit.nCards[0], 0);
            const bool better = kind == kCardBomb ? rank < bestRank : unit.nValue < best.value;
            // The strict comparison keeps the first unit found on a tie.
            if (!best.found || better) {
                best = {true, unit.nType, unit.nValue, unit.nCardCount};
                bestRank = rank;
            }
        }
        if (best.found) {
            return best;
        }
    }
    return {};
}

// Dig-pit card rules on random 16- and 20-card hands: recognition of card
// sets, and the search for the weakest unit that beats a unit on the table,
// beside a brute-force search over every subset of the hand. Both are timed
// over the same deals, and before the timing the search must agree with the
// brute force on every one of them: whether a unit beats, its type and its
// value (for bombs too, the weakest that beats).
#include <algorithm>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "table/common/dume/RulesTable.h"

namespace {

constexpr int32_t kBeatKinds[] = {kCardSingle,       kCardPair,         kCardThree,
                                  kCardStraight,     kCardPairStraight, kCardThreeStraight,
                                  kCardBombStraight, kCardBomb};

std::vector<int32_t> UnitCards(const _tagCARDS_UNIT& unit) {
    std::vector<int32_t> cards;
    for (const int32_t card : unit.nCards) {
        if (card != -1) {
            cards.push_back(card);
        }
    }
    return cards;
}

_tagCARDS_UNIT Empty() {
    _tagCARDS_UNIT unit;
    ClearUnit(unit);
    return unit;
}

// The finder of one kind, with the length of the given unit where it has one.
bool FindOfKind(CGameTable& table, int32_t kind, const std::vector<int32_t>& hand, int32_t* row,
                _tagCARDS_UNIT& unit, int32_t length) {
    const int32_t* c = hand.data();
    const auto n = static_cast<int32_t>(hand.size());
    switch (kind) {
        case kCardSingle:
            return table.GetSingle(c, n, unit) != 0;
        case kCardPair:
            return table.GetCouple(c, n, row, kRankRowSize, 0, unit) != 0;
        case kCardThree:
            return table.GetThree(c, n, row, kRankRowSize, 0, unit) != 0;
        case kCardStraight:
            return table.GetSingleStraight(c, n, row, kRankRowSize, 0, unit, 12) != 0;
        case kCardPairStraight:
            return table.GetCoupleStraight(c, n, row, kRankRowSize, 0, unit, length) != 0;
        case kCardThreeStraight:
            return table.GetThreeStraight(c, n, row, kRankRowSize, 0, unit, length) != 0;
        case kCardBombStraight:
            return table.GetBombStraight(c, n, row, kRankRowSize, 0, unit, length) != 0;
        case kCardBomb:
            return table.GetBomb(c, n, row, kRankRowSize, 0, unit, 4) != 0;
        default:
            return false;
    }
}

// The weakest bomb of the hand above the given unit. The bomb finder answers
// the first bomb in row order (the 2s and 3s first), not the weakest, so it
// is asked again with each bomb it found taken out of the hand.
bool WeakestBomb(CGameTable& table, const std::vector<int32_t>& hand, const _tagCARDS_UNIT& given,
                 _tagCARDS_UNIT& out) {
    std::vector<int32_t> rest = hand;
    bool found = false;
    for (;;) {
        int32_t row[kRankRowSize] = {};
        table.CountCardsByRank(rest.data(), static_cast<int32_t>(rest.size()), row, kRankRowSize,
                               nullptr);
        _tagCARDS_UNIT unit = given;
        if (!table.GetBomb(rest.data(), static_cast<int32_t>(rest.size()), row, kRankRowSize, 0,
                           unit, 4)) {
            return found;
        }
        if (!found || static_cast<uint32_t>(unit.nValue) < static_cast<uint32_t>(out.nValue)) {
            out = unit;
            found = true;
        }
        for (const int32_t card : UnitCards(unit)) {
            rest.erase(std::find(rest.begin(), rest.end(), card));
        }
    }
}

// The hint-style search: the finders of the target's kind (a bomb straight
// may also be longer) and the weakest bomb give the candidates, and the
// table's own beat rule picks the first that beats.
bool SearchBeating(CGameTable& table, const std::vector<int32_t>& hand,
                   const _tagCARDS_UNIT& target, _tagCARDS_UNIT& out) {
    int32_t row[kRankRowSize] = {};
    table.CountCardsByRank(hand.data(), static_cast<int32_t>(hand.size()), row, kRankRowSize,
                           nullptr);
    const int32_t perRank = std::max(1, CGameTable::GetStraightKind(target.nType));
    const int32_t length = target.nCardCount / perRank;
    _tagCARDS_UNITS units;
    ClearUnits(units);
    auto add = [&](int32_t kind, const _tagCARDS_UNIT& given, int32_t n) {
        _tagCARDS_UNIT unit = given;
        if (units.nCount < kMaxUnitCandidates && FindOfKind(table, kind, hand, row, unit, n)) {
            units.units[units.nCount++] = unit;
        }
    };
    if (target.nType != kCardBomb) {
        add(target.nType, target, length);
    }
    if (target.nType == kCardBombStraight) {
        for (int32_t n = length + 1; n <= 5; ++n) {
            add(kCardBombStraight, Empty(), n);
        }
    }
    _tagCARDS_UNIT bomb;
    if (units.nCount < kMaxUnitCandidates &&
        WeakestBomb(table, hand, target.nType == kCardBomb ? target : Empty(), bomb)) {
        units.units[units.nCount++] = bomb;
    }
    if (!table.FindBeatingUnit(target, units)) {
        return false;
    }
    out = units.units[0];
    return true;
}

// Every subset of the hand, recognised whole; the lowest-valued reading
// that beats the target.
bool BruteForceBeating(CGameTable& table, const std::vector<int32_t>& hand,
                       const _tagCARDS_UNIT& target, _tagCARDS_UNIT& out) {
    const auto size = static_cast<uint32_t>(hand.size());
    bool found = false;
    int32_t subset[32];
    for (uint32_t mask = 1; mask < (1u << size); ++mask) {
        int32_t count = 0;
        for (uint32_t i = 0; i < size; ++i) {
            if ((mask >> i) & 1u) {
                subset[count++] = hand[i];
            }
        }
        _tagCARDS_UNITS units;
        ClearUnits(units);
        if (!table.GetCardType(0, subset, count, units, kDumeCardKinds)) {
            continue;
        }
        for (int32_t k = 0; k < units.nCount; ++k) {
            _tagCARDS_UNITS one;
            ClearUnits(one);
            one.units[0] = units.units[k];
            one.nCount = 1;
            if (table.FindBeatingUnit(target, one) &&
                (!found ||
                 static_cast<uint32_t>(one.units[0].nValue) < static_cast<uint32_t>(out.nValue))) {
                out = one.units[0];
                found = true;
            }
        }
    }
    return found;
}

struct Deal {
    std::vector<int32_t> hand;
    _tagCARDS_UNIT target;
};

// Hands of the given size and, for each, a target of a random kind found in
// another hand of the same deal (cycled through the kinds until one exists).
std::vector<Deal> MakeDeals(int32_t handSize, int32_t count) {
    CGameTable& table = DumeRulesTable();
    std::mt19937 random(static_cast<uint32_t>(handSize * 7919));
    std::vector<Deal> deals;
    while (static_cast<int32_t>(deals.size()) < count) {
        std::vector<int32_t> deck(kDumeDeckCards);
        for (int32_t i = 0; i < kDumeDeckCards; ++i) {
            deck[i] = i;
        }
        std::shuffle(deck.begin(), deck.end(), random);
        Deal deal;
        deal.hand.assign(deck.begin(), deck.begin() + handSize);
        const std::vector<int32_t> other(deck.begin() + 20, deck.begin() + 36);
        int32_t row[kRankRowSize] = {};
        table.CountCardsByRank(other.data(), 16, row, kRankRowSize, nullptr);
        const size_t first = random() % std::size(kBeatKinds);
        for (size_t k = 0; k < std::size(kBeatKinds); ++k) {
            const int32_t kind = kBeatKinds[(first + k) % std::size(kBeatKinds)];
            deal.target = Empty();
            if (FindOfKind(table, kind, other, row, deal.target, 3)) {
                deals.push_back(deal);
                break;
            }
        }
    }
    return deals;
}

// The search must find a beating unit exactly when one exists, and the
// weakest one: same type, same value.
bool SearchAgreesWithBruteForce(const std::vector<Deal>& deals) {
    CGameTable& table = DumeRulesTable();
    for (const Deal& deal : deals) {
        _tagCARDS_UNIT searched = Empty();
        _tagCARDS_UNIT reference = Empty();
        const bool a = SearchBeating(table, deal.hand, deal.target, searched);
        const bool b = BruteForceBeating(table, deal.hand, deal.target, reference);
        if (a != b ||
            (a && (searched.nType != reference.nType || searched.nValue != reference.nValue))) {
            return false;
        }
    }
    return true;
}

// The deals both searches are timed on, checked once per hand size.
struct CheckedDeals {
    std::vector<Deal> deals;
    bool agrees;
};
const CheckedDeals& DealsFor(int32_t handSize) {
    auto make = [](int32_t size, int32_t count) {
        CheckedDeals checked{MakeDeals(size, count), false};
        checked.agrees = SearchAgreesWithBruteForce(checked.deals);
        return checked;
    };
    // Brute force over a 20-card hand takes about half a second a deal.
    static const CheckedDeals sixteen = make(16, 32);
    static const CheckedDeals twenty = make(20, 6);
    return handSize == 16 ? sixteen : twenty;
}

// One iteration runs over every deal; the counter is the time per deal.
void PerDeal(benchmark::State& state, size_t deals) {
    state.SetItemsProcessed(int64_t(state.iterations() * deals));
    state.counters["per_deal"] = benchmark::Counter(
        double(deals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Recognise(benchmark::State& state) {
    const auto handSize = static_cast<int32_t>(state.range(0));
    CGameTable& table = DumeRulesTable();
    // Card sets as a player picks them: the units the finders see in a hand,
    // and random picks of one to eight cards, most of them no unit.
    std::mt19937 random(17);
    std::vector<std::vector<int32_t>> sets;
    for (const Deal& deal : MakeDeals(handSize, 64)) {
        sets.push_back(UnitCards(deal.target));
        for (int32_t k = 0; k < 4; ++k) {
            std::vector<int32_t> pick = deal.hand;
            std::shuffle(pick.begin(), pick.end(), random);
            pick.resize(1 + random() % 8);
            sets.push_back(pick);
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<int32_t>& cards = sets[i++ % sets.size()];
        _tagCARDS_UNITS units;
        ClearUnits(units);
        benchmark::DoNotOptimize(table.GetCardType(
            0, cards.data(), static_cast<int32_t>(cards.size()), units, kDumeCardKinds));
    }
    state.SetItemsProcessed(state.iterations());
}

template <bool (*Search)(CGameTable&, const std::vector<int32_t>&, const _tagCARDS_UNIT&,
                         _tagCARDS_UNIT&)>
void TimeOverDeals(benchmark::State& state) {
    const CheckedDeals& checked = DealsFor(static_cast<int32_t>(state.range(0)));
    const std::vector<Deal>& deals = checked.deals;
    if (!checked.agrees) {
        state.SkipWithError("the search disagrees with the brute force");
        return;
    }
    CGameTable& table = DumeRulesTable();
    for (auto _ : state) {
        for (const Deal& deal : deals) {
            _tagCARDS_UNIT unit;
            benchmark::DoNotOptimize(Search(table, deal.hand, deal.target, unit));
        }
    }
    PerDeal(state, deals.size());
}

void BM_BeatSearch(benchmark::State& state) {
    TimeOverDeals<SearchBeating>(state);
}

void BM_BruteForceBeat(benchmark::State& state) {
    TimeOverDeals<BruteForceBeating>(state);
}

}  // namespace

BENCHMARK(BM_Recognise)->Arg(16)->Arg(20);
BENCHMARK(BM_BeatSearch)->Arg(16)->Arg(20);
BENCHMARK(BM_BruteForceBeat)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

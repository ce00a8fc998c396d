// The dig-pit hint search (CGameTable::FindUnitOfTypes) on random 17- and
// 20-card hands beside the brute-force search over every subset of the hand
// that it must agree with (checked in the same run, before the timing), and
// the hands per second of the in-process room that dume-sim runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "tools/tableroom/DumeRoom.h"
#include "tools/tableroom/HintOracle.h"

namespace {

struct SearchCase {
    std::vector<int32_t> hand;
    _tagCARDS_UNIT target;
};

CGameTable& RulesTable() {
    static CGameTable table(-1, -1, 1, 3, 0x100000, 0, 3, 52, 1, 20, 0, 16, 13, 0, nullptr, 30, 4,
                            2, 3, 0, 1, DefaultGetCardRank, DefaultGetCardSuit,
                            DefaultGetCardNumber, DefaultGetCardScore, GetCardValue,
                            DumeGetRankValue);
    return table;
}

// Hands of `size` cards with, as target, the unit a search of other cards leads with.
std::vector<SearchCase> MakeCases(int32_t size, int32_t count) {
    std::mt19937 rng(static_cast<uint32_t>(size) * 7919u);
    const int32_t masks[] = {kDumeCardKinds, kDumeCardKinds & ~kCardSingle, kCardPair | kCardThree,
                             kCardStraight | kCardPairStraight};
    std::vector<SearchCase> cases;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<int32_t> deck(52);
        for (int32_t id = 0; id < 52; ++id) {
            deck[id] = id;
        }
        std::shuffle(deck.begin(), deck.end(), rng);
        SearchCase c;
        c.hand.assign(deck.begin(), deck.begin() + size);
        _tagCARDS_UNIT none;
        std::memset(&none, 0, sizeof(none));
        int32_t out[64];
        c.target = none;
        RulesTable().FindUnitOfTypes(deck.data() + size, 52 - size, out, 64, none, c.target,
                                     masks[i % 4], 0);
        cases.push_back(c);
    }
    return cases;
}

bool Search(const SearchCase& c, _tagCARDS_UNIT& result) {
    int32_t out[64];
    return RulesTable().FindUnitOfTypes(c.hand.data(), static_cast<int32_t>(c.hand.size()), out, 64,
                                        c.target, result, kDumeCardKinds, 0) != 0;
}

// The search must give the brute force's answer before either is timed.
void CheckAgreement(const std::vector<SearchCase>& cases, size_t checked) {
    for (size_t i = 0; i < std::min(checked, cases.size()); ++i) {
        _tagCARDS_UNIT result;
        const bool found = Search(cases[i], result);
        const HintOracleAnswer expected =
            BruteForceUnitOfTypes(RulesTable(), cases[i].hand, cases[i].target, kDumeCardKinds);
        if (found != expected.found ||
            (found && (result.nType != expected.type || result.nValue != expected.value))) {
            std::fprintf(stderr, "hint search and brute force disagree on case %zu\n", i);
            std::abort();
        }
    }
}

void BM_HintSearch(benchmark::State& state) {
    const std::vector<SearchCase> cases = MakeCases(static_cast<int32_t>(state.range(0)), 64);
    CheckAgreement(cases, state.range(0) >= 20 ? 4 : 16);
    size_t i = 0;
    for (auto _ : state) {
        _tagCARDS_UNIT result;
        benchmark::DoNotOptimize(Search(cases[i++ % cases.size()], result));
    }
}
BENCHMARK(BM_HintSearch)->Arg(17)->Arg(20);

void BM_HintBruteForce(benchmark::State& state) {
    const std::vector<SearchCase> cases = MakeCases(static_cast<int32_t>(state.range(0)), 8);
    size_t i = 0;
    for (auto _ : state) {
        const SearchCase& c = cases[i++ % cases.size()];
        benchmark::DoNotOptimize(
            BruteForceUnitOfTypes(RulesTable(), c.hand, c.target, kDumeCardKinds));
    }
}
BENCHMARK(BM_HintBruteForce)->Arg(17)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(8);

// Whole hands of three bots, as dume-sim plays them (record lines off), and
// with plain and raw record lines on.
void BM_RoomHands(benchmark::State& state) {
    DumeRoomSettings settings;
    settings.recordFlags = static_cast<uint32_t>(state.range(0));
    DumeRoom room(settings, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(room.PlayHand());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomHands)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

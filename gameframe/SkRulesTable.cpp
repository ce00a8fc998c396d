#include "gameframe/SkRulesTable.h"

#include <algorithm>
#include <iterator>

namespace skhand {

namespace {

// Kinds a bomb may beat, and those four kings may beat.
constexpr int32_t kBombBeats = kBeatMaskBomb;
constexpr int32_t kFourKingsBeats = kBeatMaskFourJokers;

bool Inside(int32_t type, int32_t mask) {
    return (type & ~mask) == 0;
}

// One search: each finder starts from a fresh copy of the unit to beat and of
// the rank counts (finders may use the counts up), in the caller's order,
// until one finds a unit.
class FinderRun {
public:
    FinderRun(CSkTable& table, const int32_t* ids, int32_t count, const _tagCARDS_UNIT& toBeat,
              _tagCARDS_UNIT& out, int32_t kinds, int32_t flag)
        : table_(table),
          ids_(ids),
          count_(std::clamp(count, 0, kUnitCardSlots)),
          toBeat_(toBeat),
          out_(out),
          kinds_(kinds) {
        if (flag == 0) {
            table.SetGameFlags(0);
        }
        if (ids != nullptr) {
            table.CountCardsByRank(ids, count_, row_, kRankRowSize, &wild_);
        }
    }

    int32_t Type() const { return toBeat_.nType; }
    // A kind asked for whose finder may beat the unit: an empty unit, or one
    // of that kind.
    bool Tried(int32_t kind) const {
        return (kinds_ & kind) != 0 && (Type() == 0 || (Type() & kind) != 0);
    }
    bool Asked(int32_t kind) const { return (kinds_ & kind) != 0; }

    template <class Finder>
    bool Attempt(Finder&& finder) {
        if (ids_ == nullptr || count_ == 0) {
            return false;
        }
        out_ = toBeat_;
        int32_t row[kRankRowSize];
        std::copy(std::begin(row_), std::end(row_), row);
        return finder(table_, ids_, count_, row, wild_, out_) != 0;
    }
    template <class Finder>
    bool Sizes(int32_t first, int32_t last, Finder&& finder) {
        const int32_t step = first <= last ? 1 : -1;
        for (int32_t n = first;; n += step) {
            if (Attempt([&](CSkTable& t, const int32_t* c, int32_t k, int32_t* r, int32_t w,
                            _tagCARDS_UNIT& u) { return finder(t, c, k, r, w, u, n); })) {
                return true;
            }
            if (n == last) {
                return false;
            }
        }
    }

    int32_t Finish(bool found, int32_t* outIds, int32_t outCapacity) {
        if (!found) {
            out_ = toBeat_;
            return 0;
        }
        if (outIds != nullptr) {
            const int32_t n = std::clamp(out_.nCardCount, 0, std::min(outCapacity, kUnitCardSlots));
            std::copy(out_.nCards, out_.nCards + n, outIds);
        }
        return 1;
    }

private:
    CSkTable& table_;
    const int32_t* ids_;
    int32_t count_;
    _tagCARDS_UNIT toBeat_;
    _tagCARDS_UNIT& out_;
    int32_t kinds_;
    int32_t row_[kRankRowSize] = {};
    int32_t wild_ = 0;
};

constexpr auto kSingle = [](CSkTable& t, const int32_t* c, int32_t n, int32_t*, int32_t,
                            _tagCARDS_UNIT& u) { return t.GetSingle(c, n, u); };
constexpr auto kPair = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                          _tagCARDS_UNIT& u) { return t.GetCouple(c, n, r, kRankRowSize, w, u); };
constexpr auto kThree = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                           _tagCARDS_UNIT& u) { return t.GetThree(c, n, r, kRankRowSize, w, u); };
constexpr auto kThreeWithPair = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                   _tagCARDS_UNIT& u) {
    return t.GetThreeCouple(c, n, r, kRankRowSize, w, u);
};
constexpr auto kStraight = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                              _tagCARDS_UNIT& u, int32_t size) {
    return t.GetSingleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kPairStraight = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                  _tagCARDS_UNIT& u, int32_t size) {
    return t.GetCoupleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kThreeStraight = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                   _tagCARDS_UNIT& u, int32_t size) {
    return t.GetThreeStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kThreePairStraight = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r,
                                       int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetThreeCoupleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kBomb = [](CSkTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                          _tagCARDS_UNIT& u,
                          int32_t size) { return t.GetBomb(c, n, r, kRankRowSize, w, u, size); };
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
    SkRulesTable rules;
    FinderRun run(rules.Table(), ids, count, toBeat, outUnit, kinds, flag);
    auto sizes = [&](int32_t shortest, int32_t longest, auto&& finder) {
        return longestFirst ? run.Sizes(longest, shortest, finder)
                            : run.Sizes(shortest, longest, finder);
    };
    const int32_t t = run.Type();
    const bool found =
        (run.Tried(kCardSingle) && run.Attempt(kSingle)) ||
        (run.Tried(kCardPair) && run.Attempt(kPair)) ||
        (run.Tried(kCardThree) && run.Attempt(kThree)) ||
        (run.Tried(kCardThreeWithPair) && run.Attempt(kThreeWithPair)) ||
        (run.Tried(kCardStraight) && sizes(5, 12, kStraight)) ||
        (run.Tried(kCardPairStraight) && sizes(2, 12, kPairStraight)) ||
        (run.Tried(kCardThreeStraight) && sizes(2, 12, kThreeStraight)) ||
        (run.Tried(kCardThreePairStraight) && sizes(2, 12, kThreePairStraight)) ||
        (run.Asked(kCardBomb) && Inside(t, kBombBeats) && sizes(4, 8, kBomb)) ||
        (run.Asked(kCardStraightFlush) && t == 0 && run.Attempt(kStraightFlush)) ||
        (run.Asked(kCardSixToEight) && t == 0 && run.Attempt(kSixToEight)) ||
        (run.Asked(kCardFourJokers) && Inside(t, kFourKingsBeats) && run.Attempt(kFourKings));
    return run.Finish(found, outIds, outCapacity);
}

}  // namespace

SkRulesTable::SkRulesTable() : previous_(CardRuleCallbacks()) {
    table_ = std::make_unique<CSkTable>(-1, -1, 1, 8, 0, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30,
                                        4, 2, 400, 0, 100, DefaultGetCardRank, DefaultGetCardSuit,
                                        DefaultGetCardNumber, DefaultGetCardScore, GetCardValue,
                                        DefaultGetRankValue);
}

SkRulesTable::~SkRulesTable() {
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
    return SkReadThrow(chair, ids, table, unit, beats) && beats;
}

}  // namespace skhand

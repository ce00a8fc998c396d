// One search for a unit in a list of cards: the rules table's finders are
// tried in the caller's order, each from a fresh copy of the unit to beat and
// of the cards' rank counts (a finder may use the counts up), until one finds
// a unit. The card-game layer's searches and the dig-pit game's run on it
// with their own tables and their own order of kinds; the table's option
// words are set by the caller before the run counts the cards.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "table/CardUnits.h"
#include "table/SkTable.h"

template <class Table>
class UnitFinderRun {
public:
    // At most a unit's worth of cards (64) is searched.
    UnitFinderRun(Table& table, const int32_t* ids, int32_t count, const _tagCARDS_UNIT& toBeat,
                  _tagCARDS_UNIT& out, int32_t kinds)
        : table_(table),
          ids_(ids),
          count_(std::clamp(count, 0, kUnitCardSlots)),
          toBeat_(toBeat),
          out_(out),
          kinds_(kinds) {
        if (ids != nullptr) {
            table.CountCardsByRank(ids, count_, row_, kRankRowSize, &wild_);
        }
    }

    // The type of the unit to beat (0: nothing to beat).
    int32_t Type() const { return toBeat_.nType; }
    bool Asked(int32_t kind) const { return (kinds_ & kind) != 0; }

    // A plain finder: f(table, cards, count, rank row, wild count, unit).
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
    // A sized finder (the plain arguments, then the size), sizes from
    // `first` to `last` in either direction.
    template <class Finder>
    bool Sizes(int32_t first, int32_t last, Finder&& finder) {
        const int32_t step = first <= last ? 1 : -1;
        for (int32_t n = first;; n += step) {
            if (Attempt([&](Table& t, const int32_t* c, int32_t k, int32_t* r, int32_t w,
                            _tagCARDS_UNIT& u) { return finder(t, c, k, r, w, u, n); })) {
                return true;
            }
            if (n == last) {
                return false;
            }
        }
    }

    // 1 with the unit's ids copied to `outIds` (at most `outCapacity`), or 0
    // with the out unit a copy of the unit to beat.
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
    Table& table_;
    const int32_t* ids_;
    int32_t count_;
    _tagCARDS_UNIT toBeat_;
    _tagCARDS_UNIT& out_;
    int32_t kinds_;
    int32_t row_[kRankRowSize] = {};
    int32_t wild_ = 0;
};

// The finders every card table has, under the run's calling shapes; each
// calls the finder of the table it is given.
namespace unit_finders {

inline constexpr auto kSingle = [](auto& t, const int32_t* c, int32_t n, int32_t*, int32_t,
                                   _tagCARDS_UNIT& u) { return t.GetSingle(c, n, u); };
inline constexpr auto kPair = [](auto& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                 _tagCARDS_UNIT& u) {
    return t.GetCouple(c, n, r, kRankRowSize, w, u);
};
inline constexpr auto kThree = [](auto& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                  _tagCARDS_UNIT& u) {
    return t.GetThree(c, n, r, kRankRowSize, w, u);
};
inline constexpr auto kThreeWithPair = [](auto& t, const int32_t* c, int32_t n, int32_t* r,
                                          int32_t w, _tagCARDS_UNIT& u) {
    return t.GetThreeCouple(c, n, r, kRankRowSize, w, u);
};
inline constexpr auto kStraight = [](auto& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                     _tagCARDS_UNIT& u, int32_t size) {
    return t.GetSingleStraight(c, n, r, kRankRowSize, w, u, size);
};
inline constexpr auto kPairStraight = [](auto& t, const int32_t* c, int32_t n, int32_t* r,
                                         int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetCoupleStraight(c, n, r, kRankRowSize, w, u, size);
};
inline constexpr auto kThreeStraight = [](auto& t, const int32_t* c, int32_t n, int32_t* r,
                                          int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetThreeStraight(c, n, r, kRankRowSize, w, u, size);
};
inline constexpr auto kThreePairStraight = [](auto& t, const int32_t* c, int32_t n, int32_t* r,
                                              int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetThreeCoupleStraight(c, n, r, kRankRowSize, w, u, size);
};
inline constexpr auto kBomb = [](auto& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                 _tagCARDS_UNIT& u, int32_t size) {
    return t.GetBomb(c, n, r, kRankRowSize, w, u, size);
};

}  // namespace unit_finders

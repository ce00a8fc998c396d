#include "game/HandSearch.h"

#include <algorithm>

#include "game/TurnView.h"

namespace {

bool IsDumeKind(int32_t type) {
    return type != 0 && (type & kDumeCardKinds) == type;
}

// One search: the finders tried in the caller's order, each from the unit to
// beat, until one finds a unit.
class FinderRun {
public:
    FinderRun(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
              const _tagCARDS_UNIT& toBeat, _tagCARDS_UNIT& out, int32_t kinds, int32_t optionFlag)
        : rules_(rules),
          ids_(ids),
          count_(count),
          toBeat_(toBeat),
          out_(out),
          kinds_(kinds),
          bombOption_((roomOptionA & kBombRoomOption) != 0) {
        if (optionFlag == 0) {
            rules.SetGameFlags(rules.GameFlags() & ~0x1);
        }
        for (int32_t chair = 0; chair < kMaxChairs; ++chair) {
            rules.SetChairUserFlags(chair, roomOptionA);
        }
        rules.CountCardsByRank(ids, count, row_, kRankRowSize, &wild_);
    }

    // A kind is searched when it is asked for and the unit to beat is of the
    // same kind or empty.
    bool Tried(int32_t kind) const {
        return (kinds_ & kind) != 0 && (toBeat_.nType == 0 || toBeat_.nType == kind);
    }
    // Bombs may beat any dig-pit unit.
    bool BombsTried() const {
        return (kinds_ & kCardBomb) != 0 && (toBeat_.nType == 0 || IsDumeKind(toBeat_.nType));
    }
    bool BombOption() const { return bombOption_; }
    bool ToBeatIsBomb() const { return toBeat_.nType == kCardBomb; }
    bool ToBeatIsEmpty() const { return toBeat_.nType == 0; }

    // Plain finders: f(cards, count, row, wild, unit).
    template <class Finder>
    bool Attempt(Finder&& finder) {
        out_ = toBeat_;
        int32_t row[kRankRowSize];
        std::copy(std::begin(row_), std::end(row_), row);
        return finder(rules_, ids_, count_, row, wild_, out_) != 0;
    }
    // Sized finders, sizes from `first` to `last` in either direction.
    template <class Finder>
    bool Sizes(int32_t first, int32_t last, Finder&& finder) {
        const int32_t step = first <= last ? 1 : -1;
        for (int32_t n = first;; n += step) {
            if (Attempt([&](CGameTable& t, const int32_t* c, int32_t k, int32_t* r, int32_t w,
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
        const int32_t n = std::clamp(out_.nCardCount, 0, std::min(outCapacity, kUnitCardSlots));
        std::copy(out_.nCards, out_.nCards + n, outIds);
        return 1;
    }

private:
    CGameTable& rules_;
    const int32_t* ids_;
    int32_t count_;
    _tagCARDS_UNIT toBeat_;
    _tagCARDS_UNIT& out_;
    int32_t kinds_;
    bool bombOption_;
    int32_t row_[kRankRowSize] = {};
    int32_t wild_ = 0;
};

// The finders under one calling shape.
constexpr auto kSingle = [](CGameTable& t, const int32_t* c, int32_t n, int32_t*, int32_t,
                            _tagCARDS_UNIT& u) { return t.GetSingle(c, n, u); };
constexpr auto kPair = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                          _tagCARDS_UNIT& u) { return t.GetCouple(c, n, r, kRankRowSize, w, u); };
constexpr auto kThree = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                           _tagCARDS_UNIT& u) { return t.GetThree(c, n, r, kRankRowSize, w, u); };
constexpr auto kThreeWithSingle = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                     int32_t w, _tagCARDS_UNIT& u) {
    return t.GetTripleWithSingle(c, n, r, kRankRowSize, w, u);
};
constexpr auto kThreeWithPair = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                   int32_t w, _tagCARDS_UNIT& u) {
    return t.GetThreeCouple(c, n, r, kRankRowSize, w, u);
};
constexpr auto kStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                              _tagCARDS_UNIT& u, int32_t size) {
    return t.GetSingleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kPairStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                  _tagCARDS_UNIT& u, int32_t size) {
    return t.GetCoupleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kThreeStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                   int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetThreeStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kBombStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                                  _tagCARDS_UNIT& u, int32_t size) {
    return t.GetBombStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kBomb = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r, int32_t w,
                          _tagCARDS_UNIT& u,
                          int32_t size) { return t.GetBomb(c, n, r, kRankRowSize, w, u, size); };
constexpr auto kThreeSingleStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                         int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetTripleSingleStraight(c, n, r, kRankRowSize, w, u, size);
};
constexpr auto kThreePairStraight = [](CGameTable& t, const int32_t* c, int32_t n, int32_t* r,
                                       int32_t w, _tagCARDS_UNIT& u, int32_t size) {
    return t.GetThreeCoupleStraight(c, n, r, kRankRowSize, w, u, size);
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

// The same-rank kinds and the triples with attachments come first in both searches.
bool FindPlainKinds(FinderRun& run) {
    return (run.Tried(kCardSingle) && run.Attempt(kSingle)) ||
           (run.Tried(kCardPair) && run.Attempt(kPair)) ||
           (run.Tried(kCardThree) && run.Attempt(kThree)) ||
           (run.Tried(kCardThreeWithSingle) && run.Attempt(kThreeWithSingle)) ||
           (run.Tried(kCardThreeWithPair) && run.Attempt(kThreeWithPair));
}

}  // namespace

int32_t AnalyseHand(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
                    int32_t* outIds, int32_t outCapacity, const _tagCARDS_UNIT& toBeat,
                    _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t optionFlag) {
    FinderRun run(rules, roomOptionA, ids, count, toBeat, outUnit, kinds, optionFlag);
    // A bomb beats a unit of another kind only under the room's bomb option;
    // it may always lead or beat a lower bomb.
    const bool bombsCount = run.BombOption() || run.ToBeatIsBomb() || run.ToBeatIsEmpty();
    const bool found = FindPlainKinds(run) ||
                       (run.Tried(kCardStraight) && run.Sizes(5, 12, kStraight)) ||
                       (run.Tried(kCardPairStraight) && run.Sizes(3, 12, kPairStraight)) ||
                       (run.Tried(kCardThreeStraight) && run.Sizes(2, 12, kThreeStraight)) ||
                       (run.Tried(kCardBombStraight) && run.Sizes(3, 10, kBombStraight)) ||
                       (run.BombsTried() && bombsCount && run.Sizes(4, 8, kBomb));
    return run.Finish(found, outIds, outCapacity);
}

int32_t AnalyseHand2(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
                     int32_t* outIds, int32_t outCapacity, const _tagCARDS_UNIT& toBeat,
                     _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t optionFlag) {
    FinderRun run(rules, roomOptionA, ids, count, toBeat, outUnit, kinds, optionFlag);
    const bool found =
        FindPlainKinds(run) || (run.Tried(kCardStraight) && run.Sizes(12, 3, kStraight)) ||
        (run.Tried(kCardPairStraight) && run.Sizes(12, 3, kPairStraight)) ||
        (run.Tried(kCardThreeStraight) && run.Sizes(12, 2, kThreeStraight)) ||
        (run.Tried(kCardThreeSingleStraight) && run.Sizes(12, 2, kThreeSingleStraight)) ||
        (run.Tried(kCardThreePairStraight) && run.Sizes(12, 2, kThreePairStraight)) ||
        (run.Tried(kCardFourWithTwo) && run.Attempt(kFourWithTwo)) ||
        (run.Tried(kCardFourWithPairs) && run.Attempt(kFourWithFour)) ||
        (run.BombsTried() && run.BombOption() && run.Sizes(8, 4, kBomb)) ||
        (run.Tried(kCardTwoJokers) && run.Attempt(kRocket));
    return run.Finish(found, outIds, outCapacity);
}

namespace {

template <class Search>
bool SearchIds(Search&& search, CGameTable& rules, int32_t roomOptionA,
               const std::vector<CardId>& ids, const _tagCARDS_UNIT& toBeat, int32_t kinds,
               int32_t optionFlag, _tagCARDS_UNIT& found, std::vector<CardId>* foundIds) {
    int32_t out[kUnitCardSlots];
    std::fill(std::begin(out), std::end(out), kNoCard);
    if (!search(rules, roomOptionA, ids.data(), static_cast<int32_t>(ids.size()), out,
                kUnitCardSlots, toBeat, found, kinds, optionFlag)) {
        return false;
    }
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

bool KeepsRanksWhole(const CARD_RULE_CALLBACKS& rules, const int32_t* handCounts,
                     const std::vector<CardId>& unitIds) {
    int32_t unitCounts[kRankRowSize] = {};
    for (const CardId id : unitIds) {
        const int32_t rank = rules.getCardRank(id, 0);
        if (rank < 0 || rank >= kRankRowSize) {
            return false;
        }
        ++unitCounts[rank];
    }
    for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
        if (unitCounts[rank] != 0 && unitCounts[rank] != handCounts[rank]) {
            return false;
        }
    }
    return true;
}

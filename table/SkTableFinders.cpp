// The card-game table's recognisers, finders, rank-row searches and card picking.
#include "table/SkTable.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Recognisers

int32_t CSkTable::IsSingle(const int32_t* cards, int32_t count, int32_t valid,
                           _tagCARDS_UNITS& units) {
    // The size check runs before cards[0] is read, so an empty list is refused without touching
    // the array. The one card must stand in the first slot, because a bad id there is refused even
    // if a valid card follows.
    if (valid != 1 || count <= 0 || !IsValidCardId(cards[0])) {
        return 0;
    }
    // The row and wild count that Recognise prepares are ignored here: GetSingle values the cards
    // straight from the list.
    return Recognise(cards, count, units, false, [&](int32_t*, int32_t, _tagCARDS_UNIT& slot) {
        return GetSingle(cards, count, slot);
    });
}

// Accepts exactly two valid cards. With repeat on, Recognise calls GetCouple again with the slot
// just filled, whose value is now the bar, until nothing higher is found, so the slot ends with
// the highest pair reading.
int32_t CSkTable::IsCouple(const int32_t* cards, int32_t count, int32_t valid,
                           _tagCARDS_UNITS& units) {
    if (valid != 2) {
        return 0;
    }
    return Recognise(cards, count, units, true,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetCouple(cards, count, row, kRankRowSize, wild, slot);
                     });
}

int32_t CSkTable::IsThree(const int32_t* cards, int32_t count, int32_t valid,
                          _tagCARDS_UNITS& units) {
    if (valid != 3) {
        return 0;
    }
    return Recognise(cards, count, units, false,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetThree(cards, count, row, kRankRowSize, wild, slot);
                     });
}

// Repeat matters when a wild card can join either rank. Two pairs plus one wild card read first as
// three of the lower-valued rank, then as three of the higher one, and the second reading stays in
// the slot.
int32_t CSkTable::IsThreeCouple(const int32_t* cards, int32_t count, int32_t valid,
                                _tagCARDS_UNITS& units) {
    if (valid != 5) {
        return 0;
    }
    return Recognise(cards, count, units, true,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetThreeCouple(cards, count, row, kRankRowSize, wild, slot);
                     });
}

// Four consecutive ranks plus a wild card can have two readings: ranks 3 to 6 fit both start 2 and
// start 3. Repeating leaves the higher-valued one in the slot.
int32_t CSkTable::IsSingleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units) {
    if (valid != 5) {
        return 0;
    }
    return Recognise(cards, count, units, true,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetSingleStraight(cards, count, row, kRankRowSize, wild, slot, 5);
                     });
}

// The pair count comes from the size, so six valid cards ask for three pairs and an odd size is
// refused. There is no repeat: if wild cards allow several starts, the slot keeps the
// lowest-valued one.
int32_t CSkTable::IsCoupleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units) {
    if (valid < 4 || valid % 2 != 0) {
        return 0;
    }
    return Recognise(
        cards, count, units, false, [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetCoupleStraight(cards, count, row, kRankRowSize, wild, slot, valid / 2);
        });
}

int32_t CSkTable::IsThreeStraight(const int32_t* cards, int32_t count, int32_t valid,
                                  _tagCARDS_UNITS& units) {
    if (valid < 6 || valid % 3 != 0) {
        return 0;
    }
    return Recognise(
        cards, count, units, false, [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetThreeStraight(cards, count, row, kRankRowSize, wild, slot, valid / 3);
        });
}

// Each step of this kind uses five cards, a three and a pair, so ten valid cards give a length of
// 2. Smaller sizes and sizes not divisible by five are refused before any counting.
int32_t CSkTable::IsThreeCoupleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                        _tagCARDS_UNITS& units) {
    if (valid < 10 || valid % 5 != 0) {
        return 0;
    }
    return Recognise(
        cards, count, units, false, [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetThreeCoupleStraight(cards, count, row, kRankRowSize, wild, slot, valid / 5);
        });
}

// Passing valid as the bomb size forces all the valid cards into the bomb: a single rank plus the
// wild cards must reach that number, so a stray card of another rank makes the search fail.
int32_t CSkTable::IsBomb(const int32_t* cards, int32_t count, int32_t valid,
                         _tagCARDS_UNITS& units) {
    if (valid < 4) {
        return 0;
    }
    return Recognise(cards, count, units, false,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetBomb(cards, count, row, kRankRowSize, wild, slot, valid);
                     });
}

// GetStraightFlush finds the lowest run first and the repeat climbs from there. Ranks 1 to 4 of
// one suit plus a wild card read first as the ace-low run, then as the run from rank 1 with the
// wild card standing for rank 5.
int32_t CSkTable::IsStraightFlush(const int32_t* cards, int32_t count, int32_t valid,
                                  _tagCARDS_UNITS& units) {
    if (valid != 5) {
        return 0;
    }
    return Recognise(cards, count, units, true,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetStraightFlush(cards, count, row, kRankRowSize, wild, slot, 5);
                     });
}

// Recognition takes six to eight cards, a narrower range than the six to ten that GetType8000
// tries when it is called with size 0.
int32_t CSkTable::IsType8000(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units) {
    if (valid < 6 || valid > 8) {
        return 0;
    }
    return Recognise(cards, count, units, false,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetType8000(cards, count, row, kRankRowSize, wild, slot, valid);
                     });
}

int32_t CSkTable::IsFourKings(const int32_t* cards, int32_t count, int32_t valid,
                              _tagCARDS_UNITS& units) {
    if (valid != 4) {
        return 0;
    }
    return Recognise(cards, count, units, false,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetFourKings(cards, count, row, kRankRowSize, wild, slot);
                     });
}

int32_t CSkTable::IsType10000000(const int32_t* cards, int32_t count, int32_t valid,
                                 _tagCARDS_UNITS& units) {
    // This kind does not go through Recognise, so it checks for a free candidate slot itself. No
    // property of the cards is tested; whatever is passed becomes a unit of value 1 with the
    // four-joker beat mask.
    if (units.nCount < 0 || units.nCount >= kMaxUnitCandidates) {
        return 0;
    }
    _tagCARDS_UNIT& slot = units.units[units.nCount];
    StartUnit(slot, kCardAnySet, kBeatMaskFourJokers, 1, valid);
    // StartUnit has to come first because it resets every slot to -1. The clamp turns a negative
    // size into an empty copy and stops a long list from running past the unit's card slots. Cards
    // keep the order they were given in.
    std::copy_n(cards, std::clamp(std::min(valid, count), 0, kUnitCardSlots), slot.nCards);
    ++units.nCount;
    return 1;
}

// ---------------------------------------------------------------------------
// Finders

int32_t CSkTable::GetSingle(const int32_t* cards, int32_t count, _tagCARDS_UNIT& unit) {
    if (count <= 0) {
        return 0;
    }
    // Values follow the current level rank, so the same card may rank differently from hand to
    // hand. On entry unit.nValue is the bar to beat, whatever the unit's kind; a cleared unit
    // therefore asks for the lowest card of positive value.
    const int32_t levelRank = GetLevelRank();
    int32_t best = kNotFound;
    int32_t bestValue = 0;
    // The list ends at its first kNoCard, while other ids outside the table are stepped over. Both
    // comparisons are strict, so of several equal cards the earliest is chosen.
    for (int32_t i = 0; i < count && cards[i] != kNoCard; ++i) {
        if (!IsValidCardId(cards[i])) {
            continue;
        }
        const int32_t value = RankValue(RankOf(cards[i]), levelRank);
        if (value > unit.nValue && (best == kNotFound || value < bestValue)) {
            best = i;
            bestValue = value;
        }
    }
    if (best == kNotFound) {
        return 0;
    }
    // The unit is overwritten only after a card has been found. On failure the caller still holds
    // the unit it passed in, which is what lets Recognise stop repeating and keep its last
    // reading.
    StartUnit(unit, kCardSingle, kCardSingle, bestValue, 1);
    unit.nCards[0] = cards[best];
    return 1;
}

int32_t CSkTable::TakeOneRank(const int32_t* cards, int32_t count, const int32_t* row,
                              int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit, int32_t need,
                              int32_t type, int32_t beatMask, int32_t minimum) {
    // The minimum arrives by value, so rewriting the unit below cannot disturb the comparison.
    // When no rank qualifies, the unit is left as it was.
    const int32_t rank = FindRankToBeatEx(row, rowLength, need, wild, minimum);
    if (rank == kNotFound) {
        return 0;
    }
    // Must match the bonus in FindRankToBeatEx, or a stored value would disagree with the one that
    // was compared. Sets of up to four cards add nothing, five add 10000 and six add 20000, so a
    // six-card set of a rank valued 7 is stored as 20007.
    const int32_t value = RankValue(rank, GetLevelRank()) + (need >= 5 ? (need - 4) * 10000 : 0);
    // PickCards blanks the slots it takes from, so it works on this pool and the caller's list
    // stays intact.
    CardPool pool(cards, count);
    StartUnit(unit, type, beatMask, value, need);
    TakeCards(unit, pool, rank, need);
    return 1;
}

// The bar is unit.nValue without a look at unit.nType, unlike in GetBomb. Callers must pass either
// a pair to beat or a cleared unit; the value of another kind would be compared as if it were a
// pair's.
int32_t CSkTable::GetCouple(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                            int32_t wild, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    return TakeOneRank(cards, count, row, rowLength, wild, unit, 2, kCardPair, kCardPair,
                       unit.nValue);
}

int32_t CSkTable::GetThree(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                           int32_t wild, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    return TakeOneRank(cards, count, row, rowLength, wild, unit, 3, kCardThree, kCardThree,
                       unit.nValue);
}

int32_t CSkTable::GetBomb(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                          int32_t wild, _tagCARDS_UNIT& unit, int32_t size) {
    // A bomb holds at least four cards, whatever size is asked for.
    if (count <= 0 || rowLength <= 0 || size < 0 || (size > 0 && size < 4)) {
        return 0;
    }
    // Only another bomb sets a bar. Against any other kind the search starts from 0, since values
    // of different kinds use different scales.
    const int32_t minimum = unit.nType == kCardBomb ? unit.nValue : 0;
    if (size > 0) {
        return TakeOneRank(cards, count, row, rowLength, wild, unit, size, kCardBomb, kBeatMaskBomb,
                           minimum);
    }
    // With size 0 the sizes are tried from small to large and the first hit wins, so the shortest
    // sufficient bomb is spent. Two packs give sizes 4 to 8. The minimum stays fixed while the
    // size bonus grows, which is how a longer bomb of a low rank can pass a shorter one of a high
    // rank.
    for (int32_t n = 4; n <= 4 * m_packCount; ++n) {
        if (TakeOneRank(cards, count, row, rowLength, wild, unit, n, kCardBomb, kBeatMaskBomb,
                        minimum)) {
            return 1;
        }
    }
    return 0;
}

int32_t CSkTable::GetType8000(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                              int32_t wild, _tagCARDS_UNIT& unit, int32_t size) {
    // Six of one rank at least, like the sizes tried when none is given.
    if (count <= 0 || rowLength <= 0 || size < 0 || (size > 0 && size < 6)) {
        return 0;
    }
    // The bar applies only within the same kind, as for bombs. The units built here carry a beat
    // mask of 0.
    const int32_t minimum = unit.nType == kCardSixToEight ? unit.nValue : 0;
    if (size > 0) {
        return TakeOneRank(cards, count, row, rowLength, wild, unit, size, kCardSixToEight, 0,
                           minimum);
    }
    for (int32_t n = 6; n <= 10; ++n) {
        if (TakeOneRank(cards, count, row, rowLength, wild, unit, n, kCardSixToEight, 0, minimum)) {
            return 1;
        }
    }
    return 0;
}

int32_t CSkTable::GetThreeCouple(const int32_t* cards, int32_t count, int32_t* row,
                                 int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    int32_t main = kNotFound;
    int32_t kicker = kNotFound;
    if (!FindMainAndKicker(row, rowLength, 3, 2, wild, unit.nValue, &main, &kicker)) {
        return 0;
    }
    const int32_t levelRank = GetLevelRank();
    CardPool pool(cards, count);
    // The value puts the three far above the pair: a three valued 9 with a pair valued 4 gives
    // 90004. FindMainAndKicker compares with the same formula, so the two must change together.
    StartUnit(unit, kCardThreeWithPair, kCardThreeWithPair,
              RankValue(main, levelRank) * 10000 + RankValue(kicker, levelRank), 5);
    // The three is taken first and fills the first three slots; the pair follows. Wild cards used
    // for the three are gone from the pool, just as the search charged them to the three before
    // testing the pair.
    TakeCards(unit, pool, main, 3);
    TakeCards(unit, pool, kicker, 2);
    return 1;
}

int32_t CSkTable::LowestRun(const int32_t* row, int32_t rowLength, int32_t wild, int32_t n,
                            const StraightShape& shape, int32_t minimum, int32_t* value) {
    // A shape that is not level-valued uses the plain rank order, so the level rank keeps its
    // natural place in the straight.
    const int32_t levelRank = shape.levelValued ? GetLevelRank() : kNoLevelRank;
    int32_t best = kNotFound;
    // The last start still leaves room for n ranks below rankLimit. With a limit of 14 and n = 5,
    // the last start is 9 and that run ends at rank 13. If n is too large for the range, the loop
    // never runs and the result is kNotFound.
    for (int32_t start = shape.firstStart; start <= shape.rankLimit - n; ++start) {
        int32_t need = 0;
        for (int32_t rank = start; rank < start + n; ++rank) {
            // Counts the cards wild cards must supply. Surplus in one rank cannot cover a gap in
            // another: with two cards per rank, holdings of 4, 1 and 0 need 0 + 1 + 2 = 3 wild
            // cards.
            need += std::max(0, shape.perRank - RowCount(row, rowLength, rank));
        }
        if (need > wild) {
            continue;
        }
        const int32_t candidate =
            shape.lengthFactor * n + shape.fixedBase + RankValue(start, levelRank);
        // The kNotFound test must stay in front of the comparison with *value, which holds no
        // candidate until the first start is accepted. Strict comparison keeps the earlier start
        // on a tie.
        if (candidate > minimum && (best == kNotFound || candidate < *value)) {
            best = start;
            *value = candidate;
        }
    }
    return best;
}

int32_t CSkTable::FindStraightOf(const int32_t* cards, int32_t count, const int32_t* row,
                                 int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit, int32_t n,
                                 const StraightShape& shape) {
    if (count <= 0 || rowLength <= 0 || n < shape.fewest) {
        return 0;
    }
    int32_t minimum = 0;
    // A straight is answered only by one of the same length, so a given unit of this kind with
    // another card count fails at once. A unit of a different kind sets no bar, and its length is
    // not looked at.
    if (unit.nType == shape.type) {
        if (unit.nCardCount != shape.perRank * n) {
            return 0;
        }
        minimum = unit.nValue;
    }
    int32_t value = 0;
    const int32_t start = LowestRun(row, rowLength, wild, n, shape, minimum, &value);
    if (start == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, shape.type, shape.type, value, n * shape.perRank);
    // All ranks draw on one pool, so a wild card used for one gap cannot be used again for the
    // next. LowestRun has already checked that the gaps together do not exceed the wild count.
    for (int32_t rank = start; rank < start + n; ++rank) {
        TakeCards(unit, pool, rank, shape.perRank);
    }
    return 1;
}

namespace {

// Straights of this table run from the card 3 (rank 2) up to the A (rank 13).
constexpr StraightShape kSingleStraight{kCardStraight, 1, 5, 2, 14, 0, 100, false};
// Two cards per rank, at least two ranks, and a value of 1000 per rank plus the start's plain
// value. Three pairs whose start is valued 4 give 3004, and their start may lie from rank 2 to
// rank 11.
constexpr StraightShape kPairStraight{kCardPairStraight, 2, 2, 2, 14, 1000, 0, false};
constexpr StraightShape kThreeStraight{kCardThreeStraight, 3, 2, 2, 14, 1000, 0, false};

}  // namespace

int32_t CSkTable::GetSingleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                    int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                    int32_t length) {
    // Only a length of five is accepted; 0 is not treated as a request to try several lengths,
    // unlike the size in GetBomb.
    if (length != 5) {
        return 0;
    }
    return FindStraightOf(cards, count, row, rowLength, wild, unit, 5, kSingleStraight);
}

// Fewer than two pairs are refused by the shape's fewest field, and more than twelve find no
// start, since 2 would exceed 14 - n.
int32_t CSkTable::GetCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                    int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                    int32_t pairs) {
    return FindStraightOf(cards, count, row, rowLength, wild, unit, pairs, kPairStraight);
}

int32_t CSkTable::GetThreeStraight(const int32_t* cards, int32_t count, int32_t* row,
                                   int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                   int32_t threes) {
    return FindStraightOf(cards, count, row, rowLength, wild, unit, threes, kThreeStraight);
}

int32_t CSkTable::GetThreeCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                         int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                         int32_t threes) {
    const int32_t n = threes;
    if (count <= 0 || rowLength <= 0 || n < 2) {
        return 0;
    }
    int32_t minimum = 0;
    if (unit.nType == kCardThreePairStraight) {
        // As with the plain straights, a given unit of this kind must have the same length, here
        // counted as five cards per step.
        if (unit.nCardCount != 5 * n) {
            return 0;
        }
        minimum = unit.nValue;
    }
    int32_t bestThrees = kNotFound;
    int32_t bestPairs = kNotFound;
    int32_t bestValue = 0;
    // The run of threes starting at s and the run of pairs starting at p are chosen independently,
    // so they need not be adjacent. Each pair of starts is tried and the lowest value above the
    // minimum is kept.
    for (int32_t s = 2; s <= 14 - n; ++s) {
        for (int32_t p = 2; p <= 14 - n; ++p) {
            int32_t left[kRankRowSize] = {};
            for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
                // A fresh copy is needed for each pair of starts, because the threes are
                // subtracted from it before the pairs are counted.
                left[rank] = RowCount(row, rowLength, rank);
            }
            int32_t need = 0;
            // The windows may overlap: a rank of five gives its three and its pair.
            for (int32_t rank = s; rank < s + n; ++rank) {
                // Threes are charged first and removed, and the pairs see only what is left. A
                // rank of four inside both windows leaves one card after its three, so its pair
                // costs one wild card.
                need += std::max(0, 3 - left[rank]);
                left[rank] = std::max(0, left[rank] - 3);
            }
            for (int32_t rank = p; rank < p + n; ++rank) {
                need += std::max(0, 2 - left[rank]);
            }
            if (need > wild) {
                continue;
            }
            // Length weighs most, then the threes, then the pairs: n = 2 with start values 5 and 3
            // gives 20000 + 500 + 3 = 20503.
            const int32_t value = n * 10000 + PlainValue(s) * 100 + PlainValue(p);
            if (value > minimum && (bestThrees == kNotFound || value < bestValue)) {
                bestThrees = s;
                bestPairs = p;
                bestValue = value;
            }
        }
    }
    if (bestThrees == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardThreePairStraight, kCardThreePairStraight, bestValue, 5 * n);
    // All the threes go in before the pairs, so they occupy the first 3 * n slots. Natural cards
    // in overlapping ranks are spent in the same order in which the count above charged them.
    for (int32_t rank = bestThrees; rank < bestThrees + n; ++rank) {
        TakeCards(unit, pool, rank, 3);
    }
    for (int32_t rank = bestPairs; rank < bestPairs + n; ++rank) {
        TakeCards(unit, pool, rank, 2);
    }
    return 1;
}

// The caller's rank row and wild count are unnamed because they carry no suits; the cards are
// counted again below. rowLength is still checked, so a caller cannot pass 0 for it.
int32_t CSkTable::GetStraightFlush(const int32_t* cards, int32_t count, int32_t*, int32_t rowLength,
                                   int32_t, _tagCARDS_UNIT& unit, int32_t length) {
    const int32_t n = length;
    if (count <= 0 || rowLength <= 0 || n <= 0) {
        return 0;
    }
    const int32_t minimum = unit.nType == kCardStraightFlush ? unit.nValue : 0;
    // Its own table of ranks per suit; wild cards are always counted apart here.
    int32_t suitRows[4][kRankRowSize] = {};
    int32_t wild = 0;
    for (int32_t i = 0; i < count && cards[i] != kNoCard; ++i) {
        if (!IsValidCardId(cards[i])) {
            continue;
        }
        // Wild cards leave the suit table before their own suit and rank are read, so each can
        // fill a gap in any suit but never counts as a natural card as well.
        if (IsWildCard(cards[i])) {
            ++wild;
            continue;
        }
        const int32_t suit = SuitOf(cards[i]);
        const int32_t rank = RankOf(cards[i]);
        if (suit >= 0 && suit < 4 && rank >= 0 && rank < kRankRowSize) {
            ++suitRows[suit][rank];
        }
    }
    constexpr int32_t kAceLowRanks[] = {13, 1, 2, 3, 4};
    // Marks the ace-low run. Ordinary starts begin at 1 and kNotFound is negative, so 0 cannot be
    // confused with either.
    constexpr int32_t kAceLowStart = 0;
    int32_t bestSuit = kNotFound;
    int32_t bestStart = kNotFound;
    int32_t bestValue = 0;
    auto consider = [&](int32_t suit, int32_t start, int32_t value) {
        // Strict comparison means that when two suits offer the same value, the lower suit number
        // is kept.
        if (value > minimum && (bestSuit == kNotFound || value < bestValue)) {
            bestSuit = suit;
            bestStart = start;
            bestValue = value;
        }
    };
    for (int32_t suit = 0; suit < 4; ++suit) {
        // Runs may start at rank 1 here, one lower than the plain straights of this table allow.
        for (int32_t start = 1; start <= 14 - n; ++start) {
            int32_t present = 0;
            for (int32_t rank = start; rank < start + n; ++rank) {
                // Duplicates of a rank count once, because a run needs distinct ranks. For n = 5
                // and one wild card, four different ranks of the suit are enough.
                present += suitRows[suit][rank] > 0 ? 1 : 0;
            }
            if (present >= n - wild) {
                consider(suit, start, PlainValue(start) + 100);
            }
        }
        // The ace-low run is a lead only: it never beats a given straight flush.
        if (minimum == 0 && n == 5) {
            int32_t present = 0;
            for (const int32_t rank : kAceLowRanks) {
                present += suitRows[suit][rank] > 0 ? 1 : 0;
            }
            if (present >= n - wild) {
                // The ace-low run is worth a flat 100, without a start value, so it ranks below a
                // run whose start has a positive plain value.
                consider(suit, kAceLowStart, 100);
            }
        }
    }
    if (bestSuit == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardStraightFlush, 0, bestValue, n);
    if (bestStart == kAceLowStart) {
        for (const int32_t rank : kAceLowRanks) {
            // The suit limits natural cards only; PickCards fills a missing rank with a wild card
            // of any suit. Taking one card per call keeps the slots in run order, with the ace
            // first.
            TakeCards(unit, pool, rank, 1, bestSuit);
        }
    } else {
        for (int32_t rank = bestStart; rank < bestStart + n; ++rank) {
            TakeCards(unit, pool, rank, 1, bestSuit);
        }
    }
    return 1;
}

int32_t CSkTable::GetFourKings(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                               int32_t, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    // This kind has the single value 1, so a given unit of the same kind with a value already set
    // cannot be beaten.
    if (unit.nType == kCardFourJokers && unit.nValue != 0) {
        return 0;
    }
    // Exactly two of each joker must be counted in the row. Wild cards cannot replace a joker,
    // which is why the wild count is unnamed.
    if (RowCount(row, rowLength, kSmallJokerRank) != 2 ||
        RowCount(row, rowLength, kBigJokerRank) != 2) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardFourJokers, kBeatMaskFourJokers, 1, 4);
    TakeCards(unit, pool, kSmallJokerRank, 2);
    TakeCards(unit, pool, kBigJokerRank, 2);
    return 1;
}

// ---------------------------------------------------------------------------
// Rank-row searches

int32_t CSkTable::FindRankToBeatEx(const int32_t* row, int32_t length, int32_t need, int32_t wild,
                                   int32_t minimum) {
    const int32_t levelRank = GetLevelRank();
    const int32_t sizeBonus = need >= 5 ? (need - 4) * 10000 : 0;
    int32_t best = kNotFound;
    int32_t bestValue = 0;
    for (int32_t rank = 0; rank < length; ++rank) {
        // At least one counted card of the rank is required, so wild cards alone do not form a
        // set. One card plus two wild cards is enough for a need of 3.
        if (row[rank] == 0 || row[rank] + wild < need) {
            continue;
        }
        const int32_t value = RankValue(rank, levelRank) + sizeBonus;
        // The bonus is already included, so the minimum must be on the same scale: five cards of a
        // rank valued 6 compare as 10006. On a tie the lower row index stays.
        if (value > minimum && (best == kNotFound || value < bestValue)) {
            best = rank;
            bestValue = value;
        }
    }
    return best;
}

int32_t CSkTable::FindMainAndKicker(int32_t* row, int32_t length, int32_t mainNeed,
                                    int32_t kickerNeed, int32_t wild, int32_t minimum,
                                    int32_t* mainRank, int32_t* kickerRank) {
    *mainRank = kNotFound;
    *kickerRank = kNotFound;
    const int32_t levelRank = GetLevelRank();
    int32_t bestValue = 0;
    for (int32_t main = 0; main < length; ++main) {
        if (row[main] == 0 || row[main] + wild < mainNeed) {
            continue;
        }
        // The row is lowered while this rank serves as the three and put back at the end of the
        // pass, so the caller gets it back unchanged. That is why the parameter is not const.
        const int32_t kept = row[main];
        int32_t wildLeft = wild;
        if (kept >= mainNeed) {
            row[main] = kept - mainNeed;
        } else {
            // Wild cards spent on the main rank are not available for the kicker. With two cards
            // held, a need of 3 and one wild card, none remain and the kicker must be fully
            // natural.
            wildLeft -= mainNeed - kept;
            row[main] = 0;
        }
        for (int32_t kicker = 0; kicker < length; ++kicker) {
            if (kicker == main || row[kicker] == 0 || row[kicker] + wildLeft < kickerNeed) {
                continue;
            }
            const int32_t value = RankValue(main, levelRank) * 10000 + RankValue(kicker, levelRank);
            if (value > minimum && (*mainRank == kNotFound || value < bestValue)) {
                *mainRank = main;
                *kickerRank = kicker;
                bestValue = value;
            }
        }
        row[main] = kept;
    }
    return *mainRank != kNotFound ? 1 : 0;
}

int32_t CSkTable::FindHighestRankOf(const int32_t* row, int32_t length, int32_t need,
                                    int32_t wild) {
    // Values here carry no size bonus, unlike in FindRankToBeatEx, so results are comparable only
    // as rank values.
    const int32_t levelRank = GetLevelRank();
    int32_t best = kNotFound;
    int32_t bestValue = 0;
    for (int32_t rank = 0; rank < length; ++rank) {
        if (row[rank] == 0 || row[rank] + wild < need) {
            continue;
        }
        const int32_t value = RankValue(rank, levelRank);
        if (best == kNotFound || value > bestValue) {
            best = rank;
            bestValue = value;
        }
    }
    return best;
}

int32_t CSkTable::TakeHighestRankOf(int32_t* row, int32_t length, int32_t need, int32_t* wild) {
    if (length <= 0) {
        return kNotFound;
    }
    const int32_t rank = FindHighestRankOf(row, length, need, wild != nullptr ? *wild : 0);
    if (rank == kNotFound) {
        return kNotFound;
    }
    // Natural cards are used first and wild cards pay for the shortfall: two held with a need of 3
    // leaves the rank at 0 and lowers the wild count by one. Repeated calls can thus strip a hand
    // set by set.
    if (row[rank] >= need) {
        row[rank] -= need;
    } else {
        if (wild != nullptr) {
            *wild -= need - row[rank];
        }
        row[rank] = 0;
    }
    return rank;
}

// Looks for a rank with at least one counted card and takes no account of wild cards. The bar is a
// rank value, not a row index.
int32_t CSkTable::FindLowestRankAbove(const int32_t* row, int32_t length, int32_t value) {
    const int32_t levelRank = GetLevelRank();
    int32_t best = kNotFound;
    int32_t bestValue = 0;
    for (int32_t rank = 0; rank < length; ++rank) {
        if (row[rank] == 0) {
            continue;
        }
        const int32_t candidate = RankValue(rank, levelRank);
        if (candidate > value && (best == kNotFound || candidate < bestValue)) {
            best = rank;
            bestValue = candidate;
        }
    }
    return best;
}

int32_t CSkTable::PickCards(int32_t* destination, int32_t destinationLength, int32_t* source,
                            int32_t sourceLength, int32_t rank, int32_t n, int32_t suit) {
    int32_t at = 0;
    // New cards are appended after those already there, which is how several calls build one unit.
    // The destination must be filled with kNoCard beforehand, as StartUnit does, or no free slot
    // is found.
    while (at < destinationLength && destination[at] != kNoCard) {
        ++at;
    }
    const int32_t first = at;
    int32_t taken = 0;
    auto take = [&](int32_t i) {
        destination[at++] = source[i];
        // Blanking the source slot stops a later call on the same pool from taking the card again.
        source[i] = kNoCard;
        ++taken;
    };
    // Ids that are not this table's cards are never picked, so a unit holds
    // only cards its rank row counted.
    for (int32_t i = 0; i < sourceLength && taken < n && at < destinationLength; ++i) {
        const int32_t card = source[i];
        // Wild cards are passed over here even when their own rank is the one asked for; they are
        // reached only in the second pass, after the natural cards.
        if (!IsValidCardId(card) || IsWildCard(card) || RankOf(card) != rank ||
            (suit != -1 && SuitOf(card) != suit)) {
            continue;
        }
        take(i);
    }
    // Natural cards ran short: wild cards of any rank fill the rest.
    for (int32_t i = 0; i < sourceLength && taken < n && at < destinationLength; ++i) {
        if (IsValidCardId(source[i]) && IsWildCard(source[i])) {
            take(i);
        }
    }
    // Only the group just added is sorted, so earlier groups keep their places in the unit. If too
    // few cards were found, those already moved stay moved, unsorted, and the return value shows
    // the shortfall.
    if (taken == n) {
        SortCardIds(destination + first, n);
    }
    return taken;
}

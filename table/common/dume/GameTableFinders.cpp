// The dig-pit recognisers and finders.
#include "table/common/dume/GameTable.h"

#include <algorithm>
#include <bit>

namespace {

// Choices are made among at most this many remaining cards or pairs: the
// largest dig-pit hand.
constexpr int32_t kMaxChoiceEntries = 20;

// Dig-pit straights lie within the 4 (rank 3) and the K (rank 12).
constexpr StraightShape kDumePairStraight{kCardPairStraight, 2, 3, 3, 13, 1000, 0, true};
// The three shapes share their limits and differ in the kind, the last flag and the group size:
// two cards per rank for pairs, three here and four for the bomb straight below.
constexpr StraightShape kDumeThreeStraight{kCardThreeStraight, 3, 3, 3, 13, 1000, 0, false};
constexpr StraightShape kDumeBombStraight{kCardBombStraight, 4, 3, 3, 13, 1000, 0, false};
// GetSingleStraight walks the rank row itself and needs these two limits; the pair, three and four
// straights take theirs from the shapes above.
constexpr int32_t kLowestStraightRank = 3;
constexpr int32_t kHighestStraightRank = 12;

// The 2 and the 3 keep their place above the A in a bomb, whatever the level rank.
int32_t BombValue(int32_t rank) {
    // A bomb of As therefore counts 13, one of 2s 39 and one of 3s 40. Every other rank counts as
    // its own number, so the 2 and the 3 beat all of them.
    if (rank == 1) {
        return 39;
    }
    return rank == 2 ? 40 : rank;
}

// One list entry per card (or per pair) with the rank it stands for.
struct ChoiceList {
    // Both arrays run in parallel: entry i describes one card or pair, and bit i of a choice mask
    // refers to it. Only the first size entries are set, so nothing may read beyond them.
    int32_t ranks[kMaxChoiceEntries];
    int32_t values[kMaxChoiceEntries];
    int32_t size = 0;

    // A twenty-first entry is dropped without notice. This keeps the arrays in bounds and the size
    // within what CheapestChoice accepts, as that refuses longer lists.
    void Add(int32_t rank, int32_t value) {
        if (size < kMaxChoiceEntries) {
            ranks[size] = rank;
            values[size] = value;
            ++size;
        }
    }
};

// The cheapest attachment found so far for a unit's main part (a straight's
// start or a four's rank): the unit's value and which list entries go with it.
struct AttachmentChoice {
    // kNotFound marks that no candidate has been accepted yet; value, list and mask mean something
    // only once this is set.
    int32_t main = kNotFound;
    int32_t value = 0;
    // Kept as a copy because the finders build a new list for each candidate, and the mask can
    // only be read against the list it was picked from.
    ChoiceList list;
    uint32_t mask = 0;

    // Keeps this main part when its attachments were found (mask not 0) and
    // the unit costs less than the best so far.
    void Offer(int32_t candidate, int32_t base, const ChoiceList& entries, uint32_t picked,
               int32_t sum) {
        // The comparison is strict, so at equal cost the candidate offered first stays. The
        // finders count upwards, which makes that the lower rank.
        if (picked != 0 && (main == kNotFound || base + sum < value)) {
            main = candidate;
            value = base + sum;
            list = entries;
            mask = picked;
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Recognisers

int32_t CGameTable::IsSingleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                     _tagCARDS_UNITS& units) {
    // Three cards are the shortest straight, the same minimum GetSingleStraight applies.
    if (valid < 3) {
        return 0;
    }
    // The longest reading from the lowest start must take every card.
    return Recognise(
        cards, count, units, true,
        [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            // The 12 only has to pass the finder's check for a length of three or more; it does
            // not limit the run. Using up the cards is tested in the last function: 4-5-6-8 gives
            // a run of three, which is not the four cards handed in.
            return GetSingleStraight(cards, count, row, kRankRowSize, wild, slot, 12);
        },
        [&](const _tagCARDS_UNIT& slot) { return slot.nCardCount == valid; });
}

int32_t CGameTable::IsCoupleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                     _tagCARDS_UNITS& units) {
    // Three pairs are the minimum. Asking the finder for valid / 2 pairs ties the reading to the
    // number of cards, so eight cards ask for four pairs in a row.
    if (valid < 6 || valid % 2 != 0) {
        return 0;
    }
    return Recognise(
        cards, count, units, false, [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetCoupleStraight(cards, count, row, kRankRowSize, wild, slot, valid / 2);
        });
}

int32_t CGameTable::IsBombStraight(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units) {
    // Three fours in a row are the minimum, and 16 cards ask for four of them.
    if (valid < 12 || valid % 4 != 0) {
        return 0;
    }
    return Recognise(
        cards, count, units, false, [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetBombStraight(cards, count, row, kRankRowSize, wild, slot, valid / 4);
        });
}

int32_t CGameTable::IsBomb(const int32_t* cards, int32_t count, int32_t valid,
                           _tagCARDS_UNITS& units) {
    // Longer bombs do not exist in this game, so any other count is turned away before the finder
    // runs.
    if (valid != 4) {
        return 0;
    }
    return Recognise(cards, count, units, false,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetBomb(cards, count, row, kRankRowSize, wild, slot, 4);
                     });
}

int32_t CGameTable::IsTripleWithSingle(const int32_t* cards, int32_t count, int32_t valid,
                                       _tagCARDS_UNITS& units) {
    if (valid != 4) {
        return 0;
    }
    return Recognise(cards, count, units, true,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetTripleWithSingle(cards, count, row, kRankRowSize, wild, slot);
                     });
}

int32_t CGameTable::IsTripleSingleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                           _tagCARDS_UNITS& units) {
    // Each three brings one single, which makes groups of four cards. Two groups are the minimum:
    // 8 cards ask for two threes, 12 for three.
    if (valid < 8 || valid % 4 != 0) {
        return 0;
    }
    return Recognise(
        cards, count, units, false, [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetTripleSingleStraight(cards, count, row, kRankRowSize, wild, slot, valid / 4);
        });
}

int32_t CGameTable::IsFourWithTwo(const int32_t* cards, int32_t count, int32_t valid,
                                  _tagCARDS_UNITS& units) {
    if (valid != 6) {
        return 0;
    }
    return Recognise(
        cards, count, units, false,
        [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetFourWithTwo(cards, count, row, kRankRowSize, wild, slot);
        },
        [](const _tagCARDS_UNIT& slot) { return slot.nCardCount == 6; });
}

int32_t CGameTable::IsFourWithFour(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units) {
    // A four and two pairs make eight. The two pairs must differ in rank, because FindFourWith
    // lists each rank once.
    if (valid != 8) {
        return 0;
    }
    return Recognise(
        cards, count, units, false,
        [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
            return GetFourWithFour(cards, count, row, kRankRowSize, wild, slot);
        },
        [](const _tagCARDS_UNIT& slot) { return slot.nCardCount == 8; });
}

int32_t CGameTable::IsRocket(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units) {
    if (valid != 2) {
        return 0;
    }
    return Recognise(cards, count, units, false,
                     [&](int32_t* row, int32_t wild, _tagCARDS_UNIT& slot) {
                         return GetRocket(cards, count, row, kRankRowSize, wild, slot);
                     });
}

// ---------------------------------------------------------------------------
// Finders

int32_t CGameTable::GetSingleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                      int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                      int32_t length) {
    // The unit is read before it is written. Coming in as a straight it is the one to beat; on
    // success StartUnit replaces it, and on failure it stays as it came.
    if (count <= 0 || rowLength <= 0 || length < 3) {
        return 0;
    }
    // A given straight fixes the length; otherwise any run of three or more.
    int32_t fixedLength = 0;
    int32_t minimum = 0;
    if (unit.nType == kCardStraight) {
        fixedLength = unit.nCardCount;
        if (fixedLength < 3) {
            return 0;
        }
        minimum = unit.nValue;
    }
    // The cap lets a longer run serve a shorter request. Against a straight of five, a hand
    // holding 4 to 9 stops counting at five and matches; counted to its end it would give six and
    // be passed over.
    const int32_t cap = fixedLength != 0 ? fixedLength : kHighestStraightRank;
    const int32_t levelRank = GetLevelRank();
    int32_t bestStart = kNotFound;
    int32_t bestValue = 0;
    int32_t bestRun = 0;
    for (int32_t start = kLowestStraightRank; start < 15 - (fixedLength != 0 ? fixedLength : 3);
         ++start) {
        int32_t consecutive = 0;
        // Counting stops at the first missing rank. Wild cards are not put into gaps here but
        // added once after the loop, so they lengthen the run at its upper end.
        for (int32_t rank = start; rank <= kHighestStraightRank && consecutive < cap &&
                                   RowCount(row, rowLength, rank) > 0;
             ++rank) {
            ++consecutive;
        }
        const int32_t run = consecutive + wild;
        // Against a given straight the length must match exactly; in a free search any run of
        // three or more will do.
        if (fixedLength != 0 ? run != fixedLength : run < 3) {
            continue;
        }
        // A start of equal value does not beat the given straight. In a free search the minimum is
        // 0 and this line has no say.
        if (PlainValue(start) + 100 <= minimum) {
            continue;
        }
        const int32_t value = RankValue(start, levelRank) + 100;
        if (bestStart == kNotFound || value < bestValue) {
            bestStart = start;
            bestValue = value;
            bestRun = run;
        }
    }
    if (bestStart == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardStraight, kCardStraight, bestValue, bestRun);
    // The ranks above the natural run have no card of their own; they are the places for the wild
    // cards counted in bestRun.
    for (int32_t rank = bestStart; rank < bestStart + bestRun; ++rank) {
        TakeCards(unit, pool, rank, 1);
    }
    return 1;
}

// The pair, three and four straights share one search, FindStraightOf, and differ only in the
// shape passed to it. A change to the search therefore reaches all three.
int32_t CGameTable::GetCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                      int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                      int32_t pairs) {
    return FindStraightOf(cards, count, row, rowLength, wild, unit, pairs, kDumePairStraight);
}

int32_t CGameTable::GetThreeStraight(const int32_t* cards, int32_t count, int32_t* row,
                                     int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                     int32_t threes) {
    return FindStraightOf(cards, count, row, rowLength, wild, unit, threes, kDumeThreeStraight);
}

int32_t CGameTable::GetBombStraight(const int32_t* cards, int32_t count, int32_t* row,
                                    int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                    int32_t fours) {
    return FindStraightOf(cards, count, row, rowLength, wild, unit, fours, kDumeBombStraight);
}

int32_t CGameTable::GetBomb(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                            int32_t, _tagCARDS_UNIT& unit, int32_t size) {
    // A dig-pit bomb is exactly four cards; size 0 asks for the same.
    if (count <= 0 || rowLength <= 0 || (size != 0 && size != 4)) {
        return 0;
    }
    // Only another bomb sets a value to beat. Against every other kind, as in a free search, the
    // minimum is 0.
    const int32_t minimum = unit.nType == kCardBomb ? unit.nValue : 0;
    // The bonus is part of the stored value, so a bomb to be beaten must have been valued under
    // the same rule: with it a bomb of As counts 10013, without it 13.
    const int32_t bonus = BombRuleHolds() ? 10000 : 0;
    // The first rank in row order wins, not the lowest value: a bomb of 2s
    // (rank 1) is found before a bomb of 5s.
    for (int32_t rank = 0; rank < rowLength; ++rank) {
        const int32_t value = BombValue(rank) + bonus;
        // The rank must hold exactly four cards of its own. The count of wild cards is ignored
        // here, so three 7s and a wild card are no bomb.
        if (row[rank] != 4 || value <= minimum) {
            continue;
        }
        CardPool pool(cards, count);
        // The bomb carries kDumeCardKinds as its mask, where a single straight carries only its
        // own kind.
        StartUnit(unit, kCardBomb, kDumeCardKinds, value, 4);
        TakeCards(unit, pool, rank, 4);
        return 1;
    }
    return 0;
}

int32_t CGameTable::GetTripleWithSingle(const int32_t* cards, int32_t count, int32_t* row,
                                        int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    int32_t main = kNotFound;
    int32_t single = kNotFound;
    if (!FindMainAndKicker(row, rowLength, 3, 1, wild, unit.nValue, &main, &single)) {
        return 0;
    }
    const int32_t levelRank = GetLevelRank();
    CardPool pool(cards, count);
    // The three weighs 10000 times as much as the single. A three valued 8 with a single valued 5
    // makes 80005, which stays below 90003, so the single only decides between equal threes.
    StartUnit(unit, kCardThreeWithSingle, kCardThreeWithSingle,
              RankValue(main, levelRank) * 10000 + RankValue(single, levelRank), 4);
    TakeCards(unit, pool, main, 3);
    TakeCards(unit, pool, single, 1);
    return 1;
}

// Tries every way to pick that many entries and keeps the one with the smallest total that is
// still above the threshold. The result is a bit mask over the list, and sum receives the matching
// total.
uint32_t CGameTable::CheapestChoice(const int32_t* values, int32_t size, int32_t pick,
                                    int64_t threshold, int32_t* sum) {
    // These requests return before sum is written, so callers set it to 0 first. The size limit
    // also bounds the work: ten out of twenty, the worst case, is 184756 masks.
    if (pick <= 0 || pick > size || size > kMaxChoiceEntries) {
        return 0;
    }
    uint32_t best = 0;
    int32_t bestSum = 0;
    const uint32_t limit = 1u << size;
    // Every mask of `pick` bits in increasing order (the next larger number
    // with the same count of bits each step).
    for (uint32_t mask = (1u << pick) - 1; mask < limit;) {
        int32_t total = 0;
        // Each step clears the lowest set bit, so the loop runs once per picked entry.
        for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
            total += values[std::countr_zero(bits)];
        }
        // At equal totals the smaller mask stays, as it was met first. The test on best lets the
        // first fitting total in whatever its size.
        if (total > threshold && (best == 0 || total < bestSum)) {
            best = mask;
            bestSum = total;
        }
        // Traced from 0011: the lowest bit is 1, the ripple is 0100, and the bits left over are
        // packed back to the bottom, giving 0101. The next steps give 0110 and 1001. The division
        // is sound because pick is at least 1, so the mask has a lowest bit.
        const uint32_t lowest = mask & (~mask + 1);
        const uint32_t ripple = mask + lowest;
        mask = (((ripple ^ mask) >> 2) / lowest) | ripple;
    }
    *sum = bestSum;
    // Zero means that no pick lies above the threshold. It cannot be mistaken for a result,
    // because a real mask has at least one bit set.
    return best;
}

int32_t CGameTable::GetTripleSingleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                            int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                            int32_t threes) {
    const int32_t n = threes;
    if (count <= 0 || rowLength <= 0 || n < 2) {
        return 0;
    }
    int32_t minimum = 0;
    if (unit.nType == kCardThreeSingleStraight) {
        // A straight can only be answered by one with the same number of threes, here four cards
        // for each three.
        if (unit.nCardCount != 4 * n) {
            return 0;
        }
        minimum = unit.nValue;
    }
    const int32_t levelRank = GetLevelRank();
    AttachmentChoice best;
    // The upper limit keeps the last three at rank 13, the A: with two threes the highest start is
    // 12.
    for (int32_t start = 2; start <= 14 - n; ++start) {
        int32_t need = 0;
        for (int32_t rank = start; rank < start + n; ++rank) {
            // Counts the cards missing from each three, which wild cards must supply. A fourth
            // card of a rank does not make up for a gap in another.
            need += std::max(0, 3 - RowCount(row, rowLength, rank));
        }
        if (need > wild) {
            continue;
        }
        // The straight's ranks go whole; every other card may be a single.
        ChoiceList singles;
        for (int32_t rank = 0; rank < rowLength; ++rank) {
            if (rank >= start && rank < start + n) {
                continue;
            }
            for (int32_t k = 0; k < row[rank]; ++k) {
                // Equal cards get an entry each, so two cards of one rank can serve as two
                // singles.
                singles.Add(rank, RankValue(rank, levelRank));
            }
        }
        const int32_t base = n * 10000 + RankValue(start, levelRank) * 100;
        int32_t sum = 0;
        // What the main part already contributes is taken off the value to beat, and the singles
        // must exceed the rest. With two threes from a start valued 5 the base is 20500; against
        // 20512 the singles must total at least 13.
        const uint32_t mask = CheapestChoice(singles.values, singles.size, n,
                                             static_cast<int64_t>(minimum) - base, &sum);
        best.Offer(start, base, singles, mask, sum);
    }
    if (best.main == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardThreeSingleStraight, kCardThreeSingleStraight, best.value, 4 * n);
    for (int32_t rank = best.main; rank < best.main + n; ++rank) {
        TakeCards(unit, pool, rank, 3);
    }
    // Bit i of the mask is entry i of the list saved with it, which leads back to the rank to take
    // the single from.
    for (uint32_t bits = best.mask; bits != 0; bits &= bits - 1) {
        TakeCards(unit, pool, best.list.ranks[std::countr_zero(bits)], 1);
    }
    return 1;
}

int32_t CGameTable::GetThreeCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                           int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                           int32_t threes) {
    const int32_t n = threes;
    if (count <= 0 || rowLength <= 0 || n < 2) {
        return 0;
    }
    int32_t minimum = 0;
    if (unit.nType == kCardThreePairStraight) {
        if (unit.nCardCount != 5 * n) {
            return 0;
        }
        minimum = unit.nValue;
    }
    const int32_t levelRank = GetLevelRank();
    AttachmentChoice best;
    for (int32_t start = 2; start <= 14 - n; ++start) {
        // A working copy, since the threes are taken out for each start and the caller's row must
        // stay whole for the next one.
        int32_t left[kRankRowSize] = {};
        for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
            left[rank] = RowCount(row, rowLength, rank);
        }
        int32_t need = 0;
        for (int32_t rank = start; rank < start + n; ++rank) {
            need += std::max(0, 3 - left[rank]);
            // Only what is left after the three may form a pair, so no card is counted twice. A
            // rank filled up with wild cards goes to 0, not below.
            left[rank] = std::max(0, left[rank] - 3);
        }
        if (need > wild) {
            continue;
        }
        ChoiceList pairs;
        for (int32_t rank = 1; rank <= 13; ++rank) {
            // A rank gives one pair at most, even with four cards left, so the attached pairs
            // always differ in rank. Wild cards do not complete pairs here.
            if (left[rank] >= 2) {
                pairs.Add(rank, RankValue(rank, levelRank));
            }
        }
        const int32_t base = n * 10000 + RankValue(start, levelRank) * 100;
        int32_t sum = 0;
        const uint32_t mask =
            CheapestChoice(pairs.values, pairs.size, n, static_cast<int64_t>(minimum) - base, &sum);
        best.Offer(start, base, pairs, mask, sum);
    }
    if (best.main == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardThreePairStraight, kCardThreePairStraight, best.value, 5 * n);
    for (int32_t rank = best.main; rank < best.main + n; ++rank) {
        TakeCards(unit, pool, rank, 3);
    }
    for (uint32_t bits = best.mask; bits != 0; bits &= bits - 1) {
        TakeCards(unit, pool, best.list.ranks[std::countr_zero(bits)], 2);
    }
    return 1;
}

int32_t CGameTable::FindFourWith(const int32_t* cards, int32_t count, const int32_t* row,
                                 int32_t rowLength, _tagCARDS_UNIT& unit, int32_t type,
                                 int32_t perAttachment) {
    // Two attachments of one or two cards each: six cards with singles, eight with pairs.
    const int32_t cardCount = 4 + 2 * perAttachment;
    int32_t minimum = 0;
    if (unit.nType == type) {
        if (unit.nCardCount != cardCount) {
            return 0;
        }
        minimum = unit.nValue;
    }
    const int32_t levelRank = GetLevelRank();
    AttachmentChoice best;
    for (int32_t four = 1; four <= 13; ++four) {
        // The four must consist of natural cards; unlike the threes above, it is not filled up
        // with wild cards.
        if (RowCount(row, rowLength, four) < 4) {
            continue;
        }
        // Singles: every other card of the hand, the rest of the four's rank
        // included; pairs: one from every rank 2 to A with two cards left.
        ChoiceList attachments;
        if (perAttachment == 1) {
            for (int32_t rank = 0; rank < rowLength; ++rank) {
                const int32_t left = row[rank] - (rank == four ? 4 : 0);
                for (int32_t k = 0; k < left; ++k) {
                    attachments.Add(rank, RankValue(rank, levelRank));
                }
            }
        } else {
            for (int32_t rank = 1; rank <= 13; ++rank) {
                if (RowCount(row, rowLength, rank) - (rank == four ? 4 : 0) >= 2) {
                    attachments.Add(rank, RankValue(rank, levelRank));
                }
            }
        }
        // The four outweighs its attachments by a factor of 100. A four valued 5 gives (5 + 1000)
        // * 100 = 100500, and singles valued 3 and 6 bring it to 100509.
        const int32_t base = (RankValue(four, levelRank) + 1000) * 100;
        int32_t sum = 0;
        const uint32_t mask = CheapestChoice(attachments.values, attachments.size, 2,
                                             static_cast<int64_t>(minimum) - base, &sum);
        best.Offer(four, base, attachments, mask, sum);
    }
    if (best.main == kNotFound) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, type, type, best.value, cardCount);
    TakeCards(unit, pool, best.main, 4);
    for (uint32_t bits = best.mask; bits != 0; bits &= bits - 1) {
        TakeCards(unit, pool, best.list.ranks[std::countr_zero(bits)], perAttachment);
    }
    return 1;
}

int32_t CGameTable::GetFourWithTwo(const int32_t* cards, int32_t count, int32_t* row,
                                   int32_t rowLength, int32_t, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    return FindFourWith(cards, count, row, rowLength, unit, kCardFourWithTwo, 1);
}

int32_t CGameTable::GetFourWithFour(const int32_t* cards, int32_t count, int32_t* row,
                                    int32_t rowLength, int32_t, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    return FindFourWith(cards, count, row, rowLength, unit, kCardFourWithPairs, 2);
}

int32_t CGameTable::GetRocket(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                              int32_t, _tagCARDS_UNIT& unit) {
    if (count <= 0 || rowLength <= 0) {
        return 0;
    }
    // There is a single rocket and its value is always 1, so one that is already on the table
    // cannot be beaten by another.
    if (unit.nType == kCardTwoJokers && unit.nValue != 0) {
        return 0;
    }
    // Both jokers must be there exactly once; wild cards do not stand in for them.
    if (RowCount(row, rowLength, kSmallJokerRank) != 1 ||
        RowCount(row, rowLength, kBigJokerRank) != 1) {
        return 0;
    }
    CardPool pool(cards, count);
    StartUnit(unit, kCardTwoJokers, kBeatMaskTwoJokers, 1, 2);
    TakeCards(unit, pool, kSmallJokerRank, 1);
    TakeCards(unit, pool, kBigJokerRank, 1);
    return 1;
}

// The table side of hints and automatic play: the search for a unit of given
// kinds that beats a unit, the choice of cards for a chair that plays
// automatically, and the simpler follow-or-lead choice over groups of the
// hand (straights first, then same-rank groups). All of them read the current
// chair's hand from the hand record.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "table/common/dume/GameTable.h"

namespace {

// Order numbers stop at 40, but FollowSameRank probes up to index 49, so the row needs 50 entries.
constexpr int32_t kOrderRow = 50;  // count rows by order number
// Lowest to highest, with every value OrderNumber gives for a real card; the jump from 13 to 39
// puts the last two ranks on top.
constexpr int32_t kLeadOrder[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 39, 40};
constexpr int32_t kStraightRanks = 10;  // the 4 (3) to the K (12)
constexpr int32_t kFirstStraightRank = 3;
constexpr int32_t kHighestFollowEnd = 12;  // s + n stays at or below it
constexpr int32_t kNeverFollowed = 49;     // a bomb under the bomb rule
constexpr int32_t kHandRecords = 52;
// Upper bound on the retries of ChooseAutoThrow, so a search that stops moving upward still ends.
constexpr int32_t kMaxSearchRounds = 64;

bool IsDumeKind(int32_t type) {
    // Holds only for a nonzero type whose bits all lie inside the mask; 0, the mark of an empty
    // target, is refused.
    return type != 0 && (type & kDumeCardKinds) == type;
}

// The fewest cards per rank a straight kind needs, and whether it needs exactly that many.
int32_t MinimumPerRank(int32_t kind) {
    return CGameTable::GetStraightKind(kind);
}

}  // namespace

// Ids 13 apart share a number: 0 and 13 give 39, 1 gives 40, 2 gives 3 and 12 gives 13. Needs a
// real card id, since a negative one would give a number of 0 or below and index the rows wrongly.
int32_t CGameTable::OrderNumber(int32_t cardId) {
    const int32_t order = (cardId % 13) + 1;
    return order == 1 ? 39 : order == 2 ? 40 : order;
}

// Fills both arrays and answers the number of cards held. The caller provides kDumeHandCards
// entries for hand and kOrderRow for row; only the first count entries of hand go into the row.
int32_t CGameTable::CurrentHandByOrder(int32_t* hand, int32_t* row) {
    std::fill(hand, hand + kDumeHandCards, kNoCard);
    const int32_t count = GetChairCards(GetCurrentChair(), hand, kDumeHandCards);
    std::fill(row, row + kOrderRow, 0);
    for (int32_t i = 0; i < count; ++i) {
        ++row[OrderNumber(hand[i])];
    }
    return count;
}

// ---------------------------------------------------------------- unit search by kinds

int32_t CGameTable::FindUnitOfTypes(const int32_t* cards, int32_t count, int32_t* outCards,
                                    int32_t outCapacity, _tagCARDS_UNIT target,
                                    _tagCARDS_UNIT& result, int32_t kindMask, int32_t) {
    int32_t row[kRankRowSize] = {};
    int32_t wild = 0;
    CountCardsByRank(cards, count, row, kRankRowSize, &wild);
    // With an empty target any kind in the mask may lead; otherwise only the target's own kind is
    // tried here, and the bomb has its own test below.
    auto tried = [&](int32_t kind) {
        return (kindMask & kind) != 0 && (target.nType == 0 || target.nType == kind);
    };
    // Each finder starts from the target, so a finder that fails leaves
    // nothing behind for the next one.
    auto attempt = [&](auto&& finder) {
        // The finder reads the unit to beat from result and writes its find to the same place, so
        // the target has to be put back before each attempt.
        result = target;
        return finder() != 0;
    };
    // Tries run lengths from 3 ranks to 10, the number of ranks a straight can use, and stops at
    // the first that succeeds, so a lead gets the shortest run found.
    auto sized = [&](auto&& finder) {
        for (int32_t size = 3; size <= 10; ++size) {
            if (attempt([&] { return finder(size); })) {
                return true;
            }
        }
        return false;
    };
    // The order of the attempts is the preference: smaller kinds come before straights, and the
    // bomb is reached only when nothing else was found.
    bool found = false;
    if (tried(kCardSingle)) {
        found = attempt([&] { return GetSingle(cards, count, result); });
    }
    if (!found && tried(kCardPair)) {
        found = attempt([&] { return GetCouple(cards, count, row, kRankRowSize, wild, result); });
    }
    if (!found && tried(kCardThree)) {
        found = attempt([&] { return GetThree(cards, count, row, kRankRowSize, wild, result); });
    }
    if (!found && tried(kCardStraight)) {
        found = sized([&](int32_t n) {
            return GetSingleStraight(cards, count, row, kRankRowSize, wild, result, n);
        });
    }
    if (!found && tried(kCardPairStraight)) {
        found = sized([&](int32_t n) {
            return GetCoupleStraight(cards, count, row, kRankRowSize, wild, result, n);
        });
    }
    if (!found && tried(kCardThreeStraight)) {
        found = sized([&](int32_t n) {
            return GetThreeStraight(cards, count, row, kRankRowSize, wild, result, n);
        });
    }
    if (!found && tried(kCardBombStraight)) {
        found = sized([&](int32_t n) {
            return GetBombStraight(cards, count, row, kRankRowSize, wild, result, n);
        });
    }
    // Unlike the kinds above, a bomb may answer a target of another kind, so it is tried for every
    // dig-pit type and for a lead.
    if (!found && (kindMask & kCardBomb) != 0 && (target.nType == 0 || IsDumeKind(target.nType))) {
        found = attempt([&] { return GetBomb(cards, count, row, kRankRowSize, wild, result, 4); });
    }
    if (!found) {
        // A failed finder may have changed result, so the caller gets the target back unchanged.
        result = target;
        return 0;
    }
    // The copy is bounded by both arrays. Slots of outCards past n are not written, so the caller
    // must fill them with kNoCard beforehand.
    const int32_t n = std::clamp(result.nCardCount, 0, std::min(outCapacity, kUnitCardSlots));
    std::copy(result.nCards, result.nCards + n, outCards);
    return 1;
}

// ---------------------------------------------------------------- automatic throw

void CGameTable::ChooseAutoThrow(_tagCARDS_THROW& cardsThrow) {
    // The whole array is passed on as the hand, so unused slots must hold kNoCard.
    int32_t hand[kUnitCardSlots];
    std::fill(std::begin(hand), std::end(hand), kNoCard);
    GetChairCards(GetCurrentChair(), hand, kUnitCardSlots);
    int32_t handRow[kRankRowSize] = {};
    CountCardsByRankSimple(hand, kUnitCardSlots, handRow, 0);

    const _tagGAME_TABLE_INFO* data = GameData();
    _tagCARDS_UNIT target;
    // An all-zero target has type 0, which FindUnitOfTypes takes as a free lead; it stays so when
    // nobody has thrown yet.
    std::memset(&target, 0, sizeof(target));
    if (data->nLastThrowChair != -1) {
        target = data->unitOnTable;
    }
    int32_t chosen[kUnitCardSlots];
    _tagCARDS_UNIT result = target;
    for (int32_t round = 0; round < kMaxSearchRounds; ++round) {
        std::fill(std::begin(chosen), std::end(chosen), kNoCard);
        // When nothing beats the target, cardsThrow is left as it came in, which the caller sees
        // as no cards chosen.
        if (!FindUnitOfTypes(hand, kUnitCardSlots, chosen, kUnitCardSlots, target, result,
                             kDumeCardKinds, 0)) {
            return;
        }
        // A unit that takes part of a rank's cards would break a group of
        // the hand: look for the next higher unit of the same kind.
        int32_t unitRow[kRankRowSize] = {};
        CountCardsByRankSimple(chosen, kUnitCardSlots, unitRow, 0);
        bool whole = true;
        for (int32_t i = 0; i < kUnitCardSlots && chosen[i] != kNoCard; ++i) {
            const int32_t rank = RankOf(chosen[i]);
            // A unit is whole when it uses all the cards held of each of its ranks. A pair taken
            // from three of a rank counts 2 against 3 and is rejected. The range tests come first
            // so that a bad rank never indexes the rows.
            whole = whole && rank >= 0 && rank < kRankRowSize && unitRow[rank] == handRow[rank];
        }
        if (whole) {
            for (int32_t i = 0; i < kUnitCardSlots; ++i) {
                cardsThrow.unit.nCards[i] = chosen[i];
                // The count is added to what the unit already holds, so cardsThrow must arrive
                // with nCardCount at 0. Type and value are not filled in here.
                cardsThrow.unit.nCardCount += chosen[i] != kNoCard ? 1 : 0;
            }
            return;
        }
        // The rejected unit becomes the one to beat. It carries its kind, so after a lead the
        // later rounds stay with that kind or a bomb.
        target = result;
    }
}

// ---------------------------------------------------------------- follow or lead

int32_t CGameTable::FindFollowUnit(_tagCARDS_THROW& cardsThrow) {
    const _tagGAME_TABLE_INFO* data = GameData();
    // The answer is always 1; a pass shows as a unit with no cards, so callers must look at
    // nCardCount.
    ClearUnit(cardsThrow.unit);
    if (data->nLastThrowChair != -1) {
        const _tagCARDS_UNIT tableUnit = data->unitOnTable;
        // Two players against the banker do not beat each other.
        if (GetCurrentChair() == m_bankerChair || data->nLastThrowChair == m_bankerChair) {
            // GetStraightKind gives 0 for anything that is not a straight, which sends singles,
            // pairs and other units to the same-rank search.
            const int32_t perRank = GetStraightKind(tableUnit.nType);
            const int32_t followed = perRank != 0 ? FollowStraight(cardsThrow, tableUnit, perRank)
                                                  : FollowSameRank(cardsThrow, tableUnit);
            if (followed > 0) {
                return 1;
            }
        }
    } else if (ChooseLeadGroup(cardsThrow) || LeadLowestSingle(cardsThrow)) {
        return 1;
    }
    // Reached for a pass. A lead that failed its type check may have left cards in the unit, so it
    // is cleared again.
    ClearUnit(cardsThrow.unit);
    cardsThrow.unit.nCardCount = 0;
    return 1;
}

// Looks for the lowest run of the same length that starts above the table's run, and copies
// perRank cards of each rank. Answers the number of cards copied, or 0 with the unit untouched.
int32_t CGameTable::FollowStraight(_tagCARDS_THROW& cardsThrow, const _tagCARDS_UNIT& tableUnit,
                                   int32_t perRank) {
    int32_t hand[kDumeHandCards];
    int32_t row[kOrderRow];
    const int32_t count = CurrentHandByOrder(hand, row);
    if (perRank <= 0) {
        return 0;
    }
    const int32_t n = tableUnit.nCardCount / perRank;
    // Recovers the starting rank from the value. Five single cards valued 103 start at 3; three
    // pairs valued 3005 have n = 3 and start at 5.
    const int32_t base = perRank == 1 ? tableUnit.nValue - 100 : tableUnit.nValue - n * 1000;
    auto scan = [&](bool exact) {
        // For five single cards above a start of 3, the starts 4 to 7 are tried, since 7 + 5 = 12
        // is the last sum allowed.
        for (int32_t s = kFirstStraightRank; s + n <= kHighestFollowEnd; ++s) {
            if (s <= base) {
                continue;
            }
            // A table unit with fewer cards than perRank gives n = 0, and without this test an
            // empty run would fit.
            bool fits = n > 0;
            for (int32_t r = s; fits && r < s + n; ++r) {
                fits = exact ? row[r] == perRank : row[r] >= perRank;
            }
            if (fits) {
                return s;
            }
        }
        return -1;
    };
    // Ranks held in exactly the needed number are preferred, so that no larger group is split;
    // only then may a rank with cards to spare be used.
    int32_t start = scan(true);
    if (start < 0) {
        start = scan(false);
    }
    if (start < 0) {
        return 0;
    }
    _tagCARDS_UNIT& unit = cardsThrow.unit;
    int32_t copied = 0;
    for (int32_t r = start; r < start + n; ++r) {
        int32_t taken = 0;
        // Stopping at perRank leaves surplus cards of a split rank in the hand.
        for (int32_t i = 0; i < count && taken < perRank; ++i) {
            if (OrderNumber(hand[i]) == r) {
                unit.nCards[copied++] = hand[i];
                ++taken;
            }
        }
    }
    unit.nCardCount = copied;
    unit.nType = tableUnit.nType;
    unit.nBeatMask = tableUnit.nBeatMask;
    // Same encoding as the one decoded into base, so the next follower can read this unit as the
    // table unit.
    unit.nValue = perRank == 1 ? start + 100 : n * 1000 + start;
    return copied;
}

// Answers with as many cards of one higher rank as the table unit has. The unit takes over the
// table's kind and beat mask, and its value is the order number found.
int32_t CGameTable::FollowSameRank(_tagCARDS_THROW& cardsThrow, const _tagCARDS_UNIT& tableUnit) {
    int32_t hand[kDumeHandCards];
    int32_t row[kOrderRow];
    const int32_t count = CurrentHandByOrder(hand, row);
    const int32_t need = tableUnit.nCardCount;
    // Without the first test a value of 49 or more would start the scan past the end of the row;
    // an empty table unit has nothing to match.
    if (tableUnit.nValue >= kNeverFollowed || need <= 0) {
        return 0;
    }
    auto scan = [&](bool exact) {
        for (int32_t order = std::max(tableUnit.nValue + 1, 0); order <= kNeverFollowed; ++order) {
            if (exact ? row[order] == need : row[order] > need) {
                return order;
            }
        }
        return -1;
    };
    // Against a pair of 5 (order numbers), a hand with three 7s and two 9s answers with the 9s,
    // because the exact scan runs first. Without the 9s, the second scan takes two of the 7s.
    int32_t order = scan(true);
    if (order < 0) {
        order = scan(false);
    }
    if (order < 0) {
        return 0;
    }
    _tagCARDS_UNIT& unit = cardsThrow.unit;
    int32_t copied = 0;
    for (int32_t i = 0; i < count && copied < need; ++i) {
        if (OrderNumber(hand[i]) == order) {
            unit.nCards[copied++] = hand[i];
        }
    }
    unit.nCardCount = copied;
    unit.nType = tableUnit.nType;
    unit.nBeatMask = tableUnit.nBeatMask;
    unit.nValue = order;
    return copied;
}

// ---------------------------------------------------------------- grouping the hand

int32_t CGameTable::CountUngroupedCards(int32_t* row, const GroupRecord* records, int32_t count) {
    // The row is rebuilt from zero at each call, so cards marked by an earlier pass drop out of
    // the counts.
    std::fill(row, row + kOrderRow, 0);
    int32_t counted = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (records[i].chair == GetCurrentChair() && records[i].group == -1) {
            ++row[OrderNumber(records[i].cardId)];
            ++counted;
        }
    }
    return counted;
}

// Entry i stands for order number 3 + i and holds the card count, or 0 when the rank cannot join a
// run. With pairs, three cards at order 5 give availability[2] = 3. A kind that is no straight has
// minimum 0 and leaves every entry 0.
void CGameTable::BuildRunAvailability(const int32_t* row, int32_t kind, int32_t* availability) {
    const int32_t minimum = MinimumPerRank(kind);
    for (int32_t i = 0; i < kStraightRanks; ++i) {
        const int32_t have = row[kFirstStraightRank + i];
        const bool enough = kind == kCardBombStraight ? have == 4 : have >= minimum;
        availability[i] = minimum > 0 && enough ? have : 0;
    }
}

// Marks each stretch of at least three neighbouring available ranks as one run. The row must be
// freshly counted, because cards are picked from the records while availability comes from the
// row.
void CGameTable::MarkStraightRuns(GroupRecord* records, int32_t count, const int32_t* row, int32_t,
                                  int32_t kind, int32_t pass) {
    int32_t availability[kStraightRanks];
    BuildRunAvailability(row, kind, availability);
    // The pass is part of the group number, so a second run over the same ranks stays apart from
    // the first.
    const int32_t group = GetStraightGroupIndex(kind, static_cast<uint8_t>(pass));
    const int32_t perRank = GetStraightKind(kind);
    for (int32_t i = 0; i < kStraightRanks;) {
        if (availability[i] == 0) {
            ++i;
            continue;
        }
        int32_t end = i;
        while (end < kStraightRanks && availability[end] != 0) {
            ++end;
        }
        const int32_t length = end - i;
        if (length >= 3) {
            // Two separate runs found in one pass share a group number; ChooseLeadGroup tells them
            // apart by the stored length.
            for (int32_t r = i; r < end; ++r) {
                const int32_t rank = kFirstStraightRank + r;
                int32_t marked = 0;
                for (int32_t k = 0; k < count && marked < perRank; ++k) {
                    GroupRecord& record = records[k];
                    // rank is an order number from 3 to 12, so this match needs RankOf to agree
                    // with OrderNumber over that range.
                    if (record.chair == GetCurrentChair() && record.group == -1 &&
                        RankOf(record.cardId) == rank) {
                        record.group = group;
                        record.length = length;
                        ++marked;
                    }
                }
            }
        }
        i = end;
    }
}

// Records must come in with group -1. Kinds that take more cards per rank go first, because each
// pass sees only the cards the earlier ones left.
void CGameTable::GroupHandCards(GroupRecord* records, int32_t count) {
    int32_t row[kOrderRow];
    auto mark = [&](int32_t kind, int32_t pass) {
        // Must precede the marking each time, or cards already in a group would be counted as
        // available.
        CountUngroupedCards(row, records, count);
        MarkStraightRuns(records, count, row, kOrderRow, kind, pass);
    };
    // Under the bomb rule four of a rank are not tied into a run of fours here.
    if (!BombRuleHolds()) {
        mark(kCardBombStraight, 0);
    }
    mark(kCardThreeStraight, 0);
    mark(kCardPairStraight, 0);
    // Four cards of a rank can serve two pair runs, so the leftovers are searched once more;
    // singles below get the same second pass.
    mark(kCardPairStraight, 1);
    mark(kCardStraight, 0);
    mark(kCardStraight, 1);
    CountUngroupedCards(row, records, count);
    for (const int32_t order : kLeadOrder) {
        const int32_t have = row[order];
        // One to four leftover cards become groups 0 to 3, all below the straight numbers, which
        // start at 4.
        const int32_t group = have >= 1 && have <= 4 ? have - 1 : -1;
        int32_t marked = 0;
        for (int32_t k = 0; k < count && marked < have; ++k) {
            GroupRecord& record = records[k];
            if (record.group == -1 && OrderNumber(record.cardId) == order) {
                record.group = group;
                record.length = 1;
                ++marked;
            }
        }
    }
}

// Leads from the lowest rank in the hand, using the group with the smallest number among that
// rank's cards. A spare single in group 0 therefore goes before a straight through the same rank.
int32_t CGameTable::ChooseLeadGroup(_tagCARDS_THROW& cardsThrow) {
    int32_t hand[kDumeHandCards];
    int32_t row[kOrderRow];
    const int32_t count = CurrentHandByOrder(hand, row);
    GroupRecord records[kHandRecords] = {};
    for (int32_t i = 0; i < count; ++i) {
        // The group has to be set to -1 by hand, since the zero from the initialiser would already
        // mean a single.
        records[i] = {hand[i], 0, GetCurrentChair(), -1, 0};
    }
    GroupHandCards(records, count);
    const int32_t* leadEnd = std::end(kLeadOrder);
    for (const int32_t* rank = std::begin(kLeadOrder); rank != leadEnd; ++rank) {
        if (row[*rank] == 0) {
            continue;
        }
        int32_t group = -1;
        int32_t length = 0;
        for (int32_t i = 0; i < count; ++i) {
            const GroupRecord& record = records[i];
            if (OrderNumber(record.cardId) == *rank && record.group != -1 &&
                (group == -1 || record.group < group)) {
                group = record.group;
                length = record.length;
            }
        }
        if (group == -1) {
            continue;
        }
        // The group's ranks: this one and the next length - 1 of the lead order.
        const int32_t* last = rank + std::min<std::ptrdiff_t>(std::max(length, 1), leadEnd - rank);
        _tagCARDS_UNIT& unit = cardsThrow.unit;
        int32_t n = 0;
        for (int32_t i = 0; i < count; ++i) {
            const GroupRecord& record = records[i];
            // The rank span is needed besides the group number: every lone single has group 0, and
            // with length 1 only the one at this rank is taken.
            if (record.group == group &&
                std::find(rank, last, OrderNumber(record.cardId)) != last) {
                unit.nCards[n++] = record.cardId;
            }
        }
        if (n == 0) {
            continue;
        }
        _tagCARDS_UNITS units;
        ClearUnits(units);
        // The grouping only proposes cards; kind, mask, value and count come from the table's own
        // reading. If that refuses them, FindFollowUnit falls back to the lowest single.
        if (!GetCardType(GetCurrentChair(), unit.nCards, n, units, kDumeCardKinds)) {
            return 0;
        }
        unit.nType = units.units[0].nType;
        unit.nBeatMask = units.units[0].nBeatMask;
        unit.nValue = units.units[0].nValue;
        unit.nCardCount = units.units[0].nCardCount;
        return 1;
    }
    return 0;
}

// Needs no grouping, so it fails only for an empty hand.
int32_t CGameTable::LeadLowestSingle(_tagCARDS_THROW& cardsThrow) {
    int32_t hand[kDumeHandCards];
    int32_t row[kOrderRow];
    const int32_t count = CurrentHandByOrder(hand, row);
    for (const int32_t order : kLeadOrder) {
        for (int32_t i = 0; i < count; ++i) {
            if (OrderNumber(hand[i]) == order) {
                _tagCARDS_UNIT& unit = cardsThrow.unit;
                unit.nCards[0] = hand[i];
                // The plain order number is the scale FollowSameRank compares on, so a single of
                // 13 is beaten by 39 or 40.
                unit.nValue = order;
                unit.nCardCount = 1;
                unit.nType = kCardSingle;
                unit.nBeatMask = kCardSingle;
                return 1;
            }
        }
    }
    return 0;
}

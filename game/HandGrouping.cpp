/*
 * Splits the own hand into groups by marking the records in place. GroupHand first takes runs,
 * from bombs down to singles, and then groups what is left by the number of cards remaining in
 * each rank. It recounts the ungrouped cards before each step, so a card taken once is out of
 * reach of later steps and the order of the steps is the order of preference.
 */
#include "game/HandGrouping.h"

#include <algorithm>

#include "game/HandRanks.h"
#include "table/common/dume/GameTable.h"

namespace {

bool IsOwnUngrouped(const HandRecord& record, int32_t ownChair) {
    return record.chair == ownChair && record.state == kCardInHand && record.group == kNoGroup;
}

// A bomb run needs exactly four cards of a rank, the other kinds at least their number per rank.
// The test for more than 0 keeps out a rank not held when that number is 0.
bool Qualifies(int32_t kind, int32_t have) {
    return kind == kCardBombStraight ? have == 4
                                     : have >= CGameTable::GetStraightKind(kind) && have > 0;
}

// Gives up to `n` ungrouped own cards of the rank the group; record order.
void MarkRank(HandRecord* records, int32_t count, int32_t rank, int32_t n, int32_t group,
              int32_t size, int32_t ownChair, const CARD_RULE_CALLBACKS& rules) {
    int32_t marked = 0;
    for (int32_t i = 0; i < count && marked < n; ++i) {
        HandRecord& record = records[i];
        if (IsOwnUngrouped(record, ownChair) && rules.getCardRank(record.cardId, 0) == rank) {
            record.group = group;
            record.size = size;
            ++marked;
        }
    }
}

}  // namespace

// Each card starts ungrouped, so no grouping carries over from an earlier call.
std::vector<HandRecord> BuildHandRecords(const OwnHand& hand, int32_t ownChair) {
    std::vector<HandRecord> records;
    for (const HandCard& card : hand.Cards()) {
        records.push_back({card.id, kCardInHand, ownChair, kNoGroup, 0});
    }
    return records;
}

int32_t GroupIndexOfCount(int32_t n) {
    return n >= 1 && n <= 4 ? n - 1 : -1;
}

int32_t CountUngroupedRanks(int32_t* counts, const HandRecord* records, int32_t count,
                            int32_t ownChair, const CARD_RULE_CALLBACKS& rules) {
    std::fill(counts, counts + kRankRowSize, 0);
    int32_t counted = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!IsOwnUngrouped(records[i], ownChair)) {
            continue;
        }
        const int32_t rank = rules.getCardRank(records[i].cardId, 0);
        // A rank outside the row would be written past the end of `counts`; such a card is also
        // missing from the returned number.
        if (rank >= 0 && rank < kRankRowSize) {
            ++counts[rank];
            ++counted;
        }
    }
    return counted;
}

void MarkRunGroups(HandRecord* records, int32_t count, const int32_t* rankCounts, int32_t kind,
                   int32_t pass, int32_t ownChair, const CARD_RULE_CALLBACKS& rules) {
    const int32_t perRank = CGameTable::GetStraightKind(kind);
    const int32_t group = CGameTable::GetStraightGroupIndex(kind, pass >= 2 ? 1 : 0);
    if (perRank == 0) {
        return;
    }
    for (int32_t i = 0; i < kStraightRankCount;) {
        if (!Qualifies(kind, rankCounts[kStraightRanks[i]])) {
            ++i;
            continue;
        }
        // `end` stops at the first rank that does not qualify: positions 2 to 6 give end 7 and
        // length 5. It always passes `i`, so the outer loop moves on.
        int32_t end = i;
        while (end < kStraightRankCount && Qualifies(kind, rankCounts[kStraightRanks[end]])) {
            ++end;
        }
        const int32_t length = end - i;
        // A shorter run is left unmarked, and its cards stay available to later steps.
        if (length >= 3) {
            for (int32_t r = i; r < end; ++r) {
                // Only perRank cards of each rank are taken: a rank with three cards in a pair run
                // keeps one for later steps.
                MarkRank(records, count, kStraightRanks[r], perRank, group, length, ownChair,
                         rules);
            }
        }
        i = end;
    }
}

void GroupHand(HandRecord* records, int32_t count, int32_t ownChair,
               const CARD_RULE_CALLBACKS& rules) {
    struct Step {
        int32_t kind;
        int32_t pass;
    };
    constexpr Step kSteps[] = {{kCardBombStraight, 1}, {kCardThreeStraight, 1},
                               {kCardPairStraight, 1}, {kCardPairStraight, 2},
                               {kCardStraight, 1},     {kCardStraight, 2}};
    int32_t counts[kRankRowSize];
    for (const Step& step : kSteps) {
        CountUngroupedRanks(counts, records, count, ownChair, rules);
        MarkRunGroups(records, count, counts, step.kind, step.pass, ownChair, rules);
    }
    // The counts must be fresh after the last run step: a rank of three that gave one card to a
    // run now counts 2 and becomes a pair, group 1.
    CountUngroupedRanks(counts, records, count, ownChair, rules);
    for (const int32_t rank : kRankOrder) {
        // A rank with no cards left has count 0, so MarkRank marks nothing and the index -1 is not
        // stored.
        MarkRank(records, count, rank, counts[rank], GroupIndexOfCount(counts[rank]), 1, ownChair,
                 rules);
    }
}

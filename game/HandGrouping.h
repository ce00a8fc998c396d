// The grouping of the own hand that the automatic lead and beat read: runs
// first (bomb straights, straights of threes, of pairs, of singles), then
// same-rank groups of what is left. A smaller group index is led first.
#pragma once

#include <cstdint>
#include <vector>

#include "game/OwnHand.h"

// Group indexes: 0-3 same-rank groups of 1-4 cards; 4-7 straight, straight
// of pairs, of threes, bomb straight of the first pass, 8-11 of the second.
inline constexpr int32_t kNoGroup = -1;

// One own in-hand card, built fresh for each decision in sprite order.
struct HandRecord {
    CardId cardId = kNoCard;
    int32_t state = 1;  // in the hand
    int32_t chair = -1;
    int32_t group = kNoGroup;
    int32_t size = 0;  // ranks of the group: the run's length, 1 for a same-rank group
};

std::vector<HandRecord> BuildHandRecords(const OwnHand& hand, int32_t ownChair);

// Groups every own in-hand record.
void GroupHand(HandRecord* records, int32_t count, int32_t ownChair,
               const CARD_RULE_CALLBACKS& rules);
// Marks the runs of one kind (0x40, 0x100, 0x200, 0x1000000) in pass 1 or 2
// over the ungrouped counts by rank (16 entries).
void MarkRunGroups(HandRecord* records, int32_t count, const int32_t* rankCounts, int32_t kind,
                   int32_t pass, int32_t ownChair, const CARD_RULE_CALLBACKS& rules);
// Counts the ungrouped own in-hand records by rank (16 entries, zeroed here);
// answers how many were counted.
int32_t CountUngroupedRanks(int32_t* counts, const HandRecord* records, int32_t count,
                            int32_t ownChair, const CARD_RULE_CALLBACKS& rules);
// The same-rank group of n cards: n - 1 for 1 to 4, else -1.
int32_t GroupIndexOfCount(int32_t n);

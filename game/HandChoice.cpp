/*
 * Picks cards of the own hand and raises them through OwnHand. The hint and the beat copy the hand
 * into records, let GroupHand sort these into groups and then look for the weakest group that
 * fits; the simpler raises only count cards per rank. Strength comes from kRankOrder or
 * RankWeight, except in FindBestRank, which uses face weights of its own. A search that finds
 * nothing raises nothing.
 */
#include "game/HandChoice.h"

#include <algorithm>
#include <iterator>

#include "game/HandRanks.h"

namespace {

// The first `n` cards of the rank in hand order.
std::vector<CardId> CardsOfRank(const OwnHand& hand, int32_t rank, int32_t n) {
    std::vector<CardId> ids;
    for (const CardId id : hand.HandCardIds()) {
        if (static_cast<int32_t>(ids.size()) < n && hand.RankOf(id) == rank) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Raises n cards of the first rank in `order` held at least n times.
template <class Ranks>
bool RaiseFirstHeld(OwnHand& hand, const Ranks& order, int32_t n) {
    int32_t counts[kRankRowSize];
    hand.CountHandRanks(counts);
    for (const int32_t rank : order) {
        // The order decides, not the best fit: with n = 2, a weaker rank held three times gives
        // two of its cards before a stronger exact pair is looked at.
        if (counts[rank] >= n) {
            hand.RaiseCardsById(CardsOfRank(hand, rank, n));
            return true;
        }
    }
    return false;
}

// A card's weight for the lead fallback: its face (id mod 13, the 2 at 0),
// with the A, the 2 and the 3 above the K.
int32_t FaceWeight(CardId id) {
    // Ids repeat by deck: 65 becomes 13 and then face 0, a 2 with weight 15. The lowest weight is
    // 2, the face of a 4.
    const int32_t face = id % 52 % 13;
    switch (face) {
        case 1:
            return 16;
        case 0:
            return 15;
        case 12:
            return 14;
        default:
            return face;
    }
}

}  // namespace

int32_t CountThrees(const GameTableState& start) {
    // The clamp keeps the scan within kDumeHandCards entries whatever size the start data gives.
    const int32_t dealt = std::clamp(start.nHandSize, 0, kDumeHandCards);
    const int32_t threes =
        static_cast<int32_t>(std::count_if(start.nCards, start.nCards + dealt, [](int32_t id) {
            return id == 1 || id == 14 || id == 27 || id == 40;
        }));
    // Four threes also count as 3.
    return std::min(threes, 3);
}

bool IsKeepCard(CardId id) {
    const int32_t inDeck = id % 52;
    return inDeck == 0 || inDeck == 1 || inDeck == 12;
}

bool FindHintUnits(OwnHand& hand, int32_t ownChair, int32_t* raisedCount) {
    std::vector<HandRecord> records = BuildHandRecords(hand, ownChair);
    GroupHand(records.data(), static_cast<int32_t>(records.size()), ownChair, hand.Rules());
    for (int32_t at = 0; at < kRankOrderCount; ++at) {
        const int32_t rank = kRankOrder[at];
        const HandRecord* best = nullptr;
        for (const HandRecord& record : records) {
            // The group index doubles as the preference: of all records of this rank the one with
            // the smallest index wins.
            if (hand.RankOf(record.cardId) == rank && record.group != kNoGroup &&
                (best == nullptr || record.group < best->group)) {
                best = &record;
            }
        }
        if (best == nullptr) {
            continue;
        }
        // The group's ranks: this one and the next size - 1 of the order.
        const int32_t* first = kRankOrder + at;
        // The size is a run's length, or 1 for a group of one rank: size 5 found at position 0
        // takes positions 0 to 4. The clamp keeps `last` inside the order.
        const int32_t* last = first + std::clamp(best->size, 1, kRankOrderCount - at);
        std::vector<CardId> ids;
        for (const HandRecord& record : records) {
            // The index alone does not name one group, since all pairs share index 1 and two runs
            // of a kind can share theirs. The rank range keeps the others out.
            if (record.group == best->group &&
                std::find(first, last, hand.RankOf(record.cardId)) != last) {
                ids.push_back(record.cardId);
            }
        }
        if (ids.empty()) {
            continue;
        }
        hand.RaiseCardsById(ids);
        if (raisedCount != nullptr) {
            *raisedCount = static_cast<int32_t>(ids.size());
        }
        return true;
    }
    return false;
}

bool FindAutoBeat(OwnHand& hand, int32_t ownChair, const _tagCARDS_UNIT& tableUnit) {
    std::vector<HandRecord> records = BuildHandRecords(hand, ownChair);
    GroupHand(records.data(), static_cast<int32_t>(records.size()), ownChair, hand.Rules());
    // The kinds handled below consist of one rank, so the first card gives the weight of the whole
    // unit.
    const int32_t weight = RankWeight(hand.RankOf(tableUnit.nCards[0]));
    switch (tableUnit.nType) {
        case kCardSingle:
            return FindBeatingSingle(hand, records, weight);
        case kCardPair:
            return FindBeatingGroup(hand, records, weight, 2);
        case kCardThree:
            return FindBeatingGroup(hand, records, weight, 3);
        case kCardBomb:
            return FindBeatingGroup(hand, records, weight, 4);
        default:
            return false;
    }
}

bool FindBeatingSingle(OwnHand& hand, const std::vector<HandRecord>& records, int32_t tableWeight) {
    const HandRecord* best = nullptr;
    int32_t bestWeight = 0;
    for (const HandRecord& record : records) {
        const int32_t weight = RankWeight(hand.RankOf(record.cardId));
        // Group 0 is what GroupHand gives a rank with one card left, so no pair or run is broken.
        // An equal weight does not beat.
        if (record.group == 0 && weight > tableWeight && (best == nullptr || weight < bestWeight)) {
            best = &record;
            bestWeight = weight;
        }
    }
    if (best == nullptr) {
        return false;
    }
    hand.RaiseCardsById({best->cardId});
    return true;
}

bool FindBeatingGroup(OwnHand& hand, const std::vector<HandRecord>& records, int32_t tableWeight,
                      int32_t n) {
    // For n = 2 the groups are 1, 2 and 3: pairs, then two cards out of a three, then out of four.
    // Any fitting pair therefore goes before a three of a weaker rank. An n outside 1 to 4 starts
    // at -1 and ends the loop at once.
    for (int32_t group = GroupIndexOfCount(n); group >= 0 && group <= 3; ++group) {
        int32_t bestRank = -1;
        int32_t bestWeight = 0;
        for (const HandRecord& record : records) {
            const int32_t rank = hand.RankOf(record.cardId);
            const int32_t weight = RankWeight(rank);
            if (record.group == group && weight > tableWeight &&
                (bestRank == -1 || weight < bestWeight)) {
                bestRank = rank;
                bestWeight = weight;
            }
        }
        if (bestRank == -1) {
            continue;
        }
        std::vector<CardId> ids;
        for (const HandRecord& record : records) {
            // The limit matters in the larger groups, where the rank has more than n cards.
            if (static_cast<int32_t>(ids.size()) < n && record.group == group &&
                hand.RankOf(record.cardId) == bestRank) {
                ids.push_back(record.cardId);
            }
        }
        hand.RaiseCardsById(ids);
        return true;
    }
    return false;
}

// Works on plain counts without grouping, so the card may come out of a pair or a run.
bool RaiseLowestCard(OwnHand& hand) {
    return RaiseFirstHeld(hand, kRankOrder, 1);
}

bool RaiseHighestCard(OwnHand& hand) {
    const std::vector<int32_t> strongestFirst(std::rbegin(kRankOrder), std::rend(kRankOrder));
    return RaiseFirstHeld(hand, strongestFirst, 1);
}

bool RaiseLowestGroup(OwnHand& hand) {
    return RaiseFirstHeld(hand, kRankOrder, 2);
}

void FindBestRank(OwnHand& hand) {
    CardId lowest = kNoCard;
    for (const CardId id : hand.HandCardIds()) {
        // The strict comparison keeps the first of equal faces. An empty hand leaves `lowest` at
        // kNoCard, and nothing is raised.
        if (id != kNoCard && (lowest == kNoCard || FaceWeight(id) < FaceWeight(lowest))) {
            lowest = id;
        }
    }
    if (lowest != kNoCard) {
        hand.RaiseCardsOfRank(hand.RankOf(lowest));
    }
}

// The own hand of the card-game scene as its hand logic sees it: the own
// in-hand card sprites in sprite order with their hand positions and
// selection flags. The scene copies its sprites in, lets the hand logic
// raise, lower, mark and order the cards, and copies the changes back
// (re-skinning only the cards that changed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/CardRules.h"

namespace skhand {

struct SkHandCard {
    CardId id = kNoCard;
    int32_t position = 0;  // place in the hand, left to right
    bool raised = false;
    bool marked = false;     // the drag mark
    uint32_t raiseTime = 0;  // engine clock of the last timed raise
};

class SkHand {
public:
    // Ranks, suits and values follow the process-wide rule set, as the free
    // card functions do; values are read under `levelRank`.
    explicit SkHand(std::vector<SkHandCard> cards = {}, int32_t levelRank = 0);
    // Cards at positions 0, 1, 2 ... in the order given, none raised.
    static SkHand FromIds(const std::vector<CardId>& ids, int32_t levelRank = 0);

    std::vector<SkHandCard>& Cards() { return cards_; }
    const std::vector<SkHandCard>& Cards() const { return cards_; }
    int32_t Count() const { return int32_t(cards_.size()); }
    int32_t LevelRank() const { return levelRank_; }
    int32_t RankOf(CardId id) const;
    int32_t ValueOf(CardId id) const;

    // Ids in hand order (by position; sprite order between equal positions).
    std::vector<CardId> HandCardIds() const;
    std::vector<CardId> RaisedCardIds() const;
    // Cards whose rank the hand holds exactly n times, in hand order.
    std::vector<CardId> CardsWithRankCount(int32_t n) const;
    int32_t CountRaisedCards() const;
    // Cards per rank (16 entries, ranks 1 and above); answers the cards counted.
    int32_t CountHandRanks(int32_t* counts) const;

    // Raises the first card of each id (-1 and ids the hand lacks are skipped).
    void RaiseCardsById(const std::vector<CardId>& ids);
    int32_t RaiseCardsOfRank(int32_t rank);
    // Raises every card of the ranks held exactly n times; answers how many.
    int32_t RaiseRanksWithCount(int32_t n);
    // Among the ranks held exactly n times, raises the one of the lowest
    // value (the first on ties); answers how many cards it raised.
    int32_t RaiseLowestRankWithCount(int32_t n);
    void LowerRaisedCards();
    // The marks of a drag from hand position `anchor` to `hit`: every card
    // between the two (both included) is marked, every other one not.
    void MarkDragRange(int32_t anchor, int32_t hit);
    void ClearMarks();

private:
    std::vector<size_t> HandOrder() const;

    std::vector<SkHandCard> cards_;
    int32_t levelRank_;
};

// How many of the 16 rank counts of the ids are not zero.
int32_t CountDistinctRanks(const std::vector<CardId>& ids);
// Rank counts of a list of ids (16 entries, ranks 1 and above).
void CountIdRanks(const std::vector<CardId>& ids, int32_t* counts);
// Sorts the ids by value x 1000 + id, largest first; -1 entries get no key
// and end up behind the cards. Answers the number of valid ids.
int32_t SortIdsByValue(int32_t* ids, int32_t count, int32_t levelRank);

}  // namespace skhand

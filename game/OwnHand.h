// The own hand as the hand logic sees it: the in-hand cards in sprite order,
// each with its hand position, raised flag and drag mark. The scene copies its
// card sprites into one, lets the hand functions raise and lower cards, and
// copies the flags and positions back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/CardRules.h"

struct HandCard {
    CardId id = kNoCard;
    int32_t position = 0;  // place in the hand, left to right
    bool raised = false;
    bool marked = false;  // the drag mark
};

class OwnHand {
public:
    // Cards in sprite order; ranks follow the given rule set.
    explicit OwnHand(std::vector<HandCard> cards = {},
                     const CARD_RULE_CALLBACKS& rules = DumeCardRuleCallbacks());
    // Cards at positions 0, 1, 2 ... in the order given, none raised.
    static OwnHand FromIds(const std::vector<CardId>& ids,
                           const CARD_RULE_CALLBACKS& rules = DumeCardRuleCallbacks());

    std::vector<HandCard>& Cards() { return cards_; }
    const std::vector<HandCard>& Cards() const { return cards_; }
    int32_t Count() const { return static_cast<int32_t>(cards_.size()); }
    const CARD_RULE_CALLBACKS& Rules() const { return rules_; }
    int32_t RankOf(CardId id) const { return rules_.getCardRank(id, 0); }

    // Ids in hand order (by position; sprite order between equal positions).
    std::vector<CardId> HandCardIds() const;
    std::vector<CardId> RaisedCardIds() const;
    int32_t CountRaisedCards() const;
    // Cards per rank, 16 entries (ranks 1 and above only).
    void CountHandRanks(int32_t* counts) const;

    // Raises the card of each id that is in the hand; other ids are ignored.
    void RaiseCardsById(const std::vector<CardId>& ids);
    // Raises every card of the rank; answers how many.
    int32_t RaiseCardsOfRank(int32_t rank);
    void LowerRaisedCards();

    // The drag marks of a drag from the anchor position to the hit position
    // (-1: the pointer is over no card, so the hit is the last position when
    // the pointer lies right of the dragged card, else the first); every card
    // between the two, both included, is marked and every other one not.
    void MarkDragRange(int32_t anchor, int32_t hit, bool rightOfCard);

private:
    // Indexes of the cards in hand order.
    std::vector<size_t> HandOrder() const;

    std::vector<HandCard> cards_;
    CARD_RULE_CALLBACKS rules_;
};

// Rank counts (16 entries, ranks 1 and above) of a list of ids.
void CountIdRanks(const CARD_RULE_CALLBACKS& rules, const std::vector<CardId>& ids,
                  int32_t* counts);

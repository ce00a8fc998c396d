/*
 * Orders the own hand by rewriting each card's hand position while the card list itself stays in
 * place. SortKey turns a card into one number for the mode. SortHandCards collects these keys
 * beside the list indices, sorts both together and numbers the cards in the resulting order.
 */
#include "game/HandSort.h"

#include <vector>

#include "comm/NumberHelpers.h"

namespace {

constexpr int32_t kSortLevelRank = 1;

}  // namespace

int32_t SortKey(const OwnHand& hand, const HandCard& card, int32_t mode) {
    const CardId id = card.id;
    if (id == kNoCard) {
        // A card without an id gets key 0 in every mode, so it falls behind positive keys when the
        // highest goes first and ahead of them otherwise.
        return 0;
    }
    const CARD_RULE_CALLBACKS& rules = hand.Rules();
    const int32_t rank = rules.getCardRank(id, 0);
    const int32_t value = rules.getRankValue(rank, kSortLevelRank);
    const int32_t suit = rules.getCardSuit(id, 0);
    switch (mode) {
        case kSortValueDown:
        case kSortValueUp:
            return value * 10 + suit;
        case kSortSuitDown:
            return suit * 1000 + value;
        case kSortCountUp:
        case kSortCountDown: {
            int32_t counts[kRankRowSize];
            hand.CountHandRanks(counts);
            const int32_t held = rank >= 0 && rank < kRankRowSize ? counts[rank] : 0;
            // The held count outweighs the value and the value outweighs the suit: one card of a
            // pair with value 40 and suit 2 gives 200402.
            return held * 100000 + value * 10 + suit;
        }
        default:
            return card.position;
    }
}

void SortHandCards(OwnHand& hand, int32_t mode) {
    std::vector<HandCard>& cards = hand.Cards();
    const int32_t count = hand.Count();
    std::vector<int32_t> order(count);
    std::vector<int32_t> keys(count);
    for (int32_t i = 0; i < count; ++i) {
        order[i] = i;
        keys[i] = SortKey(hand, cards[i], mode);
    }
    const bool highestFirst =
        mode == kSortValueDown || mode == kSortSuitDown || mode == kSortCountDown;
    if (highestFirst) {
        SortDescendingWithPayload(order.data(), keys.data(), count);
    } else {
        SortAscendingWithPayload(order.data(), keys.data(), count);
    }
    for (int32_t position = 0; position < count; ++position) {
        cards[order[position]].position = position;
    }
}

/*
 * Orders the hand by giving each card one integer key for the chosen mode and sorting indices
 * along with the keys. Only the position fields change; the cards keep their places in the vector.
 * SkSortState holds just the modes, so a caller passes its mode to SortHand after a button changes
 * it.
 */
#include "gameframe/SkHandSort.h"

#include <numeric>
#include <vector>

#include "comm/NumberHelpers.h"

namespace skhand {

int32_t SkSortKey(const SkHand& hand, const SkHandCard& card, const int32_t* rankCounts,
                  int32_t mode) {
    const CardId id = card.id;
    const bool sorting = mode == SK_SORT_BIG_FIRST || mode == SK_SORT_BY_SUIT ||
                         mode == SK_SORT_SMALL_FIRST || mode == SK_SORT_COUNT_ASCENDING ||
                         mode == SK_SORT_COUNT_DESCENDING;
    if (!sorting) {
        return card.position;
    }
    // Key 0 puts a card without id behind all cards with positive keys in the descending modes,
    // and ahead of them in the ascending ones.
    if (id == kNoCard) {
        return 0;
    }
    const int32_t value = hand.ValueOf(id);
    const int32_t suit = GetCardSuit(id);
    switch (mode) {
        case SK_SORT_BY_SUIT:
            // Suit outweighs value: suit 2 with value 14 gives 2014, above suit 1 with value 15 at
            // 1015.
            return suit * 1000 + value;
        case SK_SORT_COUNT_ASCENDING:
        case SK_SORT_COUNT_DESCENDING: {
            const int32_t rank = hand.RankOf(id);
            const int32_t held = rank >= 0 && rank < kRankRowSize ? rankCounts[rank] : 0;
            // The count held dominates, then value, then suit: three held, value 9, suit 2 gives
            // 300092, above two held, value 14, suit 3 at 200143.
            return held * 100000 + value * 10 + suit;
        }
        default:
            return value * 10 + suit;
    }
}

void SortHand(SkHand& hand, int32_t mode) {
    std::vector<SkHandCard>& cards = hand.Cards();
    const int32_t count = hand.Count();
    int32_t counts[kRankRowSize];
    hand.CountHandRanks(counts);
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::vector<int32_t> keys(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // All keys are taken before any position is rewritten, because a mode that does not sort
        // uses the old position as key; 0, 3, 7 then become 0, 1, 2.
        keys[size_t(i)] = SkSortKey(hand, cards[size_t(i)], counts, mode);
    }
    if (mode == SK_SORT_BIG_FIRST || mode == SK_SORT_BY_SUIT || mode == SK_SORT_COUNT_DESCENDING) {
        SortDescendingWithPayload(order.data(), keys.data(), count);
    } else {
        SortAscendingWithPayload(order.data(), keys.data(), count);
    }
    for (int32_t position = 0; position < count; ++position) {
        // order[position] is a card's index in the vector: order 2, 0, 1 gives card 2 position 0.
        cards[size_t(order[size_t(position)])].position = position;
    }
}

void SkSortState::SortByCount() {
    if (mode == SK_SORT_COUNT_ASCENDING) {
        mode = SK_SORT_COUNT_DESCENDING;
    } else if (mode == SK_SORT_COUNT_DESCENDING) {
        mode = SK_SORT_COUNT_ASCENDING;
    } else {
        previous = mode;
        mode = SK_SORT_COUNT_ASCENDING;
    }
}

void SkSortState::SortByCount2() {
    if (mode == SK_SORT_BY_SUIT) {
        mode = previous;
    } else {
        // Set on each entry to the suit sort, overwriting what SortByCount stored, so the way back
        // leads to the mode shown just before.
        previous = mode;
        mode = SK_SORT_BY_SUIT;
    }
}

void SkSortState::ToggleBigSmall() {
    if (mode == SK_SORT_BY_SUIT) {
        mode = previous;
    }
    // Works on the restored mode: a suit sort entered from 1 therefore ends in 4.
    mode = mode == SK_SORT_BIG_FIRST ? SK_SORT_SMALL_FIRST : SK_SORT_BIG_FIRST;
}

const char* SkSortState::BigSmallPicture() const {
    return mode == SK_SORT_SMALL_FIRST ? "btn_SortSmall" : "btn_SortBig";
}

}  // namespace skhand

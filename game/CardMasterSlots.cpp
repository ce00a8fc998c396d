/*
 * Keeps the counter's pool of remaining cards and a row of cards for each view position. The pool
 * stays packed: its first count_ slots are filled and the rest hold kNoCard, which adding,
 * removing and the rank marks all rely on.
 */
#include "game/CardMasterSlots.h"

#include <algorithm>

#include "comm/NumberHelpers.h"

namespace {

constexpr int32_t kJokerRankLow = 14;
constexpr int32_t kNoRank = 15;
constexpr int32_t kRankColumns = 16;

}  // namespace

void CardMasterSlots::Reset() {
    remaining_.fill(kNoCard);
    for (auto& row : rows_) {
        row.fill(kNoCard);
    }
    count_ = 0;
}

// Returns the slot used, or kCounterSlots, one past the last, when the card is negative or the
// pool is full.
int32_t CardMasterSlots::AddCard(CardId card) {
    if (card < 0) {
        return kCounterSlots;
    }
    for (int32_t slot = 0; slot < kCounterSlots; ++slot) {
        if (remaining_[size_t(slot)] == kNoCard) {
            remaining_[size_t(slot)] = card;
            ++count_;
            return slot;
        }
    }
    return kCounterSlots;
}

int32_t CardMasterSlots::RemoveCard(CardId card) {
    if (card < 0) {
        return 0;  // a free slot is not a card
    }
    // Close up in one stable pass: a card held twice leaves no gap behind.
    int32_t kept = 0;
    // Removing 5 from 5, 9, 5 leaves 9 in slot 0 and returns 2.
    for (int32_t slot = 0; slot < kCounterSlots; ++slot) {
        const CardId held = remaining_[size_t(slot)];
        if (held != kNoCard && held != card) {
            remaining_[size_t(kept++)] = held;
        }
    }
    const int32_t before = count_;
    std::fill(remaining_.begin() + kept, remaining_.end(), kNoCard);
    count_ = kept;
    return before - kept;
}

bool CardMasterSlots::AddPlayerCard(int32_t viewIndex, CardId card) {
    if (viewIndex < 0 || viewIndex >= kCounterRows || card < 0) {
        return false;
    }
    for (CardId& slot : rows_[size_t(viewIndex)]) {
        // A known card takes the first slot that is free or hidden, so hidden cards are replaced
        // before the row grows.
        if (slot == kNoCard || (slot == kHiddenCard && card != kHiddenCard)) {
            slot = card;
            return true;
        }
    }
    return false;
}

const std::array<CardId, kCounterRowSlots>& CardMasterSlots::Row(int32_t viewIndex) const {
    static const std::array<CardId, kCounterRowSlots> empty = [] {
        std::array<CardId, kCounterRowSlots> row;
        row.fill(kNoCard);
        return row;
    }();
    return viewIndex >= 0 && viewIndex < kCounterRows ? rows_[size_t(viewIndex)] : empty;
}

std::vector<CardMasterSlots::RankMark> CardMasterSlots::RankMarks() const {
    // Sorting works on a copy, so the slot numbers AddCard gave out stay valid.
    std::array<int32_t, kCounterSlots> cards = remaining_;
    std::array<int32_t, kCounterSlots> keys{};
    for (int32_t i = 0; i < count_; ++i) {
        // The factor lets value outweigh suit: value 12 with suit 3 gives 12003, above 11004 for
        // value 11 with suit 4.
        keys[size_t(i)] =
            GetCardValue(cards[size_t(i)], kNoLevelRank) * 1000 + GetCardSuit(cards[size_t(i)]);
    }
    SortDescendingWithPayload(cards.data(), keys.data(), count_);
    std::vector<RankMark> marks;
    // No rank below 14 equals this start value, so the first such card opens column 1; column 0 is
    // left to ranks from 14 up.
    int32_t previous = kNoRank;
    int32_t column = 0;
    std::array<int32_t, kRankColumns> rowsUsed{};
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t rank = GetCardRank(cards[size_t(i)]);
        int32_t at = 0;
        if (rank < kJokerRankLow) {
            if (rank != previous) {
                previous = rank;
                column = std::min(column + 1, kRankColumns - 1);
            }
            at = column;
        }
        // Two leading cards of rank 13 both get index 12 and x 26, at y 30 and 44.
        const int32_t row = rowsUsed[size_t(at)]++;
        marks.push_back({rank - 1, 16 * at + 10, 14 * row + 30});
    }
    return marks;
}

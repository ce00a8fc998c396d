// What the card counter keeps: the cards the player has not seen yet (52
// slots, filled from the front) and, per seat view, the cards that seat has
// thrown this hand (20 slots each; a back stands for a card not seen yet).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "table/CardRules.h"

inline constexpr int32_t kCounterSlots = 52;
inline constexpr int32_t kCounterRows = 3;
inline constexpr int32_t kCounterRowSlots = 20;
// A card of another seat that is not shown: drawn as a card back.
inline constexpr CardId kHiddenCard = 99999999;

class CardMasterSlots {
public:
    CardMasterSlots() { Reset(); }

    void Reset();
    // Into the first free slot: the slot's index, or kCounterSlots when every
    // slot is taken (or the id is no card), and then the count stays.
    int32_t AddCard(CardId card);
    // Every slot holding the card is freed and the rest closes up, so the
    // cards always fill the first Count() slots. Answers the slots freed.
    int32_t RemoveCard(CardId card);
    // Into the row of a seat view: the first slot that is free or holds a
    // back (a back only into a free one). False when nothing changed.
    bool AddPlayerCard(int32_t viewIndex, CardId card);

    int32_t Count() const { return count_; }
    const std::array<CardId, kCounterSlots>& Remaining() const { return remaining_; }
    // The row of a view index 0-2; an empty row for any other.
    const std::array<CardId, kCounterRowSlots>& Row(int32_t viewIndex) const;

    // One rank mark of the counter's body: frame rank - 1 of the rank
    // picture at (x, y). Cards sorted by value then suit, highest first; the
    // cards of one rank stack down one column, the jokers share column 0.
    struct RankMark {
        int32_t frame;
        int32_t x;
        int32_t y;
    };
    std::vector<RankMark> RankMarks() const;

private:
    std::array<CardId, kCounterSlots> remaining_{};
    std::array<std::array<CardId, kCounterRowSlots>, kCounterRows> rows_{};
    int32_t count_ = 0;
};

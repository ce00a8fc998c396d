/*
 * Holds the own hand as cards with a position, a raised flag and a drag mark, and selects cards by
 * rank. Stored order and hand order are separate: the id lists are built through HandOrder, while
 * flags are changed in the stored cards directly. Selections start from a count of cards per rank
 * and end in setting raised flags. Raising adds to what is already up, so a fresh selection needs
 * LowerRaisedCards first.
 */
#include "gameframe/SkHand.h"

#include <algorithm>
#include <numeric>

#include "comm/NumberHelpers.h"

namespace skhand {

namespace {

void AddRank(int32_t* counts, CardId id) {
    const int32_t rank = GetCardRank(id);
    // A rank outside the row is dropped instead of being written past the array; slot 0 stays
    // unused.
    if (rank >= 1 && rank < kRankRowSize) {
        ++counts[rank];
    }
}

}  // namespace

SkHand::SkHand(std::vector<SkHandCard> cards, int32_t levelRank)
    : cards_(std::move(cards)), levelRank_(levelRank) {}

SkHand SkHand::FromIds(const std::vector<CardId>& ids, int32_t levelRank) {
    std::vector<SkHandCard> cards;
    cards.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        SkHandCard card;
        card.id = ids[i];
        // The index becomes the position, so a kNoCard entry still takes up a place in the hand.
        card.position = int32_t(i);
        cards.push_back(card);
    }
    return SkHand(std::move(cards), levelRank);
}

int32_t SkHand::RankOf(CardId id) const {
    return GetCardRank(id);
}

int32_t SkHand::ValueOf(CardId id) const {
    return GetCardValue(id, levelRank_);
}

// Gives indexes into cards_, not ids: positions 2, 0, 1 yield 1, 2, 0. The stable sort keeps cards
// with equal positions in stored order.
std::vector<size_t> SkHand::HandOrder() const {
    std::vector<size_t> order(cards_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return cards_[a].position < cards_[b].position; });
    return order;
}

std::vector<CardId> SkHand::HandCardIds() const {
    std::vector<CardId> ids;
    for (size_t i : HandOrder()) {
        // Empty entries are kept here, unlike in RaisedCardIds, which leaves kNoCard out.
        ids.push_back(cards_[i].id);
    }
    return ids;
}

std::vector<CardId> SkHand::RaisedCardIds() const {
    std::vector<CardId> ids;
    for (size_t i : HandOrder()) {
        if (cards_[i].raised && cards_[i].id != kNoCard) {
            ids.push_back(cards_[i].id);
        }
    }
    return ids;
}

std::vector<CardId> SkHand::CardsWithRankCount(int32_t n) const {
    int32_t counts[kRankRowSize] = {};
    CountHandRanks(counts);
    std::vector<CardId> ids;
    for (size_t i : HandOrder()) {
        const int32_t rank = RankOf(cards_[i].id);
        // The count must match exactly, so a rank held three times is not found with n = 2. The
        // range test has to come before the lookup in counts.
        if (cards_[i].id != kNoCard && rank >= 1 && rank < kRankRowSize && counts[rank] == n) {
            ids.push_back(cards_[i].id);
        }
    }
    return ids;
}

int32_t SkHand::CountRaisedCards() const {
    return int32_t(std::count_if(cards_.begin(), cards_.end(),
                                 [](const SkHandCard& card) { return card.raised; }));
}

// The caller's array needs kRankRowSize entries and is cleared first. The result counts every card
// with an id, even one whose rank AddRank drops.
int32_t SkHand::CountHandRanks(int32_t* counts) const {
    std::fill(counts, counts + kRankRowSize, 0);
    int32_t counted = 0;
    for (const SkHandCard& card : cards_) {
        if (card.id != kNoCard) {
            AddRank(counts, card.id);
            ++counted;
        }
    }
    return counted;
}

void SkHand::RaiseCardsById(const std::vector<CardId>& ids) {
    for (CardId id : ids) {
        if (id == kNoCard) {
            continue;
        }
        for (SkHandCard& card : cards_) {
            if (card.id == id) {
                card.raised = true;
                // Stops at the first stored card with this id, so an id listed twice raises one
                // card.
                break;
            }
        }
    }
}

int32_t SkHand::RaiseCardsOfRank(int32_t rank) {
    int32_t raised = 0;
    for (SkHandCard& card : cards_) {
        if (card.id != kNoCard && RankOf(card.id) == rank) {
            card.raised = true;
            // Cards that were already raised are counted as well, so the result is how many cards
            // have the rank, not how many changed.
            ++raised;
        }
    }
    return raised;
}

int32_t SkHand::RaiseRanksWithCount(int32_t n) {
    const std::vector<CardId> ids = CardsWithRankCount(n);
    RaiseCardsById(ids);
    return int32_t(ids.size());
}

int32_t SkHand::RaiseLowestRankWithCount(int32_t n) {
    int32_t counts[kRankRowSize] = {};
    CountHandRanks(counts);
    int32_t best = -1;
    int32_t bestValue = 100000;
    for (int32_t rank = 1; rank < kRankRowSize; ++rank) {
        if (counts[rank] != n) {
            continue;
        }
        // Ranks compare by their own value under the level rank.
        const int32_t value = GetRankValue(rank, levelRank_);
        // The strict comparison keeps the lower rank when two values are equal. The winner is the
        // lowest by value under the level rank, which need not be the lowest rank number.
        if (value < bestValue) {
            best = rank;
            bestValue = value;
        }
    }
    return best == -1 ? 0 : RaiseCardsOfRank(best);
}

void SkHand::LowerRaisedCards() {
    for (SkHandCard& card : cards_) {
        card.raised = false;
    }
}

// Works in both directions: anchor 5 and hit 2 mark positions 2 to 5. Every card is set anew, so
// those a shrinking drag leaves behind lose their mark, while raised flags are not touched.
void SkHand::MarkDragRange(int32_t anchor, int32_t hit) {
    const int32_t low = std::min(anchor, hit);
    const int32_t high = std::max(anchor, hit);
    for (SkHandCard& card : cards_) {
        card.marked = card.position >= low && card.position <= high;
    }
}

void SkHand::ClearMarks() {
    for (SkHandCard& card : cards_) {
        card.marked = false;
    }
}

int32_t CountDistinctRanks(const std::vector<CardId>& ids) {
    int32_t counts[kRankRowSize] = {};
    CountIdRanks(ids, counts);
    // Each rank counts once however many cards have it: two cards of one rank and one of another
    // give 2.
    return int32_t(std::count_if(std::begin(counts), std::end(counts),
                                 [](int32_t count) { return count != 0; }));
}

void CountIdRanks(const std::vector<CardId>& ids, int32_t* counts) {
    std::fill(counts, counts + kRankRowSize, 0);
    for (CardId id : ids) {
        if (id != kNoCard) {
            AddRank(counts, id);
        }
    }
}

int32_t SortIdsByValue(int32_t* ids, int32_t count, int32_t levelRank) {
    if (ids == nullptr || count <= 0) {
        return 0;
    }
    std::vector<int32_t> keys(static_cast<size_t>(count), 0);
    int32_t valid = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (ids[i] != kNoCard) {
            // The value leads and the id breaks ties: value 5 with id 12 gives 5012. This order
            // holds as long as ids stay below 1000.
            keys[size_t(i)] = GetCardValue(ids[i], levelRank) * 1000 + ids[i];
            ++valid;
        } else {
            // The smallest key sends empty entries to the end, so the first `valid` ids are the
            // real cards.
            keys[size_t(i)] = INT32_MIN;
        }
    }
    SortDescendingWithPayload(ids, keys.data(), count);
    return valid;
}

}  // namespace skhand

/*
 * Cards keep their sprite order in all the methods here: reading the hand from left to right goes
 * through a sorted list of indexes, and raising or marking only sets flags in place. So an index
 * into the cards means the same sprite before and after a call. Ranks come from the rule callbacks
 * the hand holds as its own copy.
 */
#include "game/OwnHand.h"

#include <algorithm>
#include <numeric>

OwnHand::OwnHand(std::vector<HandCard> cards, const CARD_RULE_CALLBACKS& rules)
    : cards_(std::move(cards)), rules_(rules) {}

OwnHand OwnHand::FromIds(const std::vector<CardId>& ids, const CARD_RULE_CALLBACKS& rules) {
    std::vector<HandCard> cards;
    for (const CardId id : ids) {
        cards.push_back({id, static_cast<int32_t>(cards.size()), false, false});
    }
    return OwnHand(std::move(cards), rules);
}

std::vector<size_t> OwnHand::HandOrder() const {
    std::vector<size_t> order(cards_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The sort must be stable so that cards at equal positions stay in sprite order. Positions 2,
    // 0, 1 give the indexes 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return cards_[a].position < cards_[b].position; });
    return order;
}

std::vector<CardId> OwnHand::HandCardIds() const {
    std::vector<CardId> ids;
    for (const size_t i : HandOrder()) {
        ids.push_back(cards_[i].id);
    }
    return ids;
}

std::vector<CardId> OwnHand::RaisedCardIds() const {
    std::vector<CardId> ids;
    for (const size_t i : HandOrder()) {
        if (cards_[i].raised) {
            ids.push_back(cards_[i].id);
        }
    }
    return ids;
}

int32_t OwnHand::CountRaisedCards() const {
    return static_cast<int32_t>(
        std::count_if(cards_.begin(), cards_.end(), [](const HandCard& c) { return c.raised; }));
}

void OwnHand::CountHandRanks(int32_t* counts) const {
    std::vector<CardId> ids;
    for (const HandCard& card : cards_) {
        ids.push_back(card.id);
    }
    CountIdRanks(rules_, ids, counts);
}

void OwnHand::RaiseCardsById(const std::vector<CardId>& ids) {
    for (const CardId id : ids) {
        if (id == kNoCard) {
            continue;
        }
        // The search ends at the first match, so an id listed twice sets the same card again and
        // raises no second one.
        for (HandCard& card : cards_) {
            if (card.id == id) {
                card.raised = true;
                break;
            }
        }
    }
}

int32_t OwnHand::RaiseCardsOfRank(int32_t rank) {
    int32_t raised = 0;
    for (HandCard& card : cards_) {
        // The test for an empty card comes first, so the rank callback is not asked about kNoCard.
        if (card.id != kNoCard && RankOf(card.id) == rank) {
            card.raised = true;
            ++raised;
        }
    }
    return raised;
}

void OwnHand::LowerRaisedCards() {
    for (HandCard& card : cards_) {
        card.raised = false;
    }
}

void OwnHand::MarkDragRange(int32_t anchor, int32_t hit, bool rightOfCard) {
    // With the anchor at 3 and the last card at 9, a pointer over no card marks 3 to 9 on the
    // right side and 0 to 3 otherwise.
    if (hit == -1) {
        int32_t last = 0;
        for (const HandCard& card : cards_) {
            last = std::max(last, card.position);
        }
        hit = rightOfCard ? last : 0;
    }
    const int32_t low = std::min(anchor, hit);
    const int32_t high = std::max(anchor, hit);
    for (HandCard& card : cards_) {
        // The mark is assigned, not just set, so a drag that shrinks also clears the cards it has
        // left.
        card.marked = card.position >= low && card.position <= high;
    }
}

void CountIdRanks(const CARD_RULE_CALLBACKS& rules, const std::vector<CardId>& ids,
                  int32_t* counts) {
    // The caller's array needs room for kRankRowSize entries. Entry 0 stays 0, because ranks
    // outside 1 to kRankRowSize - 1 are dropped below.
    std::fill(counts, counts + kRankRowSize, 0);
    for (const CardId id : ids) {
        if (id == kNoCard) {
            continue;
        }
        const int32_t rank = rules.getCardRank(id, 0);
        if (rank >= 1 && rank < kRankRowSize) {
            ++counts[rank];
        }
    }
}

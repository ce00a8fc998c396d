/*
 * Works out which sprite and card a deal step gives a chair, and which chairs the turn passes,
 * without keeping any state between calls.
 */
#include "game/DealAndClock.h"

#include <algorithm>

#include "game/ScenePhase.h"

int32_t DealtCount(const GameTableState& start) {
    return std::clamp(start.nHandSize, 0, kMaxDealtCards);
}

DealtCard DealStepCard(const GameTableState& start, int32_t step, int32_t chair, int32_t players,
                       int32_t ownChair, bool looker) {
    DealtCard card;
    // Sprites go round the chairs step by step: with 3 players, step 2 and chair 1 give sprite 7.
    card.sprite = players * step + chair;
    card.chair = chair;
    card.position = step;
    card.count = players;
    if (!looker && chair == ownChair && step >= 0 && step < kDumeHandCards) {
        card.faceUp = true;
        card.id = start.nCards[step];
    }
    return card;
}

std::vector<int32_t> ClockWalk(int32_t current, int32_t target) {
    std::vector<int32_t> walk;
    if (!IsChairIndex(target)) {
        return walk;
    }
    if (!IsChairIndex(current)) {
        walk.push_back(target);  // no chair to walk from: only the new turn's cards go
        return walk;
    }
    int32_t chair = current;
    // The step limit ends the walk even if FollowingChair never reached the target.
    for (int32_t step = 0; step < kDumeChairs && chair != target; ++step) {
        chair = FollowingChair(chair);
        walk.push_back(chair);
    }
    return walk;
}

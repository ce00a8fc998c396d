// The deal of a hand on the screen, a step every 45 ms, and the walk of the
// turn clock from one chair to the next during play.
#pragma once

#include <cstdint>
#include <vector>

#include "table/common/dume/GameTableInfo.h"

inline constexpr int32_t kDealStepMs = 45;
// A deal never gives a chair more cards than the start data's card list
// holds for the own hand, nor uses more sprites than the three hands' share
// of the pack (the last four are the bottom cards).
inline constexpr int32_t kMaxDealtCards = 16;

// The cards each chair is dealt: start-data word 19, within 0..16.
int32_t DealtCount(const GameTableState& start);

// What card sprite n * step + chair becomes at a deal step.
struct DealtCard {
    int32_t sprite = 0;
    int32_t chair = 0;
    int32_t position = 0;  // in the chair's hand
    int32_t count = 0;     // the players
    bool faceUp = false;
    int32_t id = -1;
};
// Face up with its id for the own chair of a player; every other chair's
// card is dealt face down.
DealtCard DealStepCard(const GameTableState& start, int32_t step, int32_t chair, int32_t players,
                       int32_t ownChair, bool looker);
// The deal's sound plays on every fourth step.
inline bool DealStepPlaysSound(int32_t step) {
    return step % 4 == 0;
}

// The chairs whose thrown cards clear when the turn moves from `current` to
// `target` during play: each chair the walk reaches, target included; the
// current chair keeps its cards. At most three steps; a target that is no
// chair is refused (empty walk), a current one that is no chair walks to the
// target alone.
std::vector<int32_t> ClockWalk(int32_t current, int32_t target);

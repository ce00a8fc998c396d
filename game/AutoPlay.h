// The automatic action of the own turn: what the scene does for an idle
// player when the clock runs out, or every few ticks under automatic play.
#pragma once

#include <cstdint>

#include "game/HintCycle.h"
#include "game/OwnHand.h"
#include "game/TurnView.h"
#include "table/common/dume/GameTable.h"
#include "table/common/dume/GameTableInfo.h"

// GamePhase: the phase of the running hand.
enum GamePhase : int32_t {
    kPhaseBlackDig = 0,
    kPhaseBid = 1,
    kPhaseDouble = 2,
    kPhasePlay = 3,
};

// What the scene reads besides the turn view.
struct AutoPlayState {
    bool looker = false;
    int32_t currentChair = -1;
    int32_t phase = kPhaseBlackDig;
    int32_t bidScore = 0;                   // the bid so far
    const GameTableState* start = nullptr;  // the start data: the own dealt cards
    bool doubleWaitShown = false;           // the own double is already sent
    bool autoPlayOn = false;
};

enum class AutoAction {
    kNone,
    kGiveUpBlackDig,  // hide the black-dig prompt, give the black dig up
    kBid,             // hide the bid buttons, bid `points`
    kNoBid,           // hide the bid buttons, bid nothing
    kNoDouble,        // hide the double prompt, do not double
    kThrow,           // throw the raised cards
    kPass,
};

struct AutoPlayDecision {
    AutoAction action = AutoAction::kNone;
    int32_t points = 0;
    bool switchAutoPlayOn = false;  // a play decision turns automatic play on
};

// Decides, and in play raises the cards to throw; the hint buffers are
// zeroed when following.
AutoPlayDecision DoAutoPlay(const AutoPlayState& state, OwnHand& hand, const TurnView& table,
                            CGameTable& rules, HintBuffers& hints);

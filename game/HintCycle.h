// The hint button's cycle and the automatic action's hint: units that keep
// every rank group of the hand whole first, in rising order, then any unit
// that beats the table.
#pragma once

#include <cstdint>

#include "game/OwnHand.h"
#include "game/TurnView.h"
#include "table/common/dume/GameTable.h"

// The two units the cycle remembers during the own turn; both are zeroed when
// the turn starts and by the automatic action.
struct HintBuffers {
    _tagCARDS_UNIT general{};  // the last unit of the search that may split groups
    _tagCARDS_UNIT clean{};    // the last unit that kept every group whole

    void Zero() { *this = HintBuffers{}; }
};

enum class HintOutcome {
    kNothing,  // the table is clear: nothing to beat
    kRaised,   // a hint is raised: the scene updates its throw button and plays the click
    kPass,     // nothing beats the table: the scene passes
};

// The hint button.
HintOutcome OnHint(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints);
// The next unit above the last clean one (or above the table unit) that
// keeps the hand's groups whole; remembered and raised. True when raised.
bool SelectHintCards(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints);
// The automatic action's hint: the first unit that keeps the groups whole,
// else the first that beats the table (remembered as the general unit).
// True when it raised a unit; the scene updates its throw button either way.
bool NextHint(OwnHand& hand, const TurnView& table, CGameTable& rules, HintBuffers& hints);

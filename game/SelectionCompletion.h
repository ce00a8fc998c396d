// Completing the player's own choice of cards: the one unit beating the table
// that holds every card chosen, and the straight-like unit among dragged cards.
#pragma once

#include <cstdint>

#include "game/OwnHand.h"
#include "game/TurnView.h"
#include "table/common/dume/GameTable.h"

// While following another chair: when exactly one unit of the hand beats the
// table and holds cards of every rank the player raised (as many of each), it
// is raised, keeping the cards the player chose. 1 when the selection changed.
int32_t AutoSelectCombination(OwnHand& hand, const TurnView& table, CGameTable& rules);
// After a drag or click marked cards: marked cards that were all raised are
// lowered, otherwise raised and completed; the marks are cleared. The scene
// then plays the click and updates its throw button.
void ApplyDragSelection(OwnHand& hand, const TurnView& table, CGameTable& rules);

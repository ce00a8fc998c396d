// The own throw: which unit the raised cards make, whether the throw button
// may be pressed (the room's bomb rule), and when the own turn passes by
// itself because nothing in the hand can beat the table.
#pragma once

#include <cstdint>
#include <vector>

#include "game/TurnView.h"
#include "table/common/dume/GameTable.h"

// The raised cards read as dig-pit units for the own chair: on a clear table
// the best reading, else the reading that beats the table unit. False (unit
// untouched) when they make no such unit.
bool ChooseThrowUnit(CGameTable& rules, const TurnView& view, const std::vector<CardId>& cards,
                     _tagCARDS_UNIT& unit);

// The throw button: enabled when the raised cards make a unit that may be
// thrown now. Following a unit, a bomb against a unit that is no bomb is
// only allowed when the room lets bombs beat every unit.
bool ThrowButtonEnabled(CGameTable& rules, const TurnView& view, const std::vector<CardId>& raised);

// Whether the own turn, with nothing that beats the table unit, passes on
// its own after a pause: the hand is too short, or the table unit cannot be
// beaten by anything the deck still holds.
bool AutoPassApplies(const TurnView& view, int32_t ownHandCount);

// The pause before the automatic pass.
inline constexpr int32_t kAutoPassDelayMs = 2000;

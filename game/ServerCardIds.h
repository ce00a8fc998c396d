// Card ids as the server sends them, checked where they enter the game (the
// notifications and the table state of a rejoin): a card of the pack is 0 to
// 51 and -1 a card not shown. A record naming any other id is dropped whole,
// so nothing is drawn that was never dealt.
#pragma once

#include <cstdint>

#include "table/common/dume/GameTableInfo.h"

inline constexpr int32_t kDumePackCards = 52;

// Every id a card of the pack or -1.
bool CardIdsFit(const int32_t* ids, int32_t count);
// The own cards and the bottom cards of start data.
bool StartDataCardsFit(const GameTableState& state);
// The counted ids of a unit (a unit counting more than its slots does not fit).
bool UnitCardsFit(const _tagCARDS_UNIT& unit);
// The start data, the unit on the table and the card entries of a table state.
bool TableStateCardsFit(const _tagGAME_TABLE_INFO& info);

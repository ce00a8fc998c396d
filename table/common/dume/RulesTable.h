// The dig-pit table the game checks throws and searches hints with.
#pragma once

#include "table/common/dume/GameTable.h"

// Built on first use with the game's construction values, so it never
// depends on the order of static initialisers; building it installs the
// dig-pit ranking process-wide.
CGameTable& DumeRulesTable();

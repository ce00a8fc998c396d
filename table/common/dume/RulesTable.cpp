#include "table/common/dume/RulesTable.h"

CGameTable& DumeRulesTable() {
    static CGameTable table(-1, -1, 1, 3, 0x100000, 0, 3,  // room, table, chairs, flags
                            52, 1, 20, 0, 16, 13, 0,       // one pack, hands of at most 20
                            nullptr,                       // no option block
                            30, 4, 2, 3, 0, 1,             // auction: top bid 3, pass value 1
                            DefaultGetCardRank, DefaultGetCardSuit, DefaultGetCardNumber,
                            DefaultGetCardScore, GetCardValue, DumeGetRankValue);
    return table;
}

// What one hand of a room came to: the deal, the bottom, the banker and the
// bid, every action with the table's own readings, and the settlement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/TableRoom.h"

enum class HandActionKind { kThrow, kPass, kBid, kDig, kDouble };

const char* HandActionKindName(HandActionKind kind);

struct HandAction {
    int32_t chair = 0;
    HandActionKind kind = HandActionKind::kPass;
    std::vector<int32_t> cards;  // a throw's card ids
    int32_t type = 0;            // a throw's unit type
    // A throw's unit value; a bid (0 for a pass), a black dig (1 taken), a
    // double factor.
    int32_t value = 0;
    bool automatic = false;  // played by the room for the chair
};

struct HandLog {
    int32_t hand = 0;  // the table's hand number
    int32_t deal[3][16] = {};
    int32_t bottom[4] = {};
    int32_t banker = -1;
    int32_t bid = 0;
    int32_t doubles[3] = {1, 1, 1};
    std::vector<HandAction> actions;
    int32_t scores[3] = {};  // score changes
    int32_t silver[3] = {};  // deposit changes
    int32_t cuts[3] = {};
    int32_t winner = -1;
    bool finished = false;
    std::vector<int32_t> result;                 // the 195-word result block
    std::string recordText;                      // the table's record lines of the hand
    std::vector<_tagTABLE_ACTION> tableActions;  // what the table handed to the room
};

// One JSON object on one line:
// {"hand":k,"deal":[[16 ids]x3],"bottom":[4 ids],"banker":c,"bid":b,
//  "doubles":[f0,f1,f2],"actions":[{"chair":c,"kind":"throw",...}],
//  "scores":[s0,s1,s2],"silver":[g0,g1,g2]}
std::string HandLogJson(const HandLog& log);

// The rebuild of a running hand from the server's table state (after a
// table snapshot or a rejoin): what each card sprite takes from its entry
// and what the scene shows for the hand's status word. The scene carries
// the plan out; everything read from the server is checked here first.
#pragma once

#include <cstdint>

#include "game/GameRecords.h"
#include "game/ScenePhase.h"
#include "table/common/dume/GameTableInfo.h"

inline constexpr int32_t kBottomCards = 4;

// One card entry of the table state as a sprite takes it. An entry naming
// a chair outside 0..2 or a position outside 0..19 cannot be laid out on any
// hand or row, so its sprite stays hidden.
struct RebuiltCard {
    bool placed = false;
    int32_t id = -1;
    bool faceUp = false;
    int32_t state = 0;
    int32_t chair = -1;
    int32_t position = 0;
    int32_t count = 0;
};
RebuiltCard RebuildCardEntry(const CardEntry& entry);

struct RebuildPlan {
    GamePhase phase = kPhaseBlackDig;
    // The clock moves to the current chair (refused when it is no chair)
    // with these seconds; during doubling it stands at the own board.
    int32_t clockChair = -1;
    int32_t clockSeconds = 0;
    bool showBidButtons = false;       // the bid buttons, if it is the own turn
    bool showBlackDigButtons = false;  // the own turn of the black dig
    bool showBlackDigWait = false;     // another chair decides the black dig
    bool showDoubleButtons = false;
    bool callMyTurn = false;  // the own turn's buttons of play
    bool bottomFrameShown = true;
    bool bottomFaceUp = false;  // the bottom row shows the cards below
    int32_t bottomCards[kBottomCards] = {-1, -1, -1, -1};
    bool bankerKnown = false;
    // The banker, or -1 when the table state names no chair: nothing is
    // indexed by it then (no board refresh, no shovel, no banker line).
    int32_t banker = -1;
    int32_t bidScore = 0;
    bool setBottomMultiple = false;  // result-data word 194 takes the value
    int32_t bottomMultiple = 0;
    bool offline[kDumeChairs] = {};
    // The chairs the hand is played by (they hold cards or own the pit):
    // their boards show, named or not, so their markers can.
    bool seated[kDumeChairs] = {};
    // The double factor each chair has chosen (0: none told), once the
    // doubling has begun.
    int32_t doubleFactors[kDumeChairs] = {};
    // The force-quit requests the own chair has made (-1: not a player's).
    int32_t forceQuitCount = -1;
};

RebuildPlan PlanRebuild(const _tagGAME_TABLE_INFO& table, const _tagDOUBLE_CONFIG& config,
                        int32_t ownChair, bool looker);

// Offline marks: bit 3 or 5 of a chair's flag word.
inline constexpr int32_t kChairOfflineBits = 0x8 | 0x20;

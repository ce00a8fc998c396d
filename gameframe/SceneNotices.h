// The server's reports the card-game scene acts on, read once where they
// arrive: every chair is checked against the table (a report naming a chair
// the table does not have is refused whole), and every count of cards is
// cut to min(count, 64, the ids the bytes hold), so the scene's handlers
// never index a board or walk the chairs with a number the server made up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gameframe/GameMessage.h"
#include "table/CardUnits.h"

namespace Lumarex {

// A chair of a table of `chairs` chairs (at most the eight seats).
bool IsTableChair(int32_t chair, int32_t chairs);

// Cards thrown (221170): the thrower, the next chair and its clock seconds,
// and the unit, whose card count is cut to the ids present (the rest -1).
struct ThrowNotice {
    int32_t chair = -1;
    int32_t nextChair = -1;
    int32_t nextSeconds = 0;
    _tagCARDS_UNIT unit{};
};
bool ReadThrowNotice(const uint8_t* data, size_t size, int32_t chairs, ThrowNotice& out);

// A pass (223100): who passed, the next chair, whether the trick ended and
// the next clock seconds.
struct PassNotice {
    int32_t chair = -1;
    int32_t nextChair = -1;
    int32_t tableCleared = 0;
    int32_t seconds = 0;
};
bool ReadPassNotice(const uint8_t* data, size_t size, int32_t chairs, PassNotice& out);

// A bid result (221165): the chair in word 1, then the passed flag and the
// points (0 when the record stops before them).
struct BidNotice {
    int32_t chair = -1;
    int32_t passed = 0;
    int32_t points = 0;
};
bool ReadBidNotice(const uint8_t* data, size_t size, int32_t chairs, BidNotice& out);

// Show a player's cards (the payload of game message 19840337): word 0, the
// chair, its count and ids (cut as above; the rest -1).
struct ShowCardsNotice {
    int32_t word0 = 0;
    int32_t chair = -1;
    int32_t count = 0;
    int32_t ids[kUnitCardSlots] = {};
};
bool ReadShowCardsNotice(const uint8_t* data, size_t size, int32_t chairs, ShowCardsNotice& out);

// A look-card permission (229560 and its local echo).
struct CardViewPermission {
    int32_t ownerUserId = 0;
    int32_t roomId = 0;
    int32_t tableNo = 0;
    int32_t chair = -1;
    int32_t askingUserId = 0;
    int32_t allowed = 0;
};
bool ReadCardViewPermission(const uint8_t* data, size_t size, int32_t chairs,
                            CardViewPermission& out);

// The chair a game message carries as its first payload word.
bool ReadChairPayload(const GameMessageView& message, int32_t chairs, int32_t& chair);

// min(count, 64, bytes / 4), never below 0: how many ids a count may cover.
int32_t ClampIdCount(int32_t count, size_t bytes);

}  // namespace Lumarex

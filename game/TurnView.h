// What the hand logic reads of the table during a turn, as the scene holds
// it: the seats, the unit on the table, the size of each hand and the room's
// options.
#pragma once

#include <cstdint>

#include "table/CardUnits.h"
#include "table/common/dume/GameTableInfo.h"

// Bit 3 of room option word A: bombs beat every unit and count for the
// multiple; without it a bomb beats only a lower bomb.
inline constexpr int32_t kBombRoomOption = 0x8;

struct TurnView {
    int32_t ownChair = -1;
    int32_t bankerChair = -1;
    int32_t lastThrower = -1;  // the chair of the unit on the table; -1 when clear
    _tagCARDS_UNIT tableUnit{};
    int32_t handCounts[kDumeChairs] = {};  // in-hand cards of each chair
    int32_t roomOptionA = 0;

    bool TableClear() const { return lastThrower == -1; }
    bool BombRoomOption() const { return (roomOptionA & kBombRoomOption) != 0; }
    // Whether the chair plays on the own player's side: neither it nor the
    // own chair is the banker's.
    bool IsNextChair(int32_t chair) const {
        return ownChair != bankerChair && chair != bankerChair;
    }
    int32_t HandCount(int32_t chair) const {
        return chair >= 0 && chair < kDumeChairs ? handCounts[chair] : 0;
    }
};

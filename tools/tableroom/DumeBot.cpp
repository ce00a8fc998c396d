/*
 * Makes a seat's decisions at a card table from what the table object reports. The bidding and
 * doubling answers compare one count of hand strength with fixed thresholds. A throw is left to
 * the table's own choice of cards, which are then classified again to find a reading that beats
 * the unit on the table.
 */
#include "tools/tableroom/DumeBot.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kDoubleMode = 1;
constexpr int32_t kSuperDoubleMode = 2;

bool IsLengthBound(int32_t type) {
    return type == kCardStraight || type == kCardPairStraight || type == kCardThreeStraight;
}

}  // namespace

// One point for each card of order 39 or 40 and two for each order held four times. One card of
// each of those orders plus one foursome make 1 + 1 + 2 = 4. Order numbers must stay below 64, the
// size of the tally.
int32_t DumeBot::Strength(CGameTable& table, int32_t chair) {
    int32_t hand[kDumeHandCards];
    const int32_t count = table.GetChairCards(chair, hand, kDumeHandCards);
    int32_t byOrder[64] = {};
    for (int32_t i = 0; i < count; ++i) {
        ++byOrder[CGameTable::OrderNumber(hand[i])];
    }
    int32_t strength = byOrder[39] + byOrder[40];
    for (const int32_t n : byOrder) {
        strength += n == 4 ? 2 : 0;
    }
    return strength;
}

int32_t DumeBot::BlackDig(CGameTable& table, int32_t chair) {
    return Strength(table, chair) >= 8 ? 1 : 0;
}

int32_t DumeBot::Bid(CGameTable& table, int32_t chair) {
    const int32_t strength = Strength(table, chair);
    const int32_t wanted = strength >= 6 ? 3 : strength >= 4 ? 2 : strength >= 3 ? 1 : 0;
    // A bid has to exceed the standing one, otherwise the answer is 0. Strength 5 wants 2, which
    // becomes 0 once the table's bid is 2.
    return wanted > table.Bid() ? wanted : 0;
}

// mode is a set of bits. The higher offer is tested first, so strength 7 answers 4 where it is
// open, 2 where only the plain double is, and 1 if neither applies.
int32_t DumeBot::Double(CGameTable& table, int32_t chair, int32_t mode) {
    const int32_t strength = Strength(table, chair);
    if ((mode & kSuperDoubleMode) != 0 && strength >= 6) {
        return 4;
    }
    return (mode & kDoubleMode) != 0 && strength >= 4 ? 2 : 1;
}

bool DumeBot::Throw(CGameTable& table, _tagCARDS_THROW& cardsThrow) {
    const int32_t chair = table.GetCurrentChair();
    // Clearing comes first because it would wipe the values that ClearUnit and the lines below put
    // in. When false is returned, the identity fields remain filled in.
    std::memset(&cardsThrow, 0, sizeof(cardsThrow));
    ClearUnit(cardsThrow.unit);
    cardsThrow.unit.nCardCount = 0;
    cardsThrow.nChairNo = chair;
    cardsThrow.nRoomId = table.RoomId();
    cardsThrow.nTableNo = table.TableNo();
    if (const TableUser* player = table.ChairPlayer(chair)) {
        cardsThrow.nUserId = player->userId;
    }
    table.ChooseAutoThrow(cardsThrow);
    const _tagGAME_TABLE_INFO* data = table.GameData();
    const bool leading = data->nLastThrowChair == -1;
    if (cardsThrow.unit.nCardCount == 0) {
        if (!leading) {
            return false;
        }
        // A lead must throw: the lead groups of the hand, then the lowest single.
        table.FindFollowUnit(cardsThrow);
        if (cardsThrow.unit.nCardCount == 0) {
            return false;
        }
    }
    _tagCARDS_UNITS units;
    ClearUnits(units);
    // The same cards can be read as more than one type, so all candidate readings are collected
    // before one is picked.
    if (!table.GetCardType(chair, cardsThrow.unit.nCards, kUnitCardSlots, units, kDumeCardKinds)) {
        return false;
    }
    const _tagCARDS_UNIT* onTable = &data->unitOnTable;
    // A lead has nothing to beat and takes the first reading; a follower starts at -1 and must
    // find one that wins.
    int32_t chosen = leading ? 0 : -1;
    for (int32_t i = 0; !leading && i < std::min(units.nCount, kMaxUnitCandidates); ++i) {
        const _tagCARDS_UNIT& candidate = units.units[i];
        // Straights of the same type compare only at equal card counts. For other types, or when
        // the types differ, this is true and IsBiggerUnit alone decides.
        const bool sameLength =
            !(candidate.nType == onTable->nType && IsLengthBound(candidate.nType) &&
              candidate.nCardCount != onTable->nCardCount);
        if (table.IsBiggerUnit(*onTable, candidate) && sameLength) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        return false;
    }
    const _tagCARDS_UNIT& reading = units.units[chosen];
    cardsThrow.unit.nType = reading.nType;
    cardsThrow.unit.nBeatMask = reading.nBeatMask;
    cardsThrow.unit.nValue = reading.nValue;
    return true;
}

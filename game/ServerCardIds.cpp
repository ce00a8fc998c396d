/*
 * Range checks for card ids, all resting on CardIdsFit; one id out of range fails the whole
 * record.
 */
#include "game/ServerCardIds.h"

#include <algorithm>
#include <iterator>

bool CardIdsFit(const int32_t* ids, int32_t count) {
    if (count < 0 || (count > 0 && ids == nullptr)) {
        return false;
    }
    return std::all_of(ids, ids + count,
                       [](int32_t id) { return id == -1 || (id >= 0 && id < kDumePackCards); });
}

bool StartDataCardsFit(const GameTableState& state) {
    return CardIdsFit(state.nCards, kDumeHandCards) &&
           CardIdsFit(state.nBottomCards, int32_t(std::size(state.nBottomCards)));
}

bool UnitCardsFit(const _tagCARDS_UNIT& unit) {
    // The count is checked before the ids are read, since a larger one would lead past the unit's
    // slots.
    return unit.nCardCount >= 0 && unit.nCardCount <= kUnitCardSlots &&
           CardIdsFit(unit.nCards, unit.nCardCount);
}

bool TableStateCardsFit(const _tagGAME_TABLE_INFO& info) {
    // Without a last thrower the unit is not looked at, so its contents cannot fail the record.
    if (!StartDataCardsFit(info.state) ||
        (info.nLastThrowChair != -1 && !UnitCardsFit(info.unitOnTable))) {
        return false;
    }
    int32_t ids[kDumeDeckCards];
    for (int32_t i = 0; i < kDumeDeckCards; ++i) {
        ids[i] = info.cards[i].nCardId;
    }
    return CardIdsFit(ids, kDumeDeckCards);
}

/*
 * Converts card units and throw records between structs and their fixed byte layout. The Visit
 * helpers hand the fields over in layout order, and one list serves both writing and reading, so
 * the two directions cannot drift apart. A throw is 48 bytes of head fields followed by the unit,
 * and its reader also takes a record that ends after its cards.
 */
#include "table/CardUnits.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "table/WireWords.h"

namespace {

template <class Unit, class Visit>
void VisitUnit(Unit& unit, Visit&& visit) {
    // The visitor is given no offsets, so the order of these calls is the byte layout.
    visit(unit.nType);
    visit(unit.nBeatMask);
    visit(unit.nValue);
    visit(unit.nCardCount);
    visit(unit.nCards);
}

template <class Throw, class Visit>
void VisitThrowHead(Throw& t, Visit&& visit) {
    visit(t.nUserId);
    visit(t.nRoomId);
    visit(t.nTableNo);
    visit(t.nChairNo);
    visit(t.nWord16);
    visit(t.nNextChair);
    visit(t.nReserved24);
    visit(t.nNextSeconds);
    visit(t.nReserved32);
}

constexpr size_t kThrowUnitOffset = 48;

}  // namespace

void ClearUnit(_tagCARDS_UNIT& unit) {
    std::memset(&unit, 0, sizeof(unit));
    std::fill(std::begin(unit.nCards), std::end(unit.nCards), -1);
}

void ClearUnits(_tagCARDS_UNITS& units) {
    // This leaves the card slots at 0, which is a real card id, so only candidates counted by
    // nCount may be read.
    std::memset(&units, 0, sizeof(units));
}

void WriteCardsUnit(const _tagCARDS_UNIT& unit, uint8_t* out) {
    VisitUnit(unit, WordWriter(out));
}

bool ReadCardsUnit(const uint8_t* data, size_t size, _tagCARDS_UNIT& unit) {
    if (size < kCardsUnitWireSize) {
        return false;
    }
    const int32_t count = ReadI32Le(data + 12);  // nCardCount
    if (count < 0 || count > kUnitCardSlots) {
        return false;
    }
    // Both checks come before the first write, so a refused buffer leaves the unit untouched.
    VisitUnit(unit, WordReader(data));
    return true;
}

void WriteCardsThrow(const _tagCARDS_THROW& cardsThrow, uint8_t* out) {
    VisitThrowHead(cardsThrow, WordWriter(out));
    WriteCardsUnit(cardsThrow.unit, out + kThrowUnitOffset);
}

size_t CardsThrowRequestSize(const _tagCARDS_THROW& cardsThrow) {
    // The clamp keeps a bad count from giving a length outside the record. Five cards give 64 + 20
    // = 84 bytes.
    const int32_t count = std::clamp(cardsThrow.unit.nCardCount, 0, kUnitCardSlots);
    return kCardsThrowHeadSize + 4 * static_cast<size_t>(count);
}

bool ReadCardsThrow(const uint8_t* data, size_t size, _tagCARDS_THROW& cardsThrow) {
    if (size < kCardsThrowHeadSize) {
        return false;
    }
    const int32_t count = ReadI32Le(data + kCardsThrowHeadSize - 4);
    if (count < 0 || count > kUnitCardSlots ||
        size < kCardsThrowHeadSize + 4 * static_cast<size_t>(count)) {
        return false;
    }
    _tagCARDS_THROW read{};
    VisitThrowHead(read, WordReader(data));
    // VisitUnit would read all 64 slots and run past a shortened record, so only the four head
    // words are read this way.
    WordReader unitHead(data + kThrowUnitOffset);
    unitHead(read.unit.nType);
    unitHead(read.unit.nBeatMask);
    unitHead(read.unit.nValue);
    unitHead(read.unit.nCardCount);
    // Slots are taken by what the buffer holds, which may be more than nCardCount: 84 bytes carry
    // 5, the full 320 carry 64.
    const size_t carried = std::min<size_t>(kUnitCardSlots, (size - kCardsThrowHeadSize) / 4);
    for (size_t i = 0; i < kUnitCardSlots; ++i) {
        read.unit.nCards[i] = i < carried ? ReadI32Le(data + kCardsThrowHeadSize + 4 * i) : -1;
    }
    cardsThrow = read;
    return true;
}

// Card units: one legal throw read as one kind with a comparison value, the
// candidates of a recognition, and the throw record that carries a unit to
// and from the server.
#pragma once

#include <cstddef>
#include <cstdint>

// One bit per unit kind; a unit carries exactly one of them.
enum CardTypeFlags : int32_t {
    kCardSingle = 0x1,
    kCardPair = 0x2,
    kCardThree = 0x4,
    kCardThreeWithSingle = 0x8,
    kCardThreeWithPair = 0x20,
    kCardStraight = 0x40,
    kCardPairStraight = 0x100,
    kCardThreeStraight = 0x200,
    kCardThreePairStraight = 0x400,
    kCardBomb = 0x1000,
    kCardStraightFlush = 0x4000,
    kCardSixToEight = 0x8000,
    kCardFourJokers = 0x80000,
    kCardThreeSingleStraight = 0x100000,
    kCardFourWithTwo = 0x200000,
    kCardFourWithPairs = 0x400000,
    kCardTwoJokers = 0x800000,
    kCardBombStraight = 0x1000000,
    kCardAnySet = 0x10000000,
};

// Beat masks that are more than the unit's own kind.
inline constexpr int32_t kBeatMaskBomb = 0x1767;  // card-game bomb
inline constexpr int32_t kBeatMaskFourJokers = 0x81767;
inline constexpr int32_t kBeatMaskTwoJokers = 0xF0176F;
// The eight kinds of the dig-pit table, also the beat mask of its bomb.
inline constexpr int32_t kDumeCardKinds = 0x1001347;

inline constexpr int32_t kUnitCardSlots = 64;
inline constexpr int32_t kMaxUnitCandidates = 5;

// A recognised unit; travels inside the throw record and the table
// information, so its 272-byte layout is fixed.
struct _tagCARDS_UNIT {
    int32_t nType;      // one CardTypeFlags bit, 0 when empty
    int32_t nBeatMask;  // the kinds this unit may beat
    int32_t nValue;     // comparison value within its kind
    int32_t nCardCount;
    int32_t nCards[kUnitCardSlots];  // -1 after the last card
};
static_assert(sizeof(_tagCARDS_UNIT) == 272);

// The readings of one set of cards, at most five.
struct _tagCARDS_UNITS {
    _tagCARDS_UNIT units[kMaxUnitCandidates];
    int32_t nCount;
};
static_assert(sizeof(_tagCARDS_UNITS) == 1364);

// The throw request and the cards-thrown notification.
struct _tagCARDS_THROW {
    int32_t nUserId;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;      // the thrower
    int32_t nWord16;       // 0 when the client sends it
    int32_t nNextChair;    // the chair after the thrower in turn order
    int32_t nReserved24;   // zero when sent
    int32_t nNextSeconds;  // notification: the next player's clock seconds
    int32_t nReserved32[4];
    _tagCARDS_UNIT unit;
};
static_assert(sizeof(_tagCARDS_THROW) == 320);

inline constexpr size_t kCardsUnitWireSize = 272;
inline constexpr size_t kCardsThrowWireSize = 320;
// Bytes before the unit's card slots; a throw request ends after its cards.
inline constexpr size_t kCardsThrowHeadSize = 64;

// An empty unit: all zero with every card slot -1.
void ClearUnit(_tagCARDS_UNIT& unit);
void ClearUnits(_tagCARDS_UNITS& units);

// Little-endian field-by-field codecs of the fixed layouts. Readers answer
// false for a short buffer or counts that do not fit the record.
void WriteCardsUnit(const _tagCARDS_UNIT& unit, uint8_t* out);
bool ReadCardsUnit(const uint8_t* data, size_t size, _tagCARDS_UNIT& unit);
void WriteCardsThrow(const _tagCARDS_THROW& cardsThrow, uint8_t* out);
// Length of a throw request: the head and the unit's cards only.
size_t CardsThrowRequestSize(const _tagCARDS_THROW& cardsThrow);
// Accepts the full 320 bytes or a request cut after its cards; the card
// slots not carried are -1.
bool ReadCardsThrow(const uint8_t* data, size_t size, _tagCARDS_THROW& cardsThrow);

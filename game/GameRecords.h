// The dig-pit game's own wire records: the double
// configuration and the sizes and offsets of the notifications the game
// reads. Little-endian 32-bit words throughout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/Table.h"

// The hand's status word (start-data word 15) has the table's bits
// (TableStatus of table/Table.h): kStatusPlaying is the started bit,
// kStatusThrowing the play phase.

// Black-dig state of the start data (word 45).
inline constexpr int32_t kBlackDigUndecided = 0;
inline constexpr int32_t kBlackDigDeclined = 1;
inline constexpr int32_t kBlackDigTaken = 2;
// The bid score of a black dig.
inline constexpr int32_t kBlackDigBidScore = 4;

// The room's doubling rules (notification 406062).
struct _tagDOUBLE_CONFIG {
    int32_t nDoubleMode;     // 0: no doubling phase; above 0 doubling follows the auction
    int32_t nDoubleSeconds;  // seconds of the double choice
    int32_t nWord8;
    int32_t nDoubleFactor[3];  // per chair, written when doubling ends
    int32_t nReserved24[4];
};
static_assert(sizeof(_tagDOUBLE_CONFIG) == 40);

// What the start data says of the black dig, as the scene is told it.
struct BlackDigState {
    int32_t chair = 0;
    bool taken = false;
    int32_t value = 0;
};

// Record sizes: the whole records the handlers copy, and the bytes a
// handler (or the scene behind it) reads of the shorter ones.
inline constexpr size_t kEnterTableRecordSize = 1096;
inline constexpr size_t kResultDataSize = 780;
inline constexpr size_t kDoubleConfigSize = 40;
inline constexpr size_t kPlayerChoiceSize = 36;
inline constexpr size_t kBlackDigChoiceNeed = 20;  // chair 12, chosen flag 16
inline constexpr size_t kDoubleChoiceNeed = 24;    // and the super flag at 20
// The auction result as far as the scene reads it: the next chair at byte
// 148, the bottom multiple at 152.
inline constexpr size_t kAuctionResultSize = 156;
inline constexpr size_t kDoubleFinishNeed = 16;  // three factors and the current chair
inline constexpr size_t kPlayerLeftNeed = 28;    // silver change at byte 24

// The chair status words of the enter-table record.
inline constexpr size_t kChairStatusOffset = 20;
inline constexpr int32_t kChairStatusWords = 8;
inline constexpr int32_t kChairStartedBit = 0x2;

// The game's requests.
inline constexpr uint32_t kBlackDigRequest = 221081;
inline constexpr uint32_t kDoubleRequest = 406060;

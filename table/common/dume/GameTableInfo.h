// The dig-pit hand record: the table state of a hand, the unit on the table,
// the 52 card entries, the last results and the three chair blocks. The
// server sends it whole as table information and its head alone as the start
// data of a hand; the client keeps a copy of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/CardUnits.h"
#include "table/SkTable.h"

inline constexpr int32_t kDumeChairs = 3;
inline constexpr int32_t kDumeDeckCards = 52;
inline constexpr int32_t kDumeHandCards = 20;
inline constexpr int32_t kRecentResults = 30;

// The 204-byte table-state head; the start data of a hand is this head alone.
struct GameTableState {
    char szGameId[32];       // the hand's id text
    int32_t nGameBoutIndex;  // hands started at this table
    int32_t nBaseDeposit;    // base silver
    int32_t nBaseScore;
    int32_t nDepositGame;  // 1 when every chair plays for deposits (user flag 4)
    int32_t nAllFlag4000;  // 1 when every chair has user flag 0x4000
    int32_t nBankerChair;  // the black-dig chair while the black dig is decided
    int32_t nCurrentChair;
    int32_t nStatus;       // TableStatus bits
    int32_t nOperateTime;  // seconds of a playing turn
    int32_t nConstant90;
    int32_t nConstant3;
    int32_t nHandSize;               // 16, the cards dealt to each player
    int32_t nCards[kDumeHandCards];  // start data: the receiver's cards, -1 padded
    int32_t nBid;                    // 0-3, 4 for a black dig
    int32_t nBottomCards[4];
    int32_t nPhase;      // 2: the start data shows the bottom cards
    int32_t nTableWord;  // a word the room sets and the table reports
    // Table information: seconds since the current turn began (0 .. operate
    // time - 5); start data: the black-dig factor when every chair has user flag 8.
    int32_t nTurnSeconds;
    int32_t nBlackDigTime;  // seconds of the black-dig decision
    int32_t nAuctionTime;   // seconds of a bid
    int32_t nTableWordCopy;
};
static_assert(sizeof(GameTableState) == 204);

// One chair's block of the hand record.
struct GameChairBlock {
    int32_t nTimeWord;     // 20 after a full reset
    int32_t nOperateTime;  // seconds, 20 after initialisation
    int32_t nThinkSeconds;
    int32_t nCardsLeft;
    int32_t nAutoThrows;
    int32_t nBombs;  // bombs the chair threw in the hand
    int32_t nThrows;
    int32_t nChairValueE;  // table information: the receiver's own
    int32_t nBlackDig;     // -1 none
    int32_t nBid;          // -1 none, 0 passed
    int32_t nAutoPlay;     // 1 when the chair plays automatically
    int32_t nDoubleFactor;
};
static_assert(sizeof(GameChairBlock) == 48);

struct _tagGAME_TABLE_INFO {
    GameTableState state;
    int32_t nLastThrowChair;  // -1 when the table is clear
    _tagCARDS_UNIT unitOnTable;
    int32_t nDealtCount;
    int32_t nLevelRank;
    int32_t nChairFlags[8];  // bits 3 and 5: the chair's player is offline
    CardEntry cards[kDumeDeckCards];
    int32_t nCopiedWord;
    int32_t nBombCount;  // bombs played in the hand
    int32_t nRecentResults[8][kRecentResults];
    int32_t nRecentTotals[8];
    int32_t nReserved3184[3];
    int32_t nBlackDigFactor;
    GameChairBlock chairs[kDumeChairs];
    int32_t nReserved3344[4];
};
static_assert(sizeof(_tagGAME_TABLE_INFO) == 3360);
static_assert(offsetof(_tagGAME_TABLE_INFO, nLastThrowChair) == 204);
static_assert(offsetof(_tagGAME_TABLE_INFO, unitOnTable) == 208);
static_assert(offsetof(_tagGAME_TABLE_INFO, nDealtCount) == 480);
static_assert(offsetof(_tagGAME_TABLE_INFO, nLevelRank) == 484);
static_assert(offsetof(_tagGAME_TABLE_INFO, nChairFlags) == 488);
static_assert(offsetof(_tagGAME_TABLE_INFO, cards) == 520);
static_assert(offsetof(_tagGAME_TABLE_INFO, nCopiedWord) == 2184);
static_assert(offsetof(_tagGAME_TABLE_INFO, nBombCount) == 2188);
static_assert(offsetof(_tagGAME_TABLE_INFO, nRecentResults) == 2192);
static_assert(offsetof(_tagGAME_TABLE_INFO, nRecentTotals) == 3152);
static_assert(offsetof(_tagGAME_TABLE_INFO, nBlackDigFactor) == 3196);
static_assert(offsetof(_tagGAME_TABLE_INFO, chairs) == 3200);

inline constexpr size_t kGameTableInfoSize = 3360;
inline constexpr size_t kGameStartDataSize = 204;

// Nothing for a null record; else all zero, no last throw, level rank 1,
// the 20 card slots of the head -1 and 20 seconds of operate time per chair.
void InitGameData(_tagGAME_TABLE_INFO* record);

// Little-endian codecs. Readers answer false for a short buffer or a unit on
// the table whose card count does not fit it; the id text is always
// terminated after reading.
void WriteGameTableInfo(const _tagGAME_TABLE_INFO& record, uint8_t* out);
bool ReadGameTableInfo(const uint8_t* data, size_t size, _tagGAME_TABLE_INFO& record);
void WriteGameStartData(const GameTableState& state, uint8_t* out);
bool ReadGameStartData(const uint8_t* data, size_t size, GameTableState& state);

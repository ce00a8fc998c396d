/*
 * Holds what the client knows of the table: the table state, the enter-table record with its chair
 * status words, the last result and the double configuration. Server records enter through the Set
 * functions that take data and length; these refuse null or short input and leave the held data as
 * it was. The getters read single fields from the state, so they follow whichever record or setter
 * wrote last.
 */
#include "game/GameInfoEx.h"

#include <cstring>

#include "comm/LittleEndian.h"

CGameInfoEx::CGameInfoEx() {
    std::memset(&tableInfo_, 0, sizeof tableInfo_);
    std::memset(&doubleConfig_, 0, sizeof doubleConfig_);
    InitGameData(&tableInfo_);
}

int CGameInfoEx::IsGameStarted() {
    return (GetStatus() & kStatusPlaying) != 0 ? 1 : 0;
}
int32_t CGameInfoEx::GetReservedValue() {
    return tableInfo_.state.nAllFlag4000;
}

int CGameInfoEx::IsChairStarted(int32_t chair) {
    return (ChairStatus(chair) & kChairStartedBit) != 0 ? 1 : 0;
}

uint32_t CGameInfoEx::GetStatus() {
    return uint32_t(tableInfo_.state.nStatus);
}
void CGameInfoEx::SetStatus(uint32_t status) {
    tableInfo_.state.nStatus = int32_t(status);
}
int32_t CGameInfoEx::GetGameNumber() {
    return tableInfo_.state.nGameBoutIndex;
}
int32_t CGameInfoEx::GetBaseSilver() {
    return tableInfo_.state.nBaseDeposit;
}
int32_t CGameInfoEx::GetBaseScore() {
    return tableInfo_.state.nBaseScore;
}
int32_t CGameInfoEx::GetCurrentChair() {
    return tableInfo_.state.nCurrentChair;
}
int32_t CGameInfoEx::GetBankerChair() {
    return tableInfo_.state.nBankerChair;
}

// Clears the table record only; chair status words, result data and double configuration stay.
void CGameInfoEx::ResetGameState() {
    std::memset(&tableInfo_, 0, sizeof tableInfo_);
    InitGameData(&tableInfo_);
}

void CGameInfoEx::SetCurrentChair(int32_t chair) {
    tableInfo_.state.nCurrentChair = chair;
}

// The chair number sits in bytes 12 to 15, hence the minimum of 16. A number out of range does
// nothing, as SetChairStatus ignores it.
void CGameInfoEx::MarkChairStarted(const uint8_t* data, size_t length) {
    if (data == nullptr || length < 16) {
        return;
    }
    const int32_t chair = ReadI32Le(data + 12);
    SetChairStatus(chair, ChairStatus(chair) | kChairStartedBit);
}

// Clears just the started bit, so the other bits of each status word survive.
void CGameInfoEx::Reset() {
    for (int32_t chair = 0; chair < kChairStatusWords; ++chair) {
        SetChairStatus(chair, ChairStatus(chair) & ~kChairStartedBit);
    }
}

void CGameInfoEx::SetBanker(int32_t chair) {
    tableInfo_.state.nBankerChair = chair;
}
int32_t CGameInfoEx::GetStartWord17() {
    return tableInfo_.state.nConstant90;
}
int32_t CGameInfoEx::GetStartWord18() {
    return tableInfo_.state.nConstant3;
}
int32_t CGameInfoEx::GetTurnSeconds() {
    return tableInfo_.state.nOperateTime;
}

bool CGameInfoEx::SetStartData(const uint8_t* data, size_t length) {
    // Read into a local first, so a failed read leaves the running hand untouched.
    GameTableState state;
    if (data == nullptr || !ReadGameStartData(data, length, state)) {
        return false;
    }
    // A new hand drops the started marks and the previous result along with the old state.
    Reset();
    tableInfo_.state = state;
    std::memset(resultData_, 0, sizeof resultData_);
    return true;
}

bool CGameInfoEx::SetResultData(const uint8_t* data, size_t length) {
    if (data == nullptr || length < kResultDataSize) {
        return false;
    }
    // Status 0 also clears the playing bit, so IsGameStarted answers 0 once a result is in.
    SetStatus(0);
    std::memcpy(resultData_, data, kResultDataSize);
    return true;
}

bool CGameInfoEx::SetTableInfo(const uint8_t* data, size_t length) {
    _tagGAME_TABLE_INFO record;
    if (data == nullptr || !ReadGameTableInfo(data, length, record)) {
        return false;
    }
    tableInfo_ = record;
    return true;
}

void CGameInfoEx::SetBidScore(int32_t score) {
    tableInfo_.state.nBid = score;
}
int32_t CGameInfoEx::GetBidScore() {
    return tableInfo_.state.nBid;
}
int CGameInfoEx::IsBlackDigTaken() {
    return tableInfo_.state.nPhase == kBlackDigTaken ? 1 : 0;
}

bool CGameInfoEx::SetDoubleConfig(const uint8_t* data, size_t length) {
    if (data == nullptr || length < kDoubleConfigSize) {
        return false;
    }
    std::memcpy(&doubleConfig_, data, kDoubleConfigSize);
    return true;
}

void CGameInfoEx::SetBottomCards(const int32_t cards[4]) {
    // The size comes from the destination field, so cards must point to at least that many bytes.
    std::memcpy(tableInfo_.state.nBottomCards, cards, sizeof tableInfo_.state.nBottomCards);
}

int32_t CGameInfoEx::ChairStatus(int32_t chair) const {
    if (chair < 0 || chair >= kChairStatusWords) {
        return 0;
    }
    // Status words are four bytes each and little-endian, so chair 2 is read 8 bytes past
    // kChairStatusOffset. An out-of-range chair reads as 0, with no bit set.
    return ReadI32Le(enterTable_ + kChairStatusOffset + 4 * size_t(chair));
}

void CGameInfoEx::SetChairStatus(int32_t chair, int32_t value) {
    if (chair >= 0 && chair < kChairStatusWords) {
        WriteU32Le(enterTable_ + kChairStatusOffset + 4 * size_t(chair), uint32_t(value));
    }
}

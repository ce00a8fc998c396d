/*
 * Converts the dig-pit hand record between its structs and a fixed little-endian byte layout, and
 * sets up an empty record. One template walk per struct names its words in wire order, and the
 * writer or reader passed in as visitor decides the direction, so both directions share one order.
 * A full record is the head, the last-throw word, the unit through its own codec and then the
 * tail; start data is the head alone. Writers take no length, so the caller must provide 204 or
 * 3360 bytes, while readers check the size before they touch the record.
 */
#include "table/common/dume/GameTableInfo.h"

#include <cstring>

#include "table/WireWords.h"

namespace {

// 208 is the 204-byte head plus the 4-byte last-throw chair.
constexpr size_t kUnitOffset = 208;
constexpr size_t kAfterUnitOffset = kUnitOffset + kCardsUnitWireSize;

// The words of each record in layout order; the same walk reads and writes.
template <class State, class Visit>
void VisitStateWords(State& s, Visit& visit) {
    // The walk covers 43 words: 19 single values, 20 hand cards and 4 bottom cards. Their 172
    // bytes and the 32-byte id text make the 204 of the head, so a change here must be matched in
    // the struct and the size constants.
    visit(s.nGameBoutIndex);
    visit(s.nBaseDeposit);
    visit(s.nBaseScore);
    visit(s.nDepositGame);
    visit(s.nAllFlag4000);
    visit(s.nBankerChair);
    visit(s.nCurrentChair);
    visit(s.nStatus);
    visit(s.nOperateTime);
    visit(s.nConstant90);
    visit(s.nConstant3);
    visit(s.nHandSize);
    visit(s.nCards);
    visit(s.nBid);
    visit(s.nBottomCards);
    visit(s.nPhase);
    visit(s.nTableWord);
    visit(s.nTurnSeconds);
    visit(s.nBlackDigTime);
    visit(s.nAuctionTime);
    visit(s.nTableWordCopy);
}

template <class Entry, class Visit>
void VisitEntry(Entry& e, Visit& visit) {
    visit(e.nCardId);
    visit(e.nRankIndex);
    visit(e.nSuit);
    visit(e.nReserved);
    visit(e.nState);
    visit(e.nChair);
    visit(e.nPosition);
    visit(e.nThrowCount);
}

template <class Block, class Visit>
void VisitChairBlock(Block& b, Visit& visit) {
    visit(b.nTimeWord);
    visit(b.nOperateTime);
    visit(b.nThinkSeconds);
    visit(b.nCardsLeft);
    visit(b.nAutoThrows);
    visit(b.nBombs);
    visit(b.nThrows);
    visit(b.nChairValueE);
    visit(b.nBlackDig);
    visit(b.nBid);
    visit(b.nAutoPlay);
    visit(b.nDoubleFactor);
}

// Everything after the unit on the table.
template <class Record, class Visit>
void VisitTail(Record& r, Visit& visit) {
    visit(r.nDealtCount);
    visit(r.nLevelRank);
    visit(r.nChairFlags);
    for (auto& entry : r.cards) {
        VisitEntry(entry, visit);
    }
    visit(r.nCopiedWord);
    visit(r.nBombCount);
    // Taken row by row, so the visitor gets plain arrays of 30 words.
    for (auto& row : r.nRecentResults) {
        visit(row);
    }
    visit(r.nRecentTotals);
    visit(r.nReserved3184);
    visit(r.nBlackDigFactor);
    for (auto& block : r.chairs) {
        VisitChairBlock(block, visit);
    }
    visit(r.nReserved3344);
}

void WriteState(const GameTableState& state, uint8_t* out) {
    std::memcpy(out, state.szGameId, sizeof(state.szGameId));
    WordWriter writer(out + sizeof(state.szGameId));
    VisitStateWords(state, writer);
}

void ReadState(const uint8_t* data, GameTableState& state) {
    std::memcpy(state.szGameId, data, sizeof(state.szGameId));
    // The incoming text may fill all 32 bytes without a terminator, so the last byte is given up
    // for one.
    state.szGameId[sizeof(state.szGameId) - 1] = '\0';
    WordReader reader(data + sizeof(state.szGameId));
    VisitStateWords(state, reader);
}

}  // namespace

void InitGameData(_tagGAME_TABLE_INFO* record) {
    if (record == nullptr) {
        return;
    }
    std::memset(record, 0, sizeof(*record));
    // Chair 0 is a real chair, so the zero left by the memset cannot stand for a clear table.
    record->nLastThrowChair = -1;
    record->nLevelRank = 1;
    FillMinusOne(record->state.nCards, kDumeHandCards);
    for (GameChairBlock& block : record->chairs) {
        block.nOperateTime = 20;
    }
}

void WriteGameStartData(const GameTableState& state, uint8_t* out) {
    WriteState(state, out);
}

bool ReadGameStartData(const uint8_t* data, size_t size, GameTableState& state) {
    if (size < kGameStartDataSize) {
        return false;
    }
    ReadState(data, state);
    return true;
}

void WriteGameTableInfo(const _tagGAME_TABLE_INFO& record, uint8_t* out) {
    WriteState(record.state, out);
    WriteU32Le(out + kGameStartDataSize, static_cast<uint32_t>(record.nLastThrowChair));
    WriteCardsUnit(record.unitOnTable, out + kUnitOffset);
    WordWriter writer(out + kAfterUnitOffset);
    VisitTail(record, writer);
}

bool ReadGameTableInfo(const uint8_t* data, size_t size, _tagGAME_TABLE_INFO& record) {
    if (size < kGameTableInfoSize) {
        return false;
    }
    // Decoded into a local first, so a unit that is refused leaves the caller's record as it was.
    _tagCARDS_UNIT unit;
    if (!ReadCardsUnit(data + kUnitOffset, kCardsUnitWireSize, unit)) {
        return false;
    }
    ReadState(data, record.state);
    record.nLastThrowChair = ReadI32Le(data + kGameStartDataSize);
    record.unitOnTable = unit;
    WordReader reader(data + kAfterUnitOffset);
    VisitTail(record, reader);
    return true;
}

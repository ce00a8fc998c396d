// The match block of CTable: match words, hold, wait and confirmation, the
// vote and the per-chair match values.
#include <algorithm>
#include <cstring>

#include "table/Table.h"
#include "table/TableClock.h"
#include "table/TableText.h"

namespace {

constexpr int32_t kDefaultBouts = 6;

}  // namespace

int32_t CTable::IsMatchTable() {
    return m_matchTable;
}

int32_t CTable::GetMatchOption() {
    return m_matchOption;
}

bool CTable::IsMatchOptionBit0() {
    return (m_matchOptionFlags & 0x1) != 0;
}

bool CTable::IsMatchOptionBit1() {
    return (m_matchOptionFlags & 0x2) != 0;
}

bool CTable::IsMatchOptionBit2() {
    return (m_matchOptionFlags & 0x4) != 0;
}

bool CTable::IsMatchRuleBit0() {
    return (m_matchRuleFlags & 0x1) != 0;
}

bool CTable::IsMatchRuleBit1() {
    return (m_matchRuleFlags & 0x2) != 0;
}

void CTable::ResetMatchState() {
    m_matchFlags &= ~(kMatchWaiting | kMatchConfirming);
    m_waitTick = 0;
    m_confirmValue = 0;
    std::fill(std::begin(m_confirmations), std::end(m_confirmations), -1);
    lap_bout_count = 0;
    lap_count = 0;
}

void CTable::ResetGameData(int32_t full) {
    if (full != 0) {
        m_matchTable = 0;
        m_matchId = 0;
        m_matchOption = 0;
        m_matchOptionFlags = 0;
        m_matchRuleFlags = 0;
        as_lap = 0;
        ClearResultExtra();
        NoOp224();
        NoOp244();
        bout_per_round = kDefaultBouts;
        m_boutsPerLap = kDefaultBouts;
        lap_bout_count = 0;
        total_lap = 1;
        lap_count = 0;
        std::fill(std::begin(m_resultTotals), std::end(m_resultTotals), 0);
        m_matchFlags = 0;
        m_voteTick = 0;
        m_voteInitiator = 0;
        m_voteKind = 0;
        m_voteResult = 0;
        std::memset(m_voteText, 0, sizeof(m_voteText));
        m_waitTick = 0;
        m_confirmValue = 0;
        m_extraMatchCounter = 0;
        std::fill(std::begin(m_matchReserved), std::end(m_matchReserved), 0);
        std::fill(std::begin(m_votes), std::end(m_votes), -1);
        std::fill(std::begin(m_confirmations), std::end(m_confirmations), -1);
        std::fill(std::begin(m_matchChairValues), std::end(m_matchChairValues), 1);
    }
    SetHoldFlag(0);
    m_replayTime = 0;
    m_startTime64 = 0;
    std::memset(m_replayPath, 0, sizeof(m_replayPath));
}

void CTable::ClearResultExtra() {
    m_resultExtraCount = 0;
}

void CTable::SetHoldFlag(int32_t on) {
    if (on != 0) {
        m_matchFlags |= kMatchHold;
    } else {
        m_matchFlags &= ~kMatchHold;
    }
}

bool CTable::IsHoldFlag() {
    return (m_matchFlags & kMatchHold) != 0;
}

void CTable::StartWaiting() {
    m_matchFlags |= kMatchWaiting;
    m_waitTick = TableTick();
}

void CTable::StopWaiting() {
    m_matchFlags &= ~kMatchWaiting;
    m_waitTick = 0;
}

bool CTable::IsWaiting() {
    return (m_matchFlags & kMatchWaiting) != 0;
}

void CTable::StartConfirm(int32_t value) {
    m_matchFlags |= kMatchConfirming;
    m_waitTick = TableTick();
    m_confirmValue = value;
    std::fill(std::begin(m_confirmations), std::end(m_confirmations), -1);
}

void CTable::StopConfirm() {
    m_matchFlags &= ~kMatchConfirming;
    m_waitTick = 0;
    std::fill(std::begin(m_confirmations), std::end(m_confirmations), -1);
}

bool CTable::IsConfirming() {
    return (m_matchFlags & kMatchConfirming) != 0;
}

bool CTable::IsAllConfirmed() {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c) && m_confirmations[c] != 0) {
            return false;
        }
    }
    return true;
}

int32_t CTable::SetConfirm(const int32_t* record) {
    if (record == nullptr || !IsValidChair(record[3])) {
        return 0;
    }
    m_confirmations[record[3]] = record[4];
    return 1;
}

int32_t CTable::GetFirstUnconfirmed(int32_t* out) {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c) && m_confirmations[c] == -1) {
            if (out != nullptr) {
                out[3] = c;
                out[0] = m_chairPlayers[c]->userId;
            }
            return 1;
        }
    }
    return 0;
}

void CTable::StartVote(const int32_t* request) {
    constexpr int kTextWord = 5;
    m_matchFlags |= kMatchVoting;
    m_voteTick = TableTick();
    std::fill(std::begin(m_votes), std::end(m_votes), -1);
    if (request == nullptr) {
        return;
    }
    m_voteInitiator = request[4];
    m_voteKind = request[0];
    // At most 63 bytes of the request's text, never half a character.
    CopyTextToField(m_voteText, reinterpret_cast<const char*>(request + kTextWord));
}

void CTable::EndVote() {
    m_matchFlags &= ~kMatchVoting;
    m_voteResult = 0;
    m_voteTick = 0;
    m_voteInitiator = 0;
    std::fill(std::begin(m_votes), std::end(m_votes), -1);
    std::memset(m_voteText, 0, sizeof(m_voteText));
}

bool CTable::IsVoting() {
    return (m_matchFlags & kMatchVoting) != 0;
}

bool CTable::IsVoteAgreed() {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c) && m_votes[c] != 1) {
            return false;
        }
    }
    return true;
}

int32_t CTable::SetVote(int32_t chair, int32_t vote) {
    if (!IsValidChair(chair)) {
        return 0;
    }
    m_votes[chair] = vote;
    if (vote == 1) {
        m_voteResult = IsVoteAgreed() ? 1 : 0;
    }
    return 1;
}

int64_t CTable::StampStartTime64() {
    m_startTime64 = TableUnixTime();
    return m_startTime64;
}

int32_t CTable::GetChairValue(int32_t chair) {
    return IsValidChair(chair) ? m_matchChairValues[chair] : 0;
}

int32_t CTable::SetChairValue(int32_t chair, int32_t value) {
    if (!IsValidChair(chair)) {
        return -1;
    }
    m_matchChairValues[chair] = value;
    return chair;
}

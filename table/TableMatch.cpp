// The match block of CTable: match words, hold, wait and confirmation, the
// vote and the per-chair match values.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "platform/Paths.h"
#include "table/Table.h"
#include "table/TableClock.h"
#include "table/TableText.h"

namespace {

constexpr int32_t kDefaultBouts = 6;
constexpr int32_t kResultExtraHead = 36;  // count, active players, seven reserved words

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

// Ends waiting and confirming and restarts the lap counters, but leaves the hold and voting bits,
// the match id and the options alone. In m_confirmations -1 means no answer yet, since 0 is the
// answer that confirms.
void CTable::ResetMatchState() {
    m_matchFlags &= ~(kMatchWaiting | kMatchConfirming);
    m_waitTick = 0;
    m_confirmValue = 0;
    std::fill(std::begin(m_confirmations), std::end(m_confirmations), -1);
    lap_bout_count = 0;
    lap_count = 0;
}

// With full at 0 just the hold bit, the start time and the replay fields are reset, so match
// settings, votes and deductions survive. Any other value also returns the match block to its
// defaults, including 1 for every chair value.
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
        m_preDeduct.clear();
        m_needDeduct.clear();
    }
    SetHoldFlag(0);
    m_replayTime = 0;
    m_startTime64 = 0;
    std::memset(m_replayPath, 0, sizeof(m_replayPath));
}

void CTable::AppendResultExtra(const void* block, int32_t length) {
    // Counts every call, even one that adds no bytes, so the number is not derivable from the
    // buffer size.
    ++m_resultExtraCount;
    // Only the part behind the common result head is kept: with a head of 80, a block of 100 bytes
    // adds its last 20.
    const int32_t head = GetGameResultSize();
    if (block != nullptr && length > head) {
        m_resultExtra.Append(static_cast<const uint8_t*>(block) + head,
                             static_cast<uint32_t>(length - head));
    }
}

void CTable::ClearResultExtra() {
    m_resultExtra.Clear();
    m_resultExtraCount = 0;
}

int32_t CTable::GetResultExtraSize() {
    return static_cast<int32_t>(m_resultExtra.GetSize()) + kResultExtraHead;
}

// Writes the block count at byte 0, the active players at byte 4, zeros up to byte 35 and the
// collected bytes from 36 on. With 20 collected bytes the buffer needs 56. A null or short buffer
// is left untouched.
int32_t CTable::FillResultExtra(void* out, int32_t length) {
    if (out == nullptr || length < GetResultExtraSize()) {
        return 0;  // the buffer must hold the whole block
    }
    auto* bytes = static_cast<uint8_t*>(out);
    std::memset(bytes, 0, kResultExtraHead);
    WriteU32Le(bytes, static_cast<uint32_t>(m_resultExtraCount));
    WriteU32Le(bytes + 4, static_cast<uint32_t>(GetActivePlayerCount()));
    if (m_resultExtra.GetSize() != 0) {
        std::memcpy(bytes + kResultExtraHead, m_resultExtra.GetData(), m_resultExtra.GetSize());
    }
    return 1;
}

// Builds the path and creates its day folder, but opens no file. m_replayTime comes from the unix
// time source, while the folder and the stamp in the name use local time.
void CTable::MakeReplayFilePath() {
    m_replayTime = TableUnixTime();
    const plat::LocalTime t = TableLocalTime();
    char day[16];
    std::snprintf(day, sizeof(day), "%04d%02d%02d", t.year, t.month, t.day);
    const std::string folder =
        plat::JoinPath(plat::ProgramFolder(), std::string("Replay/archive_") + day) + "/";
    MakeDirectoryPath(folder, true);
    // Packs date and time into one decimal number; 14:07:09 gives the last six digits 140709. The
    // year is widened first because the 14-digit result does not fit 32 bits.
    const int64_t stamp = (int64_t{t.year} * 10000 + t.month * 100 + t.day) * 1000000 +
                          t.hour * 10000 + t.minute * 100 + t.second;
    char name[96];
    std::snprintf(name, sizeof(name), "%d_%d_%d_%d_%" PRId64 ".rep", m_matchId, m_roomId, m_tableNo,
                  m_gameBoutIndex, stamp);
    CopyTextToField(m_replayPath, (folder + name).c_str());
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
    // Waiting and confirming share m_waitTick: starting either one restarts it, and stopping
    // either one sets it to 0.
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
    // Answers to an earlier confirmation must not count for this one.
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

// Only 0 counts as confirmed; -1 and every other answer hold the result back. Empty and offline
// chairs are passed over, so a table with nobody online is confirmed.
bool CTable::IsAllConfirmed() {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c) && m_confirmations[c] != 0) {
            return false;
        }
    }
    return true;
}

// Word 3 of the record is the chair and word 4 its answer, so the record must hold at least five
// words.
int32_t CTable::SetConfirm(const int32_t* record) {
    if (record == nullptr || !IsValidChair(record[3])) {
        return 0;
    }
    m_confirmations[record[3]] = record[4];
    return 1;
}

// Looks for chairs still at -1. A chair that gave a nonzero answer is not found here, although it
// keeps IsAllConfirmed false. Only words 0 (user id) and 3 (chair) of out are written, and nothing
// when the result is 0.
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

// The request carries the kind in word 0, the initiator in word 4 and the text from word 5, which
// is byte 20. A null request still opens the vote with all votes at -1.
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

// Clears the result along with the votes, so m_voteResult has to be read before this call.
// m_voteKind keeps its value.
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

// Needs a vote of exactly 1 from each online player; -1, not voted yet, blocks agreement just as a
// refusal does.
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
        // The vote is stored first because IsVoteAgreed reads it. With three players online the
        // first two votes of 1 leave the result at 0 and the third sets it to 1.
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

// Returns the chair itself on success, so 0 is a valid answer for chair 0 and only -1 means
// failure.
int32_t CTable::SetChairValue(int32_t chair, int32_t value) {
    if (!IsValidChair(chair)) {
        return -1;
    }
    m_matchChairValues[chair] = value;
    return chair;
}

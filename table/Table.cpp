/*
 * Holds the state of one table: its users and chairs, the status word, the values of the running
 * hand, and the actions and text kept for the record. SetRoomInfo stores the room's settings and
 * puts the table in its first status, from which AddStatus, RemoveStatus and SetStatus move it on,
 * stamping m_statusTick at each change. Reset(0) clears a hand, ResetGame also clears scores and
 * bout counts but keeps the users, and Reset(1) deletes the users too. Changes to who sits where
 * take m_secondLock. The Fill methods copy parts of this state into blocks for the room.
 */
#include "table/Table.h"

#include <algorithm>
#include <cstring>

#include "comm/LittleEndian.h"
#include "table/CardRules.h"
#include "table/TableClock.h"
#include "table/TableText.h"

namespace {

// Words are written little-endian, so the blocks read the same on any host;
// a word that does not fit the buffer is left out.
void PutWord(void* buffer, int32_t length, int32_t index, int32_t value) {
    // The whole word must fit: word 4 needs a length of at least 20, so a buffer of 18 bytes gets
    // words 0 to 3 and no part of the next.
    if ((index + 1) * 4 <= length) {
        WriteU32Le(static_cast<uint8_t*>(buffer) + index * 4, static_cast<uint32_t>(value));
    }
}

void ZeroFill(void* buffer, int32_t length) {
    if (buffer != nullptr && length > 0) {
        std::memset(buffer, 0, static_cast<size_t>(length));
    }
}

}  // namespace

CTable::CTable(int32_t roomId, int32_t tableNo, int32_t levelScheme, int32_t chairCount,
               int32_t gameFlags, int32_t extraSetting, int32_t /*reserved*/)
    : m_roomId(roomId),
      m_tableNo(tableNo),
      m_levelScheme(levelScheme),
      // Every per-chair array holds eight chairs.
      m_chairCount(std::clamp(chairCount, 1, kMaxChairs)),
      m_gameFlags(gameFlags),
      m_extraSetting(extraSetting) {
    // A derived class does not exist yet at this point, so virtual calls made inside Reset end at
    // CTable's versions, and a derived class must set up its own data. The room settings are
    // cleared apart because Reset leaves them as they are.
    CTable::Reset(1);
    m_roomSettings = {};
    ClearDepositSnapshots();
}

CTable::~CTable() {
    // Frees the remaining users. Derived parts are already destroyed here, so their own cleanup
    // belongs in their destructors.
    CTable::Reset(1);
}

// ---------------------------------------------------------------- room settings

int32_t CTable::SetRoomInfo(const TableRoomSettings& settings) {
    // Call this after a full reset, not before: Reset(1) would set the bout index taken from the
    // settings back to 0.
    m_roomSettings = settings;
    m_gameBoutIndex = m_roomSettings.words[kRoomWordBoutIndex];
    const uint32_t now = TableTick();
    m_actionTick = now;
    m_statusTick = now;
    // Replaces the whole word, so playing or break bits from earlier do not survive.
    return SetStatus(kStatusRoomInfo);
}

void CTable::ClearRoomInfo() {
    m_roomSettings = {};
}

bool CTable::HasRoomInfo() {
    // Looks at the stored settings, not at the kStatusRoomInfo bit. ClearRoomInfo therefore turns
    // this false while the status word stays unchanged.
    return m_roomSettings.words[kRoomWordRunning] != 0;
}

int32_t CTable::GetRoomWord1() {
    return m_roomSettings.words[kRoomWordRunning];
}

// ---------------------------------------------------------------- resets

int32_t CTable::Reset(int32_t full) {
    // A nonzero value also removes users, scores and bout data; with 0 just the part after this
    // block runs.
    if (full != 0) {
        // The online checks may run on another thread; they must never see a
        // chair's user while it is being removed.
        plat::ScopedLock chairsLock(m_secondLock);
        for (auto it = m_users.begin(); it != m_users.end();) {
            if (it->second == nullptr) {
                ++it;
                continue;
            }
            // The id is needed to drop the entry in m_userObjects, so that comes before the map
            // entry goes. m_users owns its users, hence the delete, and erase returns the next
            // entry so the loop can go on.
            m_userObjects.erase(it->first);
            delete it->second;
            it = m_users.erase(it);
        }
        for (auto& lookers : m_lookers) {
            lookers.clear();
        }
        // Chair pointers do not own their users and may name ones just deleted, so they are
        // cleared before the lock is released.
        std::fill(std::begin(m_chairPlayers), std::end(m_chairPlayers), nullptr);
        m_tableOwner = 0;
        m_ownerChanged = 0;
        std::fill(std::begin(m_startAdmission), std::end(m_startAdmission), 0);
        m_baseScore = 0;
        m_baseDeposit = 0;
        m_stake = {};
        m_boutNumber = 0;
        m_gameBoutIndex = 0;
        m_bankerChair = 0;
        std::fill(std::begin(m_chairGroups), std::end(m_chairGroups), -1);
        m_starter = 0;
        std::fill(std::begin(m_leaveTicks), std::end(m_leaveTicks), 0u);
        std::fill(std::begin(m_absenceCounters), std::end(m_absenceCounters), 0);
        m_extraValue = 0;
        m_chairMap.clear();
        m_resetTick = TableTick();
        ZeroPlayerTables();
    }
    // From here on the values belong to a single hand and go in both kinds of reset. The users,
    // base score, bout index and banker are not touched, so the next hand can build on them.
    std::memset(m_gameIdText, 0, sizeof(m_gameIdText));
    m_startTime = 0;
    m_status = 0;
    m_statusTick = TableTick();
    // Chair 0 is a real chair, so -1 stands for nobody's turn.
    m_currentChair = -1;
    m_actionTick = 0;
    m_turnStartTick = 0;
    m_turnLimit = 0;
    ClearHandValues();
    std::fill(std::begin(m_chairFlags), std::end(m_chairFlags), 0);
    m_resultMode = 0;
    std::fill(std::begin(m_resultFlags), std::end(m_resultFlags), 0);
    m_pendingResult.clear();
    m_pendingChair = -1;
    StopCountdown();
    ClearDepositSnapshots();
    std::fill(std::begin(m_lossReliefs), std::end(m_lossReliefs), 0);
    // Takes m_secondLock itself, which is why it stands outside the locked block above.
    ClearLockedValue();
    m_startTimeCopy = 0;
    m_actions.clear();
    // Gets the full flag passed on, so it can tell a new hand from an emptied table. Anything it
    // puts into m_valueMap or m_recordText is wiped by the next steps.
    ResetGameData(full);
    m_valueMap.clear();
    // str() empties the text but leaves the stream's error state; clear() resets that state and
    // does not touch the text. Both are needed for a fresh record.
    m_recordText.str(std::string());
    m_recordText.clear();
    std::memset(m_recordExtra, 0, sizeof(m_recordExtra));
    return 1;
}

// Chair values B to E, thinking totals, counters, the ready matrix and the
// turn ticks: what every hand starts without.
void CTable::ClearHandValues() {
    // Runs over the full array size, not m_chairCount, so that unused chairs hold zeros as well.
    // Chair value A is not among these; ClearChair resets it.
    for (int32_t c = 0; c < kMaxChairs; ++c) {
        m_chairValueB[c] = 0;
        m_chairValueC[c] = 0;
        m_chairValueD[c] = 0;
        m_chairValueE[c] = 0;
        m_thinkingTotals[c] = 0;
        m_chairCounters[c] = 0;
        m_chairTurnTicks[c] = 0;
        std::fill(std::begin(m_readyMatrix[c]), std::end(m_readyMatrix[c]), 0);
    }
}

void CTable::ClearDepositSnapshots() {
    std::fill(std::begin(m_depositSnapshots), std::end(m_depositSnapshots), TableDepositSnapshot{});
}

void CTable::ZeroPlayerTables() {
    std::fill(m_playerInfoTable.begin(), m_playerInfoTable.end(), 0);
    std::fill(m_cardNameTable.begin(), m_cardNameTable.end(), 0);
}

void CTable::ClearLockedValue() {
    plat::ScopedLock lock(m_secondLock);
    m_lockedValue = 0;
}

int32_t CTable::ResetAll() {
    return Reset(1);
}

// Empties one chair and its lookers. The user object is not deleted and stays in m_users, so
// taking it out of there is a separate step.
void CTable::ClearChair(int32_t chair) {
    plat::ScopedLock chairsLock(m_secondLock);  // see Reset
    if (!InChairRange(chair)) {
        return;
    }
    m_chairPlayers[chair] = nullptr;
    m_lookers[chair].clear();
    m_chairValueA[chair] = 0;
    m_chairUserFlags[chair] = 0;
    m_chairTypeFlags[chair] = 0;
    m_leaveTicks[chair] = 0;
    m_chairValueB[chair] = 0;
    m_chairValueC[chair] = 0;
    m_chairValueD[chair] = 0;
    m_thinkingTotals[chair] = 0;
    m_chairCounters[chair] = 0;
    m_chairFlags[chair] = 0;
    m_chairTurnTicks[chair] = 0;
    m_absenceCounters[chair] = 0;
    m_chairGroups[chair] = -1;
    m_chairMap.erase(chair);
}

// Starts the game over with the same people: users, chair pointers and lookers stay, while scores,
// bout counts, banker and hand values go. Unlike Reset, it leaves the stored actions and the
// record text alone.
void CTable::ResetGame() {
    std::fill(std::begin(m_startAdmission), std::end(m_startAdmission), 0);
    m_baseScore = 0;
    m_baseDeposit = 0;
    m_stake = {};
    m_boutNumber = 0;
    m_gameBoutIndex = 0;
    m_bankerChair = 0;
    m_starter = 0;
    m_status = 0;
    m_statusTick = TableTick();
    m_currentChair = -1;
    m_actionTick = 0;
    m_turnStartTick = 0;
    m_gameStartTick = 0;
    m_turnLimit = 0;
    m_resultMode = 0;
    m_pendingResult.clear();
    m_pendingChair = -1;
    std::fill(std::begin(m_resultFlags), std::end(m_resultFlags), 0);
    ClearHandValues();
    ClearDepositSnapshots();
    ZeroPlayerTables();
    m_resetTick = TableTick();
    ClearLockedValue();
    ResetMatchState();
}

// ---------------------------------------------------------------- status word

int32_t CTable::AddStatus(int32_t bits) {
    m_statusTick = TableTick();
    m_status |= bits;
    // Playing ends the room-info state, so adding the playing bit drops the other one. SetStatus
    // has no such rule and stores just what it is given.
    if ((bits & kStatusPlaying) != 0) {
        m_status &= ~kStatusRoomInfo;
    }
    return m_status;
}

// Works on a word supplied by the caller but stamps the table's own m_statusTick, even when the
// pointer is null.
int32_t CTable::OrFlags(int32_t* word, int32_t bits) {
    m_statusTick = TableTick();
    if (word == nullptr) {
        return 0;
    }
    *word |= bits;
    return *word;
}

int32_t CTable::RemoveStatus(int32_t bits) {
    m_statusTick = TableTick();
    m_status &= ~bits;
    return m_status;
}

int32_t CTable::ClearFlags(int32_t* word, int32_t bits) {
    m_statusTick = TableTick();
    if (word == nullptr) {
        return 0;
    }
    *word &= ~bits;
    return *word;
}

int32_t CTable::SetStatus(int32_t value) {
    m_statusTick = TableTick();
    m_status = value;
    return m_status;
}

int32_t CTable::SetPlaying() {
    return AddStatus(kStatusPlaying);
}

// Restarts the status time without changing a bit.
int32_t CTable::SetWaiting() {
    m_statusTick = TableTick();
    return m_status;
}

int32_t CTable::SetBreak() {
    return AddStatus(kStatusBreak);
}

int32_t CTable::ClearBreak() {
    return RemoveStatus(kStatusBreak);
}

bool CTable::IsPlaying() {
    return (m_status & kStatusPlaying) != 0;
}

bool CTable::IsStatusBit2() {
    return (m_status & kStatusRoomInfo) != 0;
}

int32_t CTable::SetResultMode(int32_t flag) {
    // The modes are separate bits: 8 or 4 from here, 2 from SetResultModeTwo, and 0 after a reset.
    m_resultMode = flag != 0 ? 8 : 4;
    return m_resultMode;
}

int32_t CTable::SetResultModeTwo() {
    m_resultMode = 2;
    return m_resultMode;
}

// ---------------------------------------------------------------- chair predicates

bool CTable::AllChairsHaveUserFlag(int32_t flag, bool seatedOnly) {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (seatedOnly && m_chairPlayers[c] == nullptr) {
            continue;
        }
        // Every bit of flag must be present: a chair with 0x4 fails a test for 0x6. With
        // seatedOnly and no one seated, no chair is tested and the answer is true.
        if ((m_chairUserFlags[c] & flag) != flag) {
            return false;
        }
    }
    return true;
}

bool CTable::AnyChairHasUserFlag(int32_t flag) {
    return AnyHasBits(m_chairUserFlags, m_chairCount, flag) != 0;
}

bool CTable::AnyChairHasTypeFlag(int32_t flag) {
    return AnyHasBits(m_chairTypeFlags, m_chairCount, flag) != 0;
}

bool CTable::IsSeatedOnline(int32_t chair) {
    return IsValidChair(chair) && m_chairPlayers[chair] != nullptr &&
           m_chairPlayers[chair]->offline == 0;
}

bool CTable::IsSpecialRoom() {
    return (m_gameFlags & kGameFlagSpecialRoom) != 0 || AnyChairHasUserFlag(0x100000);
}

bool CTable::NoChairHasFlag4() {
    // True as soon as one chair lacks 0x4, with empty chairs counted too; it is false when all of
    // them have it.
    return !AllChairsHaveUserFlag(0x4, false);
}

bool CTable::AnyChairHasFlag400() {
    return AnyChairHasUserFlag(0x400);
}

bool CTable::AnyChairHasFlag80000() {
    return AnyChairHasUserFlag(0x80000);
}

bool CTable::AnyChairHasFlag200() {
    return AnyChairHasUserFlag(0x200);
}

bool CTable::AnyChairHasType1() {
    return AnyChairHasTypeFlag(0x1);
}

bool CTable::AnyChairHasType1b() {
    return AnyChairHasTypeFlag(0x1);
}

bool CTable::AnyChairHasType2() {
    return AnyChairHasTypeFlag(0x2);
}

bool CTable::AnyChairHasType40() {
    return AnyChairHasTypeFlag(0x40);
}

bool CTable::IsRankedGame() {
    // A match table must also have rule bit 0x4, while an ordinary table needs just a chair with
    // type flag 0x1000.
    return (IsMatchTable() == 0 || (m_matchRuleFlags & 0x4) != 0) && AnyChairHasTypeFlag(0x1000);
}

// A limit of 0 means no limit. The result block must reach at least to word 48 + m_chairCount - 1.
bool CTable::IsOverLimit(const int32_t* result) {
    constexpr int kDepositChanges = 48;  // word of the result block
    if ((m_gameFlags & kGameFlagWinLimit) == 0 || m_stake.winLimit == 0 || result == nullptr) {
        return false;
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // Chair 2 is read from word 50. Reaching the limit is enough: with a limit of 1000, a
        // change of exactly 1000 gives true.
        if (result[kDepositChanges + c] >= m_stake.winLimit) {
            return true;
        }
    }
    return false;
}

bool CTable::IsChairFlag28(int32_t chair) {
    // Either bit will do, 0x20 or 0x8.
    return IsValidChair(chair) && (m_chairFlags[chair] & 0x28) != 0;
}

bool CTable::IsChairFlag10(int32_t chair) {
    return IsValidChair(chair) && (m_chairFlags[chair] & 0x10) != 0;
}

bool CTable::IsChairUserFlag40000000(int32_t chair) {
    return IsValidChair(chair) && m_chairPlayers[chair] != nullptr &&
           (m_chairPlayers[chair]->userFlags & kUserFlag40000000) != 0;
}

int32_t CTable::SetChairFlag2(int32_t chair) {
    if (IsValidChair(chair)) {
        m_chairFlags[chair] |= kChairPresent;
    }
    return chair;
}

// Returns the new count, which starts at 1 after a reset, or -1 for a chair that is not valid.
int32_t CTable::IncChairCounter(int32_t chair) {
    if (!IsValidChair(chair)) {
        return -1;
    }
    return ++m_chairCounters[chair];
}

bool CTable::AreOthersReady(int32_t chair) {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (c == chair) {
            continue;
        }
        const TableUser* player = m_chairPlayers[c];
        const bool excused = InChairRange(chair) && m_readyMatrix[chair][c] != 0;
        // Empty chairs and offline players hold nobody up, nor does a player marked in this
        // chair's row of m_readyMatrix. If the given chair is out of range, no one is skipped or
        // excused, so the question covers the whole table.
        if (player != nullptr && player->offline == 0 && m_chairValueC[c] == 0 && !excused) {
            return false;
        }
    }
    return true;
}

int32_t CTable::FillReadyInfo(int32_t* out, const std::map<int32_t, std::string>& levelNames) {
    constexpr int kFirstRecord = 5;
    constexpr int kRecordWords = 13;
    if (out == nullptr) {
        return 0;
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // All chairs are tested before the first write, so a table that is not ready leaves out
        // untouched.
        if ((m_chairFlags[c] & kChairReady) == 0) {
            return 0;
        }
    }
    out[0] = m_chairCount;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        if (player == nullptr) {
            // By now the chair count and earlier records may be written, so the caller may use the
            // block just when the result is 1.
            return 0;
        }
        // Chair 2 starts at word 5 + 2 * 13 = 31, and four chairs need 57 words in all. Words 1 to
        // 4 are not written here.
        int32_t* record = out + kFirstRecord + c * kRecordWords;
        record[0] = player->userId;
        record[1] = c;
        record[2] = player->score;
        record[3] = player->deposit;
        record[4] = player->level;
        // Zeros make the name empty when the level is not in the map. Its 32 bytes fill words 5 to
        // 12, the rest of the 13-word record.
        char name[32] = {};
        const auto level = levelNames.find(player->level);
        if (level != levelNames.end()) {
            CopyTextToField(name, level->second.c_str());
        }
        std::memcpy(record + 5, name, sizeof(name));
    }
    return 1;
}

int32_t CTable::GetActivePlayerCount() {
    int32_t count = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // A seated user whose id is 0 or below is not counted.
        count += m_chairPlayers[c] != nullptr && m_chairPlayers[c]->userId > 0 ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------- blocks for the room

int32_t CTable::FillEnterGameInfo(void* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) {
        return 0;
    }
    ZeroFill(buffer, length);
    int32_t word = 0;
    for (const int32_t value : {m_roomId, m_tableNo, m_chairCount, m_baseScore, m_baseDeposit}) {
        PutWord(buffer, length, word++, value);
    }
    // Steps over all eight chair words, even for unused chairs, so the bout index stays at word 13
    // and the kick time at word 14. With four chairs, words 9 to 12 remain zero. The complete
    // block takes 60 bytes; a shorter buffer still returns 1 with fewer words.
    for (int32_t c = 0; c < kMaxChairs; ++c, ++word) {
        if (c < m_chairCount) {
            PutWord(buffer, length, word, m_chairFlags[c]);
        }
    }
    PutWord(buffer, length, word++, m_gameBoutIndex);
    PutWord(buffer, length, word++, GetKickTime());
    return 1;
}

// Returns 1 even for a null or empty buffer, where CSkTable's version returns 0.
int32_t CTable::FillTableInfo(void* buffer, int32_t length, int32_t, int32_t) {
    ZeroFill(buffer, length);
    return 1;
}

int32_t CTable::FillStartData(void* buffer, int32_t length, int32_t, int32_t) {
    ZeroFill(buffer, length);
    return 1;
}

int32_t CTable::FillExtraInfo(void* buffer, int32_t length, int32_t) {
    ZeroFill(buffer, length);
    return 1;
}

// ---------------------------------------------------------------- maps, actions, record

void CTable::SetMapValue(int32_t key, int32_t value) {
    m_valueMap[key] = value;
}

int32_t CTable::GetMapValue(int32_t key) {
    // Asking for an unknown key adds it with the value 0. AnyMapValueSet is not affected, as it
    // looks for values other than 0.
    return m_valueMap[key];
}

bool CTable::AnyMapValueSet() {
    return std::any_of(m_valueMap.begin(), m_valueMap.end(),
                       [](const auto& entry) { return entry.second != 0; });
}

int32_t CTable::GetChairMapValue(int32_t key) {
    const auto found = m_chairMap.find(key);
    // An unknown key gives -1 and is not added, so a stored 0 can be told from no entry.
    return found != m_chairMap.end() ? found->second : -1;
}

void CTable::SetChairMapValue(int32_t key, int32_t value) {
    m_chairMap[key] = value;
}

int32_t CTable::GetActionCount() {
    return static_cast<int32_t>(m_actions.size());
}

void CTable::AddAction(const _tagTABLE_ACTION& action) {
    m_actions.push_back(action);
}

const _tagTABLE_ACTION* CTable::GetAction(int32_t index) {
    // Actions are numbered from 1: index 1 is the first one added, and 0 gives null. The pointer
    // is valid no longer than the next Reset, which empties the list.
    if (index < 1 || index > GetActionCount()) {
        return nullptr;
    }
    return &m_actions[static_cast<size_t>(index - 1)];
}

void CTable::SetRecordFlags(uint32_t flags) {
    m_recordFlags = flags;
}

bool CTable::IsRecording() {
    // Either of the two lowest bits turns recording on; higher bits alone do not.
    return (m_recordFlags & 3u) != 0;
}

std::string CTable::CardsToText(const int32_t*, int32_t) {
    return std::string();
}

std::string CTable::IntsToText(const int32_t* values, int32_t count) {
    std::string text;
    for (int32_t i = 0; values != nullptr && i < count; ++i) {
        if (values[i] == -1) {
            continue;
        }
        // Tests the text, not the index, because skipped entries may come first: -1, 3, -1, 5
        // becomes "3,5" with no leading comma.
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text;
}

#include "table/Table.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "comm/LittleEndian.h"
#include "table/CardRules.h"
#include "table/LevelTables.h"
#include "table/TableClock.h"
#include "table/TableText.h"

namespace {

// Room settings words the table reads.
constexpr int kRoomWordRunning = 1;
constexpr int kRoomWordBoutIndex = 30;
constexpr int kRoomWordBaseScore = 31;

// Words are written little-endian, so the blocks read the same on any host;
// a word that does not fit the buffer is left out.
void PutWord(void* buffer, int32_t length, int32_t index, int32_t value) {
    if ((index + 1) * 4 <= length) {
        WriteU32Le(static_cast<uint8_t*>(buffer) + index * 4, static_cast<uint32_t>(value));
    }
}

void ZeroFill(void* buffer, int32_t length) {
    if (buffer != nullptr && length > 0) {
        std::memset(buffer, 0, static_cast<size_t>(length));
    }
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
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
    CTable::Reset(1);
    m_roomSettings = {};
    ClearDepositSnapshots();
}

CTable::~CTable() {
    CTable::Reset(1);
}

// ---------------------------------------------------------------- room settings

int32_t CTable::SetRoomInfo(const TableRoomSettings& settings) {
    m_roomSettings = settings;
    m_gameBoutIndex = m_roomSettings.words[kRoomWordBoutIndex];
    const uint32_t now = TableTick();
    m_actionTick = now;
    m_statusTick = now;
    return SetStatus(kStatusRoomInfo);
}

void CTable::ClearRoomInfo() {
    m_roomSettings = {};
}

bool CTable::HasRoomInfo() {
    return m_roomSettings.words[kRoomWordRunning] != 0;
}

int32_t CTable::GetRoomWord1() {
    return m_roomSettings.words[kRoomWordRunning];
}

// ---------------------------------------------------------------- resets

int32_t CTable::Reset(int32_t full) {
    if (full != 0) {
        // The online checks may run on another thread; they must never see a
        // chair's user while it is being removed.
        plat::ScopedLock chairsLock(m_secondLock);
        for (auto it = m_users.begin(); it != m_users.end();) {
            if (it->second == nullptr) {
                ++it;
                continue;
            }
            m_userObjects.erase(it->first);
            delete it->second;
            it = m_users.erase(it);
        }
        for (auto& lookers : m_lookers) {
            lookers.clear();
        }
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
    std::memset(m_gameIdText, 0, sizeof(m_gameIdText));
    m_startTime = 0;
    m_status = 0;
    m_statusTick = TableTick();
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
    ClearLockedValue();
    m_startTimeCopy = 0;
    m_actions.clear();
    ResetGameData(full);
    m_valueMap.clear();
    m_recordText.str(std::string());
    m_recordText.clear();
    std::memset(m_recordExtra, 0, sizeof(m_recordExtra));
    return 1;
}

// Chair values B to E, thinking totals, counters, the ready matrix and the
// turn ticks: what every hand starts without.
void CTable::ClearHandValues() {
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

// ---------------------------------------------------------------- seats and users

int32_t CTable::SitDown(TableUser* user) {
    plat::ScopedLock chairsLock(m_secondLock);  // see Reset
    if (user == nullptr || GetUserCount() >= m_chairCount || !IsValidChair(user->chair) ||
        m_chairPlayers[user->chair] != nullptr) {
        return -1;
    }
    m_chairPlayers[user->chair] = user;
    m_chairFlags[user->chair] &= ~kChairPresent;
    m_users[user->userId] = user;
    return GetUserCount();
}

int32_t CTable::StandUp(int32_t userId, int32_t deleteFlag) {
    plat::ScopedLock chairsLock(m_secondLock);  // see Reset
    const auto found = m_users.find(userId);
    if (found == m_users.end() || found->second == nullptr) {
        return -1;
    }
    TableUser* user = found->second;
    const int32_t chair = user->chair;
    // Only the chair that really seats this user is emptied; a looker-on's
    // chair number names the chair it watches.
    const bool seated = IsValidChair(chair) && m_chairPlayers[chair] == user;
    if (seated) {
        m_chairPlayers[chair] = nullptr;
    }
    m_users.erase(found);
    if (deleteFlag != 0) {
        HandOverOwnership(user);
        m_userObjects.erase(userId);
        ForgetUser(userId, user, true);
    }
    if (seated) {
        ClearChair(chair);
    }
    return chair;
}

void CTable::RemoveLooker(int32_t userId, int32_t chair) {
    plat::ScopedLock chairsLock(m_secondLock);  // see Reset
    const auto found = m_users.find(userId);
    if (found != m_users.end()) {
        TableUser* user = found->second;
        const bool seated =
            user != nullptr && IsValidChair(user->chair) && m_chairPlayers[user->chair] == user;
        // A seated player is not a looker-on; it leaves through StandUp.
        if (!seated) {
            m_users.erase(found);
            ForgetUser(userId, user, true);
        }
    }
    if (IsValidChair(chair)) {
        m_lookers[chair].erase(userId);
    }
}

void CTable::RemoveUser(int32_t userId, int32_t deleteFlag) {
    plat::ScopedLock chairsLock(m_secondLock);  // see Reset
    if (deleteFlag != 0) {
        const auto found = m_users.find(userId);
        if (found != m_users.end()) {
            TableUser* user = found->second;
            if (user != nullptr && IsValidChair(user->chair) &&
                m_chairPlayers[user->chair] == user) {
                StandUp(userId, 1);  // clears the chair before the user goes
            } else {
                m_users.erase(found);
                ForgetUser(userId, user, true);
            }
        }
    }
    for (auto& lookers : m_lookers) {
        lookers.erase(userId);
    }
}

// Drops every looker-on entry of the user and, when asked, deletes it, so no
// map keeps a pointer to a deleted user.
void CTable::ForgetUser(int32_t userId, TableUser* user, bool deleteUser) {
    for (auto& lookers : m_lookers) {
        lookers.erase(userId);
    }
    if (deleteUser) {
        delete user;
    }
}

void CTable::HandOverOwnership(const TableUser* leaver) {
    if (m_users.empty()) {
        m_tableOwner = 0;
        return;
    }
    if (leaver->ownerMode != 0) {
        if (leaver->ownerId != leaver->userId) {
            return;
        }
        int32_t newOwner = 0;
        for (int32_t c = 0; c < m_chairCount; ++c) {
            const TableUser* player = m_chairPlayers[c];
            if (player != nullptr && player != leaver && player->ownerId == leaver->userId) {
                newOwner = player->userId;
                break;
            }
        }
        if (newOwner == 0) {
            return;
        }
        m_tableOwner = newOwner;
        m_ownerChanged = 1;
        for (int32_t c = 0; c < m_chairCount; ++c) {
            TableUser* player = m_chairPlayers[c];
            if (player != nullptr && player->ownerId == leaver->userId) {
                player->ownerId = newOwner;
            }
        }
        return;
    }
    if (leaver->userId == m_tableOwner) {
        m_tableOwner = 0;
        for (const auto& [id, user] : m_users) {
            if (user != nullptr) {
                m_tableOwner = id;
                break;
            }
        }
        m_ownerChanged = 1;
    }
}

bool CTable::IsPlayer(int32_t userId) {
    const auto found = m_users.find(userId);
    return found != m_users.end() && found->second != nullptr && found->second->lookerFlags == 0;
}

bool CTable::IsLooker(int32_t userId) {
    const auto found = m_users.find(userId);
    return found != m_users.end() && found->second != nullptr && found->second->lookerFlags != 0;
}

bool CTable::IsPrivilegedLooker(int32_t userId) {
    const auto found = m_users.find(userId);
    return found != m_users.end() && found->second != nullptr &&
           (found->second->userFlags & kUserFlagMayLookPrivileged) != 0 &&
           (found->second->lookerFlags & kLookerFlagPrivileged) != 0;
}

TableUser* CTable::GetPlayer(int32_t userId) {
    return IsPlayer(userId) ? m_users[userId] : nullptr;
}

TableUser* CTable::GetLooker(int32_t userId) {
    return IsLooker(userId) ? m_users[userId] : nullptr;
}

bool CTable::IsFull() {
    return GetUserCount() == m_chairCount;
}

bool CTable::IsEmpty() {
    return GetUserCount() == 0;
}

bool CTable::HasUsers() {
    return GetUserCount() > 0;
}

bool CTable::IsFullInRoom() {
    return IsFull() && GetRoomWord1() != 0;
}

bool CTable::IsValidChair(int32_t chair) {
    return chair >= 0 && chair < m_chairCount;
}

bool CTable::IsUserAtChair(int32_t userId, int32_t chair) {
    return IsValidChair(chair) && m_chairPlayers[chair] != nullptr &&
           m_chairPlayers[chair]->userId == userId;
}

int32_t CTable::GetUserCount() {
    return static_cast<int32_t>(m_users.size());
}

int32_t CTable::GetLookerCount() {
    std::set<int32_t> ids;
    for (const auto& lookers : m_lookers) {
        for (const auto& entry : lookers) {
            ids.insert(entry.first);
        }
    }
    return static_cast<int32_t>(ids.size());
}

int32_t CTable::GetUserIdOf(const TableUser* user) {
    return user != nullptr ? user->userId : 0;
}

int32_t CTable::GetUserValue(int32_t userId) {
    const auto found = m_users.find(userId);
    return found != m_users.end() && found->second != nullptr ? found->second->furtherValue2 : 0;
}

int32_t CTable::GetFirstValue(const int32_t* values) {
    return values != nullptr ? values[0] : 0;
}

void CTable::AddUserObject(std::unique_ptr<TableUserObject> object) {
    if (object != nullptr) {
        const int32_t userId = object->userId;
        m_userObjects[userId] = std::move(object);
    }
}

void CTable::RemoveUserObject(int32_t userId) {
    m_userObjects.erase(userId);
}

int32_t CTable::GetLockedValue() {
    plat::ScopedLock lock(m_secondLock);
    return m_lockedValue;
}

int32_t CTable::GetOnlinePlayerCount() {
    plat::ScopedLock lock(m_secondLock);
    int32_t count = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        count += player != nullptr && player->offline == 0 && player->IsConnected() ? 1 : 0;
    }
    return count;
}

bool CTable::IsChairOnline(int32_t chair) {
    plat::ScopedLock lock(m_secondLock);
    if (!IsValidChair(chair)) {
        return false;
    }
    const TableUser* player = m_chairPlayers[chair];
    return player != nullptr && player->offline == 0 && player->IsConnected();
}

TableUser* CTable::ChairPlayer(int32_t chair) const {
    return InChairRange(chair) ? m_chairPlayers[chair] : nullptr;
}

void CTable::SetChairUserFlags(int32_t chair, int32_t flags) {
    if (InChairRange(chair)) {
        m_chairUserFlags[chair] = flags;
    }
}

int32_t CTable::GetChairUserFlags(int32_t chair) const {
    return InChairRange(chair) ? m_chairUserFlags[chair] : 0;
}

void CTable::SetChairTypeFlags(int32_t chair, int32_t flags) {
    if (InChairRange(chair)) {
        m_chairTypeFlags[chair] = flags;
    }
}

int32_t CTable::GetChairTypeFlags(int32_t chair) const {
    return InChairRange(chair) ? m_chairTypeFlags[chair] : 0;
}

int32_t CTable::AddLooker(TableUser* user, int32_t chair) {
    if (user == nullptr || !IsValidChair(chair)) {
        return -1;
    }
    m_users[user->userId] = user;
    m_lookers[chair][user->userId] = user;
    return GetLookerCount();
}

void CTable::SetMatchWords(int32_t matchTable, int32_t matchId, int32_t option, int32_t optionFlags,
                           int32_t ruleFlags) {
    m_matchTable = matchTable;
    m_matchId = matchId;
    m_matchOption = option;
    m_matchOptionFlags = optionFlags;
    m_matchRuleFlags = ruleFlags;
}

// ---------------------------------------------------------------- status word

int32_t CTable::AddStatus(int32_t bits) {
    m_statusTick = TableTick();
    m_status |= bits;
    if ((bits & kStatusPlaying) != 0) {
        m_status &= ~kStatusRoomInfo;
    }
    return m_status;
}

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
    return (IsMatchTable() == 0 || (m_matchRuleFlags & 0x4) != 0) && AnyChairHasTypeFlag(0x1000);
}

bool CTable::IsOverLimit(const int32_t* result) {
    constexpr int kDepositChanges = 48;  // word of the result block
    if ((m_gameFlags & kGameFlagWinLimit) == 0 || m_stake.winLimit == 0 || result == nullptr) {
        return false;
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (result[kDepositChanges + c] >= m_stake.winLimit) {
            return true;
        }
    }
    return false;
}

bool CTable::IsChairFlag28(int32_t chair) {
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
        if ((m_chairFlags[c] & kChairReady) == 0) {
            return 0;
        }
    }
    out[0] = m_chairCount;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        if (player == nullptr) {
            return 0;
        }
        int32_t* record = out + kFirstRecord + c * kRecordWords;
        record[0] = player->userId;
        record[1] = c;
        record[2] = player->score;
        record[3] = player->deposit;
        record[4] = player->level;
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
        count += m_chairPlayers[c] != nullptr && m_chairPlayers[c]->userId > 0 ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------- groups

int32_t CTable::AssignSoloGroups() {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        m_chairGroups[c] = c;
    }
    return m_chairCount;
}

int32_t CTable::GetGroupCount() {
    std::set<int32_t> groups;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (m_chairGroups[c] != -1) {
            groups.insert(m_chairGroups[c]);
        }
    }
    return static_cast<int32_t>(groups.size());
}

int32_t CTable::GetGroupSize(int32_t group) {
    return static_cast<int32_t>(std::count(m_chairGroups, m_chairGroups + m_chairCount, group));
}

int32_t CTable::GetOtherGroupsSize(int32_t group) {
    int32_t count = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        count += m_chairGroups[c] != -1 && m_chairGroups[c] != group ? 1 : 0;
    }
    return count;
}

int32_t CTable::GetNextGroupMate(int32_t chair, int32_t group) {
    if (!IsValidChair(chair)) {
        return -1;  // the walk would never come back to it
    }
    for (int32_t c = GetPrevChair(chair); c != chair; c = GetPrevChair(c)) {
        if (m_chairGroups[c] == group) {
            return c;
        }
    }
    return -1;
}

int32_t CTable::GetNextOpponent(int32_t chair, int32_t group) {
    if (!IsValidChair(chair)) {
        return -1;
    }
    for (int32_t c = GetPrevChair(chair); c != chair; c = GetPrevChair(c)) {
        if (m_chairGroups[c] != group) {
            return c;
        }
    }
    return -1;
}

int32_t CTable::IsOpponentOf(int32_t a, int32_t b, int32_t score) {
    if (a == b) {
        return -score;
    }
    if (!IsValidChair(a) || !IsValidChair(b)) {
        return 0;
    }
    return m_chairGroups[a] != m_chairGroups[b] ? 1 : 0;
}

// ---------------------------------------------------------------- stake

int32_t CTable::GetBaseScore(int32_t given) {
    if (given > 0) {
        return given;
    }
    int32_t scores[kMaxChairs] = {};
    for (int32_t c = 0; c < m_chairCount; ++c) {
        scores[c] = m_chairPlayers[c] != nullptr ? m_chairPlayers[c]->score : 0;
    }
    return CalcBaseScoreFromPlayers(scores);
}

int32_t CTable::CalcBaseScoreFromPlayers(const int32_t* scores) {
    if (HasRoomInfo()) {
        return m_roomSettings.words[kRoomWordBaseScore];
    }
    return LookupLevelValue(scores, 0, m_chairCount, m_levelScheme);
}

int32_t CTable::CalcStakeFromDeposits(const int32_t* deposits, int32_t factor) {
    return CalcStakeFromMinDeposit(deposits, factor, m_chairCount);
}

int32_t CTable::CalcBaseDeposit(int32_t stakeBase) {
    int32_t deposits[kMaxChairs] = {};
    int32_t smallestPositive = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        deposits[c] = m_chairPlayers[c] != nullptr ? m_chairPlayers[c]->deposit : 0;
        if (deposits[c] > 0 && (smallestPositive == 0 || deposits[c] < smallestPositive)) {
            smallestPositive = deposits[c];
        }
    }
    const int32_t factor = AllChairsHaveUserFlag(0x2, false) ? 0 : m_tableNo;
    const int32_t stake =
        ClampToInt32(static_cast<int64_t>(stakeBase) * CalcStakeFromDeposits(deposits, factor));
    const int32_t cap = m_stake.stakeCap;
    switch (m_stake.cutMode) {
        case 0:
        case 1:
            return cap != 0 && cap < stake ? cap : stake;
        case 7:
        case 8:
        case 9:
            return cap == 0 || (smallestPositive != 0 && smallestPositive < cap) ? stake : cap;
        default:
            return stake;
    }
}

int32_t CTable::CalcLevelValue(int32_t score, int32_t scale) {
    return LookupLevelIndex(score, scale);
}

int32_t CTable::SumPerChair(const int32_t* values) {
    return values != nullptr ? SumInts(values, m_chairCount) : 0;
}

void CTable::SetExtraValue(int32_t value) {
    m_extraValue = value;
}

void CTable::SnapshotDeposits(int32_t includeOffline) {
    if (!IsRankedGame()) {
        return;
    }
    ClearDepositSnapshots();
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        if (player == nullptr || (player->offline != 0 && includeOffline == 0)) {
            continue;
        }
        TableDepositSnapshot& snapshot = m_depositSnapshots[c];
        snapshot.userId = player->userId;
        snapshot.userFlags = player->userFlags;
        snapshot.chair = player->chair;
        snapshot.lookerFlags = player->lookerFlags;
        snapshot.offline = player->offline;
        snapshot.score = player->score;
        snapshot.deposit = player->deposit;
        snapshot.level = player->level;
        snapshot.playMinutes = player->playMinutes;
        snapshot.handsPlayed = player->handsPlayed;
    }
}

void CTable::SnapshotChairDeposit(int32_t includeOffline, int32_t chair) {
    if (!IsRankedGame() || !IsValidChair(chair)) {
        return;
    }
    const TableUser* player = m_chairPlayers[chair];
    if (player == nullptr || (player->offline != 0 && includeOffline == 0)) {
        return;
    }
    m_depositSnapshots[chair].score = player->score;
    m_depositSnapshots[chair].deposit = player->deposit;
}

int32_t CTable::GetPenaltyValues(int32_t, int32_t* penalty, int32_t* scoreChange,
                                 int32_t* depositChange) {
    for (int32_t* out : {penalty, scoreChange, depositChange}) {
        if (out != nullptr) {
            *out = 0;
        }
    }
    return 0;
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
    for (int32_t c = 0; c < kMaxChairs; ++c, ++word) {
        if (c < m_chairCount) {
            PutWord(buffer, length, word, m_chairFlags[c]);
        }
    }
    PutWord(buffer, length, word++, m_gameBoutIndex);
    PutWord(buffer, length, word++, GetKickTime());
    return 1;
}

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
    return m_valueMap[key];
}

bool CTable::AnyMapValueSet() {
    return std::any_of(m_valueMap.begin(), m_valueMap.end(),
                       [](const auto& entry) { return entry.second != 0; });
}

int32_t CTable::GetChairMapValue(int32_t key) {
    const auto found = m_chairMap.find(key);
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
    if (index < 1 || index > GetActionCount()) {
        return nullptr;
    }
    return &m_actions[static_cast<size_t>(index - 1)];
}

void CTable::SetRecordFlags(uint32_t flags) {
    m_recordFlags = flags;
}

bool CTable::IsRecording() {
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
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text;
}

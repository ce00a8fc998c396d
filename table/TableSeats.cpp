// Seats and users of CTable: sitting down, standing up, looker-on entries,
// ownership hand-over and the per-chair user words.
#include <set>

#include "table/Table.h"
#include "table/TableText.h"

// Keeps the books of who sits at a table and who watches it. m_users maps the ids of seated
// players and looker-ons alike to a TableUser, m_chairPlayers points from a chair to its player,
// and m_lookers holds the watchers of each chair. These maps share raw pointers, so a user leaves
// them before ForgetUser deletes it. SitDown, StandUp, RemoveLooker and RemoveUser hold
// m_secondLock meanwhile; RemoveUser calls StandUp with it held, so the lock must be one that its
// own thread can take again.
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

// Returns the chair number the user had, or -1 when the id is unknown. With deleteFlag 0 the
// TableUser object, its looker-on entries and the ownership stay as they are; otherwise user must
// not be read after ForgetUser, which is why chair is copied first.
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
        // Runs after the erase, so the search for a new owner cannot find the leaver in m_users,
        // and before ForgetUser, because it still reads the leaver's fields.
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
    // Runs for seated and unknown users too; then only the watcher entry under this chair goes.
    if (IsValidChair(chair)) {
        m_lookers[chair].erase(userId);
    }
}

// With deleteFlag 0 only the looker-on entries go, and the user stays in m_users and on its chair.
// A seated user passes through StandUp so that ownership moves on; a looker-on is deleted without
// a hand-over.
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
    // StandUp has already erased the leaver, so an empty map means that nobody is left to own the
    // table.
    if (m_users.empty()) {
        m_tableOwner = 0;
        return;
    }
    // With ownerMode set, ownerId ties players to an owner, and only the owner's own departure
    // changes anything. If user 7 leaves while chairs 1 and 3 hold users 12 and 15 with ownerId 7,
    // user 12 becomes the owner.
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
        // The new owner's own ownerId changes as well; without that, its later departure would
        // fail the test of ownerId against userId and pass nothing on.
        for (int32_t c = 0; c < m_chairCount; ++c) {
            TableUser* player = m_chairPlayers[c];
            if (player != nullptr && player->ownerId == leaver->userId) {
                player->ownerId = newOwner;
            }
        }
        return;
    }
    // Without ownerMode the first non-null entry of m_users takes over, and that may be a
    // looker-on.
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

// Decides by lookerFlags and does not ask whether a chair holds the user.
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
    // The index operator would insert a missing id, so it runs only after IsPlayer has found the
    // key. The pointer is borrowed and ends when StandUp or RemoveUser deletes the user.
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

// Counts looker-ons too, since AddLooker enters them in m_users; SitDown, IsFull and IsEmpty work
// with this number.
int32_t CTable::GetUserCount() {
    return static_cast<int32_t>(m_users.size());
}

int32_t CTable::GetLookerCount() {
    // One user may watch several chairs, so the ids are gathered in a set: user 5 under chairs 0
    // and 2 counts once.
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

// A second object for the same user id takes the place of the first; null is ignored.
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

// Enters the same pointer in m_users and under the watched chair. Returns the number of different
// looker-ons at the whole table, or -1 for a null user or a bad chair.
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

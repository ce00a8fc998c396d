// Chair groups and the stake of CTable: who plays with whom, the base score,
// the base deposit and the deposit snapshots of ranked games.
#include <algorithm>
#include <set>

#include "table/CardRules.h"
#include "table/LevelTables.h"
#include "table/Table.h"

namespace {

// Works out who plays with whom and what a hand is worth. m_chairGroups gives each chair a group
// number, with -1 for none, and the searches for mates and opponents walk the chairs through
// GetPrevChair. The base score comes from the caller, the room or the level table, and the base
// deposit from the deposits at the table, with a cap that works differently per cut mode. In
// ranked games the settlement reads the snapshots taken here, so they must precede it.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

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
    // Starts with the neighbour and stops after a full round, so a chair is never its own mate; -1
    // means that no other chair is in the group.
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
    // A chair with group -1 passes as an opponent of a real group here, as only inequality is
    // tested, while GetOtherGroupsSize leaves it out.
    for (int32_t c = GetPrevChair(chair); c != chair; c = GetPrevChair(c)) {
        if (m_chairGroups[c] != group) {
            return c;
        }
    }
    return -1;
}

int32_t CTable::IsOpponentOf(int32_t a, int32_t b, int32_t score) {
    // Comes before the chair check, so two equal numbers give -score even when they name no chair
    // of the table.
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
    // The room's base score takes precedence, and scores is then not read.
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
            // Here the cap only lowers: cap 500 turns a stake of 800 into 500 and leaves 300
            // alone; 0 means no cap.
            return cap != 0 && cap < stake ? cap : stake;
        case 7:
        case 8:
        case 9:
            // The cap replaces even a smaller stake, unless it is 0 or the smallest positive
            // deposit lies below it. With cap 500 and stake 80, a smallest deposit of 2000 gives
            // 500, and one of 300 gives 80.
            return cap == 0 || (smallestPositive != 0 && smallestPositive < cap) ? stake : cap;
        default:
            return stake;
    }
}

int32_t CTable::CalcLevelValue(int32_t score, int32_t scale) {
    return LookupLevelIndex(score, scale);
}

int32_t CTable::SumPerChair(const int32_t* values) {
    return values != nullptr ? SaturateToInt32(SumInts64(values)) : 0;
}

void CTable::SetExtraValue(int32_t value) {
    m_extraValue = value;
}

void CTable::SnapshotDeposits(int32_t includeOffline) {
    if (!IsRankedGame()) {
        return;
    }
    // Without this, a chair skipped below would keep the figures of an earlier snapshot.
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
    // Refreshes only score and deposit; the user id stays what SnapshotDeposits wrote, and
    // CalcCutByMode passes over a snapshot whose id is not positive.
    m_depositSnapshots[chair].score = player->score;
    m_depositSnapshots[chair].deposit = player->deposit;
}

int32_t CTable::GetPenaltyValues(int32_t, int32_t* penalty, int32_t* scoreChange,
                                 int32_t* depositChange) {
    // Each output may be null; those given are set to 0.
    for (int32_t* out : {penalty, scoreChange, depositChange}) {
        if (out != nullptr) {
            *out = 0;
        }
    }
    return 0;
}

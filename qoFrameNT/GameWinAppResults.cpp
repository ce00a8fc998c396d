// A hand's result applied to the records, the score history ring, the last
// game record file and the match ranking's order.
#include <algorithm>
#include <cstring>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

// Words of the result block, each an array of eight per chair.
constexpr size_t kResultPlayerCount = 8;
constexpr size_t kResultBaseA = 96;
constexpr size_t kResultBaseB = 128;
constexpr size_t kResultScoreChange = 160;
constexpr size_t kResultSilverChange = 192;
constexpr size_t kResultLevelValue = 256;
constexpr size_t kResultLevelText = 288;
constexpr size_t kResultSkipMask = 420;

constexpr size_t kLastRecordEntry = 56;

// SortScoreList subtracts these from its sort keys, so the smallest key comes first. The gap keeps
// the own row before promoted rows and promoted rows before the rest, as long as the plain keys
// spread over less than 1000000.
constexpr int32_t kOwnEntryBonus = 10000000;
constexpr int32_t kPromotedBonus = 1000000;

// Byte offset of a chair's four-byte word: chair 3 of the score changes is at 160 + 4 * 3 = 172.
// The chair is not checked here, so callers loop from 0 and stay below kMaxPlayers.
size_t ChairWord(size_t base, int32_t chair) {
    return base + 4 * size_t(chair);
}

}  // namespace

// A block that cannot be read ends the call before any player, history or file is touched. A match
// updates matchPlayers_ only, other rooms update players_ and its game counts. Both then share the
// steps after the branch, with the views refreshed last so that they show the new figures.
void CGameWinApp::ApplyGameResult(const uint8_t* block, size_t length) {
    if (!result_.Read(block, length)) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "result block of %zu bytes dropped", length);
        return;
    }
    const bool silverRoom = IsSilverRoom() != 0;
    int32_t changes[kMaxPlayers] = {};
    if (IsMatch() != 0) {
        // The count comes from the block, so it is clamped before it drives an index: -1 becomes 0
        // and the loop does not run.
        const int32_t count = std::clamp(result_.I32(kResultPlayerCount), 0, kMaxPlayers);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t base = result_.I32(ChairWord(kResultBaseA, i));
            // Both figures start from the same base word: base 500 with changes 20 and -5 gives
            // 520 and 495.
            matchPlayers_[i].SetI32(188, base + result_.I32(ChairWord(kResultScoreChange, i)));
            matchPlayers_[i].SetI32(192, base + result_.I32(ChairWord(kResultSilverChange, i)));
        }
    } else {
        // Bit n leaves chair n as it is, so a mask of 5 skips chairs 0 and 2. A skipped chair has
        // no game counted, though its change still goes to the score history.
        const uint32_t skip = result_.U32(kResultSkipMask);
        const int32_t chairs = std::min(GetChairCount(), kMaxPlayers);
        for (int32_t chair = 0; chair < chairs; ++chair) {
            _tagUSER_DATA& user = players_[chair];
            if (user.userId() == 0 || (skip & (1u << chair)) != 0) {
                continue;
            }
            const int32_t scoreChange = result_.I32(ChairWord(kResultScoreChange, chair));
            const int32_t silverChange = result_.I32(ChairWord(kResultSilverChange, chair));
            user.SetI32(84, result_.I32(ChairWord(kResultLevelValue, chair)));
            user.SetText(
                88, kLevelTextWidth,
                result_.Text(kResultLevelText + kLevelTextWidth * size_t(chair), kLevelTextWidth));
            // The totals are rebuilt from the block's base values, not added to the old ones.
            // Applying the same block twice gives the same totals but counts the game twice.
            user.SetI32(104, result_.I32(ChairWord(kResultBaseA, chair)) + scoreChange);
            user.SetI32(80, result_.I32(ChairWord(kResultBaseB, chair)) + silverChange);
            user.SetI32(132, user.gamesPlayed() + 1);
            // The room's own currency decides the outcome, and exactly one of the three counters
            // goes up; a change of 0 is a draw.
            const int32_t change = silverRoom ? silverChange : scoreChange;
            if (change >= 1) {
                user.SetI32(120, user.wins() + 1);
            } else if (change < 0) {
                user.SetI32(124, user.losses() + 1);
            } else {
                user.SetI32(128, user.draws() + 1);
            }
        }
    }
    for (int32_t chair = 0; chair < kMaxPlayers; ++chair) {
        changes[chair] =
            result_.I32(ChairWord(silverRoom ? kResultSilverChange : kResultScoreChange, chair));
    }
    SaveLastRecord();
    AddScoreHistory(changes);
    RefreshAdvertBar();
    RefreshUserList();
    ResetLookOnPermissions();
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->ShowSelectedUserCard();
    }
}

// All chairs of a hand share one column, so the counter moves on only after the loop. At kColumns
// hands the column wraps to 0 and the oldest hand is overwritten, while totals still include it.
void CGameWinApp::AddScoreHistory(const int32_t values[kMaxPlayers]) {
    const int32_t chairs = std::min(GetChairCount(), kMaxPlayers);
    const int32_t column = scoreHistory_.counter % ScoreHistory::kColumns;
    for (int32_t chair = 0; chair < chairs; ++chair) {
        scoreHistory_.rows[chair][column] = values[chair];
        scoreHistory_.totals[chair] += values[chair];
    }
    ++scoreHistory_.counter;
}

// The record starts zeroed and keeps a fixed size, so an empty chair is an entry with user id 0.
bool CGameWinApp::SaveLastRecord() {
    uint8_t record[kLastRecordSize] = {};
    // At least 1, because the count is the divisor below.
    const int32_t chairs = std::clamp(GetChairCount(), 1, kMaxPlayers);
    const int32_t own = GetChairNO();
    for (int32_t chair = 0; chair < chairs; ++chair) {
        const _tagUSER_DATA& user = players_[chair];
        if (user.userId() == 0) {
            continue;
        }
        // Entries are ordered from the own chair, which gets 0. The remainder of a negative number
        // is negative in C++, hence the added count: own 2, chair 0 of 4 gives (-2 + 4) % 4 = 2.
        const int32_t k = ((chair - own) % chairs + chairs) % chairs;
        uint8_t* entry = record + kLastRecordEntry * size_t(k);
        WriteU32Le(entry, uint32_t(user.userId()));
        WriteU32Le(entry + 4, user.userFlags());
        const std::string name = user.userName();
        const std::string remark = user.remark();
        // One byte less than the width is copied, so a long name is cut and still ends in a zero
        // from the cleared record.
        std::memcpy(entry + 8, name.data(), std::min<size_t>(name.size(), kUserNameWidth - 1));
        std::memcpy(entry + 40, remark.data(), std::min<size_t>(remark.size(), kRemarkWidth - 1));
    }
    GetTempDir();  // makes the folder
    const std::string path = GetLastRecordFile();
    if (WriteBufferToFile(path.c_str(), record, sizeof record) == 0) {
        WriteLogEntry(JORLOG_SITE(kLogError),
                      "Create user last record data file[%s] failed!!!\r\n\r\n", path.c_str());
        return false;
    }
    return true;
}

// The buffer must hold kLastRecordSize bytes. It is cleared first, so a failed read leaves zeros
// and a short file leaves its tail zero; a longer file is cut.
bool CGameWinApp::LoadLastRecord(uint8_t* buffer) {
    std::memset(buffer, 0, kLastRecordSize);
    uint32_t size = 0;
    const std::string path = GetLastRecordFile();
    std::unique_ptr<uint8_t[]> bytes = ReadWholeFile(path.c_str(), size);
    if (!bytes) {
        return false;
    }
    std::memcpy(buffer, bytes.get(), std::min<size_t>(size, kLastRecordSize));
    return true;
}

void CGameWinApp::SortScoreList() {
    const int32_t count = ScoreListCount();
    if (count == 0) {
        return;
    }
    // The promoted rows are known by their position before sorting, so all keys are made before
    // the first swap. Own key 30 becomes -9999970, a promoted 5 becomes -999995 and another row's
    // 1 stays 1, which is their final order.
    const bool promotion = scoreListHead_.I32(20) != 0;
    const int32_t promoted = scoreListHead_.I32(8);
    int32_t keys[kScoreListCapacity];
    for (int32_t i = 0; i < count; ++i) {
        keys[i] = scoreList_[i].I32(12);
        if (scoreList_[i].I32(0) == GetUserID()) {
            keys[i] -= kOwnEntryBonus;
        } else if (promotion && i < promoted) {
            keys[i] -= kPromotedBonus;
        }
    }
    // Each position in turn takes the smallest key after it.
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            if (keys[j] < keys[i]) {
                // Key and row must move together, or later comparisons would judge the wrong row.
                // Rows with equal keys may change their order.
                std::swap(keys[i], keys[j]);
                std::swap(scoreList_[i], scoreList_[j]);
            }
        }
    }
    SendSceneEvent(GetSubSystem(), 80000022, 0);
    SendSceneEvent(GetMainGame(), 80000022, 0);
}

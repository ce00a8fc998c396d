// The extended results of a match hand: after the result block a 16-word
// summary and one 54-word record per active player, with running per-chair
// totals; and the table information with the match counters after it.
#include <algorithm>
#include <cstring>

#include "comm/LittleEndian.h"
#include "table/Table.h"
#include "table/TableClock.h"

namespace {

constexpr int32_t kSummaryWords = 16;
constexpr int32_t kRecordWords = 54;
// Copied records start 159 words apart, though only 54 words of each are written; the rest stays
// as the receiver left it.
constexpr int32_t kCopyStrideWords = 636 / 4;
// Seven counters take 28 bytes, which leaves 64 for user ids, enough for 16 chairs.
constexpr int32_t kTableInfoExTail = 92;

}  // namespace

// In bytes: 216 is one record of 54 words and 64 is the summary. Three active players add 648 + 64
// = 712 to the plain result.
int32_t CTable::GetResultsSize() {
    return GetGameResultSize() + 216 * GetActivePlayerCount() + 64;
}

// GetGameResultSize counts bytes while the block is addressed in words, hence the division by 4.
int32_t* CTable::ResultRecordsOf(int32_t* block) {
    return block + GetGameResultSize() / 4 + kSummaryWords;
}

// The caller must have put each bout score into word 2 of the packed records beforehand; the rest
// is written around it, in place.
int32_t CTable::BuildResultRecords(int32_t* block, int32_t a, int32_t winner) {
    if (block == nullptr) {
        return 0;
    }
    // This comes first because the summary below copies the flags and the banker side out of the
    // filled block.
    FillGameResult(block, a, winner);
    int32_t* summary = block + GetGameResultSize() / 4;
    const bool laps = IsLapMode() != 0;
    summary[0] = m_gameBoutIndex;
    // Bit 2 counts only in lap mode. A finished lap that also ends the match gives 1 + 0x10 + 2 =
    // 0x13.
    summary[1] = (IsMatchOver() ? 1 : 0) | (laps ? 0x10 : 0) | (laps && IsLapFinished() ? 2 : 0);
    summary[2] = GetActivePlayerCount();
    summary[3] = Stub211();
    summary[4] = m_resultMode;
    summary[5] = block[kResultFlagsWord];
    summary[6] = m_bankerChair;
    summary[7] = block[kResultBankerSide];
    summary[8] = static_cast<int32_t>(TableUnixTime() & 0xffffffff);
    summary[9] = bout_per_round;
    summary[10] = m_boutsPerLap;
    summary[11] = lap_bout_count;
    summary[12] = total_lap;
    summary[13] = lap_count;
    Stub206();
    int32_t* record = ResultRecordsOf(block);
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        // A skipped chair does not move the record pointer, so the records stay packed.
        // ForEachResultRecord uses the same test and finds them again in the same places.
        if (player == nullptr || player->userId <= 0) {
            continue;
        }
        const int32_t bout = record[2];  // the bout score the caller put there
        record[0] = player->userId;
        record[1] = c;
        // This is the total including the current bout, but m_resultTotals itself is not changed
        // here. A total of 120 and a bout of -30 give 90, with -1 in word 4.
        record[3] = SaturateToInt32(static_cast<int64_t>(m_resultTotals[c]) + bout);
        record[4] = bout > 0 ? 1 : bout < 0 ? -1 : 0;
        record[5] = m_chairGroups[c];
        NoOp210(record[6], record[14], c, 0, 0);
        record[47] = m_extraValue;
        record += kRecordWords;
    }
    return 1;
}

// Visits the record of each active player in chair order.
template <class Visit>
void CTable::ForEachResultRecord(int32_t* block, Visit&& visit) {
    int32_t* record = ResultRecordsOf(block);
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        if (player != nullptr && player->userId > 0) {
            visit(c, record);
            record += kRecordWords;
        }
    }
}

// Must run once per hand and after BuildResultRecords, which adds the bout to the old total; run
// before it, the bout would be counted twice.
void CTable::AccumulateResults(int32_t* block) {
    ForEachResultRecord(block, [&](int32_t c, int32_t* record) {
        m_resultTotals[c] = SaturateToInt32(static_cast<int64_t>(m_resultTotals[c]) + record[2]);
    });
}

// Scores, totals and signs in words 2 to 4 and words 6 to 45 are wiped; user id, chair, group and
// the words from 46 on remain.
void CTable::ClearResultRecords(int32_t* block) {
    ForEachResultRecord(block, [](int32_t, int32_t* record) {
        std::fill(record + 2, record + 5, 0);
        std::fill(record + 6, record + 46, 0);
    });
}

int32_t CTable::BuildAndDistributeResults(int32_t* block, int32_t a, int32_t winner,
                                          int32_t clearFlag) {
    BuildResultRecords(block, a, winner);
    // A cleared hand leaves the running totals alone, since its bout scores are wiped instead of
    // added.
    if (clearFlag != 0) {
        ClearResultRecords(block);
    } else {
        AccumulateResults(block);
    }
    return 1;
}

void CTable::CopyResultRecords(int32_t* block, int32_t, int32_t* destination) {
    if (block == nullptr || destination == nullptr) {
        return;
    }
    int32_t copied = 0;
    ForEachResultRecord(block, [&](int32_t, int32_t* record) {
        std::copy(record, record + kRecordWords, destination + copied++ * kCopyStrideWords);
    });
}

void CTable::CopyResultSummary(int32_t* block, int32_t b, int32_t, int32_t, int32_t* summaryOut,
                               int32_t* recordsOut) {
    if (block == nullptr) {
        return;
    }
    // Either output may be null and is then left out; CopyResultRecords makes the test for the
    // records.
    if (summaryOut != nullptr) {
        const int32_t* summary = block + GetGameResultSize() / 4;
        std::copy(summary, summary + kSummaryWords, summaryOut);
    }
    CopyResultRecords(block, b, recordsOut);
}

int32_t CTable::GetTableInfoExSize() {
    return GetTableInfoSize() + kTableInfoExTail;
}

int32_t CTable::FillTableInfoEx(void* out, int32_t length, int32_t chair, int32_t noCards) {
    const int32_t infoSize = GetTableInfoSize();
    // A buffer too short for both parts gets nothing at all, not even the plain table information.
    if (out == nullptr || length < infoSize + kTableInfoExTail) {
        return 0;
    }
    FillTableInfo(out, length, chair, noCards);
    uint8_t* tail = static_cast<uint8_t*>(out) + infoSize;
    std::memset(tail, 0, kTableInfoExTail);
    // The order of these words is the layout of the tail. The ids start at byte 28, right behind
    // the seven words, so an added word would have to move them.
    const int32_t words[] = {m_gameBoutIndex, bout_per_round, m_boutsPerLap, lap_bout_count,
                             total_lap,       lap_count,      IsLapMode()};
    for (size_t i = 0; i < std::size(words); ++i) {
        WriteU32Le(tail + 4 * i, static_cast<uint32_t>(words[i]));
    }
    // An empty chair is sent as id 0. Chair 3's id lies at byte 28 + 12 = 40 of the tail.
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const uint32_t id = m_chairPlayers[c] != nullptr ? m_chairPlayers[c]->userId : 0;
        WriteU32Le(tail + 28 + 4 * c, id);
    }
    return 1;
}

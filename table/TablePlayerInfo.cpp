// Made-up public information about the other players of a table: figures
// drawn per chair, shown to a viewer again the same way, with the seat names
// standing in for the players' names.
#include <algorithm>
#include <cstring>

#include "table/Table.h"
#include "table/TableClock.h"
#include "table/TableText.h"

namespace {

constexpr int32_t kInfoWords = 34;            // a 136-byte record
constexpr int32_t kListFirstRecordWord = 16;  // records start at byte 64
// Word 2 of the block is its chair count and the marks run one per chair from word 3, so 13 of
// them fit before the first record at word 16.
constexpr int32_t kListMarksWord = 3;
constexpr int32_t kRecordChairWord = 4;
constexpr int32_t kNameWord = 9;
constexpr int32_t kNameWords = 8;
constexpr int32_t kKeptWords = 4;  // shown flag and words 5, 6 and 8
constexpr int32_t kCardNameBytes = 52;

}  // namespace

// Records sit at their chair's place and are not packed: chair 2 starts at word 16 + 2 * 34 = 84.
// The chair is not checked here; the loops below keep it under both the block's count and
// m_chairCount.
int32_t* CTable::PlayerInfoRecord(int32_t* info, int32_t chair) {
    return info + kListFirstRecordWord + chair * kInfoWords;
}

// The chair is read from the record itself, so the caller must set that word first. With an
// invalid chair the record is left as it was.
void CTable::MakeDummyPlayerInfo(int32_t, int32_t* record) {
    const int32_t chair = record[kRecordChairWord];
    if (!IsValidChair(chair)) {
        return;
    }
    const TableUser* player = m_chairPlayers[chair];
    // The seed joins the clock with the player's two values, so 3 and 4 add 34; an empty chair
    // uses the clock alone. The draws below follow one sequence, and reordering them changes the
    // figures a seed gives.
    const int64_t seed =
        TableUnixTime() +
        (player != nullptr ? 10ll * player->furtherValue2 + player->furtherValue1 : 0);
    SeedTableRandom(static_cast<uint32_t>(seed));
    record[1] = NextTableRandom() % 100 < 10 ? 1 : 0;
    record[5] = NextTableRandom() % 2;
    record[6] = NextTableRandom() % 107;
    record[7] = NextTableRandom() % 91 + 10;
    int32_t eighth = NextTableRandom() % 187;
    // Words 5 and 8 must agree: a set word 5 never goes with 0, and a clear one never with 1. That
    // is why both are kept and put back together.
    if (record[5] != 0 && eighth == 0) {
        eighth = 1;
    } else if (record[5] == 0 && eighth == 1) {
        eighth = 0;
    }
    record[8] = eighth;
    record[21] = 1000;
    record[23] = 100;
    // The level is worked out from the same 100 that word 23 holds, so the two must change
    // together.
    record[22] = CalcLevelValue(100, m_levelScheme);
    std::fill(record + 24, record + 30, 0);
    // The whole zeroed buffer is copied to words 9 to 16, so no earlier text remains behind a
    // short name.
    char name[kNameWords * 4] = {};
    CopyTextToField(name, GetSeatName(chair).c_str());
    std::memcpy(record + kNameWord, name, sizeof(name));
    std::fill(record + 17, record + 21, 0);
}

void CTable::FillPlayersInfo(int32_t viewer, int32_t* info) {
    if (info == nullptr) {
        return;
    }
    // The smaller count wins, so neither the block's records nor the table's chairs are overrun; a
    // zero or negative count visits nobody.
    for (int32_t c = 0; c < std::min(info[2], m_chairCount); ++c) {
        if (c != viewer && info[kListMarksWord + c] != 0) {
            int32_t* record = PlayerInfoRecord(info, c);
            record[kRecordChairWord] = c;
            MakeDummyPlayerInfo(viewer, record);
        }
    }
    FillPlayerInfoTable(viewer, info);
}

// The kept figures of chair `chair` as shown to `viewer`.
int32_t* CTable::KeptPlayerInfo(int32_t viewer, int32_t chair) {
    const size_t entries = static_cast<size_t>(m_chairCount) * m_chairCount;
    // The table has one entry per viewer and chair, 4 * 4 * 16 = 256 bytes for four chairs. A
    // changed chair count drops all kept figures.
    if (m_playerInfoTable.size() != entries * kKeptWords * 4) {
        m_playerInfoTable.assign(entries * kKeptWords * 4, 0);
    }
    if (!IsValidChair(viewer) || !IsValidChair(chair)) {
        return nullptr;
    }
    return reinterpret_cast<int32_t*>(m_playerInfoTable.data()) +
           (static_cast<size_t>(viewer) * m_chairCount + chair) * kKeptWords;
}

void CTable::FillPlayerInfoTable(int32_t viewer, int32_t* info) {
    for (int32_t c = 0; info != nullptr && c < std::min(info[2], m_chairCount); ++c) {
        int32_t* kept = KeptPlayerInfo(viewer, c);
        // A set shown flag stops the copy, so the first figures stored for this viewer and chair
        // stay.
        if (kept == nullptr || c == viewer || info[kListMarksWord + c] == 0 || kept[0] != 0) {
            continue;
        }
        const int32_t* record = PlayerInfoRecord(info, c);
        kept[0] = 1;
        kept[1] = record[5];
        kept[2] = record[6];
        kept[3] = record[8];
    }
}

void CTable::FillPlayerInfoEx(int32_t viewer, int32_t* record) {
    if (record == nullptr) {
        return;
    }
    // The full record is drawn first, then words 5, 6 and 8 are replaced by the kept ones; the
    // other drawn words are new on each call.
    MakeDummyPlayerInfo(viewer, record);
    const int32_t* kept = KeptPlayerInfo(viewer, record[kRecordChairWord]);
    if (kept != nullptr && kept[0] != 0) {
        record[5] = kept[1];
        record[6] = kept[2];
        record[8] = kept[3];
    }
}

void CTable::FillCardTable(int32_t* info) {
    if (info == nullptr) {
        return;
    }
    if (m_cardNameTable.size() != static_cast<size_t>(m_chairCount) * kCardNameBytes) {
        m_cardNameTable.assign(static_cast<size_t>(m_chairCount) * kCardNameBytes, 0);
    }
    for (int32_t c = 0; c < std::min(info[2], m_chairCount); ++c) {
        if (info[kListMarksWord + c] == 0) {
            continue;
        }
        // One byte more than the field keeps the text terminated even when all 32 bytes are used.
        char name[kNameWords * 4 + 1] = {};
        std::memcpy(name, PlayerInfoRecord(info, c) + kNameWord, kNameWords * 4);
        CopyTextToField(reinterpret_cast<char*>(m_cardNameTable.data()) + c * kCardNameBytes,
                        kCardNameBytes, name);
    }
}

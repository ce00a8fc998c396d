// The ".zorep" replay file: a plain header, then one zlib stream holding the
// body (the table record, one record per player, then the event records).
// Numbers are 32-bit little-endian; texts zero-terminated GBK within their
// fields. Offsets into the body count from the start of the header, as the
// replay object keeps the two in one buffer. Everything here is pure: the
// records are built from the application's records and read back from
// bytes with every length checked against the bytes there are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "qoFrameNT/GameRecords.h"

namespace replay {

// Where the fields of a header lie; a game header and a match header differ
// only here. An offset of -1 marks a field the layout lacks.
struct HeaderLayout {
    int32_t size;
    int32_t magicWidth;  // "ZoRep" with (6) or without (5) its zero
    int32_t codeOffset;
    int32_t codeWidth;  // the game code, a zero byte included
    int32_t gameIdOffset;
    int32_t majorOffset;
    int32_t minorOffset;
    int32_t countOffset;
    int32_t lastTimeOffset;
    int32_t snapshotOffset;
    int32_t bodyLengthOffset;
    int32_t userOffset;
    int32_t chairOffset;
    int32_t matchNameOffset;  // 64 bytes
    int32_t startDateOffset;
    int32_t startTimeOffset;
    int32_t saveDateOffset;
    int32_t saveTimeOffset;
    int32_t matchIdOffset;
    int32_t tableRecordSize;
    int32_t playerRecordSize;
    int32_t playerCountOffset;  // inside the table record
};

extern const HeaderLayout kGameLayout;   // ordinary tables, 108 bytes
extern const HeaderLayout kMatchLayout;  // match clients, 172 bytes

inline constexpr int32_t kMatchNameWidth = 64;
inline constexpr int32_t kEventHeadSize = 12;  // time, id, length
inline constexpr uint32_t kEventGameStart = 211040;

// A header's date and time words of one clock reading: year * 10000 +
// month * 100 + day, and hour * 10000 + minute * 100 + second.
struct ClockStamp {
    int32_t date = 0;
    int32_t time = 0;
};
ClockStamp StampOf(const plat::LocalTime& t);

// What a new header carries besides its layout.
struct HeaderFields {
    std::string gameCode;
    int32_t gameId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t userId = 0;
    int32_t chair = 0;
    std::string matchName;
    int32_t matchId = 0;
    ClockStamp start;
};

// A new header: counts 0, no snapshot (-1), body length 0. Texts longer than
// their field are cut so that each field keeps its zero byte.
std::string BuildHeader(const HeaderLayout& layout, const HeaderFields& fields);
// The game code of a header (bounded by its field); empty for a short block.
std::string HeaderGameCode(const HeaderLayout& layout, const uint8_t* header, size_t size);
// The word at a layout offset; 0 for a missing field or a short block.
int32_t HeaderWord(const HeaderLayout& layout, const uint8_t* header, size_t size, int32_t offset);

// What the table record of an ordinary table is built from.
struct GameTableFields {
    int32_t roomId = 0;
    int32_t tableNo = 0;
    int32_t playerCount = 0;
    uint32_t optionsA = 0;
    int32_t silverRoom = 0;
    int32_t gameNumber = 0;
    int32_t bankerChair = 0;
    int32_t baseScore = 0;
    int32_t baseSilver = 0;
    uint32_t optionsB = 0;
};
std::array<uint8_t, 216> BuildGameTableRecord(const GameTableFields& fields);
std::array<uint8_t, 192> BuildGamePlayerRecord(const _tagUSER_DATA& user);
std::array<uint8_t, 252> BuildMatchTableRecord(const _tagMATCH_TABLE_HEAD& head);
std::array<uint8_t, 180> BuildMatchPlayerRecord(const _tagMATCH_USER& user);
// The stored fields of a match table record back into the head.
void RestoreMatchTableHead(_tagMATCH_TABLE_HEAD& head, const uint8_t* record);
// The stored fields of a match player record back into the player's record;
// its other bytes stay.
void RestoreMatchPlayer(_tagMATCH_USER& user, const uint8_t* record);

// One event record inside a buffer.
struct EventView {
    uint32_t time = 0;
    uint32_t id = 0;
    int32_t length = 0;
    const uint8_t* data = nullptr;
};
// The record at `offset`; false when its head or its data would end past
// `size` or its length is negative.
bool ReadEventAt(const uint8_t* buffer, int32_t size, int32_t offset, EventView& out);

// A whole ".zorep" file from its parts: the header (event count, last
// event time and body length filled in), then the zlib stream of the
// records (table and players, as built above) and the events. Empty when
// zlib fails. Fixtures, tools and tests make files with it; the recorder
// builds the same bytes in its buffer.
struct RecordedEvent {
    uint32_t time = 0;
    uint32_t id = 0;
    std::string data;
};
std::string BuildReplayFile(const HeaderLayout& layout, const HeaderFields& fields,
                            const std::string& records, const std::vector<RecordedEvent>& events);

// A name from outside (a game or match name) as one folder or file name:
// separators, drive colons, control bytes and the characters no file name
// may hold become '_', and a name of only dots (or none) becomes "_".
// Two-byte GBK characters stay whole.
std::string SafeFileComponent(const std::string& name);

}  // namespace replay

/*
 * Packs application records into the fixed byte layouts of a replay, assembles a complete file and
 * reads single pieces back. The two layout tables drive the header code, so one set of functions
 * serves both formats and skips the fields a layout lacks. BuildReplayFile starts from
 * BuildHeader, appends the events to the records it is given, fills in the words known only then
 * and compresses the body. The match Build and Restore functions are mirror images: an offset
 * changed in one must change in the other, or stored replays come back with shifted fields.
 */
#include "gameframe/ReplayFormat.h"

#include <algorithm>
#include <cstring>

#include "comm/LittleEndian.h"
#include "comm/ZlibBuffer.h"

namespace replay {

// The offsets are the file format itself, so changing one makes existing files unreadable. Bytes
// 28 to 51 and 92 to 107 have no field here and stay zero in a new header. The two record sizes
// must equal the arrays that BuildGameTableRecord and BuildGamePlayerRecord return.
const HeaderLayout kGameLayout = {
    .size = 108,
    .magicWidth = 6,
    .codeOffset = 6,
    .codeWidth = 10,
    .gameIdOffset = 16,
    .majorOffset = 20,
    .minorOffset = 24,
    .countOffset = 52,
    .lastTimeOffset = 56,
    .snapshotOffset = 60,
    .bodyLengthOffset = 64,
    .userOffset = 68,
    .chairOffset = 72,
    .matchNameOffset = -1,
    .startDateOffset = 76,
    .startTimeOffset = 80,
    .saveDateOffset = 84,
    .saveTimeOffset = 88,
    .matchIdOffset = -1,
    .tableRecordSize = 216,
    .playerRecordSize = 192,
    .playerCountOffset = 8,
};

// The magic has no zero of its own here: the code starts right behind it at 5 and fills 11 bytes
// up to the major version at 16. The match name likewise runs from 72 to the start date at 136.
const HeaderLayout kMatchLayout = {
    .size = 172,
    .magicWidth = 5,
    .codeOffset = 5,
    .codeWidth = 11,
    .gameIdOffset = -1,
    .majorOffset = 16,
    .minorOffset = 20,
    .countOffset = 48,
    .lastTimeOffset = 52,
    .snapshotOffset = 56,
    .bodyLengthOffset = 60,
    .userOffset = 64,
    .chairOffset = 68,
    .matchNameOffset = 72,
    .startDateOffset = 136,
    .startTimeOffset = 140,
    .saveDateOffset = 144,
    .saveTimeOffset = 148,
    .matchIdOffset = 152,
    .tableRecordSize = 252,
    .playerRecordSize = 180,
    .playerCountOffset = 12,
};

namespace {

// Does nothing for an offset of -1, which lets BuildHeader write every field without asking which
// layout it has. The sign is tested before the cast, since -1 as size_t would be a huge number.
void PutWord(std::string& block, int32_t offset, int32_t value) {
    if (offset >= 0 && size_t(offset) + 4 <= block.size()) {
        WriteU32Le(reinterpret_cast<uint8_t*>(block.data()) + offset, uint32_t(value));
    }
}

void PutText(std::string& block, int32_t offset, int32_t width, const std::string& text) {
    if (offset < 0 || width <= 0 || size_t(offset + width) > block.size()) {
        return;
    }
    // The field is cleared first and at most width - 1 bytes are copied, so its last byte stays
    // zero: a code field of 10 bytes holds up to 9 characters.
    std::memset(block.data() + offset, 0, size_t(width));
    std::memcpy(block.data() + offset, text.data(), std::min(text.size(), size_t(width - 1)));
}

// Precondition: to + count must not exceed N, and the source must hold count bytes. The largest
// use in the game player record is 108 + 20 = 128 of 192.
template <size_t N>
void Copy(std::array<uint8_t, N>& out, size_t to, const uint8_t* from, size_t count) {
    std::memcpy(out.data() + to, from, count);
}

}  // namespace

// Decimal packing keeps stamps in chronological order when compared as numbers. 9:07:30 becomes
// 90730, without a leading zero, so split it by division and not by digit position.
ClockStamp StampOf(const plat::LocalTime& t) {
    return {t.year * 10000 + t.month * 100 + t.day, t.hour * 10000 + t.minute * 100 + t.second};
}

std::string BuildHeader(const HeaderLayout& layout, const HeaderFields& fields) {
    std::string header(size_t(layout.size), '\0');
    // Five bytes without the terminator. In the game layout byte 5 stays zero from the fill and
    // ends the magic; in the match layout the game code begins there.
    std::memcpy(header.data(), "ZoRep", 5);
    PutText(header, layout.codeOffset, layout.codeWidth, fields.gameCode);
    PutWord(header, layout.gameIdOffset, fields.gameId);
    PutWord(header, layout.majorOffset, fields.major);
    PutWord(header, layout.minorOffset, fields.minor);
    PutWord(header, layout.snapshotOffset, -1);
    PutWord(header, layout.userOffset, fields.userId);
    PutWord(header, layout.chairOffset, fields.chair);
    PutText(header, layout.matchNameOffset, kMatchNameWidth, fields.matchName);
    PutWord(header, layout.startDateOffset, fields.start.date);
    PutWord(header, layout.startTimeOffset, fields.start.time);
    PutWord(header, layout.matchIdOffset, fields.matchId);
    return header;
}

std::string HeaderGameCode(const HeaderLayout& layout, const uint8_t* header, size_t size) {
    if (header == nullptr || size < size_t(layout.codeOffset + layout.codeWidth)) {
        return {};
    }
    const char* field = reinterpret_cast<const char*>(header + layout.codeOffset);
    // strnlen stops at the field's width, so a code stored without a zero byte does not run into
    // the next field.
    return std::string(field, strnlen(field, size_t(layout.codeWidth)));
}

int32_t HeaderWord(const HeaderLayout&, const uint8_t* header, size_t size, int32_t offset) {
    // Because a failed read also gives 0, a caller cannot tell it from a stored zero.
    if (header == nullptr || offset < 0 || size < size_t(offset) + 4) {
        return 0;
    }
    return ReadI32Le(header + offset);
}

// Words not written here, such as those at 12 and 24, stay zero. The player count must stay at 8,
// where kGameLayout.playerCountOffset looks for it.
std::array<uint8_t, 216> BuildGameTableRecord(const GameTableFields& f) {
    std::array<uint8_t, 216> r{};
    WriteU32Le(r.data() + 0, uint32_t(f.roomId));
    WriteU32Le(r.data() + 4, uint32_t(f.tableNo));
    WriteU32Le(r.data() + 8, uint32_t(f.playerCount));
    WriteU32Le(r.data() + 16, f.optionsA);
    WriteU32Le(r.data() + 20, uint32_t(f.silverRoom));
    WriteU32Le(r.data() + 28, uint32_t(f.gameNumber));
    WriteU32Le(r.data() + 32, uint32_t(f.bankerChair));
    WriteU32Le(r.data() + 56, uint32_t(f.baseScore));
    WriteU32Le(r.data() + 60, uint32_t(f.baseSilver));
    WriteU32Le(r.data() + 64, f.optionsB);
    return r;
}

// The stored order differs from the order in memory: the chair moves from 144 to 12, for example.
// Bytes from 128 on stay zero.
std::array<uint8_t, 192> BuildGamePlayerRecord(const _tagUSER_DATA& user) {
    std::array<uint8_t, 192> r{};
    const uint8_t* u = user.Data();
    Copy(r, 0, u + 0, 12);    // user id, flags, kind
    Copy(r, 12, u + 144, 4);  // chair
    Copy(r, 16, u + 68, 12);  // gender, the word at 72, character
    // Texts keep a zero byte inside their field whatever the record holds.
    const std::string name = user.Text(20, kUserNameWidth);
    const std::string remark = user.Text(52, kRemarkWidth);
    const std::string level = user.Text(88, kLevelTextWidth);
    // The array starts zeroed, so stopping one byte short of the width leaves the terminator in
    // place.
    std::memcpy(r.data() + 28, name.data(), std::min(name.size(), size_t(kUserNameWidth - 1)));
    std::memcpy(r.data() + 60, remark.data(), std::min(remark.size(), size_t(kRemarkWidth - 1)));
    Copy(r, 76, u + 80, 8);  // silver, level value
    std::memcpy(r.data() + 84, level.data(), std::min(level.size(), size_t(kLevelTextWidth - 1)));
    Copy(r, 100, u + 104, 4);   // score
    Copy(r, 104, u + 112, 4);   // disconnections
    Copy(r, 108, u + 120, 20);  // wins, losses, draws, games, seconds
    return r;
}

// Stores 124 bytes of the head; the rest of the record stays zero. Head bytes 16 to 115 are left
// out, so a restore cannot bring them back.
std::array<uint8_t, 252> BuildMatchTableRecord(const _tagMATCH_TABLE_HEAD& head) {
    std::array<uint8_t, 252> r{};
    const uint8_t* h = head.Data();
    Copy(r, 0, h + 0, 16);
    Copy(r, 16, h + 116, 28);  // ends with the upload flag (byte 140)
    Copy(r, 44, h + 144, 16);  // the match system's name
    Copy(r, 60, h + 160, 64);  // and its description
    return r;
}

// The name and remark are copied raw, terminated or not; RestoreMatchPlayer puts the zero bytes
// in. Bytes 80 to 83 and those from 116 on stay zero.
std::array<uint8_t, 180> BuildMatchPlayerRecord(const _tagMATCH_USER& user) {
    std::array<uint8_t, 180> r{};
    const uint8_t* u = user.Data();
    Copy(r, 0, u + 0, 20);
    Copy(r, 20, u + 20, 32);   // name
    Copy(r, 52, u + 52, 16);   // remark
    Copy(r, 68, u + 96, 8);    // grade, rank points
    Copy(r, 76, u + 264, 4);   // rank points of the next grade
    Copy(r, 84, u + 184, 32);  // rank, score, silver, results, disconnections
    return r;
}

// The record must hold at least 124 bytes, as no length is passed in.
void RestoreMatchTableHead(_tagMATCH_TABLE_HEAD& head, const uint8_t* record) {
    uint8_t* h = head.Data();
    std::memcpy(h + 0, record + 0, 16);
    std::memcpy(h + 116, record + 16, 28);
    std::memcpy(h + 144, record + 44, 16);
    std::memcpy(h + 160, record + 60, 64);
}

// Needs at least 116 bytes at record, the end of the last block copied.
void RestoreMatchPlayer(_tagMATCH_USER& user, const uint8_t* record) {
    uint8_t* u = user.Data();
    std::memcpy(u + 0, record + 0, 20);
    std::memcpy(u + 20, record + 20, 32);
    std::memcpy(u + 52, record + 52, 16);
    std::memcpy(u + 96, record + 68, 8);
    std::memcpy(u + 264, record + 76, 4);
    std::memcpy(u + 184, record + 84, 32);
    // The texts end inside their fields whatever the file held.
    u[20 + kUserNameWidth - 1] = 0;
    u[52 + kRemarkWidth - 1] = 0;
}

bool ReadEventAt(const uint8_t* buffer, int32_t size, int32_t offset, EventView& out) {
    // The remaining room is found by subtraction after offset > size is ruled out, so a large
    // offset cannot overflow a sum.
    if (buffer == nullptr || offset < 0 || size < 0 || offset > size ||
        size - offset < kEventHeadSize) {
        return false;
    }
    const uint8_t* p = buffer + offset;
    const int32_t length = ReadI32Le(p + 8);
    // With size 100 and offset 80 there are 20 bytes left, 12 of them the head, so a length of 8
    // passes and 9 fails.
    if (length < 0 || length > size - offset - kEventHeadSize) {
        return false;
    }
    out.time = ReadU32Le(p);
    out.id = ReadU32Le(p + 4);
    out.length = length;
    // The data is not copied: the view is good only while the buffer lives. The next record starts
    // kEventHeadSize + length bytes after this offset.
    out.data = p + kEventHeadSize;
    return true;
}

std::string BuildReplayFile(const HeaderLayout& layout, const HeaderFields& fields,
                            const std::string& records, const std::vector<RecordedEvent>& events) {
    std::string header = BuildHeader(layout, fields);
    std::string body = records;
    for (const RecordedEvent& event : events) {
        uint8_t head[kEventHeadSize];
        WriteU32Le(head, event.time);
        WriteU32Le(head + 4, event.id);
        WriteU32Le(head + 8, uint32_t(event.data.size()));
        body.append(reinterpret_cast<const char*>(head), sizeof head);
        body += event.data;
    }
    PutWord(header, layout.countOffset, int32_t(events.size()));
    // Takes the time of the last element, not the largest, so the events must come in time order.
    PutWord(header, layout.lastTimeOffset, events.empty() ? 0 : int32_t(events.back().time));
    // The length before compression, which tells a reader how much the stream unpacks to.
    PutWord(header, layout.bodyLengthOffset, int32_t(body.size()));
    PutWord(header, layout.saveDateOffset, fields.start.date);
    PutWord(header, layout.saveTimeOffset, fields.start.time);
    uint32_t packed = 0;
    const std::unique_ptr<uint8_t[]> stream =
        ZlibCompress(packed, body.data(), uint32_t(body.size()));
    if (!stream) {
        return {};
    }
    return header + std::string(reinterpret_cast<const char*>(stream.get()), packed);
}

std::string SafeFileComponent(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The second byte of a GBK character may be 0x5C or 0x7C, the codes of the backslash and
        // the bar. Testing bytes singly would tear such characters, so a pair is copied as it
        // stands.
        if (c >= 0x81 && c != 0xFF && i + 1 < name.size()) {
            out.push_back(name[i]);
            out.push_back(name[++i]);
            continue;
        }
        // Here a byte of 0x80 or more is no whole character.
        const bool bad = c < 0x20 || c >= 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
        // The name "a:b" becomes "a_b", and a lead byte with nothing after it becomes '_' too.
        out.push_back(bad ? '_' : char(c));
    }
    // An empty name also gives npos here. Names such as ".." would mean a directory, while "a.."
    // passes unchanged.
    if (out.find_first_not_of('.') == std::string::npos) {
        return "_";
    }
    return out;
}

}  // namespace replay

// The game record of CTable: record lines (plain, and "Raw" twins with the
// card ids), the header, the score lines and the flush to the room's file of
// the day in the "Record" folder beside the program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "platform/Paths.h"
#include "table/Table.h"
#include "table/TableClock.h"
#include "table/TableText.h"

// One value after a line's key: a text, a number or a card list.
struct TableRecordValue {
    // The kind decides which member is read. Cards are only pointed to, so the array must live
    // until the line is written.
    enum Kind { kText, kNumber, kCards } kind;
    std::string text;
    int32_t number = 0;
    const int32_t* cards = nullptr;
    int32_t count = 0;
};

namespace {

using RecordValue = TableRecordValue;

// These are bits to be combined: 1 + 4 gives a plain line with the elapsed time, 1 + 2 gives a
// plain line and its raw twin.
constexpr uint32_t kLinePlain = 1;
constexpr uint32_t kLineRaw = 2;
constexpr uint32_t kLineElapsed = 4;
constexpr uint32_t kLineStep = 8;

RecordValue Text(const std::string& text) {
    return {RecordValue::kText, text};
}
RecordValue Number(int32_t n) {
    return {RecordValue::kNumber, {}, n};
}
RecordValue Cards(const int32_t* cards, int32_t count) {
    return {RecordValue::kCards, {}, 0, cards, count};
}

// One lock serves the whole process, so tables of the same room cannot mix their lines while
// appending to the same file.
std::mutex& RecordFileLock() {
    static std::mutex* lock = new std::mutex;  // never destroyed: flushes may run late
    return *lock;
}

}  // namespace

// All WriteRecord overloads end here. The line goes to m_recordText in memory; FlushRecordFile
// later takes it to disk.
void CTable::WriteRecordLine(uint32_t lineFlags, const char* key,
                             std::initializer_list<TableRecordValue> values) {
    // Step and elapsed bits only decorate a line, so without the plain or raw bit there is nothing
    // to write.
    if ((lineFlags & (kLinePlain | kLineRaw)) == 0) {
        return;
    }
    const int64_t now = static_cast<int32_t>(TableUnixTime());
    // A clock set back before the start gives 0 instead of a negative time. 3725 seconds become
    // 01:02:05, and hours are not wrapped at 24.
    const int64_t elapsed = std::max<int64_t>(now - m_startTimeCopy, 0);
    const std::string elapsedText = FormatStdString(
        "%02d:%02d:%02d", static_cast<int32_t>(elapsed / 3600),
        static_cast<int32_t>((elapsed / 60) % 60), static_cast<int32_t>(elapsed % 60));
    const std::string stepText = FormatStdString("%04d", GetActionCount());
    // The step and elapsed texts are made once outside the lambda, so a plain line and its raw
    // twin carry the same values.
    auto line = [&](bool raw) {
        std::string text;
        if ((lineFlags & kLineStep) != 0) {
            text += stepText + ' ';
        }
        if ((lineFlags & kLineElapsed) != 0) {
            text += elapsedText + ' ';
        }
        // The twins differ in the key's prefix and in how cards are written; texts and numbers are
        // the same in both.
        text += raw ? std::string("Raw") + key : std::string(key);
        for (const RecordValue& value : values) {
            text += ' ';
            switch (value.kind) {
                case RecordValue::kText:
                    text += value.text;
                    break;
                case RecordValue::kNumber:
                    text += std::to_string(value.number);
                    break;
                case RecordValue::kCards:
                    text += raw ? IntsToText(value.cards, value.count)
                                : CardsToText(value.cards, value.count);
                    break;
            }
        }
        m_recordText << text << '\n';
    };
    // With both bits set the plain line comes first and its raw twin follows directly.
    if ((lineFlags & kLinePlain) != 0) {
        line(false);
    }
    if ((lineFlags & kLineRaw) != 0) {
        line(true);
    }
}

// The overloads only wrap their arguments, and the argument order is the order of the values on
// the line.
void CTable::WriteRecord(uint32_t lineFlags, const char* key, const std::string& text) {
    WriteRecordLine(lineFlags, key, {Text(text)});
}
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n, const std::string& text) {
    WriteRecordLine(lineFlags, key, {Number(n), Text(text)});
}
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n) {
    WriteRecordLine(lineFlags, key, {Number(n)});
}
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n1, int32_t n2) {
    WriteRecordLine(lineFlags, key, {Number(n1), Number(n2)});
}
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n1, int32_t n2, int32_t n3) {
    WriteRecordLine(lineFlags, key, {Number(n1), Number(n2), Number(n3)});
}
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n1, int32_t n2, int32_t n3,
                         int32_t n4) {
    WriteRecordLine(lineFlags, key, {Number(n1), Number(n2), Number(n3), Number(n4)});
}
// The card array is not copied; it is turned into text before this call returns, so a caller's
// local array will do.
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n, const int32_t* cards,
                         int32_t count) {
    WriteRecordLine(lineFlags, key, {Number(n), Cards(cards, count)});
}
void CTable::WriteRecord(uint32_t lineFlags, const char* key, int32_t n, const int32_t* cards,
                         int32_t count, int32_t m) {
    WriteRecordLine(lineFlags, key, {Number(n), Cards(cards, count), Number(m)});
}

// Header lines are plain only, without step or elapsed time.
void CTable::WriteBaseRecordHeader() {
    WriteRecord(kLinePlain, "Version", std::string("1.1"));
    WriteRecord(kLinePlain, "Timestamp", m_startTimeCopy);
    WriteRecord(kLinePlain, "RoomID", m_roomId);
    WriteRecord(kLinePlain, "TableNO", m_tableNo);
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // An empty chair is written with user id and flags 0.
        const TableUser* player = m_chairPlayers[c];
        WriteRecord(kLinePlain, "ChairNO", c, player != nullptr ? player->userId : 0,
                    player != nullptr ? player->userFlags : 0, GetChairMapValue(c));
    }
    WriteRecord(kLinePlain, "Flags", static_cast<int32_t>(m_recordFlags));
}

// The recording test is made here because WriteBaseRecordHeader writes without asking.
void CTable::WriteRecordHeader(TableRoom*) {
    if (IsRecording()) {
        WriteBaseRecordHeader();
    }
}

// Name and games won, lost and drawn (and the sex, when asked) of each chair
// the room knows.
void CTable::WriteUserRecordLines(TableRoom* room, bool withSex) {
    // A null room ends the loop at once, so no user lines are written.
    for (int32_t c = 0; room != nullptr && c < m_chairCount; ++c) {
        // The record is cleared for each chair, so nothing of the previous player can show in the
        // next one's lines.
        _tagROOM_USER_INFO info{};
        const TableUser* player = m_chairPlayers[c];
        // An empty chair asks for user id 0. When the room answers 0 the chair gets no lines at
        // all, not even a name.
        if (room->GetUserInfo(player != nullptr ? player->userId : 0, &info) == 0) {
            continue;
        }
        // A name may fill its field to the last byte, and the string built from it needs a
        // terminator.
        info.userName[sizeof(info.userName) - 1] = '\0';
        WriteRecord(kLinePlain, "Name", c, std::string(info.userName));
        if (withSex) {
            WriteRecord(kLinePlain, "Sex", c, info.sex);
        }
        WriteRecord(kLinePlain, "Win_Loss_StandOff", c, info.gamesWon, info.gamesLost,
                    info.gamesDrawn);
    }
}

// Two runs of 16 bytes are taken, bytes 56 to 71 and 72 to 87, so the source must hold at least 88
// bytes. A null source keeps the earlier values.
void CTable::SetRecordExtra(int32_t, const uint8_t* source, int32_t) {
    if (source != nullptr) {
        std::memcpy(m_recordExtra[0], source + 56, 16);
        std::memcpy(m_recordExtra[1], source + 72, 16);
    }
}

// The records must be packed from the start of results, since the first *count of them are read
// without looking for gaps. Each gives two lines, written as m_recordFlags asks; the chair in the
// record names the player.
void CTable::WriteRecordScores(int32_t, const int32_t* count, const int32_t* results) {
    if (!IsRecording() || count == nullptr || results == nullptr) {
        return;
    }
    for (int32_t i = 0; i < *count; ++i) {
        const int32_t* record = results + i * kPlayerResultWords;
        WriteRecord(m_recordFlags, "ScoreDiff", record[kPrChair], record[kPrScoreChange],
                    record[kPrBaseScore]);
        WriteRecord(m_recordFlags, "DepositDiff", record[kPrChair], record[kPrDepositChange],
                    record[kPrBaseDeposit]);
    }
}

// The text is read but not emptied here, so each call appends everything gathered up to then.
void CTable::FlushRecordFile() {
    if (!IsRecording()) {
        return;
    }
    // Held until the return, so making the folder, opening and writing happen as one step for the
    // other tables.
    std::lock_guard<std::mutex> lock(RecordFileLock());
    // The file's day is the local day on which the hand started, not the day of the flush: a hand
    // begun before midnight and ended after it stays in the earlier file.
    const std::time_t start = static_cast<std::time_t>(static_cast<int64_t>(m_startTimeCopy));
    std::tm date{};
    localtime_r(&start, &date);
    const std::string folder = plat::JoinPath(plat::ProgramFolder(), "Record");
    std::error_code ignored;
    // A failure, if any, shows up when the file cannot be opened, and then the flush ends quietly
    // with nothing written.
    std::filesystem::create_directories(folder, ignored);
    char name[64];
    std::snprintf(name, sizeof(name), "%d_%04d%02d%02d.log", m_roomId, date.tm_year + 1900,
                  date.tm_mon + 1, date.tm_mday);
    // Append keeps the hands already in the file, and binary mode leaves the line ends made below
    // as they are.
    std::FILE* file = std::fopen(plat::JoinPath(folder, name).c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    // The file's lines end in CR LF, as a text-mode write gives them.
    std::string text;
    for (const char ch : m_recordText.str()) {
        if (ch == '\n') {
            text += '\r';
        }
        text += ch;
    }
    // The converted text goes out in one call, after all line ends are in place.
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

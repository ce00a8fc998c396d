// The replay object's recording and its files: the buffer, the events, the
// file name under the lobby's folder, Save and Load.
#include "gameframe/LumarexReplay.h"

#include <algorithm>
#include <cstring>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "comm/ZlibBuffer.h"
#include "engine/GameCore.h"
#include "platform/Clock.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

// Holds one replay as a single byte buffer: a header, a table record, the player records and then
// the events, each a head of time, id and length followed by its data. While recording,
// StartBuffer writes the header, RecordEvent appends and keeps the header's count and last time
// current, and Save compresses what follows the header and empties the buffer. Load fills the same
// buffer from a file, so loading discards a recording and a new recording discards a loaded
// replay. Header positions come from layout_, which lets the same code serve both kinds of file.
// StartBuffer must run first: without a header, RecordEvent and MarkSnapshot do nothing.
CGameWinApp* CLumarexReplay::App() {
    return GetGameWinApp();
}

// RecordEvent subtracts a start taken from this clock, so the difference has meaning only if the
// core is present, or absent, at both calls.
uint32_t CLumarexReplay::Now() {
    if (GetCore() != nullptr) {
        return GetTime();
    }
    return plat::TickCount();
}

int32_t CLumarexReplay::GetHeaderWord(int32_t offset) {
    return replay::HeaderWord(layout_, data_.At(0), size_t(data_.GetSize()), offset);
}

// A write that does not fit the buffer is dropped silently, so with an empty buffer no memory is
// touched.
void CLumarexReplay::SetHeaderWord(int32_t offset, int32_t value) {
    if (offset >= 0 && offset + 4 <= data_.GetSize()) {
        WriteU32Le(data_.At(offset), uint32_t(value));
    }
}

int32_t CLumarexReplay::GetLastEventTime() {
    return GetHeaderWord(layout_.lastTimeOffset);
}

// The count is returned as stored, or 0 while the buffer is too short for the table record;
// HasRecords is what holds it to a valid range.
int32_t CLumarexReplay::GetPlayerCount() {
    const uint8_t* table = GetTableRecord();
    return table != nullptr ? ReadI32Le(table + layout_.playerCountOffset) : 0;
}

// With no application, only the start stamp is filled in and the other fields keep their defaults.
replay::HeaderFields CLumarexReplay::CurrentHeaderFields() {
    replay::HeaderFields fields;
    fields.start = replay::StampOf(plat::LocalNow());
    if (CGameWinApp* app = App()) {
        fields.gameCode = app->GetGameCode();
        fields.gameId = app->GetGameID();
        fields.major = app->GetMajorVersion();
        fields.minor = app->GetMinorVersion();
        fields.userId = app->GetUserID();
        fields.chair = app->GetChairNO();
        fields.matchName = app->GetMatchName();
        fields.matchId = app->GetMatchID();
    }
    return fields;
}

void CLumarexReplay::StartBuffer() {
    // A recording begun anew discards what the last one held, and a loaded
    // replay is no longer played.
    CancelWait();
    playing_ = 0;
    loaded_ = false;
    eventCount_ = 0;
    eventsPlayed_ = 0;
    snapshotAt_ = -1;
    recording_ = 1;
    recordStart_ = Now();
    data_.Clear();
    const std::string header = replay::BuildHeader(layout_, CurrentHeaderFields());
    // The header lands at offset 0 of the cleared buffer, which is why the layout's offsets serve
    // directly as buffer offsets.
    data_.Append(header.data(), int32_t(header.size()));
}

void CLumarexReplay::RecordEvent(uint32_t id, const uint8_t* data, int32_t length) {
    if (data_.GetSize() < layout_.size) {
        return;  // nothing begun: there is no header to count into
    }
    // A negative length or a missing pointer still records the event, only without data, so the
    // count and the records stay in step.
    if (length < 0 || (length > 0 && data == nullptr)) {
        length = 0;
    }
    // The count and last time are rewritten in place with each event, so they are already current
    // when Save runs.
    SetHeaderWord(layout_.countOffset, GetHeaderWord(layout_.countOffset) + 1);
    // An unsigned difference, so a wrap of the tick counter still gives the
    // time since the start.
    const uint32_t t = Now() - recordStart_;
    SetHeaderWord(layout_.lastTimeOffset, int32_t(t));
    uint8_t head[replay::kEventHeadSize];
    // An event at time 1500 with 20 data bytes is stored as 1500, its id and 20, followed by those
    // 20 bytes; ReadEventAt needs the length to find the next record.
    WriteU32Le(head, t);
    WriteU32Le(head + 4, id);
    WriteU32Le(head + 8, uint32_t(length));
    data_.Append(head, sizeof head);
    if (length > 0) {
        data_.Append(data, length);
    }
}

// PlayNext later delivers the snapshot as an event, so the bytes passed in must begin with an
// event head of their own. The event count is not raised for it.
void CLumarexReplay::MarkSnapshot(const uint8_t* data, int32_t length) {
    if (data_.GetSize() < layout_.size || length < 0 || (length > 0 && data == nullptr)) {
        return;
    }
    // Must come before the append: the present size is the offset the snapshot is about to get.
    SetHeaderWord(layout_.snapshotOffset, data_.GetSize());
    if (length > 0) {
        data_.Append(data, length);
    }
}

// Gives an empty string when there is no application. The time has a resolution of one second, so
// two calls for the same name within that second give the same path.
std::string CLumarexReplay::BuildFileName() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return {};
    }
    // The game and match names come from outside: each stays one name inside
    // the replays folder, whatever separators or dots it holds.
    const std::string gameName = replay::SafeFileComponent(app->GetGameName());
    // A match replay is named after the match, though its folder is still the game's.
    const std::string name =
        replay::SafeFileComponent(app->IsMatch() != 0 ? app->GetMatchName() : app->GetGameName());
    const plat::LocalTime t = plat::LocalNow();
    const std::string base = FormatString("%s_%d年%d月%d日%d时%d分%d秒", name.c_str(), t.year,
                                          t.month, t.day, t.hour, t.minute, t.second);
    const std::string root = GetLobbyRootDir();
    const int32_t userId = app->GetUserID();
    const std::string folder =
        FormatString("%sreplays\\%d\\%s\\", root.c_str(), userId, gameName.c_str());
    MakeDirectoryPath(folder, true);
    const std::string userName = app->GetUserNameByID(userId);
    const std::string userFile = FormatString("%sreplays\\%d\\user.text", root.c_str(), userId);
    WriteBufferToFile(userFile.c_str(), userName.data(), uint32_t(userName.size()));
    // The icon beside the replays is a courtesy: any failure is ignored.
    const std::string skins = root + "replays\\skins\\";
    if (MakeDirectoryPath(skins, true) != 0) {
        const std::string icon = FormatString("%sico_%s.pps", skins.c_str(), gameName.c_str());
        // An icon already on disk is kept, so it is not saved again with each replay.
        if (!FileExists(icon.c_str())) {
            SavePictureToFile("GameIcon", icon.c_str());
        }
    }
    return folder + base + ".zorep";
}

// The path is built even when nothing gets written, so the returned string is no proof that a file
// exists.
std::string CLumarexReplay::Save(bool write) {
    recording_ = 0;
    const std::string path = BuildFileName();
    if (data_.GetSize() >= layout_.size) {
        const replay::ClockStamp saved = replay::StampOf(plat::LocalNow());
        SetHeaderWord(layout_.saveDateOffset, saved.date);
        SetHeaderWord(layout_.saveTimeOffset, saved.time);
        // This is the length before compression, because Load must know the size to inflate to.
        // With a header of 200 bytes and a buffer of 1000 it is 800, however small the stream
        // becomes.
        const int32_t body = data_.GetSize() - layout_.size;
        SetHeaderWord(layout_.bodyLengthOffset, body);
        // A header with nothing behind it produces no file; Load would refuse a body length of 0.
        if (write && body > 0) {
            uint32_t packed = 0;
            std::unique_ptr<uint8_t[]> stream =
                ZlibCompress(packed, data_.At(layout_.size), uint32_t(body));
            if (stream) {
                std::string file(size_t(layout_.size) + packed, '\0');
                // The header is copied once its fields are final and stays uncompressed, so Load
                // can check game code, version and body length before inflating.
                std::memcpy(file.data(), data_.At(0), size_t(layout_.size));
                std::memcpy(file.data() + layout_.size, stream.get(), packed);
                if (WriteBufferToFile(path.c_str(), file.data(), uint32_t(file.size())) == 0) {
                    WriteLogEntry(JORLOG_SITE(kLogWarn), "replay not written: %s", path.c_str());
                }
            }
        }
    }
    // From here RecordEvent finds no header and records nothing until StartBuffer runs again.
    data_.Clear();
    loaded_ = false;
    eventCount_ = 0;
    return path;
}

bool CLumarexReplay::HasRecords() {
    const int32_t size = data_.GetSize();
    const int32_t tableEnd = layout_.size + layout_.tableRecordSize;
    if (size < tableEnd) {
        return false;
    }
    const int32_t players = ReadI32Le(data_.At(layout_.size) + layout_.playerCountOffset);
    // The count is held to its range before it is multiplied, so a negative or huge value never
    // reaches the size test. With 2 players of 50 bytes, at least 100 bytes must follow the table
    // record.
    return players >= 0 && players <= kMaxPlayers &&
           size - tableEnd >= players * layout_.playerRecordSize;
}

const uint8_t* CLumarexReplay::GetTableRecord() {
    return data_.GetSize() >= layout_.size + layout_.tableRecordSize ? data_.At(layout_.size)
                                                                     : nullptr;
}

const uint8_t* CLumarexReplay::GetPlayerRecord(int32_t index) {
    if (!HasRecords() || index < 0 || index >= GetPlayerCount()) {
        return nullptr;
    }
    return data_.At(layout_.size + layout_.tableRecordSize + index * layout_.playerRecordSize);
}

// Events begin behind the last player record: a header of 200, a table record of 60 and 2 players
// of 50 give 360. If the records are incomplete, the player count is taken as 0.
int32_t CLumarexReplay::GetFirstEventOffset() {
    const int32_t players = HasRecords() ? GetPlayerCount() : 0;
    return layout_.size + layout_.tableRecordSize + players * layout_.playerRecordSize;
}

const uint8_t* CLumarexReplay::GetSnapshotRecord() {
    return snapshotAt_ >= 0 ? data_.At(snapshotAt_) : nullptr;
}

// Size, game code, version and body are checked on the caller's bytes before the buffer is
// changed, so a refusal up to that point leaves the current replay or recording as it was.
int CLumarexReplay::Load(const uint8_t* data, uint32_t size) {
    CGameWinApp* app = App();
    if (data == nullptr || size < uint32_t(layout_.size) || app == nullptr) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "replay refused: %u bytes, shorter than its header",
                      size);
        return 0;
    }
    // The application's code is cut to codeWidth - 1 characters first; with a width of 8, only its
    // first 7 take part.
    if (replay::HeaderGameCode(layout_, data, size) !=
        app->GetGameCode().substr(0, size_t(layout_.codeWidth - 1))) {
        app->ShowConfirmBox("游戏类型不符，请选择本游戏的Replay", {}, {}, 10, 0, "");
        return 0;
    }
    auto word = [&](int32_t offset) { return replay::HeaderWord(layout_, data, size, offset); };
    const int32_t major = word(layout_.majorOffset);
    const int32_t minor = word(layout_.minorOffset);
    // Another version only draws a warning and loading goes on, while another game is refused
    // above.
    if (major != app->GetMajorVersion() || minor != app->GetMinorVersion()) {
        app->ShowConfirmBox(
            FormatString("当前游戏版本:%d,%d，录像版本:%d,%d,可能出现无法预料的观看错误!",
                         app->GetMajorVersion(), app->GetMinorVersion(), major, minor),
            {}, {}, 10, 0, "");
    }
    // The body must inflate into what its header announces, and hold the
    // table and player records; the events are taken as far as they fit.
    const int32_t bodyLength = word(layout_.bodyLengthOffset);
    // Tested before inflating, because this number becomes the size expected from ZlibUncompress.
    // The cast is sound only after the test for zero and below.
    if (bodyLength <= 0 || uint32_t(bodyLength) > kZlibMaxPlainSize) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "replay refused: body length %d", bodyLength);
        return 0;
    }
    uint32_t plain = uint32_t(bodyLength);
    std::unique_ptr<uint8_t[]> body =
        ZlibUncompress(plain, data + layout_.size, size - uint32_t(layout_.size));
    if (!body || plain != uint32_t(bodyLength)) {
        WriteLogEntry(JORLOG_SITE(kLogWarn),
                      "replay refused: the body does not inflate to %d bytes", bodyLength);
        return 0;
    }
    // A wait still running would otherwise send its tick into the newly loaded data.
    CancelWait();
    playing_ = 0;
    recording_ = 0;
    data_.Clear();
    data_.Append(data, layout_.size);
    data_.Append(body.get(), int32_t(plain));
    if (!HasRecords()) {
        WriteLogEntry(JORLOG_SITE(kLogWarn),
                      "replay refused: %u body bytes hold no whole table and player records",
                      plain);
        data_.Clear();
        loaded_ = false;
        return 0;
    }
    // Counted as far as whole records reach, so a header that claims more
    // never makes the player read past the data.
    const int32_t claimed = GetHeaderWord(layout_.countOffset);
    eventCount_ = 0;
    // The walk needs HasRecords to have passed, since it starts behind the player records. A
    // header claiming 50 events over data with 48 whole ones gives 48.
    for (int32_t at = GetFirstEventOffset(); eventCount_ < claimed;) {
        replay::EventView event;
        if (!replay::ReadEventAt(data_.At(0), data_.GetSize(), at, event)) {
            break;
        }
        at += replay::kEventHeadSize + event.length;
        ++eventCount_;
    }
    snapshotAt_ = -1;
    const int32_t snapshot = GetHeaderWord(layout_.snapshotOffset);
    replay::EventView view;
    // Only an offset past the header with a whole event behind it is kept, so GetSnapshotRecord
    // can use snapshotAt_ without checking it again.
    if (snapshot >= layout_.size &&
        replay::ReadEventAt(data_.At(0), data_.GetSize(), snapshot, view)) {
        snapshotAt_ = snapshot;
    }
    app->SetUserID(GetHeaderWord(layout_.userOffset));
    app->SetChairNO(GetHeaderWord(layout_.chairOffset));
    // Set before Rewind, because PlayNext and the seeks do nothing while it is false.
    loaded_ = true;
    Rewind();
    return 1;
}

}  // namespace Lumarex

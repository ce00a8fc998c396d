// The lobby's start data applied to the game context. The record is checked
// as a whole before anything of it is kept: counts within their slots,
// chairs within the table, every part inside the record, and no more than a
// cipher block of bytes behind the last part.
#include <cstring>
#include <vector>

#include "comm/Log.h"
#include "comm/TextHelpers.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyRecords.h"

namespace {

constexpr int32_t kUserRecordKind12 = 12;
constexpr int32_t kMaxLevelFields = 60;
// The head is as wide as two entries; the code reads the count at byte 8 and the mode at byte 12,
// and the entries start right behind it.
constexpr size_t kRoomListHeadSize = 2 * kRoomEntrySize;

// The level names of the configuration list: field i names level value i, up
// to the first empty field.
std::map<int32_t, std::string> ParseLevelList(const uint8_t* list) {
    // Works on a writable copy with one extra zero byte, so the text ends even when the list fills
    // all its bytes.
    std::vector<char> text(list, list + kLevelListSize);
    text.push_back('\0');
    char* fields[kMaxLevelFields] = {};
    char* rest = nullptr;
    const int32_t count = SplitByBar(text.data(), fields, kMaxLevelFields, &rest);
    std::map<int32_t, std::string> names;
    // With the fields "a", "b", "" and "d", 0 maps to "a" and 1 to "b"; "d" is never reached.
    for (int32_t i = 0; i < count && fields[i][0] != '\0'; ++i) {
        names[i] = fields[i];
    }
    return names;
}

}  // namespace

// Everything is parsed into locals first and the members are assigned only after the last check,
// so a false return leaves the context as it was. Keep new checks above the first member
// assignment.
bool CGameWinApp::InitGameData(const uint8_t* data, size_t length) {
    if (data == nullptr || length < kStartDataPlayersOffset) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "start data of %zu bytes is too short", length);
        return false;
    }
    _tagROOM_DATA room;
    _tagTABLE_DATA table;
    room.Read(data, length);
    table.Read(data + kStartDataTableOffset, length - kStartDataTableOffset);
    const int32_t playerCount = table.playerCount();
    const int32_t lookerCount = table.lookerCount();
    // Must come before the offset arithmetic: a negative count cast to size_t would turn into a
    // huge offset. The same limits keep the loops below inside their arrays.
    if (playerCount < 0 || playerCount > kMaxPlayers || lookerCount < 0 ||
        lookerCount > kMaxLookers) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "start data counts %d players, %d lookers",
                      playerCount, lookerCount);
        return false;
    }
    // The parts follow each other without gaps, so each offset depends on the counts before it.
    // With 2 players and 1 looker, the lookers start 640 bytes after the players' offset and the
    // level list 960 bytes after it.
    const size_t lookersOffset =
        kStartDataPlayersOffset + _tagUSER_DATA::kSize * size_t(playerCount);
    const size_t levelOffset = lookersOffset + _tagUSER_DATA::kSize * size_t(lookerCount);
    size_t end = levelOffset + kLevelListSize;
    const int32_t roomCount = room.roomListCount();
    if (roomCount < 0 || roomCount > kMaxRoomListEntries) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "start data lists %d rooms", roomCount);
        return false;
    }
    const size_t roomListOffset = end;
    // Without rooms the head is absent too, so nothing is added to the expected length.
    if (roomCount > 0) {
        end += kRoomListHeadSize + kRoomEntrySize * size_t(roomCount);
    }
    if (!HallRecordLengthFits(length, end)) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "start data of %zu bytes, %zu expected", length, end);
        return false;
    }

    const int32_t ownChair = commandLine_.chairNo;
    const bool dropOtherKind12 = (room.roomConfigs() & kRoomConfigBit6) != 0 &&
                                 (room.roomConfigs() & kRoomConfigNoForceQuit) == 0;
    _tagUSER_DATA players[kMaxPlayers];
    int32_t kept = 0;
    for (int32_t i = 0; i < playerCount; ++i) {
        _tagUSER_DATA user;
        user.Read(data + kStartDataPlayersOffset + _tagUSER_DATA::kSize * size_t(i),
                  _tagUSER_DATA::kSize);
        const int32_t chair = user.chairNo();
        // Checked before the kind filter, so a bad chair rejects the whole record even if that
        // player would have been skipped.
        if (chair < 0 || chair >= kMaxPlayers) {
            WriteLogEntry(JORLOG_SITE(kLogInfo), "start data seats a player at chair %d", chair);
            return false;
        }
        if (dropOtherKind12 && user.kind() == kUserRecordKind12 && chair != ownChair) {
            continue;
        }
        // Stored by chair, not by order of arrival: a first record with chair 3 goes to
        // players[3], and unnamed chairs stay empty.
        players[chair] = user;
        ++kept;
    }
    _tagUSER_DATA lookers[kMaxLookers];
    for (int32_t i = 0; i < lookerCount; ++i) {
        lookers[i].Read(data + lookersOffset + _tagUSER_DATA::kSize * size_t(i),
                        _tagUSER_DATA::kSize);
    }

    // The own record decides whether the data belongs to this client.
    const _tagUSER_DATA* own = nullptr;
    for (const _tagUSER_DATA& user : players) {
        // The test against 0 keeps empty slots from matching. Players are searched before lookers,
        // and the first match wins.
        if (own == nullptr && user.userId() != 0 && user.userId() == GetUserID()) {
            own = &user;
        }
    }
    for (const _tagUSER_DATA& user : lookers) {
        if (own == nullptr && user.userId() != 0 && user.userId() == GetUserID()) {
            own = &user;
        }
    }
    // Finding the id is not enough: the record must also agree with the client's look-on state and
    // its command-line chair.
    if (own == nullptr || own->lookOn() != IsLookOn() || own->chairNo() != ownChair) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "start data holds no record of user %d at chair %d",
                      GetUserID(), ownChair);
        return false;
    }

    room_ = room;
    table_ = table;
    // The wire count still includes skipped players: 4 sent and 1 skipped gives 3 here.
    table_.SetI32(8, kept);
    std::copy(std::begin(players), std::end(players), std::begin(players_));
    std::copy(std::begin(lookers), std::end(lookers), std::begin(lookers_));
    if (room.hasConfigList() != 0) {
        levelNames_ = ParseLevelList(data + levelOffset);
    }
    if (roomCount > 0) {
        const uint8_t* head = data + roomListOffset;
        // If the head's count differs, the previous mode and list stay in place and the call still
        // succeeds.
        if (ReadI32Le(head + 8) == roomCount) {
            roomListMode_ = ReadI32Le(head + 12);
            roomList_.clear();
            for (int32_t i = 0; i < roomCount; ++i) {
                const uint8_t* entry = head + kRoomListHeadSize + kRoomEntrySize * size_t(i);
                roomList_.push_back({ReadI32Le(entry), ReadI32Le(entry + 4), ReadI32Le(entry + 8),
                                     ReadI32Le(entry + 12), ReadI32Le(entry + 16)});
            }
        }
    }
    return true;
}

// The length is checked before the first member is written. The single player goes to slot 0, and
// the own chair is set to 0 to match; the other seats and the lookers are not touched.
bool CGameWinApp::InitMatchData(const uint8_t* data, size_t length) {
    if (data == nullptr || !HallRecordLengthFits(length, kMatchStartDataSize)) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "match start data of %zu bytes, %zu expected", length,
                      kMatchStartDataSize);
        return false;
    }
    room_.Read(data, length);
    table_.Read(data + kMatchStartTableOffset, length - kMatchStartTableOffset);
    players_[0].Read(data + kMatchStartUserOffset, length - kMatchStartUserOffset);
    matchDescriptor_.Read(data + kMatchStartDescriptorOffset, length - kMatchStartDescriptorOffset);
    SetChairNO(0);
    return true;
}

bool CGameWinApp::AddLookerRecord(const uint8_t* data, size_t length) {
    if (data == nullptr || !HallRecordLengthFits(length, _tagUSER_DATA::kSize)) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "looker record of %zu bytes dropped", length);
        return false;
    }
    // Takes the first slot with user id 0, so a gap is reused before later slots. With all 64
    // taken the result is false and the count stays unchanged.
    for (_tagUSER_DATA& looker : lookers_) {
        if (looker.userId() == 0) {
            looker.Read(data, length);
            // Offset 12 is the field lookerCount() reads, so the count rises together with the
            // filled slot.
            table_.SetI32(12, table_.lookerCount() + 1);
            return true;
        }
    }
    return false;
}

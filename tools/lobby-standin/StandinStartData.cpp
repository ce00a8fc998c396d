/*
 * Turns a seat description into the byte blocks a client is started with. Small helpers each fill
 * one fixed-layout record by byte offset, and the public builders lay those records out in one
 * buffer. The ordinary start data is made by appending parts, so each part's position follows from
 * the sizes before it, while the match start data writes parts at fixed offsets into a zeroed
 * buffer. Both draw on the same seat helpers, so room, table and player agree between the two
 * forms.
 */
#include "tools/lobby-standin/StandinStartData.h"

#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

// Room part fields the client reads.
constexpr size_t kRoomId = 0;
constexpr size_t kRoomValue12 = 12;
constexpr size_t kRoomOptions = 16;
constexpr size_t kRoomConfigs = 292;
constexpr size_t kRoomFlags = 308;
constexpr size_t kAreaName = 20;
constexpr size_t kAdvertHost = 84;
constexpr size_t kRoomName = 212;
constexpr size_t kRoomHasLevelList = 320;
// Width in bytes of each room text field. Fields can touch: the area name at 20 ends where the
// advert host begins, 20 + 64 = 84, so a larger width would run into the next field.
constexpr size_t kNameWidth = 64;
// Table part (at kStartDataTableOffset).
constexpr size_t kTableNo = 0;
constexpr size_t kTablePlayers = 8;
// Player record.
constexpr size_t kUserId = 0;
constexpr size_t kUserFlags = 4;
constexpr size_t kUserName = 20;
constexpr size_t kUserSilver = 80;
constexpr size_t kUserScore = 104;
constexpr size_t kUserTable = 140;
constexpr size_t kUserChair = 144;
constexpr uint32_t kMemberFlag = 0x1;

_tagROOM_DATA StandinRoom(const StandinSeat& seat) {
    _tagROOM_DATA room;
    room.SetI32(kRoomId, seat.roomId);
    room.SetI32(kRoomValue12, 12);
    room.SetU32(kRoomOptions, seat.roomOptions);
    room.SetU32(kRoomConfigs, seat.roomConfigs);
    room.SetU32(kRoomFlags, seat.roomFlags);
    room.SetText(kAreaName, kNameWidth, "本机");
    room.SetText(kRoomName, kNameWidth, "本机练习房");
    room.SetText(kAdvertHost, kNameWidth, seat.advertHost);
    room.SetI32(kRoomHasLevelList, 1);
    return room;
}

_tagTABLE_DATA StandinTable(const StandinSeat& seat) {
    _tagTABLE_DATA table;
    table.SetI32(kTableNo, seat.tableNo);
    table.SetI32(kTablePlayers, 1);
    return table;
}

_tagUSER_DATA StandinUser(const StandinSeat& seat) {
    _tagUSER_DATA user;
    user.SetI32(kUserId, seat.userId);
    user.SetU32(kUserFlags, kMemberFlag);
    user.SetText(kUserName, kUserNameWidth, seat.playerName);
    user.SetI32(kUserSilver, seat.silver);
    user.SetI32(kUserScore, seat.score);
    // The same table number goes into the table record, so the player is seated at the table that
    // is sent along.
    user.SetI32(kUserTable, seat.tableNo);
    user.SetI32(kUserChair, seat.chairNo);
    return user;
}

// Overwrites bytes in place and never grows the buffer, so `data` must already hold at least
// offset + Record::kSize bytes.
template <typename Record>
void Put(std::vector<uint8_t>& data, size_t offset, const Record& record) {
    std::copy(record.Data(), record.Data() + Record::kSize, data.begin() + offset);
}

}  // namespace

std::vector<uint8_t> BuildStandinUserRecord(const StandinSeat& seat) {
    const _tagUSER_DATA user = StandinUser(seat);
    return std::vector<uint8_t>(user.Data(), user.Data() + _tagUSER_DATA::kSize);
}

// The order of the appends is the layout: room, table, player, level list. Moving or resizing one
// part shifts all those after it.
std::vector<uint8_t> BuildStandinStartData(const StandinSeat& seat) {
    const _tagROOM_DATA room = StandinRoom(seat);
    const _tagTABLE_DATA table = StandinTable(seat);
    std::vector<uint8_t> data(room.Data(), room.Data() + _tagROOM_DATA::kSize);
    data.insert(data.end(), table.Data(), table.Data() + _tagTABLE_DATA::kSize);
    const std::vector<uint8_t> user = BuildStandinUserRecord(seat);
    data.insert(data.end(), user.begin(), user.end());
    // The block keeps its full size whatever the names take up, and the bytes after them stay
    // zero. The copy does not check bounds, so the names must fit in kLevelListSize bytes.
    std::vector<uint8_t> levels(kLevelListSize, 0);
    const std::string names = "新手|入门|熟练|高手|大师";
    std::copy(names.begin(), names.end(), levels.begin());
    data.insert(data.end(), levels.begin(), levels.end());
    return data;
}

std::vector<uint8_t> BuildStandinMatchStartData(const StandinSeat& seat,
                                                const StandinMatch& match) {
    constexpr size_t kMatchName = 72;
    constexpr size_t kMatchNameWidth = 128;
    constexpr size_t kAwardUrl = 200;
    constexpr size_t kAwardUrlWidth = 256;
    constexpr size_t kFeeKind = 1232;
    constexpr size_t kFeeAmount = 1236;
    // The name field ends where the award address begins, 72 + 128 = 200, and that field ends at
    // 456, well before the fee fields.
    MatchDescriptor descriptor;
    descriptor.SetText(kMatchName, kMatchNameWidth, match.name);
    descriptor.SetText(kAwardUrl, kAwardUrlWidth, match.awardUrl);
    descriptor.SetI32(kFeeKind, match.feeKind);
    descriptor.SetI32(kFeeAmount, match.feeAmount);
    // The buffer has its final size from the start, as Put requires, and bytes that no record
    // covers stay zero.
    std::vector<uint8_t> data(kMatchStartDataSize, 0);
    Put(data, 0, StandinRoom(seat));
    Put(data, kMatchStartTableOffset, StandinTable(seat));
    Put(data, kMatchStartUserOffset, StandinUser(seat));
    Put(data, kMatchStartDescriptorOffset, descriptor);
    return data;
}

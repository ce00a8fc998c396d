// The records and messages of the lobby channel. Records travel as copy-data
// records (a kind and bytes); all but the state report are enciphered with
// the lobby key. Window handles in the records are endpoint ids: the lobby's
// is the command line's window field, the client's main window and its wait
// dialog have the fixed ids below.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/Sync.h"
#include "qoFrameNT/WireRecord.h"

// Posted to the lobby window.
inline constexpr uint32_t WM_HALL_GAMEWND = 0x9105;
inline constexpr uint32_t WM_HALL_FORWARD = 0x9107;
inline constexpr uint32_t WM_HALL_SHOWUSER = 0x9108;
inline constexpr uint32_t WM_HALL_GETWEBSIGN = 0x910C;
inline constexpr uint32_t WM_HALL_MATCHWND = 0x9118;
// Posted to the lobby's frame window.
inline constexpr uint32_t WM_HALL_CHANGECLOTHES = 0x86EF;
inline constexpr uint32_t WM_HALL_BECOMEMEMBER = 0x86F0;
// A copy-data record arriving at a window: wparam the sender's endpoint id,
// lparam a heap HallCopyData the receiver frees.
inline constexpr uint32_t WM_COPYDATA = 0x004A;

// Endpoint ids of the client's windows as the lobby addresses them.
inline constexpr uint32_t kClientMainWindowEndpoint = 1;
inline constexpr uint32_t kClientCommDialogEndpoint = 2;
// The lobby's frame window, the target of the two frame messages.
inline constexpr uint32_t kHallFrameEndpoint = 4;

// Record kinds.
inline constexpr uint32_t kHallStartData = 1;
inline constexpr uint32_t kHallReport = 2;
inline constexpr uint32_t kHallLookerJoined = 4;
inline constexpr uint32_t kHallReportPlaying = 5;
inline constexpr uint32_t kHallUserLeft = 6;
inline constexpr uint32_t kHallShowUser = 7;
inline constexpr uint32_t kHallOpenUrl = 11;
inline constexpr uint32_t kHallDiscarded = 13;
inline constexpr uint32_t kHallWebSignReply = 14;
inline constexpr uint32_t kHallSwitchRoom = 15;

inline constexpr int32_t kMaxRoomListEntries = 256;
// The largest record either side accepts (the start data with a full room
// list fits many times over).
inline constexpr size_t kMaxHallRecordSize = 64 * 1024;
inline constexpr size_t kWebSignWidth = 256;
inline constexpr size_t kHallUrlWidth = 256;

// Whether a received record of `length` bytes carries a `need`-byte record:
// the cipher makes whole blocks of it, one block at most beyond the record.
inline bool HallRecordLengthFits(size_t length, size_t need) {
    return length >= need && length <= need + 16;
}

// A copy-data record on its way to a window of the client.
struct HallCopyData {
    uint32_t kind = 0;
    std::vector<uint8_t> bytes;  // as received (enciphered)
};

// The state report (kinds 2 and 5), sent in the clear.
struct _tagHALL_REPORT : WireRecord<188> {};
struct _tagHALL_OPENURL : WireRecord<544> {};
struct _tagHALL_SWITCHROOM : WireRecord<160> {};

// A player left (kind 6).
struct _tagHALL_USERLEFT : WireRecord<16> {
    uint32_t hallWindow() const { return U32(0); }
    int32_t userId() const { return I32(4); }
    int32_t tableNo() const { return I32(8); }
    int32_t chairNo() const { return I32(12); }
};

// The lobby's answer to a web-sign request (kind 14). The request field
// echoes the token the client posted with the request.
struct _tagWEBSIGN_REPLY : WireRecord<272> {
    int32_t userId() const { return I32(0); }
    std::string sign() const { return Text(8, kWebSignWidth); }
    uint32_t request() const { return U32(268); }
};

// One web-sign request of the client. It outlives its wait, so a late answer
// still finds it; the communication thread sets the event.
struct _tagGET_MYWEBSIGN {
    int32_t userId = 0;
    uint32_t token = 0;  // posted to the lobby in place of the request's address
    plat::Event event{true, false};
    char sign[kWebSignWidth] = {};
    std::atomic<bool> waiting{false};
};

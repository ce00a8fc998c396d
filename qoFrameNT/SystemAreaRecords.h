// The server records the system area reads texts from, as the framework
// hands them on: a copy of exactly the record's size, zero-filled past what
// the server sent, so every field (and a text at the end, up to the last
// byte, which is always 0) can be read at its offset without looking past
// the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct SystemAreaRecord {
    uint32_t id;  // the notification
    size_t size;  // the copy's size
};

// Chat from another player (201210): user id 0, text 48.
inline constexpr SystemAreaRecord kChatRecord{201210, 128};
// A table chat line (211200): user id 0, kind 8, text 36.
inline constexpr SystemAreaRecord kTableChatRecord{211200, 36 + 256};
// A system text (60031): text 16.
inline constexpr SystemAreaRecord kSystemTextRecord{60031, 16 + 256};
// The member amulet (211900): flags 0, user ids 4, points 36, eight chairs each.
inline constexpr SystemAreaRecord kAmuletRecord{211900, 68};
// A task reward failure (214110): text 8 (up to 32), result word 32.
inline constexpr SystemAreaRecord kTaskFailedRecord{214110, 36};
// Lottery state (214100, text 40), state 2 (214101, text 24), result (214102:
// prize name 32 up to 48, prize code 48), broadcast (214103: sender 20 up
// to 52, message 52).
inline constexpr SystemAreaRecord kLotteryStateRecord{214100, 40 + 256};
inline constexpr SystemAreaRecord kLotteryState2Record{214101, 24 + 256};
inline constexpr SystemAreaRecord kLotteryResultRecord{214102, 48 + 32};
inline constexpr SystemAreaRecord kLotteryBroadcastRecord{214103, 52 + 256};

// The record's copy: `size` bytes of the data, zero-filled, last byte 0.
inline std::vector<uint8_t> PaddedRecord(const uint8_t* data, size_t length, size_t size) {
    std::vector<uint8_t> copy(size, 0);
    if (data != nullptr && size > 0) {
        std::memcpy(copy.data(), data, length < size - 1 ? length : size - 1);
    }
    return copy;
}

// The text at `offset` of a record, ending at its zero or at `end` (an
// offset of the same record), whichever comes first.
inline std::string RecordText(const uint8_t* record, size_t offset, size_t end) {
    if (record == nullptr || end <= offset) {
        return {};
    }
    const char* start = reinterpret_cast<const char*>(record + offset);
    return std::string(start, strnlen(start, end - offset));
}

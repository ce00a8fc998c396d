// The generic game message: the body of request 229510 and notification
// 229500, and the codes the card-game scene sends and handles (the same
// numbers as engine input events). A received message is read here once,
// its payload bounded by the bytes that came, so nothing after reads past
// them.
#pragma once

#include <cstddef>
#include <cstdint>

enum GameMessageCode : uint32_t {
    GM_PLAYER_BACK = 19840324,     // received: chair
    GM_PLAYER_PRESENT = 19840325,  // sent: no payload
    GM_326 = 19840326,
    GM_CLOCK_EXPIRED = 19840327,  // sent: no payload
    GM_328 = 19840328,
    GM_AUTO_PLAY_ON = 19840329,   // sent and received: chair
    GM_AUTO_PLAY_OFF = 19840330,  // sent and received: chair
    GM_331 = 19840331,
    GM_332 = 19840332,
    GM_335 = 19840335,
    GM_336 = 19840336,
    GM_SHOW_CARDS = 19840337,  // received: chair, owner chair, count, ids
};

inline constexpr bool IsGameMessageA(uint32_t code) {
    return code >= GM_PLAYER_BACK && code <= GM_332;
}
inline constexpr bool IsGameMessageB(uint32_t code) {
    return code >= GM_335 && code <= GM_SHOW_CARDS;
}

// Little-endian on the wire: room id, sender's user id, code, reserved 0,
// payload length, then the payload.
struct _tagGAME_MESSAGE {
    static constexpr size_t kHeadSize = 20;
    int32_t nRoomId = 0;
    int32_t nUserId = 0;
    uint32_t nCode = 0;
    int32_t nReserved = 0;
    int32_t nLength = 0;  // payload bytes
};

// A received message: its head and the payload as far as the data holds it
// (never more than the length it claims, never a negative length).
struct GameMessageView {
    _tagGAME_MESSAGE head;
    const uint8_t* payload = nullptr;
    size_t length = 0;
};

// False when the data is too short for the head. (The connection builds
// the body of a sent message.)
bool ReadGameMessage(const uint8_t* data, size_t size, GameMessageView& out);

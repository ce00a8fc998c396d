/*
 * Splits a received message into its head and a payload view pointing into the caller's buffer, so
 * the view lasts only as long as those bytes.
 */
#include "gameframe/GameMessage.h"

#include "comm/LittleEndian.h"

bool ReadGameMessage(const uint8_t* data, size_t size, GameMessageView& out) {
    out = GameMessageView();
    if (data == nullptr || size < _tagGAME_MESSAGE::kHeadSize) {
        return false;
    }
    out.head.nRoomId = ReadI32Le(data);
    out.head.nUserId = ReadI32Le(data + 4);
    out.head.nCode = ReadU32Le(data + 8);
    out.head.nReserved = ReadI32Le(data + 12);
    out.head.nLength = ReadI32Le(data + 16);
    const size_t present = size - _tagGAME_MESSAGE::kHeadSize;
    // A claim of 50 with 30 bytes present gives length 30; a claim of -1 counts as 0 and leaves
    // payload null.
    const size_t claimed = out.head.nLength > 0 ? size_t(out.head.nLength) : 0;
    out.length = claimed < present ? claimed : present;
    out.payload = out.length > 0 ? data + _tagGAME_MESSAGE::kHeadSize : nullptr;
    return true;
}

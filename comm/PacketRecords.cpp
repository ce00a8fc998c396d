/*
 * Moves the protocol records between structs and little-endian bytes, and manages the heap data a
 * packet owns. Each read and write pair goes through a local word array whose order is the wire
 * layout, so both halves must change together. Buffer sizes and field values are not checked here;
 * callers must do that.
 */
#include "comm/PacketRecords.h"

#include <cstring>

#include "comm/LittleEndian.h"

namespace {

// The records are arrays of 32-bit words on the wire; these walk them in order.
template <size_t N>
void ReadWords(const uint8_t* bytes, uint32_t (&words)[N]) {
    // N comes from the caller's array, so 4 * N bytes must be readable: 52 for a fragment head,
    // whose serial, word 6, starts at byte 24.
    for (size_t i = 0; i < N; ++i) {
        words[i] = ReadU32Le(bytes + 4 * i);
    }
}

template <size_t N>
void WriteWords(uint8_t* bytes, const uint32_t (&words)[N]) {
    for (size_t i = 0; i < N; ++i) {
        WriteU32Le(bytes + 4 * i, words[i]);
    }
}

}  // namespace

_tagFRAGMENT_HEAD ReadFragmentHead(const uint8_t* bytes) {
    uint32_t w[13];
    ReadWords(bytes, w);
    // The braces fill fields in declaration order, so moving a struct member would load it from
    // another word. The casts are needed because braces reject narrowing; a word of 0xFFFFFFFF
    // becomes serial -1.
    return {w[0],          w[1], w[2], w[3],  {w[4], w[5]},  int32_t(w[6]),
            int32_t(w[7]), w[8], w[9], w[10], {w[11], w[12]}};
}

void WriteFragmentHead(uint8_t* bytes, const _tagFRAGMENT_HEAD& h) {
    const uint32_t w[13] = {
        h.kind,         h.fragmentCounter, h.crcPresent,       h.crc32,
        h.reserved4[0], h.reserved4[1],    uint32_t(h.serial), uint32_t(h.index),
        h.last,         h.reserved9,       h.responseExpected, h.reserved11[0],
        h.reserved11[1]};
    WriteWords(bytes, w);
}

_tagMSG_HEAD ReadMsgHead(const uint8_t* bytes) {
    uint32_t w[6];
    ReadWords(bytes, w);
    return {w[0], w[1], {w[2], w[3], w[4], w[5]}};
}

void WriteMsgHead(uint8_t* bytes, const _tagMSG_HEAD& h) {
    const uint32_t w[6] = {h.reserved0,   h.id,          h.reserved[0],
                           h.reserved[1], h.reserved[2], h.reserved[3]};
    WriteWords(bytes, w);
}

_tagMSG_CONTEXT ReadMsgContext(const uint8_t* bytes) {
    uint32_t w[6];
    ReadWords(bytes, w);
    return {
        int32_t(w[0]), int32_t(w[1]), int32_t(w[2]), int32_t(w[3]), {int32_t(w[4]), int32_t(w[5])}};
}

void WriteMsgContext(uint8_t* bytes, const _tagMSG_CONTEXT& c) {
    const uint32_t w[6] = {uint32_t(c.socket),           uint32_t(c.serial),
                           uint32_t(c.responseExpected), uint32_t(c.connectionId),
                           uint32_t(c.reserved[0]),      uint32_t(c.reserved[1])};
    WriteWords(bytes, w);
}

void FreePacketData(_tagMSG_PACKET* packet) {
    if (packet == nullptr) {
        return;
    }
    delete[] packet->data;
    packet->data = nullptr;
}

// The target's old data pointer is overwritten, not freed, so a block it owns must be released
// first. The target must not be the source itself, whose block would be lost.
void CopyPacket(_tagMSG_PACKET* target, const _tagMSG_PACKET* source) {
    target->head = source->head;
    target->length = source->length;
    target->data = nullptr;
    if (source->length > 0 && source->data != nullptr) {
        target->data = new uint8_t[size_t(source->length)];
        std::memcpy(target->data, source->data, size_t(source->length));
    }
}

void FreeSocketNotify(_tagMSG_CONTEXT* context, _tagMSG_PACKET* packet) {
    delete context;
    // The data goes before the record that holds its pointer; either argument may be null.
    FreePacketData(packet);
    delete packet;
}

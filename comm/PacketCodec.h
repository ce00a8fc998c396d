// A packet between its in-memory record and its packed, reassembled form.
#pragma once

#include <cstdint>

#include "comm/Buffer.h"
#include "comm/PacketRecords.h"

// [_tagMSG_HEAD][i32 length][data] into `plain` (replacing its content).
void BuildPlainPacket(const _tagMSG_PACKET& packet, CBuffer& plain);

// Turns a reassembled message ([_tagMSG_CONTEXT][pieces]) into a heap context
// and a heap packet: joins the pieces, unpacks them with the given key and
// flag words, and reads the head, the data length and the data. Fails with
// both outputs null on a message too short for its context, no piece, a bad
// piece, an unpack error, a negative data length or a data length beyond the
// unpacked bytes.
int ParsePacket(const uint8_t* data, uint32_t size, _tagMSG_CONTEXT** contextOut,
                _tagMSG_PACKET** packetOut, const uint8_t* key, uint32_t keyBits,
                uint32_t encryptFlags, uint32_t compressFlags, int32_t maxSegment);

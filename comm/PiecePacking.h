// A packet packed and cut into pieces in one pass: the layers' output is
// written straight into the pieces layout of Segments.h instead of being
// built, enciphered and then moved apart.
#pragma once

#include <cstdint>

#include "comm/Buffer.h"
#include "comm/PacketRecords.h"

// Whether PackPieces writes the pieces in one pass for these flags (the
// compress layer off); otherwise it packs and splits the usual way.
bool PacksInOnePass(uint32_t compressFlags);

// The pieces ([u32 pieceLength][piece]...) of the packet's plain form
// (BuildPlainPacket) packed by CPackager with these flags and split by
// SplitSegments, byte for byte, into `pieces` (replacing its content). The
// data is read where the packet holds it and enciphered straight into the
// pieces. Returns the number of pieces; 0, with `pieces` empty, when the
// packing fails (encrypt flags without the AES bit, a key the cipher cannot
// use) or maxSegment is outside 1 to 4000.
int32_t PackPieces(const _tagMSG_PACKET& packet, const uint8_t* key, uint32_t keyBits,
                   uint32_t encryptFlags, uint32_t compressFlags, int32_t maxSegment,
                   CBuffer& pieces);

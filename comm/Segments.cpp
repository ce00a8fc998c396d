#include "comm/Segments.h"

#include <cstring>

#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "comm/PacketRecords.h"

int32_t SplitSegments(CBuffer& packed, CBuffer& pieces, int32_t maxSegment) {
    // Emptied without a block of its own: on success it takes packed's.
    pieces.Truncate(0);
    if (maxSegment <= 0 || uint32_t(maxSegment) > kMaxSegmentSize) {
        return 0;
    }
    const uint32_t size = packed.GetSize();
    if (size == 0) {
        return 0;
    }
    // The pieces are laid out in the packed block itself and the block then
    // changes buffers: the first length goes into the room in front of the
    // bytes (BuildPlainPacket leaves it), every later piece moves back by the
    // lengths before it, the first not at all. A buffer without that room
    // moves once more, never copies into a second block.
    const uint32_t step = uint32_t(maxSegment);
    const uint32_t count = (size - 1) / step + 1;
    uint8_t length[4];
    WriteU32Le(length, size < step ? size : step);
    packed.Prepend(length, 4);
    const uint32_t lengths = 4 * (count - 1);
    if (lengths > 0) {
        // Exactly the room the lengths need: a packed buffer built without
        // it grows once by that much, not to twice its size.
        if (uint64_t(packed.GetSize()) + lengths <= UINT32_MAX) {
            packed.Reserve(packed.GetSize() + lengths);
        }
        packed.AppendRoom(lengths, UINT32_MAX);
        packed.Commit(lengths);
    }
    uint8_t* base = packed.GetData();
    // From the last piece to the first, so none is overwritten before it moves:
    // piece k moves from 4 + k * step to 4 * (k + 1) + k * step.
    for (uint32_t k = count - 1; k > 0; --k) {
        const uint32_t from = 4 + k * step;
        const uint32_t n = size - k * step < step ? size - k * step : step;
        uint8_t* to = base + from + 4 * k;
        std::memmove(to, base + from, n);
        WriteU32Le(to - 4, n);
    }
    pieces.Swap(packed);
    packed.Truncate(0);
    return int32_t(count);
}

int32_t DecomposeSegments(const uint8_t* pieces, uint32_t size, CBuffer& packed,
                          int32_t maxSegment) {
    packed.Clear();
    // The joined stream is never longer than the pieces: one block for all of
    // it, rather than a copy of everything joined so far at every piece.
    packed.Reserve(size);
    int32_t count = 0;
    uint32_t offset = 0;
    // "%ld" of the 32-bit length as the lines have always shown it: a
    // length from 2^31 up reads negative.
    auto shown = [](uint32_t length) { return long(int32_t(length)); };
    while (size - offset > 4) {
        const uint32_t length = ReadU32Le(pieces + offset);
        offset += 4;
        if (maxSegment < 0 || length > uint32_t(maxSegment)) {
            WriteLogEntry(_tagLOG_SITE{kLogInfo, "jorpack", 55}, "packet length error! len = %ld",
                          shown(length));
            packed.Clear();
            return 0;
        }
        if (length > size - offset) {
            // A piece that claims more than the message holds.
            WriteLogEntry(_tagLOG_SITE{kLogInfo, "jorpack", 64},
                          "packet decompose error! len = %ld", shown(length));
            packed.Clear();
            return 0;
        }
        packed.Append(pieces + offset, length);
        offset += length;
        ++count;
    }
    return count;
}

int32_t DecomposeSegments(CBuffer& pieces, CBuffer& packed, int32_t maxSegment) {
    const int32_t count = DecomposeSegments(pieces.GetData(), pieces.GetSize(), packed, maxSegment);
    pieces.Clear();
    return count;
}

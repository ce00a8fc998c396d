#include "comm/Segments.h"

#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "comm/PacketRecords.h"

int32_t SplitSegments(CBuffer& packed, CBuffer& pieces, int32_t maxSegment) {
    pieces.Clear();
    if (maxSegment <= 0 || uint32_t(maxSegment) > kMaxSegmentSize) {
        return 0;
    }
    const uint32_t size = packed.GetSize();
    const uint32_t step = uint32_t(maxSegment);
    const uint64_t whole = uint64_t(size) + (uint64_t(size) / step + 1) * 4;
    if (whole <= UINT32_MAX) {
        pieces.Reserve(uint32_t(whole));
    }
    int32_t count = 0;
    for (uint32_t offset = 0; offset < size; offset += step) {
        const uint32_t n = size - offset < step ? size - offset : step;
        uint8_t length[4];
        WriteU32Le(length, n);
        pieces.Append(length, 4);
        pieces.Append(packed.GetData(offset), n);
        ++count;
    }
    packed.Clear();
    return count;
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

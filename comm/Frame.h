// Frames on the byte stream: [u32 frameLength][body], the body a fragment
// (_tagFRAGMENT_HEAD, u32 segment length, segment). A frame's CRC-32 covers
// the length prefix and the body, computed while head words 2 and 3 are 0.
#pragma once

#include <cstdint>

#include "comm/Buffer.h"
#include "comm/LittleEndian.h"
#include "comm/PacketRecords.h"

// 24 (no sender makes such a frame, but the length rule admits it), or 57 to
// maxSegment + 56: one to maxSegment bytes of segment.
bool IsValidFrameLength(int32_t frameLength, int32_t maxSegment);

// True when the body carries no CRC (word 2 is 0), or carries the right one
// (word 2 is 1); any other word 2 is refused, since the CRC cannot cover it. Zeroes head
// words 2 and 3 of the body in place, as the check needs.
bool CheckFrameCrc(uint8_t* body, uint32_t frameLength);

// The bytes of a frame in front of its segment: length prefix, fragment
// head and segment length.
inline constexpr uint32_t kFrameLeadSize = kFramePrefixSize + kFragmentOverhead;
// Writes a frame's lead with the head's CRC words 0.
void WriteFrameLead(uint8_t* lead, const _tagFRAGMENT_HEAD& head, uint32_t segmentLength);
// Sets crcPresent 1 and the CRC-32 of the frame (lead, then segment) in a
// lead written by WriteFrameLead; the two need not lie together.
void SealFrameLead(uint8_t* lead, const uint8_t* segment, uint32_t segmentLength);

// Builds one whole frame into `frame` (replacing its content); with `withCrc`
// the head gets crcPresent 1 and the frame's CRC-32.
void BuildFrame(const _tagFRAGMENT_HEAD& head, const uint8_t* segment, uint32_t segmentLength,
                bool withCrc, CBuffer& frame);
// The same frame added at the end of `frames`, after those it holds.
void AppendFrame(const _tagFRAGMENT_HEAD& head, const uint8_t* segment, uint32_t segmentLength,
                 bool withCrc, CBuffer& frames);

// Cuts the whole frames off the front of `received`, handing each body to
// onFrame(uint8_t* body, int32_t frameLength) -> bool, and stops when no whole
// frame is left (true). A length prefix that is 0 or less, or out of range
// (refused as soon as it is read), stops with false and stays in the buffer;
// a frame that onFrame refuses is dropped and stops with false.
template <typename OnFrame>
bool CutFrames(CBuffer& received, int32_t maxSegment, OnFrame&& onFrame) {
    uint32_t offset = 0;
    bool ok = true;
    while (received.GetSize() - offset > kFramePrefixSize) {
        const int32_t frameLength = ReadI32Le(received.GetData(offset));
        if (!IsValidFrameLength(frameLength, maxSegment)) {
            ok = false;
            break;
        }
        const uint32_t whole = kFramePrefixSize + uint32_t(frameLength);
        if (received.GetSize() - offset < whole) {
            break;  // wait for the rest
        }
        const bool accepted = onFrame(received.GetData(offset + kFramePrefixSize), frameLength);
        offset += whole;
        if (!accepted) {
            ok = false;
            break;
        }
    }
    received.RemoveFront(offset);
    return ok;
}

/*
 * Builds frames and checks received ones. WriteFrameLead lays down everything in front of the
 * segment with the CRC words 0; SealFrameLead or AppendFrame then computes the CRC over that state
 * and stores it last. CheckFrameCrc puts the same zeros back before it recomputes, so both ends
 * cover identical bytes.
 */
#include "comm/Frame.h"

#include "comm/Crc32.h"

namespace {

constexpr uint32_t kCrcPresentOffset = 8;  // head word 2
constexpr uint32_t kCrcOffset = 12;        // head word 3

}  // namespace

// The overhead is compared as a signed number, so a negative length fails instead of turning huge,
// and the upper bound is summed in 64 bits so that a maxSegment near INT32_MAX cannot wrap. With
// maxSegment 1000 the range is 57 to 1056.
bool IsValidFrameLength(int32_t frameLength, int32_t maxSegment) {
    if (frameLength == 24) {
        return true;
    }
    return frameLength > int32_t(kFragmentOverhead) &&
           int64_t(frameLength) <= int64_t(maxSegment) + kFragmentOverhead;
}

bool CheckFrameCrc(uint8_t* body, uint32_t frameLength) {
    const uint32_t crcPresent = ReadU32Le(body + kCrcPresentOffset);
    if (crcPresent == 0) {
        return true;
    }
    if (crcPresent != 1) {
        return false;  // no sender writes another value; the CRC cannot cover this word
    }
    // Must be read before the zeroing below wipes it.
    const uint32_t kept = ReadU32Le(body + kCrcOffset);
    WriteU32Le(body + kCrcPresentOffset, 0);
    WriteU32Le(body + kCrcOffset, 0);
    // The prefix is the frame length itself, so it need not be read back.
    uint8_t prefix[kFramePrefixSize];
    WriteU32Le(prefix, frameLength);
    return Crc32Continue(Crc32Continue(0, prefix, sizeof(prefix)), body, frameLength) == kept;
}

void BuildFrame(const _tagFRAGMENT_HEAD& head, const uint8_t* segment, uint32_t segmentLength,
                bool withCrc, CBuffer& frame) {
    frame.Clear();
    AppendFrame(head, segment, segmentLength, withCrc, frame);
}

void WriteFrameLead(uint8_t* lead, const _tagFRAGMENT_HEAD& head, uint32_t segmentLength) {
    WriteU32Le(lead, segmentLength + kFragmentOverhead);
    _tagFRAGMENT_HEAD plain = head;
    plain.crcPresent = 0;
    plain.crc32 = 0;
    WriteFragmentHead(lead + kFramePrefixSize, plain);
    WriteU32Le(lead + kFramePrefixSize + kFragmentHeadSize, segmentLength);
}

void SealFrameLead(uint8_t* lead, const uint8_t* segment, uint32_t segmentLength) {
    // The lead's CRC words must still be 0 here; sealing a lead twice would take the first CRC
    // into the second.
    const uint32_t crc = Crc32ContinueJoined(0, lead, kFrameLeadSize, segment, segmentLength);
    WriteU32Le(lead + kFramePrefixSize + kCrcPresentOffset, 1);
    WriteU32Le(lead + kFramePrefixSize + kCrcOffset, crc);
}

void AppendFrame(const _tagFRAGMENT_HEAD& head, const uint8_t* segment, uint32_t segmentLength,
                 bool withCrc, CBuffer& frames) {
    const uint32_t frameLength = segmentLength + kFragmentOverhead;
    const uint32_t start = frames.GetSize();
    frames.GrowAhead(start + kFramePrefixSize + frameLength, UINT32_MAX);
    uint8_t lead[kFrameLeadSize];
    WriteFrameLead(lead, head, segmentLength);
    frames.Append(lead, sizeof(lead));
    frames.Append(segment, segmentLength);
    if (withCrc) {
        // Located by offset after both appends, so no pointer is held across calls that can grow
        // the buffer.
        uint8_t* frame = frames.GetData(start);
        const uint32_t crc = Crc32Buffer(nullptr, frame, kFramePrefixSize + frameLength);
        WriteU32Le(frame + kFramePrefixSize + kCrcPresentOffset, 1);
        WriteU32Le(frame + kFramePrefixSize + kCrcOffset, crc);
    }
}

/*
 * Collects frames as small leads plus pointers to the callers' segments, then gives them out
 * either as spans for a gathered send or joined into one buffer.
 */
#include "comm/FrameGather.h"

void CFrameGather::Add(const _tagFRAGMENT_HEAD& head, const uint8_t* segment,
                       uint32_t segmentLength, bool withCrc) {
    Frame& frame = frames_.emplace_back();
    WriteFrameLead(frame.lead, head, segmentLength);
    if (withCrc) {
        // The CRC is taken now, so the segment's bytes must not change between here and the send.
        SealFrameLead(frame.lead, segment, segmentLength);
    }
    frame.segment = segment;
    frame.segmentLength = segmentLength;
    // Summed in 64 bits, as many frames together may pass 4 GiB.
    size_ += kFrameLeadSize + uint64_t(segmentLength);
}

void CFrameGather::Clear() {
    frames_.clear();
    spans_.clear();
    size_ = 0;
}

const std::vector<plat::SendSpan>& CFrameGather::Spans() {
    // Built when asked: the leads move while frames are added.
    spans_.clear();
    for (const Frame& frame : frames_) {
        spans_.push_back({frame.lead, kFrameLeadSize});
        spans_.push_back({frame.segment, frame.segmentLength});
    }
    return spans_;
}

void CFrameGather::AppendTo(CBuffer& out) const {
    for (const Frame& frame : frames_) {
        out.Append(frame.lead, kFrameLeadSize);
        out.Append(frame.segment, frame.segmentLength);
    }
}

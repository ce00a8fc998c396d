// The frames of a message as one gathered send: each frame's lead is kept
// here, its segment stays where it lies (in the message's pieces), and the
// kernel joins them on the way out, so no segment is copied into a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/Buffer.h"
#include "comm/Frame.h"
#include "platform/Socket.h"

class CFrameGather {
public:
    // One frame of `segment`; with `withCrc` its head carries crcPresent 1 and
    // the frame's CRC-32. The segment must stay in place until the frames
    // have been sent or cleared.
    void Add(const _tagFRAGMENT_HEAD& head, const uint8_t* segment, uint32_t segmentLength,
             bool withCrc);
    // Drops the frames; the storage is kept for the next message.
    void Clear();

    bool IsEmpty() const { return frames_.empty(); }
    // The frames' bytes on the wire.
    uint64_t GetSize() const { return size_; }
    // The frames in order, two spans each (lead, segment); valid until the
    // next Add or Clear.
    const std::vector<plat::SendSpan>& Spans();
    // The same bytes joined at the end of `out`.
    void AppendTo(CBuffer& out) const;

private:
    struct Frame {
        uint8_t lead[kFrameLeadSize];
        const uint8_t* segment;
        uint32_t segmentLength;
    };
    std::vector<Frame> frames_;
    std::vector<plat::SendSpan> spans_;
    uint64_t size_ = 0;
};

/*
 * Checks that CFrameGather, which collects frames as a list of spans for sending, yields the same
 * bytes as AppendFrame does in one buffer. Add takes one fragment at a time, Spans and AppendTo
 * give the two views of the result, and Clear makes the object ready for use again. The second
 * test hands gathered frames to the receiver's CRC check, once intact and once damaged.
 */
#include "comm/FrameGather.h"

#include <gtest/gtest.h>

#include "support/WireFixtures.h"

using namespace wire_test;

namespace {

TEST(FrameGather, SpansHoldTheBytesOfWholeFrames) {
    // Leads and segments in order give the frames AppendFrame builds, with
    // and without the CRC.
    const Bytes segment = Pattern(4000, 9);
    for (const bool withCrc : {true, false}) {
        CFrameGather gather;
        CBuffer expected;
        _tagFRAGMENT_HEAD head{};
        head.kind = FRAGMENT_KIND_RESPONSE;
        head.serial = 41;
        head.responseExpected = 1;
        uint64_t size = 0;
        // The lengths run from a single byte to the full 4000 and are out of order, so a length
        // left over from the frame before would show. Only the 3999-byte fragment is marked last.
        for (const uint32_t length : {1u, 57u, 4000u, 16u, 3999u}) {
            head.index += 1;
            head.fragmentCounter = uint32_t(head.index * 3);
            head.last = length == 3999u ? 1 : 0;
            // The same head is changed for the next fragment before the spans are read, so each
            // frame needs its own copy of the lead.
            gather.Add(head, segment.data(), length, withCrc);
            AppendFrame(head, segment.data(), length, withCrc, expected);
            size += kFrameLeadSize + length;
        }
        EXPECT_EQ(gather.GetSize(), size);
        Bytes joined;
        for (const plat::SendSpan& span : gather.Spans()) {
            const auto* bytes = static_cast<const uint8_t*>(span.data);
            joined.insert(joined.end(), bytes, bytes + span.size);
        }
        EXPECT_EQ(joined, Contents(expected)) << withCrc;
        CBuffer appended;
        gather.AppendTo(appended);
        EXPECT_EQ(Contents(appended), Contents(expected));
        gather.Clear();
        EXPECT_TRUE(gather.IsEmpty());
        EXPECT_EQ(gather.GetSize(), 0u);
        EXPECT_TRUE(gather.Spans().empty());
    }
}

TEST(FrameGather, GatheredFramesPassTheReceiversCheck) {
    const Bytes segment = Pattern(300, 4);
    CFrameGather gather;
    _tagFRAGMENT_HEAD head{};
    head.kind = FRAGMENT_KIND_MESSAGE;
    head.serial = 1;
    head.index = 1;
    head.last = 1;
    gather.Add(head, segment.data(), uint32_t(segment.size()), true);
    CBuffer frame;
    gather.AppendTo(frame);
    EXPECT_TRUE(CheckFrameCrc(frame.GetData(kFramePrefixSize), frame.GetSize() - kFramePrefixSize));
    gather.Clear();
    // The frame is gathered anew because CheckFrameCrc clears words in the buffer it checks.
    gather.Add(head, segment.data(), uint32_t(segment.size()), true);
    CBuffer damaged;
    gather.AppendTo(damaged);
    // Flips one bit of the segment's byte 100, leaving prefix and head intact, so only the CRC can
    // notice.
    damaged.GetData()[kFrameLeadSize + 100] ^= 4;
    EXPECT_FALSE(
        CheckFrameCrc(damaged.GetData(kFramePrefixSize), damaged.GetSize() - kFramePrefixSize));
}

}  // namespace

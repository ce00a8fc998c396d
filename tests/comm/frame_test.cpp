/*
 * Pins down the wire format of a frame and the way a receiver cuts frames out of a byte stream.
 * BuildFrame and AppendFrame write a length prefix, a fragment head, the segment's length and the
 * segment. CutFrames takes whole frames from the front of a buffer and hands each body, without
 * the prefix, to a callback, which can refuse it by returning false. CheckFrameCrc is such a
 * check, and it changes the body it is given.
 */
#include "comm/Frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/Crc32.h"

namespace {

// Builds a message of one fragment, with segment bytes i * 7 modulo 256, and returns a copy that
// tests can damage freely.
std::vector<uint8_t> MakeFrame(uint32_t segmentLength, bool withCrc, int32_t serial = 1) {
    _tagFRAGMENT_HEAD head{};
    head.kind = FRAGMENT_KIND_MESSAGE;
    head.serial = serial;
    head.index = 1;
    head.last = 1;
    std::vector<uint8_t> segment(segmentLength);
    for (uint32_t i = 0; i < segmentLength; ++i) {
        segment[i] = uint8_t(i * 7);
    }
    CBuffer frame;
    BuildFrame(head, segment.data(), segmentLength, withCrc, frame);
    return {frame.GetData(), frame.GetData() + frame.GetSize()};
}

void Feed(CBuffer& buffer, const std::vector<uint8_t>& bytes) {
    buffer.Append(bytes.data(), uint32_t(bytes.size()));
}

TEST(Frame, LengthRule) {
    // A body is 56 bytes of head and segment length plus the segment. So 56 would mean an empty
    // segment and is refused, 57 carries one byte, and 4056 fills the limit of 4000. The length 24
    // is accepted apart from this range.
    const struct {
        int32_t length;
        bool valid;
    } cases[] = {{0, false},    {-1, false},        {23, false},       {24, true},
                 {25, false},   {56, false},        {57, true},        {4056, true},
                 {4057, false}, {INT32_MAX, false}, {INT32_MIN, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidFrameLength(c.length, 4000), c.valid) << c.length;
    }
    EXPECT_FALSE(IsValidFrameLength(1057, 1000));
    EXPECT_TRUE(IsValidFrameLength(1056, 1000));
}

TEST(Frame, LayoutAndCrcOverTheWholeFrame) {
    const auto frame = MakeFrame(10, true);
    // The 70 bytes are 4 of prefix, 56 of head and segment length, and 10 of segment. The prefix
    // does not count itself, so it holds 66.
    ASSERT_EQ(frame.size(), 70u);
    EXPECT_EQ(ReadU32Le(frame.data()), 66u);
    const _tagFRAGMENT_HEAD head = ReadFragmentHead(frame.data() + 4);
    EXPECT_EQ(head.kind, FRAGMENT_KIND_MESSAGE);
    EXPECT_EQ(head.crcPresent, 1u);
    EXPECT_EQ(ReadU32Le(frame.data() + 56), 10u);
    // The CRC is taken with the crcPresent and crc32 words set to zero, and it covers the prefix
    // too. The check receives only the body, so it needs the right length to account for those
    // first four bytes.
    auto zeroed = frame;
    WriteU32Le(zeroed.data() + 12, 0);
    WriteU32Le(zeroed.data() + 16, 0);
    EXPECT_EQ(head.crc32, Crc32Buffer(nullptr, zeroed.data(), uint32_t(zeroed.size())));
    auto body = std::vector<uint8_t>(frame.begin() + 4, frame.end());
    EXPECT_TRUE(CheckFrameCrc(body.data(), 66));
    EXPECT_EQ(ReadU32Le(body.data() + 8), 0u) << "words 2 and 3 are cleared by the check";
}

TEST(Frame, AppendedFramesAreThoseBuiltOneByOne) {
    _tagFRAGMENT_HEAD head{};
    head.kind = FRAGMENT_KIND_RESPONSE;
    head.serial = 3;
    const std::vector<uint8_t> segment(4000, 0x42);
    CBuffer joined;
    std::vector<uint8_t> expected;
    for (uint32_t index = 1; index <= 3; ++index) {
        head.index = index;
        head.last = index == 3 ? 1 : 0;
        for (bool withCrc : {true, false}) {
            AppendFrame(head, segment.data(), index * 100, withCrc, joined);
            CBuffer one;
            BuildFrame(head, segment.data(), index * 100, withCrc, one);
            expected.insert(expected.end(), one.GetData(), one.GetData() + one.GetSize());
        }
    }
    EXPECT_EQ(std::vector<uint8_t>(joined.GetData(), joined.GetData() + joined.GetSize()),
              expected);
}

TEST(Frame, AnyFlippedBitFailsTheCrcCheck) {
    const auto frame = MakeFrame(40, true);
    for (size_t bit = 0; bit < frame.size() * 8; ++bit) {
        auto bad = frame;
        bad[bit / 8] ^= uint8_t(1 << (bit % 8));
        CBuffer received;
        Feed(received, bad);
        int frames = 0;
        // A flipped prefix can still be a valid length. Here it is 96: flipping bit 7 gives 224,
        // so CutFrames waits for more bytes and returns true without a frame. That is why the
        // count is tested along with the result.
        const bool ok = CutFrames(received, 4000, [&](uint8_t* body, int32_t length) {
            ++frames;
            return CheckFrameCrc(body, uint32_t(length));
        });
        // The one flip that clears crcPresent switches the check off, as the
        // length rule's sender intends; every other flip is caught.
        const bool clearsCrcPresent = bit == (4 + 8) * 8;
        EXPECT_EQ(ok && frames == 1, clearsCrcPresent) << "bit " << bit;
    }
}

TEST(Frame, WithoutCrcThereIsNoCheck) {
    auto frame = MakeFrame(40, false);
    // Byte 70 lies in the segment, which starts at byte 60.
    frame[70] ^= 0xFF;
    std::vector<uint8_t> body(frame.begin() + 4, frame.end());
    EXPECT_TRUE(CheckFrameCrc(body.data(), uint32_t(body.size())));
}

TEST(Frame, TwoFramesInOneReadAndOneFrameOverThreeReads) {
    const auto a = MakeFrame(100, true, 1);
    const auto b = MakeFrame(3000, true, 2);
    std::vector<int32_t> serials;
    auto collect = [&](uint8_t* body, int32_t) {
        serials.push_back(ReadFragmentHead(body).serial);
        return true;
    };
    CBuffer received;
    Feed(received, a);
    Feed(received, b);
    EXPECT_TRUE(CutFrames(received, 4000, collect));
    EXPECT_EQ(serials, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(received.GetSize(), 0u);

    serials.clear();
    const size_t cuts[] = {0, 3, 1500, b.size()};  // the prefix itself arrives split
    for (int i = 0; i < 3; ++i) {
        received.Append(b.data() + cuts[i], uint32_t(cuts[i + 1] - cuts[i]));
        // An incomplete frame is no error: CutFrames returns true, calls nothing and leaves the
        // bytes for the next read. After 3 bytes not even the length is known.
        EXPECT_TRUE(CutFrames(received, 4000, collect));
        EXPECT_EQ(serials.size(), i == 2 ? 1u : 0u);
    }
    EXPECT_EQ(received.GetSize(), 0u);
}

TEST(Frame, BadPrefixesStayAndRefusedFramesAreDropped) {
    for (int32_t length : {0, -5, 56, 4057, 100000000}) {
        CBuffer received;
        uint8_t prefix[8] = {};
        // Negative lengths travel as their unsigned bit pattern and are read back as signed.
        WriteU32Le(prefix, uint32_t(length));
        received.Append(prefix, sizeof(prefix));
        bool called = false;
        EXPECT_FALSE(CutFrames(received, 4000, [&](uint8_t*, int32_t) { return called = true; }))
            << length;
        EXPECT_FALSE(called) << "refused as soon as the prefix is read";
        EXPECT_EQ(received.GetSize(), 8u);
    }
    CBuffer received;
    Feed(received, MakeFrame(10, true, 1));
    Feed(received, MakeFrame(10, true, 2));
    // A refusal stops the cutting at once. The first 70-byte frame is gone, and the second stays
    // in the buffer without being offered.
    EXPECT_FALSE(CutFrames(received, 4000, [](uint8_t*, int32_t) { return false; }));
    EXPECT_EQ(received.GetSize(), 70u) << "only the refused frame is dropped";
}

}  // namespace

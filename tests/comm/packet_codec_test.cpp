/*
 * Checks the step from a reassembled message back to its records, and the helpers that copy, free
 * and serialise those records. Reassembled builds what a receiver would hold: a context, then the
 * pieces of a packed stream, with a data length the test can falsify. ParsePacket has to undo that
 * with the same key, flags and segment size, or refuse and null both outputs. The last two tests
 * leave packing aside and check ownership of packet data and the byte layout of the fragment head.
 */
#include "comm/PacketCodec.h"

#include <gtest/gtest.h>

#include "support/WireFixtures.h"

using namespace wire_test;

namespace {

// A reassembled message: the context, then the pieces of a plain stream whose
// data length word says `claimed` while `actual` data bytes follow.
Bytes Reassembled(int32_t claimed, size_t actual) {
    CBuffer plain;
    uint8_t head[kPlainPacketHead] = {};
    WriteU32Le(head + 4, 55);
    // The length word follows the packet head. The cast lets a negative claim through as its bit
    // pattern, so -1 travels as 0xFFFFFFFF.
    WriteU32Le(head + kMsgHeadSize, uint32_t(claimed));
    plain.Append(head, sizeof(head));
    const Bytes data = Pattern(actual);
    plain.Append(data.data(), uint32_t(data.size()));
    CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
    // Packing covers the whole stream before it is cut, so a parser has to join the pieces before
    // it can unpack them.
    packager.Process(plain, PACK_DIRECTION_PACK);
    CBuffer pieces;
    SplitSegments(plain, pieces, 4000);
    Bytes message(kMsgContextSize);
    // The context goes in front of the pieces and is not packed, so the key has no bearing on it.
    WriteMsgContext(message.data(), {7, 3, 1, 9, {0, 0}});
    const Bytes p = Contents(pieces);
    message.insert(message.end(), p.begin(), p.end());
    return message;
}

TEST(ParsePacket, ReadsContextHeadAndData) {
    const Bytes message = Reassembled(5, 5);
    _tagMSG_CONTEXT* context = nullptr;
    _tagMSG_PACKET* packet = nullptr;
    ASSERT_EQ(ParsePacket(message.data(), uint32_t(message.size()), &context, &packet, kKey, 128,
                          PACK_FLAG_AES, 0, 4000),
              1);
    EXPECT_EQ(context->socket, 7);
    EXPECT_EQ(context->serial, 3);
    EXPECT_EQ(context->responseExpected, 1);
    EXPECT_EQ(context->connectionId, 9);
    EXPECT_EQ(packet->head.id, 55u);
    ASSERT_EQ(packet->length, 5);
    EXPECT_EQ(Bytes(packet->data, packet->data + 5), Pattern(5));
    // After a successful parse the caller holds both records, and this one call releases them
    // together.
    FreeSocketNotify(context, packet);
}

TEST(ParsePacket, RefusesWhatDoesNotAddUp) {
    const Bytes contextOnly(kMsgContextSize, 0);
    const struct {
        const char* name;
        Bytes message;
    } cases[] = {
        {"negative data length", Reassembled(-1, 0)},
        {"data length beyond the unpacked bytes", Reassembled(6, 5)},
        {"shorter than a context", Bytes(10, 0)},
        {"no piece", contextOnly},
    };
    for (const auto& c : cases) {
        // The pointers start as a non-null dummy, so the null checks below pass only if
        // ParsePacket itself clears both on refusal.
        _tagMSG_CONTEXT* context = reinterpret_cast<_tagMSG_CONTEXT*>(1);
        _tagMSG_PACKET* packet = reinterpret_cast<_tagMSG_PACKET*>(1);
        EXPECT_EQ(ParsePacket(c.message.data(), uint32_t(c.message.size()), &context, &packet, kKey,
                              128, PACK_FLAG_AES, 0, 4000),
                  0)
            << c.name;
        EXPECT_EQ(context, nullptr) << c.name;
        EXPECT_EQ(packet, nullptr) << c.name;
    }
    // Unpacked with the wrong key the layer heads do not add up.
    const Bytes message = Reassembled(5, 5);
    const uint8_t otherKey[16] = {};
    _tagMSG_CONTEXT* context = nullptr;
    _tagMSG_PACKET* packet = nullptr;
    EXPECT_EQ(ParsePacket(message.data(), uint32_t(message.size()), &context, &packet, otherKey,
                          128, PACK_FLAG_AES, 0, 4000),
              0);
}

TEST(PacketRecords, CopyAndFree) {
    uint8_t bytes[3] = {1, 2, 3};
    _tagMSG_PACKET source{{0, 9, {1, 2, 3, 4}}, 3, bytes};
    _tagMSG_PACKET copy;
    CopyPacket(&copy, &source);
    // The copy has to own its bytes: a shared pointer would leave FreePacketData releasing the
    // array on this stack.
    EXPECT_NE(copy.data, bytes);
    EXPECT_EQ(Bytes(copy.data, copy.data + 3), Bytes(bytes, bytes + 3));
    EXPECT_EQ(copy.head.reserved[3], 4u);
    FreePacketData(&copy);
    EXPECT_EQ(copy.data, nullptr);
    FreePacketData(nullptr);
    _tagMSG_PACKET empty{{}, 0, nullptr};
    // No data gives a null pointer in the copy, so there is nothing to free afterwards.
    CopyPacket(&copy, &empty);
    EXPECT_EQ(copy.data, nullptr);
}

TEST(PacketRecords, FragmentHeadRoundTripsWordByWord) {
    _tagFRAGMENT_HEAD head{2, 3, 1, 0xDEADBEEF, {4, 5}, 6, 7, 1, 8, 1, {9, 10}};
    uint8_t bytes[kFragmentHeadSize];
    WriteFragmentHead(bytes, head);
    // Reading each word at its own offset catches a writer and a reader that agree on a wrong
    // layout. Word 3 sits at bytes 12 to 15, stored as EF BE AD DE.
    for (uint32_t word = 0; word < 13; ++word) {
        const uint32_t expected[13] = {2, 3, 1, 0xDEADBEEF, 4, 5, 6, 7, 1, 8, 1, 9, 10};
        EXPECT_EQ(ReadU32Le(bytes + 4 * word), expected[word]) << word;
    }
    const _tagFRAGMENT_HEAD back = ReadFragmentHead(bytes);
    EXPECT_EQ(back.crc32, 0xDEADBEEFu);
    EXPECT_EQ(back.serial, 6);
    EXPECT_EQ(back.reserved11[1], 10u);
}

}  // namespace

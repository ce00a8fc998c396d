/*
 * Pins down the byte buffer's content, capacity and block handling. Content sits in one block
 * whose size grows in steps of 1024; GetData points at the first content byte, which need not be
 * the block's start. Taking bytes from the front moves that point on, and headroom lets Prepend
 * move it back, so both can avoid copying. AppendRoom hands out space behind the content, and
 * Commit then counts the bytes written there as content. Capacities and addresses are compared
 * along with the text, because they show whether memory was allocated or moved.
 */
#include "comm/Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes pointer and size, since nothing marks the end of the content in the block.
std::string Content(const CBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

}  // namespace

TEST(Buffer, NewBufferIsEmptyWithoutBlock) {
    CBuffer buffer;
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(Buffer, GrowsToNextMultipleOf1024WithoutDoubling) {
    struct Case {
        uint32_t needed;
        uint32_t capacity;
    };
    // Grow returns the new capacity, or 0 when the block already suffices.
    for (Case c : {Case{1, 1024}, Case{1024, 1024}, Case{1025, 2048}, Case{5000, 5120}}) {
        CBuffer buffer;
        EXPECT_EQ(buffer.Grow(c.needed), c.capacity) << c.needed;
        EXPECT_EQ(buffer.Grow(c.needed), 0u) << "a second grow changes nothing";
    }
}

TEST(Buffer, AppendGrowsInSteps) {
    CBuffer buffer;
    std::vector<uint8_t> bytes(1024, 0x5a);
    EXPECT_EQ(buffer.Append("x", 1), 1u);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    EXPECT_EQ(buffer.Append(bytes.data(), 1024), 1024u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
    EXPECT_EQ(buffer.GetSize(), 1025u);
    EXPECT_EQ(*buffer.GetData(0), 'x');
    EXPECT_EQ(*buffer.GetData(1024), 0x5a);
}

TEST(Buffer, ReserveAndClearKeepTheBlock) {
    CBuffer fresh;
    fresh.Clear();
    EXPECT_EQ(fresh.GetCapacity(), 1024u) << "a buffer never allocated gets 1024 bytes";

    CBuffer buffer;
    buffer.Grow(4096);
    buffer.Append("abc", 3);
    EXPECT_EQ(buffer.Reserve(2), 0u) << "no effect at or below the size";
    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 4096u);
}

TEST(Buffer, PrependPutsBytesInFront) {
    CBuffer buffer;
    buffer.Append("abc", 3);
    EXPECT_EQ(buffer.Prepend("xyz", 3), 3u);
    EXPECT_EQ(Content(buffer), "xyzabc");
}

TEST(Buffer, PrependIntoAFullBlockStaysInsideIt) {
    // Moving the whole capacity up would write past the block; ASan watches.
    CBuffer buffer;
    std::string full(1024, 'a');
    buffer.Append(full.data(), 1024);
    buffer.Prepend("12", 2);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
    EXPECT_EQ(Content(buffer), "12" + full);

    CBuffer nearlyFull;
    nearlyFull.Append(full.data(), 1000);
    // 1000 + 24 bytes fill the block exactly, so it must not grow.
    nearlyFull.Prepend(full.data(), 24);
    EXPECT_EQ(nearlyFull.GetCapacity(), 1024u);
    EXPECT_EQ(Content(nearlyFull), full);
}

TEST(Buffer, RemoveFrontIsBoundedBySizeButRefusesMoreThanCapacity) {
    struct Case {
        uint32_t request;
        uint32_t removed;
        std::string left;
    };
    // Ten bytes sit in a 1024-byte block: requests of 20 and 1024 are cut to 10, while 2000
    // exceeds the capacity and removes nothing.
    for (const Case& c : {Case{4, 4, "456789"}, Case{20, 10, ""}, Case{1024, 10, ""},
                          Case{2000, 0, "0123456789"}}) {
        CBuffer buffer;
        buffer.Append("0123456789", 10);
        EXPECT_EQ(buffer.RemoveFront(c.request), c.removed) << c.request;
        EXPECT_EQ(Content(buffer), c.left) << c.request;
        EXPECT_EQ(buffer.GetCapacity(), 1024u) << "removing never shrinks";
    }
}

TEST(Buffer, ReadFrontCopiesAndRemoves) {
    CBuffer buffer;
    buffer.Append("hello world", 11);
    // Zero-filled, so the 6 bytes read are followed by a terminator for the string compare.
    char out[16] = {};
    EXPECT_EQ(buffer.ReadFront(out, 6), 6u);
    EXPECT_STREQ(out, "hello ");
    EXPECT_EQ(Content(buffer), "world");
    buffer.Append("!", 1);
    EXPECT_EQ(Content(buffer), "world!");
}

TEST(Buffer, EmptyOperationsOnANewBuffer) {
    CBuffer buffer;
    char out[4];
    EXPECT_EQ(buffer.ReadFront(out, 0), 0u);
    EXPECT_EQ(buffer.RemoveFront(1), 0u);
    // Appending zero bytes must not bring a block into being, and the null source must not matter.
    EXPECT_EQ(buffer.Append(nullptr, 0), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
}

TEST(Buffer, ContentPast4GiBFailsLikeAnAllocation) {
    CBuffer buffer;
    buffer.Append("a", 1);
    // 1 + UINT32_MAX wraps to 0 in 32 bits, so the overflow has to be caught before the source,
    // only two bytes long, is read.
    EXPECT_THROW(buffer.Append("b", UINT32_MAX), std::bad_alloc);
    EXPECT_EQ(Content(buffer), "a");
}

TEST(Buffer, GrowAheadAtLeastDoublesUpToItsLimit) {
    struct Case {
        uint32_t capacity;  // before
        uint32_t needed;
        uint32_t limit;
        uint32_t grown;  // capacity after
    };
    // The capacity becomes the larger of the need and the doubled size, with the doubling cut to
    // the limit, rounded up to 1024. Doubling 4096 under a limit of 6000 gives 6144; a need of
    // 9000 overrides that limit and gives 9216; a need of 4000 already fits and changes nothing.
    for (Case c : {Case{1024, 1025, 1 << 20, 2048}, Case{4096, 4097, 1 << 20, 8192},
                   Case{4096, 20000, 1 << 20, 20480}, Case{4096, 4097, 6000, 6144},
                   Case{4096, 9000, 6000, 9216}, Case{4096, 4000, 1 << 20, 4096}}) {
        CBuffer buffer;
        buffer.Grow(c.capacity);
        buffer.Append("abc", 3);
        buffer.GrowAhead(c.needed, c.limit);
        EXPECT_EQ(buffer.GetCapacity(), c.grown) << c.capacity << " " << c.needed << " " << c.limit;
        EXPECT_EQ(Content(buffer), "abc");
    }
}

TEST(Buffer, SwapExchangesContentAndBlocks) {
    CBuffer a;
    CBuffer b;
    a.Append("first", 5);
    b.Grow(8192);
    b.Append("second", 6);
    const uint8_t* blockOfB = b.GetData();
    a.Swap(b);
    EXPECT_EQ(Content(a), "second");
    EXPECT_EQ(a.GetData(), blockOfB) << "nothing copied";
    EXPECT_EQ(a.GetCapacity(), 8192u);
    EXPECT_EQ(Content(b), "first");
    EXPECT_EQ(b.GetCapacity(), 1024u);
}

TEST(Buffer, AppendRoomThenCommitAddsWhatWasWrittenInPlace) {
    CBuffer buffer;
    buffer.Append("ab", 2);
    // 2 + 4096 bytes outgrow the 1024-byte block, so the content may move; addresses are therefore
    // compared only after this call.
    uint8_t* room = buffer.AppendRoom(4096, 1 << 20);
    ASSERT_GE(buffer.GetCapacity(), 2u + 4096u);
    EXPECT_EQ(room, buffer.GetData(2));
    EXPECT_EQ(Content(buffer), "ab") << "room is not content";
    std::memcpy(room, "cde", 3);
    buffer.Commit(3);
    EXPECT_EQ(Content(buffer), "abcde");
    buffer.Commit(0);
    EXPECT_EQ(buffer.GetSize(), 5u);
    // The count is cut to the room left, and the 32-bit sum must not wrap.
    buffer.Commit(UINT32_MAX);
    EXPECT_EQ(buffer.GetSize(), buffer.GetCapacity()) << "never past the block";
}

TEST(Buffer, HeadsPrependedIntoTheHeadroomMoveNothing) {
    CBuffer buffer;
    buffer.ClearWithHeadroom(40, 3000);
    EXPECT_GE(buffer.GetCapacity(), 3040u);
    buffer.Append("payload", 7);
    const uint8_t* payload = buffer.GetData();
    buffer.Prepend("BBBB", 4);
    buffer.Prepend("AA", 2);
    EXPECT_EQ(Content(buffer), "AABBBBpayload");
    EXPECT_EQ(buffer.GetData(6), payload) << "the payload stayed where it was";
    // More than the headroom left: the content moves, nothing is lost.
    const std::string big(40, 'h');
    // The earlier heads used 4 + 2 of the 40 bytes of headroom, so 34 remain for these 40.
    buffer.Prepend(big.data(), uint32_t(big.size()));
    EXPECT_EQ(Content(buffer), big + "AABBBBpayload");
}

TEST(Buffer, TakingTheFrontMovesNothingUntilTheRoomBehindIsNeeded) {
    CBuffer buffer;
    const std::string full(1024, 'x');
    buffer.Append(full.data(), 1000);
    buffer.Append("tail", 4);
    const uint8_t* tail = buffer.GetData(1000);
    // 1004 of 1024 bytes are used, which leaves 20 behind the tail. The 1000 appended next fit
    // only after the 4 remaining bytes move to the front of the block.
    EXPECT_EQ(buffer.RemoveFront(1000), 1000u);
    EXPECT_EQ(buffer.GetData(), tail);
    EXPECT_EQ(Content(buffer), "tail");
    // The block holds what comes next only once the content moves back.
    buffer.Append(full.data(), 1000);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    EXPECT_EQ(Content(buffer), "tail" + full.substr(0, 1000));
    // 1004 + 20 = 1024 uses the block to its last byte without growing it.
    uint8_t* room = buffer.AppendRoom(20, 1 << 20);
    EXPECT_EQ(room, buffer.GetData(buffer.GetSize()));
    buffer.Commit(20);
    EXPECT_EQ(buffer.GetSize(), 1024u);
    // Emptied from the front, the buffer starts over at the block's start.
    buffer.RemoveFront(1024);
    buffer.Append("z", 1);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    EXPECT_EQ(Content(buffer), "z");
}

TEST(Buffer, TruncateKeepsTheFirstBytes) {
    CBuffer buffer;
    buffer.Append("abcdef", 6);
    buffer.RemoveFront(1);
    buffer.Truncate(3);
    EXPECT_EQ(Content(buffer), "bcd");
    buffer.Truncate(10);
    EXPECT_EQ(Content(buffer), "bcd");
    CBuffer other;
    // The swap must carry the start position along with the block, or the content would begin at
    // the removed first byte.
    other.Swap(buffer);
    EXPECT_EQ(Content(other), "bcd");
    other.Append("e", 1);
    EXPECT_EQ(Content(other), "bcde");
}

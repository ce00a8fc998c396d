/*
 * Exercises the block pool through the addresses it hands out, its own size figures and two
 * process-wide byte counters. Create sets up the first arena; Alloc carves blocks from it and
 * opens a further arena when a request does not fit. Free puts a block back for a later Alloc,
 * Reset gives back all blocks at once, and Destroy releases the memory. A block costs its size
 * rounded up to 8 plus an 8-byte head, which the arena totals include but the used-bytes counter
 * does not.
 */
#include "comm/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The counters are process-wide; each test looks at what it changes.
struct Counters {
    // Read when the object is built, so a test must declare it before calling Create for the
    // growth to cover the first arena.
    int32_t reserved = CBlockPool::ReservedBytes();
    int32_t used = CBlockPool::UsedBytes();
    int32_t ReservedGrowth() const { return CBlockPool::ReservedBytes() - reserved; }
    int32_t UsedGrowth() const { return CBlockPool::UsedBytes() - used; }
};

std::vector<void*> AllocMany(CBlockPool& pool, int count, uint32_t size) {
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(pool.Alloc(size));
    }
    return blocks;
}

}  // namespace

TEST(BlockPool, CreateMakesTheFirstArena) {
    Counters before;
    CBlockPool pool;
    pool.Create(16, 64);
    // 64 blocks of 16 + 8 bytes make 1536.
    EXPECT_EQ(pool.GetTotal(), 1536u);
    EXPECT_EQ(pool.GetFree(), 1536u);
    EXPECT_EQ(pool.GetNextSize(), 1536u);
    EXPECT_EQ(pool.GetArenaCount(), 1u);
    EXPECT_EQ(before.ReservedGrowth(), 1536);
    EXPECT_EQ(before.UsedGrowth(), 0);
}

TEST(BlockPool, ArenasDoubleAsThePoolGrows) {
    Counters before;
    CBlockPool pool;
    pool.Create(16, 64);
    std::vector<void*> first = AllocMany(pool, 64, 16);
    EXPECT_EQ(pool.GetArenaCount(), 1u) << "64 blocks fit the first arena exactly";
    EXPECT_EQ(before.UsedGrowth(), 64 * 16);

    // The new arena takes the next size, 1536, and the next size then doubles to 3072.
    pool.Alloc(16);
    EXPECT_EQ(pool.GetArenaCount(), 2u);
    EXPECT_EQ(pool.GetTotal(), 3072u) << "the second arena has the first one's size";
    EXPECT_EQ(pool.GetNextSize(), 3072u);

    // Fill the second arena, then grow by nextSize or by the request.
    AllocMany(pool, 63, 16);
    pool.Alloc(1000);
    EXPECT_EQ(pool.GetTotal(), 3072u + 3072u);
    EXPECT_EQ(pool.GetNextSize(), 6144u);
    // Checked before the second pool exists, since the counter would include that pool's arenas
    // too.
    EXPECT_EQ(before.ReservedGrowth(), 6144);

    CBlockPool other;
    other.Create(16, 64);
    AllocMany(other, 64, 16);
    AllocMany(other, 64, 16);
    EXPECT_EQ(other.GetNextSize(), 3072u);
    // 4000 + 8 bytes exceed the next size of 3072, so the arena is made to measure, while the next
    // size still just doubles.
    other.Alloc(4000);
    EXPECT_EQ(other.GetTotal(), 1536u + 1536u + 4008u);
    EXPECT_EQ(other.GetNextSize(), 6144u);
}

TEST(BlockPool, BlocksAreDistinctAlignedAndHoldTheirBytes) {
    CBlockPool pool;
    pool.Create(24, 4);
    std::set<uintptr_t> seen;
    std::vector<void*> blocks;
    // The first four take 32 + 16 + 64 + 16 = 128 bytes, the whole first arena, so 300 needs a new
    // one.
    for (uint32_t size : {24u, 8u, 52u, 1u, 300u, 16u}) {
        void* block = pool.Alloc(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u) << size;
        std::memset(block, static_cast<int>(size), size);  // ASan checks the bounds
        EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(block)).second);
        blocks.push_back(block);
    }
    EXPECT_EQ(static_cast<uint8_t*>(blocks[2])[51], 52);
}

TEST(BlockPool, SizesCountInEightByteUnits) {
    Counters before;
    CBlockPool pool;
    pool.Create(52, 64);
    EXPECT_EQ(pool.GetTotal(), 64u * 64u);
    AllocMany(pool, 64, 52);
    EXPECT_EQ(pool.GetArenaCount(), 1u) << "64 such requests fit the first arena";
    EXPECT_EQ(before.UsedGrowth(), 64 * 56);
    pool.Alloc(52);
    EXPECT_EQ(pool.GetArenaCount(), 2u);
    pool.Reset();
}

TEST(BlockPool, FreeThenAllocReturnsTheMostRecentlyFreedBlock) {
    Counters before;
    CBlockPool pool;
    pool.Create(32, 8);
    std::vector<void*> blocks = AllocMany(pool, 3, 32);
    pool.Free(blocks[0]);
    pool.Free(blocks[2]);
    EXPECT_EQ(before.UsedGrowth(), 32);
    EXPECT_EQ(pool.Alloc(32), blocks[2]);
    EXPECT_EQ(pool.Alloc(32), blocks[0]);
}

TEST(BlockPool, AnExactFitIsTakenWhole) {
    CBlockPool pool;
    pool.Create(16, 2);  // one free block of 40 bytes
    // Taking 16 bytes and a new 8-byte head for the rest leaves 40 - 24 = 16.
    void* a = pool.Alloc(16);
    void* b = pool.Alloc(16);  // the 16 bytes left, without a split
    EXPECT_EQ(static_cast<uint8_t*>(b) - static_cast<uint8_t*>(a), 24);
    EXPECT_EQ(pool.GetArenaCount(), 1u);
    pool.Alloc(1);
    EXPECT_EQ(pool.GetArenaCount(), 2u);
}

TEST(BlockPool, ForeignAndDoubleFreesChangeNothing) {
    Counters before;
    CBlockPool pool;
    pool.Create(16, 4);
    void* block = pool.Alloc(16);
    int outside = 0;
    pool.Free(&outside);
    pool.Free(nullptr);
    EXPECT_EQ(before.UsedGrowth(), 16);
    pool.Free(block);
    pool.Free(block);
    EXPECT_EQ(before.UsedGrowth(), 0);
    // Had the second free linked the block again, both allocations would return it.
    void* again = pool.Alloc(16);
    void* next = pool.Alloc(16);
    EXPECT_EQ(again, block);
    EXPECT_NE(next, block) << "the block entered the free list once";
}

TEST(BlockPool, ResetFreesEverythingAndStartsAtTheFirstArena) {
    Counters before;
    CBlockPool pool;
    pool.Create(16, 4);
    void* first = pool.Alloc(16);
    // Ten blocks of 48 bytes outgrow the 96-byte first arena, so Reset has to go back from a later
    // one.
    AllocMany(pool, 10, 40);
    pool.Reset();
    EXPECT_EQ(before.UsedGrowth(), 0);
    EXPECT_EQ(pool.GetFree(), pool.GetTotal());
    EXPECT_EQ(pool.Alloc(16), first);
    pool.Reset();
}

TEST(BlockPool, DestroyReleasesTheArenas) {
    Counters before;
    {
        CBlockPool pool;
        pool.Create(16, 64);
        // 64 blocks fill the first arena and 36 go to a second, so Destroy has more than one to
        // release.
        AllocMany(pool, 100, 16);
        pool.Reset();
        pool.Destroy();
        EXPECT_EQ(before.ReservedGrowth(), 0);
        EXPECT_EQ(pool.Alloc(16), nullptr) << "a destroyed pool has no arena";
    }
    CBlockPool never;
    EXPECT_EQ(never.Alloc(8), nullptr);
    never.Reset();
    never.Free(nullptr);
    EXPECT_EQ(before.ReservedGrowth(), 0);
    EXPECT_EQ(before.UsedGrowth(), 0);
}

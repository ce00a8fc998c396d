// Small-block allocator of the engine: blocks of any size from a chain of
// arenas, first fit, with arenas that double in size as the pool grows.
#pragma once

#include <cstdint>

// Every block carries an 8-byte header. On this 64-bit build sizes are
// counted in 8-byte units (a request of 52 bytes takes 56), so that every
// block is aligned for the pointers the engine's records hold; sizes that are
// multiples of 8 behave exactly as counted.
//
// Pools and the two process-wide counters belong to the UI thread: no lock.
class CBlockPool {
public:
    CBlockPool() = default;
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // Adds the first arena, room for blockCount blocks of blockSize bytes.
    void Create(uint32_t blockSize, uint32_t blockCount);
    // Null when the pool has no arena.
    void* Alloc(uint32_t size);
    // Pointers outside every arena, and blocks already free, are ignored.
    void Free(void* block);
    // Every arena becomes one free block again.
    void Reset();
    // Releases the arenas; the used-bytes counter is left alone, so owners
    // reset a pool before they destroy it.
    void Destroy();

    uint32_t GetTotal() const { return total_; }
    uint32_t GetFree() const { return free_; }
    uint32_t GetNextSize() const { return nextSize_; }
    uint32_t GetArenaCount() const { return arenaCount_; }

    // Sums over all pools: area bytes of all arenas, requested bytes handed out.
    static int32_t ReservedBytes();
    static int32_t UsedBytes();

private:
    struct Arena;
    Arena* AddArena(uint32_t areaSize);
    void* SplitBlock(Arena* arena, uint32_t size);
    void FreeArenas(Arena* arena);

    uint32_t total_ = 0;
    uint32_t free_ = 0;
    uint32_t nextSize_ = 0;
    uint32_t arenaCount_ = 0;
    Arena* first_ = nullptr;
};

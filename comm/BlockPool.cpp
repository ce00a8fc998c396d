/*
 * Hands out blocks from a chain of zero-initialised arenas, each with its own singly linked free
 * list. Alloc walks the chain and lets SplitBlock cut the first free block that is large enough;
 * when none fits, it appends an arena. Free finds the owning arena by address and pushes the block
 * on that arena's list. Neighbouring free blocks are not merged, so only Reset turns an arena back
 * into one large block. The per-pool totals and the process-wide counters are updated along the
 * way.
 */
#include "comm/BlockPool.h"

#include <cstdlib>
#include <new>

// Free lists link blocks by their offset in the arena's area, so a header
// stays 8 bytes with 64-bit pointers.
struct CBlockPool::Arena {
    uint32_t size;       // area bytes, without this head
    uint32_t firstFree;  // offset of the first free block, or kEnd
    Arena* next;

    uint8_t* Area() { return reinterpret_cast<uint8_t*>(this + 1); }
};

namespace {

struct BlockHeader {
    uint32_t size;      // usable bytes behind the header
    uint32_t nextFree;  // offset of the next free block, kEnd, or kInUse
};
static_assert(sizeof(BlockHeader) == 8);

constexpr uint32_t kEnd = 0xFFFFFFFFu;
// Marks a block as handed out; Free relies on it. Offsets are multiples of 8 below the size limit,
// so they never equal this mark or kEnd.
constexpr uint32_t kInUse = 0xFFFFFFFEu;
constexpr uint64_t kUnit = 8;

// Process-wide counters, kept as the 32-bit values they are shown as.
uint32_t g_reserved = 0;
uint32_t g_used = 0;

uint32_t RoundToUnit(uint64_t n) {
    uint64_t rounded = (n + kUnit - 1) / kUnit * kUnit;
    // The limit leaves room for a header: n + 8 still fits 32 bits when Alloc sizes a new arena.
    if (rounded > 0xFFFFFFF0u) {
        throw std::bad_alloc();
    }
    return static_cast<uint32_t>(rounded);
}

BlockHeader* HeaderAt(uint8_t* area, uint32_t offset) {
    return reinterpret_cast<BlockHeader*>(area + offset);
}

}  // namespace

CBlockPool::~CBlockPool() {
    Destroy();
}

int32_t CBlockPool::ReservedBytes() {
    return static_cast<int32_t>(g_reserved);
}

int32_t CBlockPool::UsedBytes() {
    return static_cast<int32_t>(g_used);
}

void CBlockPool::Create(uint32_t blockSize, uint32_t blockCount) {
    Destroy();
    total_ = 0;
    free_ = 0;
    arenaCount_ = 0;
    // The product is formed in 64 bits so that it cannot wrap. Ten blocks of 52 bytes need (56 +
    // 8) * 10 = 640 bytes, which exactly ten such allocations use up.
    uint32_t areaSize = RoundToUnit((uint64_t{RoundToUnit(blockSize)} + 8) * blockCount);
    first_ = AddArena(areaSize);
    nextSize_ = areaSize;
}

CBlockPool::Arena* CBlockPool::AddArena(uint32_t areaSize) {
    static_assert(sizeof(Arena) % kUnit == 0, "areas start aligned");
    void* memory = std::calloc(1, sizeof(Arena) + areaSize);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    auto* arena = static_cast<Arena*>(memory);
    arena->size = areaSize;
    arena->next = nullptr;
    if (areaSize >= sizeof(BlockHeader)) {
        arena->firstFree = 0;
        *HeaderAt(arena->Area(), 0) = BlockHeader{areaSize - 8, kEnd};
    } else {
        // An area too small for a header, as with a block count of 0, offers no free block.
        arena->firstFree = kEnd;
    }
    total_ += areaSize;
    free_ += areaSize;
    g_reserved += areaSize;
    ++arenaCount_;
    return arena;
}

void* CBlockPool::Alloc(uint32_t size) {
    if (first_ == nullptr) {
        return nullptr;
    }
    uint32_t n = RoundToUnit(size);
    Arena* last = nullptr;
    for (Arena* arena = first_; arena != nullptr; arena = arena->next) {
        if (void* block = SplitBlock(arena, n)) {
            return block;
        }
        last = arena;
    }
    // An oversized request gets an arena of its own size plus the header. Otherwise the planned
    // size is used and then doubled: after a first arena of 640 bytes come 640, 1280, 2560.
    // Doubling stops where it would overflow.
    uint32_t areaSize = nextSize_ > n + 8 ? nextSize_ : n + 8;
    last->next = AddArena(areaSize);
    nextSize_ = nextSize_ <= 0x7FFFFFFFu ? nextSize_ * 2 : nextSize_;
    return SplitBlock(last->next, n);
}

void* CBlockPool::SplitBlock(Arena* arena, uint32_t n) {
    uint8_t* area = arena->Area();
    // Points at the field that leads to the current block, so taking a block out needs no special
    // case for the head of the list.
    uint32_t* link = &arena->firstFree;
    while (*link != kEnd) {
        uint32_t offset = *link;
        BlockHeader* block = HeaderAt(area, offset);
        if (block->size >= n) {
            // The remainder takes the block's place in the list. It may have 0 usable bytes: a
            // 64-byte block asked for 56 leaves just a header.
            if (block->size >= n + 8) {
                uint32_t restOffset = offset + 8 + n;
                *HeaderAt(area, restOffset) = BlockHeader{block->size - n - 8, block->nextFree};
                *link = restOffset;
            } else {
                // Too small to split: taken whole. Sizes are whole units, so
                // this is an exact fit and no bytes are stranded behind it.
                *link = block->nextFree;
            }
            block->size = n;
            block->nextFree = kInUse;
            g_used += n;
            // Headers are not deducted, so total_ - free_ is exactly the sum of the bytes handed
            // out; Reset depends on that.
            free_ -= n;
            return area + offset + 8;
        }
        link = &block->nextFree;
    }
    return nullptr;
}

void CBlockPool::Free(void* pointer) {
    auto p = reinterpret_cast<uintptr_t>(pointer);
    for (Arena* arena = first_; arena != nullptr; arena = arena->next) {
        uint8_t* area = arena->Area();
        auto begin = reinterpret_cast<uintptr_t>(area);
        // Null fails this test for every arena. Within an arena the pointer must be one that Alloc
        // returned, because the 8 bytes before it are read as its header.
        if (p < begin + 8 || p >= begin + arena->size) {
            continue;
        }
        auto offset = static_cast<uint32_t>(p - begin - 8);
        BlockHeader* block = HeaderAt(area, offset);
        if (block->nextFree != kInUse) {
            return;  // already free: it must not enter the list twice
        }
        g_used -= block->size;
        free_ += block->size;
        block->nextFree = arena->firstFree;
        // The freed block becomes the head, so it is the first one tried by the next search of
        // this arena.
        arena->firstFree = offset;
        return;
    }
}

void CBlockPool::Reset() {
    if (first_ == nullptr) {
        return;
    }
    // Must run before free_ is restored, as the difference is what this pool still has handed out.
    // Pointers from earlier allocations are invalid afterwards.
    g_used -= total_ - free_;
    for (Arena* arena = first_; arena != nullptr; arena = arena->next) {
        if (arena->size >= sizeof(BlockHeader)) {
            arena->firstFree = 0;
            *HeaderAt(arena->Area(), 0) = BlockHeader{arena->size - 8, kEnd};
        }
    }
    free_ = total_;
}

void CBlockPool::Destroy() {
    FreeArenas(first_);
    // Makes a repeated Destroy harmless and Alloc return null. The totals keep their values until
    // Create clears them.
    first_ = nullptr;
}

void CBlockPool::FreeArenas(Arena* arena) {
    while (arena != nullptr) {
        Arena* next = arena->next;
        g_reserved -= arena->size;
        std::free(arena);
        arena = next;
    }
}

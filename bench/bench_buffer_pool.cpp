// Staging packets in CBuffer and taking engine records from CBlockPool,
// beside glibc's malloc/free doing the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/BlockPool.h"
#include "comm/Buffer.h"

namespace {

// A packet of n bytes is appended to the stream buffer and taken off its front.
void BM_BufferAppendRemoveFront(benchmark::State& state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    std::vector<uint8_t> packet(n, 0x5a);
    CBuffer buffer;
    buffer.Grow(8192);
    for (auto _ : state) {
        buffer.Append(packet.data(), n);
        buffer.RemoveFront(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

// The same packet in a block of its own: malloc, copy, free.
void BM_MallocCopyFree(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> packet(n, 0x5a);
    for (auto _ : state) {
        void* block = std::malloc(n);
        benchmark::DoNotOptimize(block);
        std::memcpy(block, packet.data(), n);
        benchmark::ClobberMemory();
        std::free(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

constexpr int kBatch = 64;  // one tick's worth of events or input records

// A tick's records: kBatch blocks taken, then given back.
void BM_PoolAllocFree(benchmark::State& state) {
    const auto size = static_cast<uint32_t>(state.range(0));
    CBlockPool pool;
    pool.Create(size, kBatch);
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = pool.Alloc(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks) {
            pool.Free(block);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
    pool.Reset();
}

void BM_MallocFree(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = std::malloc(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks) {
            std::free(block);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
}

// Packet sizes: a small request, a 1 KiB body, a full 4000-byte segment with
// its frame head. Block sizes: events and input events (16), play-list nodes
// (28), chat items (40), input states (52), paint records (56), render items
// (96), animation events (128).
#define PACKET_SIZES Arg(64)->Arg(1024)->Arg(4060)
#define BLOCK_SIZES Arg(16)->Arg(28)->Arg(40)->Arg(52)->Arg(56)->Arg(96)->Arg(128)

BENCHMARK(BM_BufferAppendRemoveFront)->PACKET_SIZES;
BENCHMARK(BM_MallocCopyFree)->PACKET_SIZES;
BENCHMARK(BM_PoolAllocFree)->BLOCK_SIZES;
BENCHMARK(BM_MallocFree)->BLOCK_SIZES;

}  // namespace

/*
 * Keeps bytes in one heap block with a movable window of content, where block_ <= start_ <= end_
 * <= block_ + capacity_. Every call that needs more room goes through Grow, which either slides
 * the content to the front or moves it to a larger block. Taking from the front advances start_,
 * and Prepend can reuse the gap this leaves. Pointers into the content therefore hold only until a
 * call that grows or moves it.
 */
#include "comm/Buffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr uint64_t kGranule = 1024;

// Sizes are 32-bit; a content that would pass 4 GiB is an allocation that
// cannot be made, so it fails like one.
uint32_t CheckedSum(uint32_t a, uint32_t b) {
    uint64_t sum = uint64_t{a} + b;
    if (sum > UINT32_MAX) {
        throw std::bad_alloc();
    }
    return static_cast<uint32_t>(sum);
}

}  // namespace

CBuffer::~CBuffer() {
    delete[] block_;
}

void CBuffer::Compact() {
    const uint32_t size = GetSize();
    if (start_ != block_) {
        std::memmove(block_, start_, size);
        start_ = block_;
        end_ = block_ + size;
    }
}

uint32_t CBuffer::Grow(uint32_t n) {
    // n is the total content size wanted, not an increment. With capacity 1024 and 600 bytes in
    // front, n = 500 does not fit in the remaining 424, so the content moves.
    if (capacity_ >= n) {
        // The block holds n bytes; the content moves to its start only when
        // the room behind it is too small.
        if (capacity_ - Front() < n) {
            Compact();
        }
        return 0;
    }
    // 1025 becomes 2048. The new block is allocated before the old one is released, so a failed
    // allocation leaves the content intact.
    uint64_t rounded = (uint64_t{n} + kGranule - 1) / kGranule * kGranule;
    if (rounded > UINT32_MAX) {
        throw std::bad_alloc();
    }
    uint32_t size = GetSize();
    auto* block = new uint8_t[rounded];
    if (size > 0) {
        std::memcpy(block, start_, size);
    }
    delete[] block_;
    block_ = block;
    start_ = block;
    end_ = block + size;
    capacity_ = static_cast<uint32_t>(rounded);
    return capacity_;
}

uint32_t CBuffer::Reserve(uint32_t n) {
    if (n <= GetSize()) {
        return 0;
    }
    return Grow(n);
}

uint32_t CBuffer::GrowAhead(uint32_t n, uint32_t limit) {
    if (capacity_ >= n) {
        return Grow(n);
    }
    // n wins over the limit. From capacity 4096 with n = 5000, a limit of 65536 gives 8192, while
    // a limit of 6000 gives 6000, rounded up to 6144.
    const uint64_t ahead = std::min<uint64_t>(2 * uint64_t{capacity_}, limit);
    return Grow(static_cast<uint32_t>(std::max<uint64_t>(n, ahead)));
}

void CBuffer::Swap(CBuffer& other) {
    std::swap(block_, other.block_);
    std::swap(start_, other.start_);
    std::swap(end_, other.end_);
    std::swap(capacity_, other.capacity_);
}

uint8_t* CBuffer::AppendRoom(uint32_t n, uint32_t limit) {
    GrowAhead(CheckedSum(GetSize(), n), limit);
    return end_;
}

void CBuffer::Commit(uint32_t n) {
    // A count beyond the room behind the content is cut to it, so end_ cannot leave the block.
    const uint32_t room = capacity_ - Front() - GetSize();
    end_ += n <= room ? n : room;
}

void CBuffer::Clear() {
    start_ = block_;
    end_ = block_;
    Reserve(1024);
}

void CBuffer::ClearWithHeadroom(uint32_t headroom, uint32_t content) {
    start_ = block_;
    end_ = block_;
    Reserve(std::max<uint32_t>(CheckedSum(headroom, content), 1024));
    // Set only after Reserve, because growing puts start_ back at the block's start.
    start_ = block_ + headroom;
    end_ = start_;
}

void CBuffer::Truncate(uint32_t n) {
    if (n < GetSize()) {
        end_ = start_ + n;
    }
}

uint32_t CBuffer::Append(const void* bytes, uint32_t count) {
    if (count == 0) {
        return 0;
    }
    // The source must not lie inside this buffer: growing may move the content or free its block
    // before the copy.
    Grow(CheckedSum(GetSize(), count));
    std::memcpy(end_, bytes, count);
    end_ += count;
    return count;
}

uint32_t CBuffer::Prepend(const void* bytes, uint32_t count) {
    if (count == 0) {
        return 0;
    }
    if (Front() >= count) {
        start_ -= count;
        std::memcpy(start_, bytes, count);
        return count;
    }
    Grow(CheckedSum(GetSize(), count));
    // Grow may leave the content where it was if the room behind it sufficed. From the block's
    // start, size + count bytes are sure to fit.
    Compact();
    // Only the content moves: moving the whole block would run past its end.
    std::memmove(start_ + count, start_, GetSize());
    std::memcpy(start_, bytes, count);
    end_ += count;
    return count;
}

uint32_t CBuffer::ReadFront(void* destination, uint32_t n) {
    return TakeFront(destination, n);
}

uint32_t CBuffer::RemoveFront(uint32_t n) {
    return TakeFront(nullptr, n);
}

uint32_t CBuffer::TakeFront(void* destination, uint32_t n) {
    // With capacity 1024 and 100 bytes held, asking for 500 takes 100, but asking for 1025 takes
    // nothing.
    if (n > capacity_) {
        return 0;
    }
    uint32_t size = GetSize();
    if (n > size) {
        n = size;
    }
    if (n == 0) {
        return 0;
    }
    if (destination != nullptr) {
        std::memcpy(destination, start_, n);
    }
    // Nothing moves; an emptied buffer starts again at the block's start.
    start_ += n;
    if (start_ == end_) {
        start_ = block_;
        end_ = block_;
    }
    return n;
}

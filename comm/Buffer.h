// Growable byte buffer on which packets are built, packed and reassembled.
#pragma once

#include <cstdint>

// The block grows to the smallest multiple of 1024 bytes that holds what is
// needed (no doubling) and never shrinks. The content may start past the
// block's start: taking bytes off the front moves nothing, and a head
// prepended into the room left in front (ClearWithHeadroom) moves nothing
// either; the content moves back to the block's start only when it needs
// the room behind it. One thread at a time uses a buffer; its owners lock it
// themselves.
class CBuffer {
public:
    CBuffer() = default;
    virtual ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // Returns the new capacity, or 0 when the block already holds n bytes.
    uint32_t Grow(uint32_t n);
    // As Grow, but 0 without effect when n does not exceed the size.
    uint32_t Reserve(uint32_t n);
    // For a buffer filled piece by piece (receiving, reassembly): when it must
    // grow to hold n bytes it at least doubles, up to `limit`, so filling it
    // copies what it holds a logarithmic number of times, not once per piece.
    uint32_t GrowAhead(uint32_t n, uint32_t limit);
    // Exchanges content and block with `other`, copying nothing.
    void Swap(CBuffer& other);
    // For a producer that writes in place (a socket read): room for n more
    // bytes after the content (grown as GrowAhead), then Commit adds the
    // first n of them to the content.
    uint8_t* AppendRoom(uint32_t n, uint32_t limit);
    void Commit(uint32_t n);
    // Empties the content and keeps the block (at least 1024 bytes).
    void Clear();
    // Empties the content and leaves `headroom` bytes in front of it and
    // room for `content` bytes behind, so that heads of up to `headroom`
    // bytes are prepended without moving what is appended.
    void ClearWithHeadroom(uint32_t headroom, uint32_t content);
    // Drops the content past its first n bytes (nothing when n >= size).
    void Truncate(uint32_t n);

    uint32_t Append(const void* bytes, uint32_t count);
    uint32_t Prepend(const void* bytes, uint32_t count);

    // Take n bytes from the front (at most the size). A request larger than
    // the capacity takes nothing and gives 0; packet reassembly relies on it.
    uint32_t ReadFront(void* destination, uint32_t n);
    uint32_t RemoveFront(uint32_t n);

    uint8_t* GetData(uint32_t offset = 0) const { return start_ + offset; }
    uint32_t GetSize() const { return static_cast<uint32_t>(end_ - start_); }
    uint32_t GetCapacity() const { return capacity_; }

private:
    uint32_t TakeFront(void* destination, uint32_t n);
    // Bytes between the block's start and the content.
    uint32_t Front() const { return static_cast<uint32_t>(start_ - block_); }
    // Moves the content to the block's start.
    void Compact();

    uint8_t* block_ = nullptr;
    uint8_t* start_ = nullptr;
    uint8_t* end_ = nullptr;
    uint32_t capacity_ = 0;
};

// A growable byte buffer with a write cursor, for replay data.
#pragma once

#include <cstdint>
#include <memory>

class CDataBuffer {
public:
    CDataBuffer();  // size 0, capacity 32, zero-filled
    ~CDataBuffer() = default;
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    // Releases the storage; the buffer is then empty with no capacity.
    void Free();
    // Size 0, the cursor at the start, the whole storage zero-filled.
    void Clear();
    int32_t GetSize() const { return size_; }
    int32_t GetCapacity() const { return capacity_; }
    // storage + offset, or null when offset is beyond the size (the size
    // itself gives the end).
    uint8_t* At(int32_t offset);
    // Copies the bytes to the cursor, growing first so that at least one byte
    // stays free; answers the new size. Appending writes at the cursor and
    // counts into the size, so the cursor is expected at the end.
    int32_t Append(const void* bytes, int32_t length);
    // Moves the cursor forward, never beyond the storage.
    void Advance(int32_t n);
    // Puts the cursor at min(offset, size).
    void Seek(int32_t offset);
    int32_t CursorOffset() const { return cursor_; }

private:
    int32_t size_ = 0;
    int32_t capacity_ = 0;
    std::unique_ptr<uint8_t[]> storage_;
    int32_t cursor_ = 0;  // offset of the next Append
};

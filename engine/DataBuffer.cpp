/*
 * Keeps the bytes in one zero-filled block with a separate size and write cursor. Append copies at
 * the cursor and swaps in a larger block when room runs out, so a pointer from At holds only until
 * the next growth or Free.
 */
#include "engine/DataBuffer.h"

#include <algorithm>
#include <cstring>

CDataBuffer::CDataBuffer() : capacity_(32), storage_(new uint8_t[32]()) {}

void CDataBuffer::Free() {
    storage_.reset();
    size_ = capacity_ = cursor_ = 0;
}

void CDataBuffer::Clear() {
    size_ = 0;
    cursor_ = 0;
    if (storage_) {
        std::memset(storage_.get(), 0, size_t(capacity_));
    }
}

uint8_t* CDataBuffer::At(int32_t offset) {
    if (offset < 0 || offset > size_ || !storage_) {
        return nullptr;
    }
    return storage_.get() + offset;
}

int32_t CDataBuffer::Append(const void* bytes, int32_t length) {
    if (length <= 0 || bytes == nullptr) {
        return size_;
    }
    // The cursor may stand before the end; what it writes must still fit.
    const int64_t needed = std::max<int64_t>(int64_t(size_) + length, int64_t(cursor_) + length);
    // Doubles from at least 32, which also restarts a buffer emptied by Free. With 30 bytes held,
    // appending 2 needs 32 and so grows the block to 64.
    if (needed >= capacity_) {
        int64_t capacity = std::max(capacity_, 32);
        while (needed >= capacity) {
            capacity *= 2;
        }
        if (capacity > INT32_MAX) {
            return size_;
        }
        std::unique_ptr<uint8_t[]> larger(new uint8_t[size_t(capacity)]());
        if (storage_) {
            std::memcpy(larger.get(), storage_.get(), size_t(capacity_));
        }
        storage_ = std::move(larger);
        capacity_ = int32_t(capacity);
        cursor_ = size_;
    }
    std::memcpy(storage_.get() + cursor_, bytes, size_t(length));
    cursor_ += length;
    size_ += length;
    return size_;
}

void CDataBuffer::Advance(int32_t n) {
    // Adds in 64 bits so the sum cannot overflow; the cursor may pass the size.
    cursor_ = std::clamp<int64_t>(int64_t(cursor_) + n, 0, capacity_);
}

void CDataBuffer::Seek(int32_t offset) {
    cursor_ = std::clamp(offset, 0, size_);
}

/*
 * Copies bytes between caller buffers and memory, each stream advancing its own position.
 */
#include "comm/ByteArrayStreams.h"

#include <cstring>

StreamResult CBAStreamReader::Read(void* buffer, uint32_t count, uint32_t* read) {
    const uint32_t left = size_ - position_;
    const uint32_t n = count < left ? count : left;
    if (n != 0) {
        std::memcpy(buffer, data_ + position_, n);
    }
    position_ += n;
    // The bytes are consumed even when the count cannot be reported.
    if (read == nullptr) {
        return kStreamFalse;
    }
    *read = n;
    return kStreamOk;
}

StreamResult CBAStreamWriter::Write(const void* data, uint32_t count, uint32_t* written) {
    // Writing starts at offset 0 and overwrites; a longer array keeps its tail, so Position gives
    // the written length.
    if (array_->size() - position_ < count) {
        array_->resize(size_t(position_) + count);
    }
    if (count != 0) {
        std::memcpy(array_->data() + position_, data, count);
    }
    position_ += count;
    if (written != nullptr) {
        *written = count;
    }
    return kStreamOk;
}

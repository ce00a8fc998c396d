// Sequential streams over memory that feed zlib: a reader over a block it does
// not own and a writer that appends to a byte array. Both live on the stack of
// the call that uses them.
#pragma once

#include <cstdint>
#include <vector>

// Results of the stream calls.
enum StreamResult : int32_t {
    kStreamOk = 0,
    kStreamFalse = 1,          // no count pointer was given
    kStreamAccessDenied = -1,  // the stream works in the other direction only
};

class CBAStreamReader {
public:
    CBAStreamReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

    // Copies min(count, bytes left) and advances; *read gets the count.
    StreamResult Read(void* buffer, uint32_t count, uint32_t* read);
    StreamResult Write(const void*, uint32_t, uint32_t*) { return kStreamAccessDenied; }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t position_ = 0;
};

class CBAStreamWriter {
public:
    explicit CBAStreamWriter(std::vector<uint8_t>* array) : array_(array) {}

    StreamResult Read(void*, uint32_t, uint32_t*) { return kStreamAccessDenied; }
    // Writes at the position, growing the array when needed; *written = count.
    StreamResult Write(const void* data, uint32_t count, uint32_t* written);

    uint32_t Position() const { return position_; }

private:
    std::vector<uint8_t>* array_;
    uint32_t position_ = 0;
};

/*
 * Packs and unpacks whole memory blocks with zlib: compression finds a large enough output size by
 * trial, while uncompression relies on the caller knowing the plain size.
 */
#include "comm/ZlibBuffer.h"

#include <zlib.h>

#include <cstring>
#include <vector>

std::unique_ptr<uint8_t[]> ZlibCompress(uint32_t& size, const void* source, uint32_t length) {
    size = 0;
    if (source == nullptr || length == 0) {
        return nullptr;
    }
    // The output starts as large as the input and grows by the input's
    // length for as long as zlib says the stream did not fit.
    std::vector<uint8_t> output;
    // Kept in 64 bits so that adding the input's length cannot wrap before the check against
    // UINT32_MAX.
    uint64_t capacity = length;
    for (;;) {
        if (capacity > UINT32_MAX) {
            return nullptr;
        }
        output.resize(capacity);
        uLongf produced = static_cast<uLongf>(capacity);
        int result = compress(output.data(), &produced, static_cast<const Bytef*>(source), length);
        if (result == Z_OK) {
            auto block = std::make_unique<uint8_t[]>(produced);
            std::memcpy(block.get(), output.data(), produced);
            size = static_cast<uint32_t>(produced);
            return block;
        }
        if (result != Z_BUF_ERROR) {
            return nullptr;
        }
        // The next round compresses from the start again. A single byte packs to 9 bytes, so it
        // fails at capacities 1 to 8 and succeeds at 9.
        capacity += length;
    }
}

std::unique_ptr<uint8_t[]> ZlibUncompress(uint32_t& size, const void* source, uint32_t length) {
    // Read before the reset, since size carries both the expectation and the result.
    uint32_t expected = size;
    size = 0;
    if (source == nullptr || expected > kZlibMaxPlainSize) {
        return nullptr;
    }
    auto block = std::make_unique<uint8_t[]>(expected);  // zero-filled
    uLongf produced = expected;
    uLong consumed = length;
    int result = uncompress2(block.get(), &produced, static_cast<const Bytef*>(source), &consumed);
    if (result != Z_OK) {
        return nullptr;
    }
    size = static_cast<uint32_t>(produced);
    return block;
}

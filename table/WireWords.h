// Walkers over the little-endian 32-bit words of the records the tables
// exchange with the server, so one list of fields serves reading and writing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "comm/LittleEndian.h"

// Walks a run of words in record order, reading or writing them.
class WordReader {
public:
    explicit WordReader(const uint8_t* data) : p_(data) {}
    void operator()(int32_t& word) {
        word = ReadI32Le(p_);
        p_ += 4;
    }
    template <size_t N>
    void operator()(int32_t (&words)[N]) {
        for (int32_t& word : words) {
            (*this)(word);
        }
    }

private:
    const uint8_t* p_;
};

class WordWriter {
public:
    explicit WordWriter(uint8_t* out) : p_(out) {}
    void operator()(const int32_t& word) {
        WriteU32Le(p_, static_cast<uint32_t>(word));
        p_ += 4;
    }
    template <size_t N>
    void operator()(const int32_t (&words)[N]) {
        for (const int32_t& word : words) {
            (*this)(word);
        }
    }

private:
    uint8_t* p_;
};

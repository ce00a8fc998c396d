// A fixed-size record of the lobby or the game server kept as its own bytes.
// Fields are read and written at their byte offsets, little-endian, so the
// record keeps its wire layout on a 64-bit build and the bytes the client
// does not read travel on unchanged. Texts are bounded by their field width:
// a field without a terminating zero reads as its whole width.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comm/LittleEndian.h"

template <size_t N>
class WireRecord {
public:
    static constexpr size_t kSize = N;

    int32_t I32(size_t offset) const { return ReadI32Le(bytes_.data() + Checked(offset, 4)); }
    uint32_t U32(size_t offset) const { return ReadU32Le(bytes_.data() + Checked(offset, 4)); }
    void SetI32(size_t offset, int32_t value) {
        WriteU32Le(bytes_.data() + Checked(offset, 4), uint32_t(value));
    }
    void SetU32(size_t offset, uint32_t value) {
        WriteU32Le(bytes_.data() + Checked(offset, 4), value);
    }

    std::string Text(size_t offset, size_t width) const {
        const char* start = reinterpret_cast<const char*>(bytes_.data() + Checked(offset, width));
        return std::string(start, strnlen(start, width));
    }
    // Copies at most width - 1 bytes of the text and zero-fills the rest of the
    // field, so the field always ends in a zero.
    void SetText(size_t offset, size_t width, const std::string& text) {
        uint8_t* field = bytes_.data() + Checked(offset, width);
        std::memset(field, 0, width);
        std::memcpy(field, text.data(), std::min(text.size(), width - 1));
    }

    // Takes the first N bytes of a block; false (record unchanged) when the
    // block is shorter.
    bool Read(const uint8_t* data, size_t length) {
        if (data == nullptr || length < N) {
            return false;
        }
        std::memcpy(bytes_.data(), data, N);
        return true;
    }
    void Write(uint8_t* out) const { std::memcpy(out, bytes_.data(), N); }
    void Clear() { bytes_.fill(0); }

    const uint8_t* Data() const { return bytes_.data(); }
    uint8_t* Data() { return bytes_.data(); }

    friend bool operator==(const WireRecord&, const WireRecord&) = default;

private:
    // Offsets are the program's own constants; one past the record is a
    // programming fault, caught here rather than read out of bounds.
    static size_t Checked(size_t offset, size_t width) {
        if (offset + width > N) {
            std::abort();
        }
        return offset;
    }

    std::array<uint8_t, N> bytes_{};
};

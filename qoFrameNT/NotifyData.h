// A server notification's data as the handlers read it: every word and text
// is read at its byte offset only when the data holds it. A handler asks
// for the bytes it needs first (Has); a record too short for them is dropped
// with a WARN line naming the notification, and nothing of it is applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "comm/LittleEndian.h"

class NotifyData {
public:
    NotifyData(uint32_t id, const uint8_t* data, size_t length)
        : id_(id), data_(data), length_(data != nullptr ? length : 0) {}

    uint32_t Id() const { return id_; }
    const uint8_t* Bytes() const { return data_; }
    size_t Length() const { return length_; }

    // True when the data holds `need` bytes; otherwise logs the drop.
    bool Has(size_t need) const;
    bool Holds(size_t offset, size_t width) const {
        return offset <= length_ && width <= length_ - offset;
    }
    // 0 for a word the data does not hold (callers check with Has first).
    int32_t I32(size_t offset) const { return Holds(offset, 4) ? ReadI32Le(data_ + offset) : 0; }
    uint32_t U32(size_t offset) const { return Holds(offset, 4) ? ReadU32Le(data_ + offset) : 0; }
    // The text at `offset`: up to its zero, at most `width` bytes and never
    // past the data.
    std::string Text(size_t offset, size_t width = SIZE_MAX) const {
        if (offset >= length_) {
            return {};
        }
        const char* start = reinterpret_cast<const char*>(data_ + offset);
        const size_t limit = width < length_ - offset ? width : length_ - offset;
        return std::string(start, strnlen(start, limit));
    }
    const uint8_t* At(size_t offset) const { return offset < length_ ? data_ + offset : nullptr; }

private:
    uint32_t id_;
    const uint8_t* data_;
    size_t length_;
};

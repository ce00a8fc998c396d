/*
 * Sizes text before writing it, so nothing overruns. The copy asks the codec how many bytes of
 * whole characters fit, and the formatters run snprintf once for the length and once into a buffer
 * of that length. Null text counts as empty in both the copy and the conversion.
 */
#include "table/TableText.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/TextCodec.h"

size_t CopyTextToField(char* field, size_t size, const char* source) {
    if (field == nullptr || size == 0) {
        return 0;
    }
    size_t copied = 0;
    if (source != nullptr) {
        // One byte is held back for the terminator, so a field of 8 takes at most 7 bytes.
        copied = plat::WholeCharacterPrefix(source, size - 1);
        std::memcpy(field, source, copied);
    }
    field[copied] = '\0';
    return copied;
}

std::string& GbkToUtf8(std::string& out, const char* text) {
    out = plat::GbkToUtf8(text != nullptr ? text : "");
    return out;
}

std::string FormatStdString(const char* format, int32_t a) {
    const int length = std::snprintf(nullptr, 0, format, a);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, a);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string FormatStdString(const char* format, int32_t a, int32_t b, int32_t c) {
    const int length = std::snprintf(nullptr, 0, format, a, b, c);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, a, b, c);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

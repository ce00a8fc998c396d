/*
 * Measures the formatted text first, then writes it into a string.
 */
#include "qoFrameNT/FrameText.h"

#include <cstdarg>
#include <cstdio>

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    // A format error (negative size) gives an empty text.
    if (size > 0) {
        text.resize(size_t(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(size_t(size));
    }
    va_end(again);
    return text;
}

// A whole decimal argument of a tool's command line, read only when it is
// all digits and lies within [minimum, maximum].
#pragma once

#include <charconv>
#include <cstring>

template <class T>
bool ParseNumber(const char* text, T minimum, T maximum, T& out) {
    const char* end = text + std::strlen(text);
    T value{};
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || text == end || value < minimum || value > maximum) {
        return false;
    }
    out = value;
    return true;
}

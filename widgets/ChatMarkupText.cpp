/*
 * Pure text functions that hold no state, on which the chat parser builds. A tag's value is found
 * with MarkupValue, split at commas where it has several parts, and each number is then read with
 * limits. Bytes are walked by IsChatLeadByte, so the second byte of a character is not taken for a
 * markup sign.
 */
#include "widgets/ChatMarkupText.h"

#include <algorithm>

namespace Lumarex {

std::string EscapeChatMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsChatLeadByte(text[i])) {
            if (i + 1 >= text.size()) {
                break;
            }
            out += text[i];
            // The trail byte is copied unexamined, since a "#" put before it would split the
            // character.
            out += text[++i];
            continue;
        }
        if (text[i] == '#' || text[i] == '<' || text[i] == '>') {
            out += '#';
        }
        out += text[i];
    }
    return out;
}

size_t GbkPrefixLength(std::string_view text, size_t limit) {
    size_t length = 0;
    while (length < text.size()) {
        const size_t step = IsChatLeadByte(text[length]) ? 2 : 1;
        // With a limit of 3, two two-byte characters give 2, not 3.
        if (length + step > limit || length + step > text.size()) {
            break;
        }
        length += step;
    }
    return length;
}

int32_t ReadMarkupNumber(std::string_view text, size_t pos, int32_t low, int32_t high) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        // The cap of 2^40 keeps the next multiplication within 64 bits, yet lies beyond every
        // 32-bit limit, so a long run of digits ends at `high` or `low`.
        value = std::min<int64_t>(value * 10 + (text[pos] - '0'), int64_t(1) << 40);
    }
    return int32_t(std::clamp<int64_t>(negative ? -value : value, low, high));
}

uint32_t ReadMarkupHexColour(std::string_view text, size_t pos) {
    uint32_t rgb = 0;
    for (size_t end = std::min(text.size(), pos + 6); pos < end; ++pos) {
        const char c = text[pos];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = uint32_t(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = uint32_t(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = uint32_t(c - 'A' + 10);
        } else {
            break;
        }
        rgb = rgb << 4 | digit;
    }
    // Swaps red and blue: "FF8000" is read as 0xFF8000 and returned as 0x0080FF.
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

std::string_view MarkupValue(std::string_view tag, size_t pos) {
    // substr throws when the position lies past the end.
    if (pos > tag.size()) {
        return {};
    }
    const size_t end = tag.find(';', pos);
    return tag.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

std::vector<std::string> SplitMarkupValue(std::string_view value) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = value.find(',', start)) != std::string_view::npos;
         start = comma + 1) {
        parts.emplace_back(value.substr(start, comma - start));
    }
    // "a,,b" gives three parts with an empty middle one, "a,b," gives two, and an empty value
    // none.
    if (start < value.size()) {
        parts.emplace_back(value.substr(start));
    }
    return parts;
}

}  // namespace Lumarex

/*
 * Cuts, trims, splits, converts and formats short texts, byte by byte and without shared state.
 * TrimSpaces, MakeLowerDbcs and SplitByBar work inside the caller's buffer, while the splitters by
 * comma and the string results make copies. Both comma splitters run through one template, and
 * number parsing for flags and colours ends in TextToInt, so its clamping holds there too. Loops
 * that meet two-byte characters step over both bytes, because a trail byte can equal an ASCII
 * letter or bar.
 */
#include "comm/TextHelpers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/TextCodec.h"

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Shared by the two comma splitters; make turns a piece into a list entry.
template <typename List, typename Make>
int32_t SplitByComma(const char* text, List& list, Make make) {
    // Returns 0 even when the list already holds entries, unlike the list length returned below.
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    const char* piece = text;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',') {
            list.push_back(make(std::string(piece, p)));
            piece = p + 1;
        }
    }
    // "a,,b" gives "a", "" and "b", but "a," gives only "a": the piece behind the last comma
    // counts only when it has text.
    if (*piece != '\0') {
        list.push_back(make(std::string(piece)));
    }
    return static_cast<int32_t>(list.size());
}

}  // namespace

void BytesToHexString(const void* bytes, int32_t count, std::string& out) {
    static const char kDigits[] = "0123456789abcdef";
    // Unsigned bytes keep the digit index within 0 to 15; a signed byte above 0x7f would shift to
    // a negative index.
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (int32_t i = 0; i < count; ++i) {
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 0x0f];
    }
}

void CopyTextN(char* destination, const char* source, int32_t count) {
    if (destination == nullptr || source == nullptr) {
        return;
    }
    if (count == -1) {
        std::strcpy(destination, source);
    } else if (count >= 0) {
        std::strncpy(destination, source, static_cast<size_t>(count));
    }
}

void CopyTextEllipsis(const char* source, char* destination, int32_t size) {
    if (source == nullptr || destination == nullptr || size <= 0) {
        return;
    }
    size_t len = std::strlen(source);
    // Strictly shorter, since the zero needs a byte too: 10 bytes of text do not fit size 10.
    if (len < static_cast<size_t>(size)) {
        std::memcpy(destination, source, len + 1);
        return;
    }
    if (len <= 4 || size < 4) {
        return;
    }
    // Whole characters are counted until they cover size - 4 bytes; a
    // two-byte character may carry the count to size - 3.
    int32_t covered = 0;
    while (covered < size - 4) {
        covered += static_cast<uint8_t>(source[covered]) > 0x80 ? 2 : 1;
    }
    std::memcpy(destination, source, static_cast<size_t>(covered));
    char* out = destination + covered;
    // With size 10 the loop stops at 6 or 7. At 6, one more character is taken: a single byte plus
    // two dots, or two bytes plus one dot. At 7, two dots follow directly. Each way makes 9 bytes
    // and the zero.
    if (covered == size - 4) {
        if (static_cast<uint8_t>(source[covered]) > 0x80) {
            *out++ = source[covered];
            *out++ = source[covered + 1];
            *out++ = '.';
        } else {
            *out++ = source[covered];
            *out++ = '.';
            *out++ = '.';
        }
    } else {
        *out++ = '.';
        *out++ = '.';
    }
    *out = '\0';
}

char* TrimSpaces(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    size_t lead = 0;
    while (text[lead] == ' ') {
        ++lead;
    }
    // Measured behind the leading blanks, so a text of blanks only gives 0 and ends up empty
    // instead of being counted from both sides.
    size_t len = std::strlen(text + lead);
    while (len > 0 && text[lead + len - 1] == ' ') {
        --len;
    }
    // The ranges overlap when blanks were skipped, which memmove allows and memcpy does not.
    std::memmove(text, text + lead, len);
    text[len] = '\0';
    return text;
}

char* MakeLowerDbcs(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    for (char* p = text; *p != '\0'; ++p) {
        auto byte = static_cast<uint8_t>(*p);
        if (byte >= 0x80) {
            // A lead byte with nothing behind it ends the scan; skipping its trail would carry p
            // past the terminator.
            if (p[1] == '\0') {
                break;
            }
            ++p;
        } else if (byte >= 'A' && byte <= 'Z') {
            *p = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return text;
}

int32_t SplitByBar(char* text, char** fields, int32_t maxFields, char** rest) {
    if (rest != nullptr) {
        *rest = nullptr;
    }
    if (text == nullptr || fields == nullptr || maxFields <= 0) {
        return 0;
    }
    int32_t count = 0;
    char* p = text;
    for (;;) {
        // Fields point into the caller's text, so they stay valid only as long as that buffer
        // does.
        fields[count++] = p;
        // A two-byte character's trail byte may be 0x7C, which is no bar.
        while (*p != '\0' && *p != '|') {
            // The check of p[1] keeps a lone lead byte at the end from stepping over the
            // terminator.
            p += static_cast<uint8_t>(*p) > 0x80 && p[1] != '\0' ? 2 : 1;
        }
        if (*p == '\0') {
            return count;
        }
        *p++ = '\0';
        // With maxFields 2, "a|b|c" gives "a", "b" and rest "c". "a|b" returns earlier at the
        // terminator and leaves rest null, whereas "a|b|" sets rest to an empty text.
        if (count == maxFields) {
            if (rest != nullptr) {
                *rest = p;
            }
            return count;
        }
    }
}

int32_t SplitStringByComma(const char* text, std::vector<std::string>& list) {
    return SplitByComma(text, list, [](std::string piece) { return piece; });
}

int32_t SplitStringToItems(const char* text, std::vector<TextItem>& items) {
    return SplitByComma(text, items, [](std::string piece) { return TextItem{std::move(piece)}; });
}

std::string StripQuotes(const char* text) {
    if (text == nullptr) {
        return {};
    }
    const char* first = std::strchr(text, '"');
    const char* last = std::strrchr(text, '"');
    // Covers no quote (both null) and a single one (both the same). Inner quotes survive: x"a"b"y
    // gives a"b.
    if (first == nullptr || first == last) {
        return text;
    }
    return std::string(first + 1, last);
}

int32_t TextToInt(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (IsWhiteSpace(*text)) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Held at 2147483648, one above INT32_MAX, so that a negated value can still reach
        // INT32_MIN. Clamping at every digit also keeps the 64-bit product from overflowing,
        // however long the number is.
        if (value > int64_t{INT32_MAX} + 1) {
            value = int64_t{INT32_MAX} + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t CStringToInt(const std::string& text) {
    return TextToInt(text.c_str());
}

int32_t ParseBoolOrInt(const std::string& text) {
    // The match is case-sensitive: "true" falls through to TextToInt, which finds no digits and
    // gives 0.
    if (text == "TRUE") {
        return 1;
    }
    if (text == "FALSE") {
        return 0;
    }
    return TextToInt(text.c_str());
}

std::string CopyCString(const std::string& text) {
    return text;
}

std::string IntToText(int32_t value) {
    return std::to_string(value);
}

uint32_t ParseRgbText(const char* text, uint32_t defaultColor) {
    if (text == nullptr || *text == '\0') {
        return defaultColor;
    }
    std::string rest = text;
    uint32_t parts[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // A missing blank keeps the text, so the same number is read again.
            size_t blank = rest.find(' ');
            if (blank != std::string::npos) {
                // Drops the number just read. For "10 20 30" the rest becomes "20 30", then "30".
                // Trimming afterwards matters when several blanks separate numbers, or the next
                // search would stop at a leading blank.
                rest.erase(0, blank + 1);
                size_t begin = 0;
                while (begin < rest.size() && IsWhiteSpace(rest[begin])) {
                    ++begin;
                }
                size_t end = rest.size();
                while (end > begin && IsWhiteSpace(rest[end - 1])) {
                    --end;
                }
                rest = rest.substr(begin, end - begin);
            }
        }
        // Only the low byte is kept, so 300 becomes 44 and -1 becomes 255.
        parts[i] = static_cast<uint32_t>(TextToInt(rest.c_str())) & 0xff;
    }
    return parts[0] | parts[1] << 8 | parts[2] << 16;
}

uint32_t InvertColor(uint32_t color) {
    // The mask keeps the top byte zero: 0x0000FF turns into 0xFFFF00.
    return ~color & 0x00ffffff;
}

void GetWealthTitle(int32_t silver, char* destination) {
    static const char* const kTitles[] = {
        "临时工",   "合同工", "正式工",   "副主管",     "主管",     "副经理",   "经理",
        "副总经理", "总经理", "副总裁",   "总裁",       "董事",     "副董事长", "董事长",
        "富豪",     "大富豪", "超级富豪", "超级大富豪", "世界首富",
    };
    const char* title;
    if (silver < 0) {
        title = "负债";
    } else if (silver < 100) {
        title = "待业";
    } else {
        // Thresholds are 100 * 2^k; the top title covers everything above.
        int k = 0;
        int64_t threshold = 200;
        // 100 to 199 keeps k at 0, and 200 moves it to 1. The size check comes first and stops k
        // at 18, reached from 26214400 up.
        while (k + 1 < static_cast<int>(std::size(kTitles)) && silver >= threshold) {
            ++k;
            threshold *= 2;
        }
        title = kTitles[k];
    }
    std::strcpy(destination, title);
}

size_t FormatTextCutV(char* out, size_t limit, const char* format, va_list args) {
    // Three bytes beyond the limit show whether the character at the cut
    // goes on past it (a character is at most four bytes).
    std::string scratch(limit + 4, '\0');
    int produced = std::vsnprintf(scratch.data(), scratch.size(), format, args);
    if (produced < 0) {
        out[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the full text would need, which may exceed what was written.
    // With limit 10 the scratch has 14 bytes, so at most 13 are visible.
    size_t visible = std::min(static_cast<size_t>(produced), scratch.size() - 1);
    size_t length = plat::WholeCharacterPrefix(std::string_view(scratch.data(), visible), limit);
    std::memcpy(out, scratch.data(), length);
    out[length] = '\0';
    return length;
}

size_t FormatTextCut(char* out, size_t limit, const char* format, ...) {
    va_list args;
    va_start(args, format);
    size_t length = FormatTextCutV(out, limit, format, args);
    va_end(args);
    return length;
}

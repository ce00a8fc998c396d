// Small text helpers shared by every subsystem. Texts are NUL-terminated GBK
// byte texts; a byte of 0x80 or more starts a two-byte character unless a
// helper says otherwise.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// printf-style formatting into `out` (room for limit + 1 bytes), cut at
// `limit` bytes without halving a two-byte character. Returns the length.
size_t FormatTextCutV(char* out, size_t limit, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
size_t FormatTextCut(char* out, size_t limit, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Appends each byte as two lowercase hex digits; a count <= 0 appends nothing.
void BytesToHexString(const void* bytes, int32_t count, std::string& out);

// Nothing when a pointer is null. Count -1 copies the whole text with its
// zero; a count >= 0 copies as strncpy does (zero padding, no terminator when
// the source is as long or longer); other negative counts copy nothing.
void CopyTextN(char* destination, const char* source, int32_t count);

// Copies the source, or when it does not fit in size bytes its head with
// ".." (or "." after a cut two-byte character) so that the destination is
// exactly size bytes with its zero. Sources of 4 bytes or less that do not
// fit, and sizes below 4, leave the destination alone.
void CopyTextEllipsis(const char* source, char* destination, int32_t size);

// Removes leading and trailing blanks (0x20 only) in place.
char* TrimSpaces(char* text);

// 'A'-'Z' to lower case in place; the trail byte of a two-byte character is
// never touched.
char* MakeLowerDbcs(char* text);

// Cuts the text in place at '|' into at most maxFields fields (a '|' that is
// the second byte of a two-byte character does not cut). When fields
// remain behind the last one stored, *rest points at them, otherwise it is
// null. Returns the number of fields (0 for a null text).
int32_t SplitByBar(char* text, char** fields, int32_t maxFields, char** rest);

// Appends every piece that ends at a ',' (empty ones too) and the piece behind
// the last ',' when it is not empty. An empty text gives 0 and leaves the list
// alone; otherwise the result is the list's length.
int32_t SplitStringByComma(const char* text, std::vector<std::string>& list);

struct TextItem {
    std::string text;
    uint8_t kind = 5;
    uint8_t flag = 0;
};
// As SplitStringByComma, into items of kind 5.
int32_t SplitStringToItems(const char* text, std::vector<TextItem>& items);

// The text between the first and the last double quote when it holds two or
// more, otherwise the text itself.
std::string StripQuotes(const char* text);

// 1 for exactly "TRUE", 0 for exactly "FALSE", otherwise TextToInt.
int32_t ParseBoolOrInt(const std::string& text);
// Decimal value of the leading digits (optional blanks and sign first), 0 when
// there are none; out-of-range values stop at the 32-bit limits.
int32_t TextToInt(const char* text);
int32_t CStringToInt(const std::string& text);
std::string CopyCString(const std::string& text);
std::string IntToText(int32_t value);

// "r g b" (decimal, blank separated) as 0x00BBGGRR; a missing number repeats
// the one before ("200" gives 200, 200, 200); an empty text gives the default.
uint32_t ParseRgbText(const char* text, uint32_t defaultColor);
uint32_t InvertColor(uint32_t color);

// The wealth title of a silver amount; the longest title takes 11 bytes.
constexpr int kWealthTitleSize = 16;
void GetWealthTitle(int32_t silver, char* destination);

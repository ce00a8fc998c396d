// Conversion between the program's GBK byte text and Unicode, for the edges
// where text leaves or enters the program (fonts, clipboard, input method,
// terminals, UTF-8 fields of peers).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// A byte of 0x81 or more starts a two-byte GBK character.
inline bool IsGbkLeadByte(unsigned char c) {
    return c >= 0x81 && c != 0xFF;
}

// The length of the longest start of `text` that has at most `limit` bytes
// and ends between two characters, so a cut there never halves a two-byte
// character (nor a four-byte GB18030 sequence). A lead byte that ends the text
// counts as a character of its own.
size_t WholeCharacterPrefix(std::string_view text, size_t limit);

// GBK to UTF-8. A byte sequence that is not GBK (a lone lead byte at the end,
// an invalid pair) becomes U+FFFD and conversion goes on after it.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character GBK cannot hold, or invalid UTF-8, becomes '?'.
std::string Utf8ToGbk(std::string_view utf8);

// GBK to code points, one per character, with U+FFFD for invalid bytes.
std::u32string GbkToUtf32(std::string_view gbk);

// Decodes the character at the start of `gbk`: stores its code point and
// answers how many bytes it took (1 or 2; 0 for empty input). Invalid bytes
// take one byte and give U+FFFD.
size_t DecodeGbkChar(std::string_view gbk, char32_t* codePoint);

}  // namespace plat

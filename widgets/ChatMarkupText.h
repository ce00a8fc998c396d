// Text helpers of the chat markup: escaping player text, reading the numbers
// and colours of tag values with their limits, and cutting GBK text without
// splitting a two-byte character (a byte of 0x81 or more leads one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumarex {

// "#" before every "#", "<" and ">" of the text (the markup's own escapes),
// walking GBK characters whole; a lead byte without its trail byte at the
// end is dropped, since the markup would pair it with the byte after it.
// Every text a player or the server wrote goes through it before it is
// put into markup.
std::string EscapeChatMarkup(std::string_view text);

// A tag longer than this is no tag: its "<" is text. It bounds the work a
// text full of unmatched "<" costs (each is tried against the keys).
inline constexpr size_t kMaxChatTagLength = 512;

inline bool IsChatLeadByte(char byte) {
    return static_cast<unsigned char>(byte) >= 0x81;
}

// The length of the longest head of `text` of at most `limit` bytes that
// ends on a character boundary.
size_t GbkPrefixLength(std::string_view text, size_t limit);

// The decimal number at `pos` (an optional sign, then digits; 0 without
// digits), clamped to [low, high] however many digits follow.
int32_t ReadMarkupNumber(std::string_view text, size_t pos, int32_t low, int32_t high);

// Up to six hexadecimal digits RRGGBB at `pos`, read up to the first byte
// that is no hexadecimal digit, as 0x00BBGGRR.
uint32_t ReadMarkupHexColour(std::string_view text, size_t pos);

// The value of a key whose "=" ends at `pos`: up to the next ";" or the end.
std::string_view MarkupValue(std::string_view tag, size_t pos);

// The value split at ",": every piece ending at a "," and a non-empty last one.
std::vector<std::string> SplitMarkupValue(std::string_view value);

}  // namespace Lumarex

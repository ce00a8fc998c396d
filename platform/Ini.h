// Private-profile ini files, read and written with the semantics the
// program relies on:
// - section and key names compare without regard to ASCII case (two-byte
//   GBK characters compare exactly);
// - values are trimmed of blanks around them, and one pair of matching
//   quotes around a value is removed when read;
// - a missing file, section or key gives the default (trailing blanks of the
//   default removed);
// - results are copied into the caller's buffer, truncated to fit with a
//   terminating zero;
// - writing creates the file and the section, and keeps every other line.
// Text is bytes in and bytes out (GBK); files are written with CR LF lines.
// Paths may use backslashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Copies the value of [section] key into `out` (size bytes with the
// terminating zero) and answers the bytes copied, without the zero. When the
// value does not fit it is cut to size - 1 bytes, and size - 1 is answered.
// With a null key: the names of the section's keys; with a null section: the
// names of all sections; each name ends in a zero and the list in a second
// zero; a list that does not fit is cut, still ends in two zeros, and size - 2
// is answered.
uint32_t IniGetString(const char* section, const char* key, const char* defaultValue, char* out,
                      uint32_t size, std::string_view path);

// Reads [section] key as an integer: blanks, an optional sign, then decimal
// digits, or hexadecimal after "0x"; reading stops at the first other byte;
// a value with no digits is 0; a missing or empty value gives the default.
// The result wraps to 32 bits.
int32_t IniGetInt(const char* section, const char* key, int32_t defaultValue,
                  std::string_view path);

// Writes [section] key=value. A null value deletes the key, a null key
// deletes the whole section. False when the file cannot be written or the
// section is null.
bool IniWriteString(const char* section, const char* key, const char* value, std::string_view path);

// Conveniences for code that keeps text in std::string.
std::string IniReadText(std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::string_view path);
std::vector<std::string> IniSectionNames(std::string_view path);
std::vector<std::string> IniKeyNames(std::string_view section, std::string_view path);

// The integer reading of IniGetInt, for texts from elsewhere.
int32_t ParseIniInteger(std::string_view text);

}  // namespace plat

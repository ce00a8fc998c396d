// Text helpers of the tables: bounded copies into fixed fields and the
// conversion of byte text for peers that expect UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Copies `source` into a field of `size` bytes, always terminated, cutting
// before a character that does not fit whole (two-byte GBK, four-byte
// GB18030), so a field never ends in half a character. Returns the bytes copied.
size_t CopyTextToField(char* field, size_t size, const char* source);

template <size_t N>
size_t CopyTextToField(char (&field)[N], const char* source) {
    return CopyTextToField(field, N, source);
}

// The byte text converted to UTF-8 (for peers that expect it), assigned to
// `out`, which is returned.
std::string& GbkToUtf8(std::string& out, const char* text);

// Looks `id` up in a map of records whose text follows their id word and
// copies that text into `out`; leaves `out` unchanged when the id is absent.
template <class Record>
void CopyIdText(const std::map<int32_t, Record>& records, int32_t id, char* out, size_t size) {
    const auto found = records.find(id);
    if (found != records.end()) {
        CopyTextToField(out, size, found->second.text);
    }
}

// printf into a text sized by a first pass; a length of 0 or less gives the
// empty text.
std::string FormatStdString(const char* format, int32_t a);
std::string FormatStdString(const char* format, int32_t a, int32_t b, int32_t c);

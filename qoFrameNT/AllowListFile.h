// The host allow-list file the lobby keeps beside it (GetAdvertDomainFile):
// 64-byte records, each a zero-terminated host name enciphered with the
// allow-list key. The key is [WEB] AllowListKey of the game ini (32
// hexadecimal digits); without it the program's built-in key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kAllowListRecordBytes = 64;

// The key in use for the game ini at `gameIni` (empty: the built-in key).
void GetAllowListKey(const std::string& gameIni, uint8_t key[16]);

// The hosts of the file at `path`, lower-cased, in file order; empty when the
// file cannot be read. A record without a zero byte is taken whole (64 bytes).
std::vector<std::string> ReadAllowListFile(const std::string& path, const uint8_t key[16]);
// Writes `hosts` as the lobby does (each cut to 63 bytes); false when the
// file cannot be written.
bool WriteAllowListFile(const std::string& path, const std::vector<std::string>& hosts,
                        const uint8_t key[16]);

/*
 * Reads and writes host names as fixed-size records, each put through the cipher with a 16-byte
 * key from the caller. Both directions must use the same key for a written list to read back. The
 * round trip is not exact, as the reader lower-cases names and the writer shortens long ones.
 */
#include "qoFrameNT/AllowListFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "comm/ConnectionSettings.h"
#include "comm/Encrypter.h"
#include "comm/PackFlags.h"
#include "platform/Ini.h"
#include "platform/NativePath.h"

namespace {

constexpr uint32_t kDecipherFlags = PACK_FLAG_AES | PACK_DIRECTION_UNPACK;
constexpr uint32_t kEncipherFlags = PACK_FLAG_AES | PACK_DIRECTION_PACK;

// The built-in key, shared with the lobby that writes the file.
constexpr uint8_t kDefaultAllowListKey[16] = {0x5D, 0x1A, 0x93, 0xC4, 0x27, 0xE8, 0x6B, 0x0F,
                                              0xB2, 0x74, 0x39, 0xDE, 0x81, 0x4C, 0xA6, 0x13};

}  // namespace

void GetAllowListKey(const std::string& gameIni, uint8_t key[16]) {
    // The built-in key goes in first, so the buffer is filled even when no ini is named and
    // ParseKeyText is not called.
    std::memcpy(key, kDefaultAllowListKey, sizeof kDefaultAllowListKey);
    if (!gameIni.empty()) {
        ParseKeyText(plat::IniReadText("WEB", "AllowListKey", "", gameIni), key);
    }
}

std::vector<std::string> ReadAllowListFile(const std::string& path, const uint8_t key[16]) {
    std::vector<std::string> hosts;
    std::ifstream in(plat::ResolveNativePath(path), std::ios::binary);
    if (!in) {
        return hosts;
    }
    CEncrypter cipher;
    for (;;) {
        uint8_t record[kAllowListRecordBytes];
        in.read(reinterpret_cast<char*>(record), sizeof record);
        // A short read ends the list, even inside a record: 130 bytes give two hosts and the last
        // 2 bytes are dropped.
        if (in.gcount() < std::streamsize(sizeof record)) {
            break;
        }
        uint8_t plain[kAllowListRecordBytes] = {};
        uint32_t length = 0;
        cipher.Process(key, 128, record, sizeof record, plain, sizeof plain, length,
                       kDecipherFlags);
        // The text ends at its zero byte or at the record's end.
        std::string host(reinterpret_cast<const char*>(plain),
                         strnlen(reinterpret_cast<const char*>(plain), sizeof plain));
        for (char& c : host) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        hosts.push_back(std::move(host));
    }
    return hosts;
}

bool WriteAllowListFile(const std::string& path, const std::vector<std::string>& hosts,
                        const uint8_t key[16]) {
    std::ofstream out(plat::ResolveNativePath(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    CEncrypter cipher;
    for (const std::string& host : hosts) {
        uint8_t plain[kAllowListRecordBytes] = {};
        // At most 63 of the 64 zeroed bytes are filled, so a zero byte always ends the text: a
        // 70-byte name keeps its first 63.
        std::memcpy(plain, host.data(), std::min(host.size(), kAllowListRecordBytes - 1));
        // Whole blocks in, the same whole blocks out.
        uint8_t record[kAllowListRecordBytes + 16] = {};
        uint32_t length = 0;
        cipher.Process(key, 128, plain, sizeof plain, record, sizeof record, length,
                       kEncipherFlags);
        // Exactly 64 bytes go out despite the buffer's extra room, so record n, counted from 0,
        // starts at byte 64 * n.
        out.write(reinterpret_cast<const char*>(record), kAllowListRecordBytes);
    }
    return bool(out);
}

// Writing seed inputs for the wire-format fuzz targets.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "support/WireFixtures.h"

namespace wire_test {

inline void WriteSeed(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder + "/seed_" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Packets of a few sizes under each layer combination.
struct SeedPacket {
    std::string name;
    size_t dataSize;
    uint32_t encryptFlags;
    uint32_t compressFlags;
    bool noisy = false;  // data that does not compress, else a short pattern
};

// The zlib packets reach every turn of the inflate loop: a long pattern
// inflates to many output windows from little input, noise needs many input
// windows.
inline std::vector<SeedPacket> SeedPackets() {
    return {{"empty_aes", 0, PACK_FLAG_AES, 0},
            {"small_aes", 100, PACK_FLAG_AES, 0},
            {"two_pieces_aes", 5000, PACK_FLAG_AES, 0},
            {"small_zlib_aes", 300, PACK_FLAG_AES, PACK_FLAG_ZLIB},
            {"small_plain", 40, 0, 0},
            {"big_zlib", 9000, 0, PACK_FLAG_ZLIB},
            {"long_zlib", 1 << 20, 0, PACK_FLAG_ZLIB},
            {"noisy_zlib", 40000, 0, PACK_FLAG_ZLIB, true},
            {"noisy_pieces", 40000, 0, 0, true}};
}

inline Bytes SeedData(const SeedPacket& packet) {
    if (!packet.noisy) {
        return Pattern(packet.dataSize);
    }
    Bytes bytes(packet.dataSize);
    uint32_t state = 0x9e3779b9;
    for (uint8_t& byte : bytes) {
        state = state * 1664525 + 1013904223;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

}  // namespace wire_test

#include "comm/Crc32.h"

#include <isa-l/crc.h>

namespace {

struct SharedCrc32Table {
    uint32_t entries[256];
    SharedCrc32Table() { BuildCrc32Table(entries); }
};

}  // namespace

// Built once (thread-safe local static) instead of for every frame.
const uint32_t* Crc32Table() {
    static const SharedCrc32Table table;
    return table.entries;
}

void BuildCrc32Table(uint32_t table[256]) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
}

uint32_t Crc32Update(const uint32_t table[256], const uint8_t* data, uint32_t length,
                     uint32_t crc) {
    for (uint32_t i = 0; i < length; ++i) {
        crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
    }
    return crc;
}

uint32_t Crc32Buffer(const uint32_t* table, const uint8_t* data, uint32_t length) {
    if (data == nullptr || length == 0) {
        return 0;
    }
    if (table != nullptr) {
        return ~Crc32Update(table, data, length, 0xFFFFFFFFu);
    }
    return Crc32Continue(0, data, length);
}

// ISA-L's reflected CRC-32 takes and gives the same running value as zlib's
// crc32 and folds 64 bytes per step with carry-less multiplication (chosen at
// run time by the processor's features): several times zlib's speed here.
uint32_t Crc32Continue(uint32_t crc, const uint8_t* data, uint32_t length) {
    if (data == nullptr || length == 0) {
        return crc;
    }
    return crc32_gzip_refl(crc, data, length);
}

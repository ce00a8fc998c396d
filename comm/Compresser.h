// The zlib step of the compress layer.
#pragma once

#include <cstdint>
#include <vector>

class CCompresser {
public:
    virtual ~CCompresser() = default;

    // Needs PACK_FLAG_ZLIB in flags; bit 0 deflates, else bit 1 inflates.
    // Returns 1 with the result in output, 0 on failure or an empty result.
    int Process(const uint8_t* data, uint32_t length, std::vector<uint8_t>& output, uint32_t flags);
};

// Fuzz target: the ".pps" decoder on hostile bytes, then the encoder on what
// it accepted (a raw re-encoding must decode to the same pixels).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/PpsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumarex;
    ImageRecord record;
    if (ReadPpsImage(data, size, record) != PpsError::None) {
        return 0;
    }
    if (record.pixelBytes <= (1u << 20)) {
        const std::vector<uint8_t> block = EncodePpsImage(record, record.palette, PPS_TYPE_RAW);
        ImageRecord again;
        if (ReadPpsImage(block.data(), block.size(), again) != PpsError::None ||
            again.pixelBytes != record.pixelBytes ||
            std::memcmp(again.pixels, record.pixels, record.pixelBytes) != 0) {
            std::abort();
        }
        FreeImageRecordData(again);
        const std::vector<uint8_t> best = EncodePpsImage(record, record.palette, PPS_TYPE_BEST_OF);
        if (ReadPpsImage(best.data(), best.size(), again) != PpsError::None) {
            std::abort();
        }
        FreeImageRecordData(again);
    }
    FreeImageRecordData(record);
    return 0;
}

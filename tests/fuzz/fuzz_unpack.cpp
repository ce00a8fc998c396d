// Fuzz target: a reassembled message on hostile bytes. Byte 0 chooses
// ParsePacket over [context][pieces] (even) or the pack layers alone over a
// packed stream (odd).
#include <cstddef>
#include <cstdint>

#include "support/WireFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wire_test;
    if (size < 1 || size > (1u << 24)) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        _tagMSG_CONTEXT* context = nullptr;
        _tagMSG_PACKET* packet = nullptr;
        if (ParsePacket(data + 1, uint32_t(size - 1), &context, &packet, kKey, 128, PACK_FLAG_AES,
                        0, 4000)) {
            FreeSocketNotify(context, packet);
        }
    } else {
        CBuffer buffer;
        buffer.Append(data + 1, uint32_t(size - 1));
        CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
        packager.Process(buffer, PACK_DIRECTION_UNPACK);
    }
    return 0;
}

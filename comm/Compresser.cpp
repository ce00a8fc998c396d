/*
 * Routes a buffer to zlib's deflate or inflate helper by its flag bits and returns that helper's
 * result; packing wins when both direction bits are set.
 */
#include "comm/Compresser.h"

#include "comm/PackFlags.h"
#include "comm/ZlibStreams.h"

int CCompresser::Process(const uint8_t* data, uint32_t length, std::vector<uint8_t>& output,
                         uint32_t flags) {
    if ((flags & PACK_FLAG_ZLIB) == 0) {
        return 0;
    }
    if (flags & PACK_DIRECTION_PACK) {
        return ZlibCompressBytes(data, length, output);
    }
    if (flags & PACK_DIRECTION_UNPACK) {
        return ZlibUncompressBytes(data, length, output);
    }
    return 0;
}

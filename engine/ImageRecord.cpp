/*
 * Frees and deep-copies a picture record, whose three heap blocks must belong to one record alone.
 */
#include "engine/ImageRecord.h"

#include <algorithm>

namespace Lumarex {

void FreeImageRecordData(ImageRecord& record) {
    delete[] record.pixels;
    delete[] record.palette;
    delete[] record.frameDelays;
    // Clearing the pointers makes a second call harmless, since delete[] accepts null.
    record = ImageRecord{};
}

ImageRecord CopyImageRecord(const ImageRecord& record) {
    ImageRecord copy = record;
    // The plain copy still points at the source's blocks. Cleared here, a block that is not copied
    // below stays null instead of being freed by both records.
    copy.pixels = nullptr;
    copy.palette = nullptr;
    copy.frameDelays = nullptr;
    if (record.pixels != nullptr) {
        copy.pixels = new uint8_t[record.pixelBytes];
        std::copy_n(record.pixels, record.pixelBytes, copy.pixels);
    }
    const uint32_t paletteBytes = PaletteBytes(record);
    if (record.palette != nullptr && paletteBytes > 0) {
        copy.palette = new uint8_t[paletteBytes];
        std::copy_n(record.palette, paletteBytes, copy.palette);
    }
    if (record.frameDelays != nullptr && record.frameCount > 0) {
        copy.frameDelays = new uint32_t[record.frameCount];
        std::copy_n(record.frameDelays, record.frameCount, copy.frameDelays);
    }
    return copy;
}

}  // namespace Lumarex

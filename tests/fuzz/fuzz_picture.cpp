// Fuzz target: the picture decode path on hostile bytes. The first byte
// picks the file extension, the rest is the file; a decoded record must hold
// exactly the pixels its shape says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/ImageRecord.h"
#include "engine/PictureDecode.h"
#include "engine/ResourceKey.h"
#include "platform/Paths.h"

namespace {

const char* const kExtensions[] = {".bmp", ".gif", ".jpg",  ".png", ".ico", ".tif",
                                   ".tga", ".pcx", ".wbmp", ".mng", ".pps"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are logged beside the program; a folder that does not exist
    // keeps the runs from writing a log line each.
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumarex;
    if (size < 1) {
        return 0;
    }
    const char* ext = kExtensions[data[0] % (sizeof kExtensions / sizeof kExtensions[0])];
    ImageRecord record;
    if (DecodeImage(data + 1, uint32_t(size - 1), HashNameRS(ext), record) == 1) {
        if (record.width == 0 || record.height == 0 || record.frameCount == 0 ||
            record.pixelBytes != FrameBytes(record) * record.frameCount ||
            ((record.flags & IMAGE_FLAG_DELAYS) != 0) != (record.frameDelays != nullptr)) {
            std::abort();
        }
        FreeImageRecordData(record);
    }
    return 0;
}

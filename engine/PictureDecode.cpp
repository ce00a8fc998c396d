/*
 * Turns picture bytes into an ImageRecord that has pixel, palette and delay blocks of its own.
 * DecodeImage picks the path by the extension key: the engine's format goes to DecodePps, the
 * formats in the table go through the platform decoder and then FillRecord, and an unlisted key
 * gives 0. Both paths build the record in a local and assign it to `out` only on success, so a
 * failed call leaves `out` as it was. The caller then owns the blocks.
 */
#include "engine/PictureDecode.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/PpsCodec.h"
#include "engine/ResourceKey.h"
#include "engine/RunLog.h"
#include "platform/PictureDecoder.h"

namespace Lumarex {
namespace {

using plat::PictureFormat;

// Frames whose file gives no delay are shown this long.
constexpr uint32_t kDefaultFrameDelayMs = 40;

struct ExtensionFormat {
    const char* ext;
    PictureFormat format;
};
constexpr ExtensionFormat kFormats[] = {
    {".bmp", PictureFormat::kBmp},   {".gif", PictureFormat::kGif}, {".jpg", PictureFormat::kJpeg},
    {".jpeg", PictureFormat::kJpeg}, {".png", PictureFormat::kPng}, {".ico", PictureFormat::kIco},
    {".tif", PictureFormat::kTiff},  {".tga", PictureFormat::kTga}, {".pcx", PictureFormat::kPcx},
    {".wbmp", PictureFormat::kWbmp}, {".wmf", PictureFormat::kWmf}, {".mng", PictureFormat::kMng},
};

std::optional<PictureFormat> FormatOfExtension(uint32_t extKey) {
    for (const ExtensionFormat& f : kFormats) {
        // Only the hash of the extension is at hand, not its text, so each table entry is hashed
        // and compared.
        if (HashNameRS(f.ext) == extKey) {
            return f.format;
        }
    }
    return std::nullopt;
}

template <class T>
T* CopyToNewBlock(const std::vector<T>& from) {
    // The caller owns the array. An empty vector still gives a non-null block with no elements.
    T* block = new T[from.size()];
    std::copy(from.begin(), from.end(), block);
    return block;
}

// The record of a decoded picture, with the transparency it really has.
void FillRecord(const plat::DecodedPicture& pic, ImageRecord& out) {
    ImageRecord r;
    r.width = uint16_t(pic.width);
    r.height = uint16_t(pic.height);
    r.frameCount = uint16_t(pic.frameCount);
    if (pic.transparent) {
        r.flags |= IMAGE_FLAG_TRANSPARENT;
    }
    if (pic.alpha) {
        r.flags |= IMAGE_FLAG_ALPHA;
    }
    // Three bytes make one palette entry, so 768 bytes are 256 colours, the most an 8-bit index
    // can reach. A larger or empty palette is not recorded.
    const size_t entries = pic.palette.size() / 3;
    bool clearPixelSeen = false;
    if (pic.indexed && entries >= 1 && entries <= 256) {
        r.flags |= IMAGE_FLAG_PALETTE;
        r.paletteColours = uint16_t(entries);
        r.palette = CopyToNewBlock(pic.palette);
        r.transparent = (pic.transparent && pic.transparentIndex >= 0) ? pic.transparentIndex
                                                                       : kNoTransparentIndex;
        // The search is needed only without alpha; a picture with alpha keeps the transparent flag
        // the decoder gave it.
        if (!pic.alpha && r.transparent != kNoTransparentIndex) {
            clearPixelSeen = std::find(pic.pixels.begin(), pic.pixels.end(),
                                       uint8_t(r.transparent)) != pic.pixels.end();
        }
    }
    // A picture without alpha that marks a clear index no pixel uses is opaque.
    if (!pic.alpha && !clearPixelSeen) {
        r.flags &= ~IMAGE_FLAG_TRANSPARENT;
    }
    if (pic.frameCount > 1) {
        r.flags |= IMAGE_FLAG_DELAYS;
        r.frameDelays = new uint32_t[pic.frameCount];
        for (int32_t k = 0; k < pic.frameCount; ++k) {
            // A missing delay counts as 0, and 0 takes the default: three frames with delays {0,
            // 100} get 40, 100 and 40.
            const uint32_t given = size_t(k) < pic.delays.size() ? pic.delays[k] : 0;
            r.frameDelays[k] = given != 0 ? given : kDefaultFrameDelayMs;
        }
    }
    r.pixelBytes = uint32_t(pic.pixels.size());
    r.pixels = CopyToNewBlock(pic.pixels);
    out = r;
}

}  // namespace

int DecodeImage(const uint8_t* data, uint32_t length, uint32_t extKey, ImageRecord& out) {
    if (extKey == HashNameRS(".pps")) {
        return DecodePps(data, length, out);
    }
    const std::optional<PictureFormat> format = FormatOfExtension(extKey);
    if (!format) {
        return 0;
    }
    plat::DecodedPicture pic;
    std::string error;
    if (!plat::DecodePicture(data, length, *format, pic, error)) {
        WriteRunLog("picture refused: %s", error.c_str());
        return 0;
    }
    FillRecord(pic, out);
    return 1;
}

int DecodePps(const uint8_t* data, uint32_t length, ImageRecord& out) {
    if (data == nullptr) {
        return 0;
    }
    ImageRecord record;
    if (DecodePpsImage(data, length, record) == 0) {
        return 0;
    }
    // The decode succeeded, so the record already owns blocks; they are freed here because `out`
    // never receives them.
    if (record.flags & IMAGE_FLAG_EXTRA_BLOCK) {
        FreeImageRecordData(record);
        return 0;
    }
    out = record;
    return 1;
}

}  // namespace Lumarex

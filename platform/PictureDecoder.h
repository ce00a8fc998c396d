// Decoding of the common picture formats from memory, for the engine's
// picture records. Formats are named by the caller (by file extension), not
// guessed from the bytes. The files come from disk and may be damaged or
// hostile: sizes are checked before anything is allocated, and every refusal
// comes back with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class PictureFormat { kBmp, kGif, kJpeg, kPng, kIco, kTiff, kTga, kPcx, kWbmp, kWmf, kMng };

// Limits on what a picture may make us allocate.
inline constexpr int32_t kMaxPictureSide = 16384;
inline constexpr int32_t kMaxPictureFrames = 256;
inline constexpr uint64_t kMaxPictureBytes = uint64_t(128) << 20;  // all frames decoded

struct DecodedPicture {
    int32_t width = 0;  // of one frame
    int32_t height = 0;
    int32_t frameCount = 0;
    // Palette indices rather than colours; the palette holds red, green, blue
    // for each of its 1 to 256 entries.
    bool indexed = false;
    std::vector<uint8_t> palette;
    // Every pixel carries a real alpha value (a colour picture's alpha byte,
    // or an alpha byte after each index).
    bool alpha = false;
    // The file marks some pixels as clear: by alpha, or (indexed without
    // alpha) by `transparentIndex`.
    bool transparent = false;
    int32_t transparentIndex = -1;
    // Frames one after another, rows top to bottom: one index byte per pixel
    // (index and alpha with `alpha`), or blue, green, red, alpha (255 where
    // the picture has no alpha).
    std::vector<uint8_t> pixels;
    // With more than one frame: each frame's delay in milliseconds as the
    // file gives it (0 when it gives none).
    std::vector<uint32_t> delays;
};

// Decodes `length` bytes as a picture of `format`; false, with the reason in
// `error`, when the bytes are refused. `out` is complete only on success.
bool DecodePicture(const uint8_t* data, size_t length, PictureFormat format, DecodedPicture& out,
                   std::string& error);

// Whether a format has a decoder here at all.
bool CanDecodePictureFormat(PictureFormat format);

}  // namespace plat

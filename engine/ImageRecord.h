// The decoded picture every engine picture is kept in, whatever its source.
#pragma once

#include <cstdint>

namespace Lumarex {

// Picture flags; the same bits stand in the ".pps" file header.
inline constexpr uint32_t IMAGE_FLAG_TRANSPARENT = 0x1;  // `transparent` valid / has clear pixels
inline constexpr uint32_t IMAGE_FLAG_EXTRA_BLOCK =
    0x2;                                             // 32-byte extra block in place of a palette
inline constexpr uint32_t IMAGE_FLAG_PALETTE = 0x4;  // pixels are palette indices
inline constexpr uint32_t IMAGE_FLAG_ALPHA = 0x8;    // a real alpha value per pixel
inline constexpr uint32_t IMAGE_FLAG_DELAYS = 0x10;  // `frameDelays` present
inline constexpr uint32_t IMAGE_FLAG_EDGES = 0x20;   // edge widths stored after the frames
inline constexpr uint32_t IMAGE_FLAG_DELTA = 0x40;   // encoding only: try delta frames

inline constexpr int32_t kNoTransparentIndex = 256;
inline constexpr uint32_t kExtraBlockSize = 32;

// Pixel layouts inside `pixels`, frames one after another:
// - palette picture: 1 byte per pixel (index), or 2 (index, alpha) with IMAGE_FLAG_ALPHA;
// - 32-bit picture: blue, green, red, alpha.
// The record owns `pixels`, `palette` and `frameDelays` (blocks from new[]);
// FreeImageRecordData and CopyImageRecord handle all three.
struct ImageRecord {
    uint32_t serial = 0;  // given by the paint module's image cache
    uint16_t width = 0;   // of one frame
    uint16_t height = 0;
    uint8_t* pixels = nullptr;
    uint32_t pixelBytes = 0;
    int32_t transparent = 0;  // palette index (256 = none) or the source's colour
    uint16_t frameCount = 0;
    uint32_t flags = 0;
    uint8_t* palette = nullptr;  // red, green, blue per entry, or the extra block
    uint16_t paletteColours = 0;
    uint32_t* frameDelays = nullptr;  // milliseconds, one per frame
    int16_t edgeX = 0;
    int16_t edgeY = 0;
    // 2 or more: the frames lie side by side in sheet rows of this many
    // frames; otherwise one below the other.
    uint16_t framesPerRow = 1;
};

// Palette pictures are those with a palette or an extra block.
inline bool IsPalettePicture(const ImageRecord& r) {
    return (r.flags & (IMAGE_FLAG_PALETTE | IMAGE_FLAG_EXTRA_BLOCK)) != 0;
}

// Bytes of one decoded frame.
inline uint64_t FrameBytes(const ImageRecord& r) {
    const uint64_t pixels = uint64_t(r.width) * r.height;
    if (IsPalettePicture(r)) {
        return (r.flags & IMAGE_FLAG_ALPHA) ? pixels * 2 : pixels;
    }
    return pixels * 4;
}

// Bytes of the palette block: the extra block, or 3 per palette colour.
inline uint32_t PaletteBytes(const ImageRecord& r) {
    if (r.flags & IMAGE_FLAG_EXTRA_BLOCK) {
        return kExtraBlockSize;
    }
    return (r.flags & IMAGE_FLAG_PALETTE) ? 3u * r.paletteColours : 0u;
}

// Frees the three owned blocks (the palette also when it holds the extra
// block) and zeroes the record.
void FreeImageRecordData(ImageRecord& record);

// A deep copy: pixels, palette or extra block, and delays are copied.
ImageRecord CopyImageRecord(const ImageRecord& record);

}  // namespace Lumarex

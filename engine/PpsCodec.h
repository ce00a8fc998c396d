// The engine's own picture format, ".pps": one or more frames of one size,
// palette indices (with or without an alpha plane) or 32-bit pixels, each
// frame raw, run-length coded, zlib coded or a mixture, optionally stored as
// the byte-wise XOR to the frame before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ImageRecord.h"

namespace Lumarex {

// Compression types (byte 3 of the file header). Type 2 and other values
// carry no pixel data.
inline constexpr uint8_t PPS_TYPE_RAW = 1;
inline constexpr uint8_t PPS_TYPE_RLE = 3;       // run-length colour and alpha
inline constexpr uint8_t PPS_TYPE_RLE_ZLIB = 4;  // run-length colour, zlib alpha
inline constexpr uint8_t PPS_TYPE_ZLIB = 5;
inline constexpr uint8_t PPS_TYPE_BEST_OF = 6;  // per block the smaller of the two

// Frame flags (frame header offset 0).
inline constexpr uint16_t PPS_FRAME_INDEXED = 0x1;
inline constexpr uint16_t PPS_FRAME_ALPHA_PLANE = 0x4;
inline constexpr uint16_t PPS_FRAME_RLE = 0x10;
inline constexpr uint16_t PPS_FRAME_ZLIB = 0x20;
inline constexpr uint16_t PPS_FRAME_DELTA = 0x40;

inline constexpr size_t kPpsHeaderBytes = 32;
inline constexpr size_t kPpsFrameHeaderBytes = 20;

// Limits on what a file may make us allocate.
inline constexpr uint32_t kPpsMaxSide = 16384;
inline constexpr uint32_t kPpsMaxFrames = 256;
inline constexpr uint64_t kPpsMaxPixelBytes = uint64_t(16384) * 16384 * 4;

enum class PpsError {
    None,
    NotPps,     // does not begin with "pps"
    Truncated,  // fewer bytes than the header or a frame claims
    BadHeader,  // sizes, counts or flags that disagree with each other
    TooLarge,   // beyond the limits above
    BadFrame,   // a frame header that disagrees with the picture
    BadPlane,   // a block that does not decode to exactly its plane
};

const char* PpsErrorText(PpsError error);

// Reads a ".pps" block of `length` bytes into `record`, which the caller has
// zeroed. Every size, count and offset is checked against the header and the
// bytes present. On failure the record is left as it was.
PpsError ReadPpsImage(const uint8_t* data, size_t length, ImageRecord& record);

// ReadPpsImage that answers the total decoded size (header offset 20), or 0
// on failure, which it also writes to the daily game log.
int32_t DecodePpsImage(const uint8_t* data, size_t length, ImageRecord& record);

// Encodes a record with compression type `type`. With IMAGE_FLAG_EXTRA_BLOCK
// the 32 bytes at `extraBlock` follow the header. Frames are tried plainly
// and as delta frames; the shorter coding is kept. Answers an empty block
// when the record's pixels are fewer than its frames need.
std::vector<uint8_t> EncodePpsImage(const ImageRecord& record, const uint8_t* extraBlock,
                                    uint8_t type);

// Writes an encoded block (the size at its offset 24) to `path`; 1 on
// success, 0 when the block is not a whole ".pps" block or the write fails.
int32_t SavePpsFile(const std::vector<uint8_t>& block, const std::string& path);

}  // namespace Lumarex

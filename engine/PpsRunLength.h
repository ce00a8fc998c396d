// The run-length code of ".pps" frames, in its byte variant (palette
// indices, alpha planes) and its RGB variant (3-byte blue, green, red units).
//
// Items start with a control byte c; op = c & 3, n = c >> 2:
//   op 0: c, v          n copies of v
//   op 1: c, n units    the units
//   op 2: c, h, v       (h << 6 | n) copies of v
//   op 3: c, h, units   (h << 6 | n) units
// Counts run from 1 to 16383; short forms below 64, long forms from 64 on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumarex {

inline constexpr size_t kRleMaxCount = 16383;

std::vector<uint8_t> EncodeRleBytes(const uint8_t* units, size_t count);
std::vector<uint8_t> EncodeRleRgb(const uint8_t* units, size_t count);

// Decodes a whole block into exactly `planeBytes` bytes. False when an item
// is cut short, when the output would pass the plane, or when the block ends
// before the plane is full; the plane's contents are then unspecified.
bool DecodeRleBytes(const uint8_t* block, size_t blockBytes, uint8_t* plane, size_t planeBytes);
bool DecodeRleRgb(const uint8_t* block, size_t blockBytes, uint8_t* plane, size_t planeBytes);

}  // namespace Lumarex

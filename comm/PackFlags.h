// Direction bits of pack calls and the configured flag words of the two pack
// layers. A layer's configured word is 0 (off) or holds its layer bit.
#pragma once

#include <cstdint>

inline constexpr uint32_t PACK_DIRECTION_PACK = 0x1;    // compress, encrypt
inline constexpr uint32_t PACK_DIRECTION_UNPACK = 0x2;  // decrypt, uncompress
inline constexpr uint32_t PACK_FLAG_AES = 0x100;
inline constexpr uint32_t PACK_FLAG_ZLIB = 0x400;

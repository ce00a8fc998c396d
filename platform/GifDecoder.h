// GIF pictures, decoded with giflib: one frame as a palette picture of the
// frame's own size, several frames played back onto the logical screen as
// 32-bit frames with their delays. The caller has checked the sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/PictureDecoder.h"

namespace plat {

bool DecodeGif(const uint8_t* data, size_t length, DecodedPicture& out, std::string& reason);

}  // namespace plat

// Pictures decoded from resource bytes into the engine's picture record: the
// engine's own ".pps" format, and the common formats through the platform's
// decoders. The decoder is chosen by the key of the source file's lower-case
// extension (HashNameRS of ".png" and so on), as resource entries carry it.
#pragma once

#include <cstdint>

#include "engine/ImageRecord.h"

namespace Lumarex {

// Decodes `length` bytes into `out` (zeroed by the caller): 1 on success, 0
// for an extension without a decoder or bytes that are refused (the reason
// goes to the run log). The record comes with serial 0.
int DecodeImage(const uint8_t* data, uint32_t length, uint32_t extKey, ImageRecord& out);

// A ".pps" block; pictures that carry an extra block in place of a palette
// are not pictures to show and are refused.
int DecodePps(const uint8_t* data, uint32_t length, ImageRecord& out);

}  // namespace Lumarex

// The description of a picture that picture holders carry and the facade
// hands out: which record, which rectangle and frame of it, and the draw key.
#pragma once

#include <cstdint>

#include "engine/ImageRecord.h"
#include "engine/RasterSurface.h"
#include "engine/ResourceKey.h"

namespace Lumarex {

// The record pointer makes it larger than 44 bytes here; it never leaves the
// process, so nothing depends on its size.
struct PictureInfo {
    uint32_t serial = 0;            // the record's serial when this was made
    ImageRecord* record = nullptr;  // null: no picture
    int32_t srcX = 0;               // source rectangle inside one frame
    int32_t srcY = 0;
    int32_t srcWidth = 0;
    int32_t srcHeight = 0;
    int32_t frame = 0;
    uint32_t tint = kNoTint;  // the holder's draw key, the blitter's tint
    ResourceKey key;          // the key the picture is cached under
};

// The skin has the picture: the facade found a record for it.
inline bool Exists(const PictureInfo& picture) {
    return picture.record != nullptr;
}

}  // namespace Lumarex

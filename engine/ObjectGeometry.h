// The geometry block of a scene object and the rectangle type the scene
// shares with the raster (left and top inclusive, right and bottom exclusive).
#pragma once

#include <cstdint>

#include "engine/RasterSurface.h"

namespace Lumarex {

// Copied whole by GetGeometry and SetGeometry; the object module keeps a copy
// per object as of its last registration, update or list rebuild.
struct ObjectGeometry {
    double x = -100000.0;  // centre
    double y = -100000.0;
    double z = 0.0;
    double angle = 0.0;  // degrees
    double alpha = 1.0;  // 0..1
    double width = 0.0;
    double height = 0.0;
    uint32_t flags = 0;  // LUMAREX_OBJ_ bits
    uint32_t layer = 0;
    int32_t shown = 0;   // set by Show, cleared by Hide
    RasterRect clip;     // world coordinates, in force with LUMAREX_OBJ_CLIP
    uint32_t extra = 0;  // travels with the block; the engine never reads it
};
static_assert(sizeof(ObjectGeometry) == 88);

}  // namespace Lumarex

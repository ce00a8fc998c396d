// Where the table screen's objects find what the frame owns: the game area
// (the main game's client rectangle, or the frame's own while there is no
// main game) and the resource names of the characters' pictures. Without a
// running application or frame both answer empty.
#pragma once

#include <cstdint>
#include <string>

#include "gameframe/CardGeometry.h"

namespace Lumarex {

CardArea GetGameAreaRect();
// The system area's client rectangle; the frame's own without one.
CardArea GetSystemAreaRect();
// The picture name for a character id and size type (1 small, 2 medium,
// 3 the 135 x 270 detail): "Character<id>Type<type>" when the engine holds
// that picture (the skin's), else the frame's; empty without a frame.
std::string GetCharacterImagePath(int32_t characterId, int32_t type);

}  // namespace Lumarex

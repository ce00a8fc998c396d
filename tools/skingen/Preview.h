// A preview sheet of the generated skin: the table with a fanned hand,
// seat boards, buttons in their four states, the clock and a dialog, for
// looking at the skin without starting the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/skingen/Canvas.h"

namespace skingen {

Canvas RenderPreview(int width, int height);
// An 8-bit RGBA PNG of the canvas.
std::vector<uint8_t> PngFile(const Canvas& canvas);

}  // namespace skingen

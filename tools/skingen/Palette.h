// The colours the skin is drawn in.
#pragma once

#include "tools/skingen/Canvas.h"

namespace skingen::palette {

// The inline keyword gives all including sources one shared object per colour, where a plain const
// would give each its own copy.
inline const Rgba kFelt = Hex(0x1B6A3A);
inline const Rgba kFeltDark = Hex(0x0E4424);
inline const Rgba kGold = Hex(0xE9C46A);
inline const Rgba kGoldDark = Hex(0x9A7327);
inline const Rgba kWood = Hex(0x5A3A22);
inline const Rgba kWoodDark = Hex(0x2E1C10);
// Slightly see-through, so what lies beneath a panel tints it.
inline const Rgba kPanel = Hex(0x14361F, 0.92f);
inline const Rgba kPanelEdge = Hex(0xC9A659);
inline const Rgba kCardWhite = Hex(0xFDFCF7);
inline const Rgba kCardRed = Hex(0xC8102E);
inline const Rgba kCardBlack = Hex(0x1A1A1A);
inline const Rgba kText = Hex(0xFFFFFF);

}  // namespace skingen::palette

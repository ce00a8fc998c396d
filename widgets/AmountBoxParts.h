// What both amount boxes (the combobox with its list, the framed input box)
// are built of when added: a body and a background of the skin's box
// picture, and a digits-only edit box over them. UI thread only.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PictureInfo.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

class CSafeBoxInput;

struct AmountBoxParts {
    PlaneObject* body = nullptr;  // null: nothing was built
    PlaneObject* back = nullptr;
    CSafeBoxInput* input = nullptr;
};

// The body of the picture's size set as the box's, the background with the
// picture drawn once, and the edit box (the picture's size less the insets)
// centred on the box and focused; on the top layer where `topLayer`. A part
// the engine does not take stays null.
AmountBoxParts BuildAmountBoxParts(CLumarexGui& box, const PictureInfo& picture,
                                   int32_t inputInsetWidth, int32_t inputInsetHeight,
                                   bool topLayer);

}  // namespace Lumarex

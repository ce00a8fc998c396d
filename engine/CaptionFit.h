// Fitting a one- or two-line caption into a box: size, spacing and place.
#pragma once

#include <cstdint>
#include <string>

#include "engine/TextStyle.h"

namespace Lumarex {

struct CaptionOrigin {
    int32_t x = 0;
    int32_t y = 0;
};

// Chooses the style's size (fixedSize when not 0), pitch, rowspace and
// leftMargin for `text` centred in a width x height box, shortening the text
// with ".." when it does not fit; margins of 0 are derived from the size.
// Answers the top-left of the first line.
CaptionOrigin FitCaptionFont(int32_t width, int32_t height, std::string& text, TextStyle& style,
                             int32_t marginX, int32_t marginY, int32_t fixedSize);

}  // namespace Lumarex

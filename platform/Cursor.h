// The pointer shapes a window can show. The values are those the program's
// code names its standard cursors by.
#pragma once

#include <cstdint>

namespace plat {

enum class CursorShape : uint32_t {
    kArrow = 32512,
    kIBeam = 32513,
    kWait = 32514,
    kCross = 32515,
    kUpArrow = 32516,
    kSizeNwse = 32642,
    kSizeNesw = 32643,
    kSizeWe = 32644,
    kSizeNs = 32645,
    kSizeAll = 32646,
    kNo = 32648,
    kHand = 32649,
    kAppStarting = 32650,
};

}  // namespace plat

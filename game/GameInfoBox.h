// The info box at the table's top-left corner: the base stake with its unit
// and, once there is one, the own chair's multiple, in digit pictures.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "engine/RasterSurface.h"
#include "game/HandResult.h"
#include "widgets/QoDigit.h"

namespace Lumarex {

class CGameInfoBox : public CLumarexGui {
public:
    CGameInfoBox() = default;

    // Draws the values (the box and its digit boards are made on first use)
    // and shows it at the client rectangle's top-left corner.
    void ShowValues(const InfoBoxValues& values, const RasterRect& client);
    PlaneObject* GetPlane() const { return plane_; }

private:
    struct Digits {
        CQoDigit* base = nullptr;
        CQoDigit* multiple = nullptr;
    };
    Digits& DigitsFor(bool largeMode);
    CQoDigit* MakeDigits(const char* picture);

    PlaneObject* plane_ = nullptr;
    Digits normal_;
    Digits large_;
};

}  // namespace Lumarex

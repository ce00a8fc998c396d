// The facade's message box and details box are dialog boxes of the widget
// library, which sits above the engine: the widget library registers a
// factory here (widgets/QoDialogBox.h, RegisterDialogBoxFactory) and the
// facade builds its boxes through it. Without a factory those boxes are not
// made.
#pragma once

#include <cstdint>

#include "engine/GameEvent.h"

namespace Lumarex {

class CClassSenior;
class CLumarexGui;
class PObject;
class PlaneObject;

// A made box and the parts the facade lays out; box is null when none was
// made. The parts belong to the box.
struct DialogBoxParts {
    CLumarexGui* box = nullptr;
    PlaneObject* plane = nullptr;
    PObject* okButton = nullptr;
    PObject* cancelButton = nullptr;
    PlaneObject* countdown = nullptr;
};

// Constructs a box, registers it with `owner` as its creator and creates it
// with a width x height body plane, an OK and a cancel button for the events
// given (null: none) and a countdown when seconds is above 0.
using DialogBoxFactory = DialogBoxParts (*)(CClassSenior& owner, int32_t width, int32_t height,
                                            const GameEvent* okEvent, const GameEvent* cancelEvent,
                                            int32_t seconds);

// Installs the factory (null removes it); answers the previous one.
DialogBoxFactory SetDialogBoxFactory(DialogBoxFactory factory);
DialogBoxFactory GetDialogBoxFactory();

}  // namespace Lumarex

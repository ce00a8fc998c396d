// The main window's root object as the framework makes it: an engine object
// (the root of the scene) that is also the table screen the framework asks
// (GameFrameHooks). The table screen derives from it; the object module owns
// it once the engine has started.
#pragma once

#include "engine/GameBase.h"
#include "qoFrameNT/GameFrameHooks.h"

class FrameRootObject : public Lumarex::CGameBase, public GameFrameHooks {
public:
    // The start data is in: the table is entered.
    void OnGameInitDone() override { GameFrameHooks::OnGameInitDone(); }
    uint32_t GetFrameObjectId() override { return GetId(); }
};

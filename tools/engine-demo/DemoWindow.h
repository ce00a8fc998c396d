// The demo's window: the engine window with the generated skin loaded and
// the demo scene as its root; closing it ends the message loop.
#pragma once

#include <string>

#include "engine/LumarexWnd.h"
#include "tools/engine-demo/DemoScene.h"

namespace demo {

class DemoWindow : public Lumarex::CLumarexWnd {
public:
    using Lumarex::CLumarexWnd::CLumarexWnd;

    // Opens the window (client area width x height at the work area's
    // centre), loads the skin packs of `skinFolder` and starts the engine.
    bool Open(int32_t width, int32_t height, const std::string& skinFolder, bool moving);
    DemoScene* Scene() { return scene_; }

protected:
    void OnDestroy() override;

private:
    DemoScene* scene_ = nullptr;
};

// The skin packs the demo loads, in order.
inline constexpr const char* kDemoPacks[] = {"frame.qor", "common.qor"};

}  // namespace demo

/*
 * Creates the window first, then loads the skin packs, builds the scene and hands both to the
 * engine; destruction drops the scene pointer and posts the quit message.
 */
#include "tools/engine-demo/DemoWindow.h"

#include <algorithm>

#include "engine/ResourceModule.h"
#include "platform/MessageQueue.h"
#include "widgets/QoDialogBox.h"

namespace demo {

bool DemoWindow::Open(int32_t width, int32_t height, const std::string& skinFolder, bool moving) {
    const plat::DisplayRect area = plat::Display().WorkArea();
    // The offset never goes negative: width 1024 in a 1920 area gives 448, width 2000 gives 0.
    const int32_t left = area.left + std::max(0, (area.Width() - width) / 2);
    const int32_t top = area.top + std::max(0, (area.Height() - height) / 2);
    if (!CreateEngineWindow("牌桌引擎演示", Lumarex::kWindowCaption | Lumarex::kWindowVisible, 0,
                            {left, top, left + width, top + height}, 0)) {
        // Neither the resources nor the scene exists yet, so there is nothing to free.
        return false;
    }
    auto* resources = new Lumarex::ResourceModule();
    for (const char* pack : kDemoPacks) {
        resources->LoadPack((skinFolder + "/" + pack).c_str());
    }
    scene_ = new DemoScene(moving);
    Lumarex::RegisterDialogBoxFactory();
    return StartEngine(scene_, resources) != 0;
}

void DemoWindow::OnDestroy() {
    Lumarex::CLumarexWnd::OnDestroy();
    // Scene() returns null from here on.
    scene_ = nullptr;  // deleted with the object module
    plat::PostQuitMessage(0);
}

}  // namespace demo

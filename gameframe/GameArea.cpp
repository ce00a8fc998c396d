#include "gameframe/GameArea.h"

#include "engine/GameBase.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

namespace {

CardArea AreaOf(CGameBase* object) {
    RasterRect rect;
    object->GetClientRect(&rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

CardArea GetGameAreaRect() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return {};
    }
    if (auto* mainGame = dynamic_cast<CGameBase*>(app->GetMainGame())) {
        return AreaOf(mainGame);
    }
    if (auto* frame = dynamic_cast<CGameBase*>(app->GetGameFrame())) {
        return AreaOf(frame);
    }
    return {};
}

std::string GetCharacterImagePath(int32_t characterId, int32_t type) {
    CGameWinApp* app = GetGameWinApp();
    GameFrameHooks* frame = app != nullptr ? app->GetGameFrame() : nullptr;
    return frame != nullptr ? frame->MakeCharacterImagePath(characterId, type) : std::string();
}

}  // namespace Lumarex

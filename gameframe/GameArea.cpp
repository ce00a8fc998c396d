/*
 * Looks up areas and picture names through the running application, afresh on each call, so
 * callers see the current layout and nothing is cached here. Both area lookups fall back from the
 * specific object to the whole frame and then to an empty area, which callers must be ready to
 * get.
 */
#include "gameframe/GameArea.h"

#include "engine/GameBase.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

namespace {

CardArea AreaOf(CGameBase* object) {
    RasterRect rect;
    object->GetClientRect(&rect);
    // Converts edges to origin and size: {4, 25, 788, 596} becomes 4, 25, 784 x 571.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

CardArea GetGameAreaRect() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return {};
    }
    // The cast gives null both for a missing main game and for one that is no CGameBase, so one
    // test covers both cases.
    if (auto* mainGame = dynamic_cast<CGameBase*>(app->GetMainGame())) {
        return AreaOf(mainGame);
    }
    if (auto* frame = dynamic_cast<CGameBase*>(app->GetGameFrame())) {
        return AreaOf(frame);
    }
    return {};
}

CardArea GetSystemAreaRect() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return {};
    }
    if (auto* area = dynamic_cast<CGameBase*>(app->GetSubSystem())) {
        return AreaOf(area);
    }
    if (auto* frame = dynamic_cast<CGameBase*>(app->GetGameFrame())) {
        return AreaOf(frame);
    }
    return {};
}

std::string GetCharacterImagePath(int32_t characterId, int32_t type) {
    CGameWinApp* app = GetGameWinApp();
    GameFrameHooks* frame = app != nullptr ? app->GetGameFrame() : nullptr;
    if (frame == nullptr) {
        return std::string();
    }
    // A picture the engine already holds under the frame's name (the skin
    // draws the characters) is taken as it is, before any lobby file.
    const std::string key =
        "Character" + std::to_string(characterId) + "Type" + std::to_string(type);
    // The engine is asked for the name with ".pps", but the name is returned without it: id 12 and
    // type 3 look for "Character12Type3.pps" and give "Character12Type3".
    if (auto* engineObject = dynamic_cast<CClassSenior*>(frame);
        engineObject != nullptr &&
        engineObject->GetResourceData((key + ".pps").c_str()) != nullptr) {
        return key;
    }
    return frame->MakeCharacterImagePath(characterId, type);
}

}  // namespace Lumarex

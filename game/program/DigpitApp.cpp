/*
 * Joins the application base to the game by passing it the game code, port and program version and
 * by creating the root frame.
 */
#include "game/program/DigpitApp.h"

#include "game/MyGameFrame.h"

#include "platform/Version.h"
#include "qoFrameNT/GameFrameWnd.h"

DigpitApp::DigpitApp()
    : CSKGameWinApp(kDigpitGameCode, kDigpitDefaultPort, plat::GetProgramVersion().major,
                    plat::GetProgramVersion().minor) {}

DigpitApp::~DigpitApp() {
    // The connection's worker ends before the receivers it posts to.
    connect_.Close();
}

FrameRootObject* DigpitApp::CreateGameFrame() {
    return new CMyGameFrame();
}

Lumarex::PObject* DigpitApp::GetMainGame() {
    // The cast gives null when there is no frame or it is of another type, so callers must expect
    // null.
    auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame());
    return frame != nullptr ? frame->GetMainGame() : nullptr;
}

Lumarex::PObject* DigpitApp::GetSubSystem() {
    auto* frame = dynamic_cast<Lumarex::CQoGameFrame*>(GetGameFrame());
    return frame != nullptr ? frame->GetSubSystem() : nullptr;
}

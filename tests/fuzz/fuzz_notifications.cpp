// Fuzz target: every notification the card-game and framework receivers
// handle, with hostile data, on a seated table with the table screen's
// stand-ins present and the system area itself (with its user list and
// chat box, on a hosted engine) in place of the stand-in area. A handler
// must drop what it cannot read and never read outside the notification's
// data.
#include <cstddef>
#include <cstdint>

#include "gameframe/SubSystem.h"
#include "gameframe/SystemBars.h"
#include "platform/Paths.h"
#include "qoFrameNT/GameNotifyIds.h"
#include "qoFrameNT/SceneFixture.h"
#include "support/HostedEngine.h"

namespace {

#define DIGPIT_NOTIFY_ID(id, name) id,
constexpr uint32_t kIds[] = {DIGPIT_FRAMEWORK_NOTIFICATIONS(DIGPIT_NOTIFY_ID)
                                 DIGPIT_CARD_GAME_NOTIFICATIONS(DIGPIT_NOTIFY_ID)};
#undef DIGPIT_NOTIFY_ID
// The message box of 210530 shows its text on standard error here: left out.
constexpr uint32_t kMessageBoxId = 210530;

// The application first: the engine, which owns the area, goes before it.
struct Table {
    Table() {
        area = new Lumarex::CSubSystem();
        area->SetName(Lumarex::kSubSystemName);
        engine.Objects().AddObject(area, nullptr);
        area->SetClientRect({998, 25, 1280, 716});
        app.otherSubSystem = area;
    }
    fixture::SceneApp app;
    testing_support::HostedEngine engine{1280, 720};
    Lumarex::CSubSystem* area = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Table* table = new Table();
    fixture::SceneApp* app = &table->app;
    if (size == 0) {
        return 0;
    }
    const uint32_t id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    if (id == kMessageBoxId || !app->Seat()) {
        return 0;
    }
    app->notify.OnNotifyReceived(id, size > 1 ? data + 1 : nullptr, size - 1);
    app->frame.calls.clear();
    app->events.clear();
    app->mainGame.codes.clear();
    app->subSystem.codes.clear();
    app->subSystem.texts.clear();
    return 0;
}

// Fuzz target: the dig-pit game's own notifications (and what its layer
// passes on to the card-game and framework layers) with hostile data, on a
// seated table. A handler must drop what it cannot read, never read outside
// the notification's data, and keep only cards of the pack: after every
// input the game's records name no other card.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/DigPitFixture.h"
#include "game/GameNotifyEx.h"
#include "game/ServerCardIds.h"
#include "platform/Paths.h"

namespace {

constexpr uint32_t kIds[] = {201160, 211028, 211040, 211080, 211160, 211240, 211400,
                             211410, 211920, 221082, 221165, 221168, 221170, 223100,
                             229500, 229580, 406060, 406061, 406062};

struct Table {
    Table() {
        const std::vector<uint8_t> start = fixture::DefaultStartData().Bytes();
        seated = app.ParseHallCommandLine(fixture::CommandLine()) &&
                 app.InitGameData(start.data(), start.size());
    }
    digpit_fixture::DigPitApp app;
    CGameNotifyEx notify;
    bool seated = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Table* table = new Table();
    if (size == 0 || !table->seated) {
        return 0;
    }
    const uint32_t id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    table->notify.OnNotifyReceived(id, size > 1 ? data + 1 : nullptr, size - 1);
    CGameInfoEx& info = table->app.info;
    if (!StartDataCardsFit(*info.GetStartData()) || !TableStateCardsFit(*info.GetTableInfo())) {
        __builtin_trap();
    }
    const std::vector<uint8_t>& thrown = table->app.scene.thrown;
    if (!thrown.empty()) {
        _tagCARDS_THROW record;
        if (thrown.size() != sizeof record) {
            __builtin_trap();
        }
        std::memcpy(&record, thrown.data(), sizeof record);
        if (!UnitCardsFit(record.unit)) {
            __builtin_trap();
        }
    }
    table->app.scene.calls.clear();
    table->app.scene.thrown.clear();
    table->app.calls.clear();
    return 0;
}

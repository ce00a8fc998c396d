// The user list's refresh (80000055, sent after every seat and score
// change): the rows rebuilt from the game context and every row redrawn,
// with 3 players and every looker slot taken (64; a table holds no more),
// and with 3 players alone. Goal: well under one 5 ms engine frame.
#include <benchmark/benchmark.h>

#include <string>

#include "gameframe/SubSystem.h"
#include "gameframe/SystemBars.h"
#include "gameframe/WynPlayerListBar.h"
#include "gameframe/WynUserList.h"
#include "qoFrameNT/GameWinApp.h"
#include "support/HostedEngine.h"

namespace {

using namespace Lumarex;

class BenchApp : public CSKGameWinApp {
public:
    BenchApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    PObject* GetSubSystem() override { return area; }
    // Null until Table's constructor fills it in; GetSubSystem hands it out as it stands.
    PObject* area = nullptr;
};

class Table {
public:
    explicit Table(int lookers) : engine_(1280, 720) {
        const std::string skins = std::string(DIGPIT_BENCH_PROGRAM_DIR) + "/skins/";
        engine_.Resources().LoadPack((skins + "common.qor").c_str());
        engine_.Resources().LoadPack((skins + "frame.qor").c_str());
        app_.SetUserID(101);
        // Chairs 0 to 2 get ids 101 to 103, so chair 0 carries the id given to SetUserID above.
        for (int chair = 0; chair < 3; ++chair) {
            _tagUSER_DATA& user = app_.PlayerRecord(chair);
            user.SetI32(0, 101 + chair);
            user.SetText(20, kUserNameWidth, "玩家" + std::to_string(chair));
            user.SetI32(80, 12345 * (chair + 1));
            user.SetI32(144, chair);
        }
        // A count above kMaxLookers is cut to it, so a large argument simply fills every slot.
        // Offset 144, the chair number for players, cycles through 0, 1, 2 here, and offset 148 is
        // set for lookers alone.
        for (int slot = 0; slot < lookers && slot < kMaxLookers; ++slot) {
            _tagUSER_DATA& user = app_.LookerRecord(slot);
            user.SetI32(0, 1000 + slot);
            user.SetText(20, kUserNameWidth, "看客" + std::to_string(slot));
            user.SetI32(144, slot % 3);
            user.SetI32(148, 1);
        }
        auto* area = new CSubSystem();
        area->SetName(kSubSystemName);
        engine_.Objects().AddObject(area, nullptr);
        app_.area = area;
        area->SetClientRect({998, 25, 1280, 716});
        // Looked up once, after the area has its name, its place among the engine's objects and
        // its rectangle; stays null if no bar of that type is found.
        bar_ = dynamic_cast<CWynPlayerListBar*>(area->FindBar(kUserListBarName));
    }
    // Without a bar the refresh still runs and 0 comes back, so a "rows" counter of 0 warns that
    // the timing did not cover a filled list.
    int32_t Refresh() {
        app_.RefreshUserList();
        return bar_ != nullptr ? bar_->GetUserList()->RowCount() : 0;
    }

private:
    // Declared before engine_, so it is built first and destroyed last.
    BenchApp app_;
    testing_support::HostedEngine engine_;
    CWynPlayerListBar* bar_ = nullptr;
};

void Refresh(benchmark::State& state) {
    Table table(int(state.range(0)));
    int32_t rows = 0;
    for (auto _ : state) {
        rows = table.Refresh();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(Refresh)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

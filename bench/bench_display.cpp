// The host window's costs: an engine tick of an idle scene (nothing dirty),
// as the 5 ms timer runs it, and a full 1280 x 720 frame presented through
// the GTK display on a virtual X server (the caller's copy, and until it is
// on the screen).
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "engine/GameBase.h"
#include "engine/LumarexWnd.h"
#include "engine/PlaneObject.h"
#include "platform/Display.h"
#include "platform/GtkDisplay.h"
#include "platform/MessageQueue.h"
#include "platform/Paths.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

namespace {

// The X server before the first look at the display, so every benchmark
// here runs on the GTK display.
const bool g_xServer = testsupport::StartXvfb(1600, 900);

// A table of a few planes that never changes.
class StillScene : public Lumarex::CGameBase {
public:
    int OnAdded() override {
        for (int i = 0; i < 20; ++i) {
            Lumarex::PlaneObject* plane = CreatePlane(120, 80, 0x30a030 + i);
            plane->MoveTo(60 + (i % 5) * 130, 50 + (i / 5) * 90);
            plane->Show();
        }
        return 1;
    }
};

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// One engine frame of an idle scene (the first frames drew it), the clock
// 5 ms further each time, so every module ticks at the rate it would on the
// window timer.
void BM_IdleEngineTick(benchmark::State& state) {
    testing_support::TempDir dir;
    plat::SetProgramFolder(dir.path());
    testing_support::ManualClock clock;
    clock.ms = 1000;
    Lumarex::CLumarexWnd window(std::make_unique<Lumarex::CMavTimer>(clock));
    window.CreateEngineWindow("idle", Lumarex::kWindowVisible, 0, {0, 0, 1280, 720}, 0);
    window.StartEngine(new StillScene(), nullptr);
    for (int i = 0; i < 50; ++i) {
        clock.ms += 5;
        window.RunFrame();
    }
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        clock.ms += 5;
        window.RunFrame();
    }
    const double perTick = (CpuSeconds() - cpu0) / double(state.iterations());
    // The share of one core the 5 ms timer costs (goal: under 2%).
    state.counters["core_share_at_5ms_pct"] = perTick / 0.005 * 100.0;
    window.DestroyWindow();
    plat::SetProgramFolder("");
}
BENCHMARK(BM_IdleEngineTick)->Unit(benchmark::kMicrosecond);

struct GtkWindow {
    plat::GtkDisplay* gtk = nullptr;
    plat::WindowHandle window = 0;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(1280 * 720, 0xFF2080FFu);
    plat::PixelSurface frame{reinterpret_cast<uint8_t*>(pixels.data()), 1280, 720, 1280};

    bool Open() {
        if (!g_xServer) {
            return false;
        }
        gtk = plat::GetGtkDisplay();
        if (gtk == nullptr) {
            return false;
        }
        window = plat::CreateMessageWindow(
            [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        plat::NativeWindowSpec spec;
        spec.client = {0, 0, 1280, 720};
        spec.caption = false;
        return gtk->CreateNativeWindow(window, spec);
    }
    ~GtkWindow() {
        if (gtk != nullptr) {
            gtk->DestroyNativeWindow(window);
        }
        plat::DestroyWindow(window);
    }
};

void PresentFullFrame(benchmark::State& state, bool untilShown) {
    GtkWindow w;
    if (!w.Open()) {
        state.SkipWithError("no X server");
        return;
    }
    const plat::DisplayRect all{0, 0, 1280, 720};
    w.gtk->Present(w.window, w.frame, &all, 1);
    w.gtk->Flush();
    uint32_t shade = 0;
    for (auto _ : state) {
        w.pixels[++shade % w.pixels.size()] ^= 0xFF;
        w.gtk->Present(w.window, w.frame, &all, 1);
        if (untilShown) {
            w.gtk->Flush();
        }
    }
    plat::Message m;
    while (plat::PeekMessage(m, true)) {
    }
}

// The caller's share: the frame copied into the window's back buffer.
void BM_GtkPresentFullFrame(benchmark::State& state) {
    PresentFullFrame(state, false);
}
BENCHMARK(BM_GtkPresentFullFrame)->Unit(benchmark::kMicrosecond);

// Until the X server has the pixels (goal: under 2 ms).
void BM_GtkPresentFullFrameOnScreen(benchmark::State& state) {
    PresentFullFrame(state, true);
}
BENCHMARK(BM_GtkPresentFullFrameOnScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

// The rich-text box with the program's fonts on the hosted engine: one
// marked-up line appended to a box that holds its limit of 1,000 lines and
// the redraw that follows (goal: under 1 ms together), 1,000 lines appended
// into an empty box, a scroll by three lines with its redraw (which reuses
// the pixels of what stays in view), and a full redraw of the box.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/FontGlyphSource.h"
#include "engine/LumarexGui.h"
#include "support/HostedEngine.h"
#include "widgets/MavChatBox.h"

namespace {

using namespace Lumarex;

constexpr int32_t kBoxWidth = 300;
constexpr int32_t kBoxHeight = 400;
constexpr int kLines = 1000;

std::string Line(int n) {
    return " <c=255>玩家" + std::to_string(n % 3 + 1) + "<>：出了一个对子 <e=b>" +
           std::to_string(n) + "<> 好牌\r\n";
}

struct Scene {
    Scene() : engine(800, 600, std::make_unique<FontGlyphSource>()) {
        engine.Objects().AddObject(root, nullptr);
        root->AddObject(box);
        box->MoveTo(400, 300);
        box->Create(kBoxWidth, kBoxHeight, CHATBOX_FLAG_AUTOSCROLL, 0);
        box->Show();
    }
    void Fill() {
        for (int i = 0; i < kLines; ++i) {
            box->AppendText(Line(i).c_str());
        }
        box->Relayout(false);
    }
    testing_support::HostedEngine engine;
    CLumarexGui* root = new CLumarexGui();
    CMavChatBox* box = new CMavChatBox();
};

void BM_AppendAndRedrawOneLine(benchmark::State& state) {
    Scene scene;
    scene.Fill();
    int n = kLines;
    for (auto _ : state) {
        scene.box->AppendText(Line(n++).c_str());
        scene.box->Relayout(true);  // the burst's deferred redraw
    }
    state.counters["lines"] = scene.box->GetLineCount();
}
BENCHMARK(BM_AppendAndRedrawOneLine)->Unit(benchmark::kMicrosecond);

void BM_AppendThousandLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            scene->box->AppendText(Line(i).c_str());
        }
        scene->box->ScrollToEnd();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendThousandLines)->Unit(benchmark::kMillisecond);

void BM_ScrollThreeLinesAndRedraw(benchmark::State& state) {
    Scene scene;
    scene.Fill();
    bool up = true;
    for (auto _ : state) {
        if (up) {
            scene.box->ScrollUp();
        } else {
            scene.box->ScrollDown();
        }
        up = !up;
        scene.box->Relayout(true);
    }
}
BENCHMARK(BM_ScrollThreeLinesAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_DrawFullBox(benchmark::State& state) {
    Scene scene;
    scene.Fill();
    for (auto _ : state) {
        scene.box->Relayout(false);
    }
}
BENCHMARK(BM_DrawFullBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

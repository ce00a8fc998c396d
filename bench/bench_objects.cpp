// One tick of the object module (messages, animation events, render batch)
// with many registered, shown objects: with nothing dirty, and with five of
// them moved since the last tick. The view grows with the object count so
// that the scene's density (and so what a move touches) stays the same. The
// paint module is a stand-in that takes the batch and frees it, so the
// figures are the object module's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameCore.h"
#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "tests/support/EngineHarness.h"

namespace {

using namespace Lumarex;

// Takes each batch and frees it as the paint module does.
class BatchSink : public BaseModule {
public:
    int Update() override { return 1; }
    int GetId() override { return LUMAREX_MODULE_PAINT; }
    const char* GetName() override { return "PaintModule"; }
    int OnMessage(uint32_t type, uintptr_t data, uint32_t) override {
        if (type == LUMAREX_MSG_RENDER_FRAME) {
            auto* batch = reinterpret_cast<RenderBatch*>(data);
            for (const RenderItem* item = batch->items; item != nullptr; item = item->next) {
                ++items;
            }
            ++batches;
            FreeRenderBatch(batch);
        } else if (type == LUMAREX_MSG_FREE_IMAGE_RECORD) {
            auto* record = reinterpret_cast<ImageRecord*>(data);
            FreeImageRecordData(*record);
            delete record;
        }
        return 0;
    }
    int64_t items = 0;
    int64_t batches = 0;
};

struct Scene {
    explicit Scene(int count) {
        auto objects =
            std::make_unique<ObjectModule>(std::make_unique<testing_support::BoxGlyphs>());
        module = objects.get();
        core.LoadModule(std::move(objects), true, false);
        auto sink = std::make_unique<BatchSink>();
        paint = sink.get();
        core.LoadModule(std::move(sink), true, true);
        const double scale = std::sqrt(count / 500.0);
        const int width = int(1280 * scale);
        const int height = int(720 * scale);
        module->SetViewCentre(width / 2, height / 2);
        module->SetViewSize(width, height);
        for (int i = 0; i < count; ++i) {
            PlaneObject* p = module->CreatePlaneObject(24, 24, 0xFFFFFF, nullptr);
            p->MoveTo(20 + (i * 37) % (width - 40), 20 + (i * 53) % (height - 40));
            p->Show();
            p->Update();
            planes.push_back(p);
        }
        module->Update();  // the first batch covers everything
        paint->items = paint->batches = 0;
    }
    GameCore core;
    ObjectModule* module = nullptr;
    BatchSink* paint = nullptr;
    std::vector<PlaneObject*> planes;
};

void BM_TickNothingDirty(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        scene.module->Update();
    }
}

void BM_TickFiveMoved(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        const double d = (step++ & 1) ? 3 : -3;
        for (int i = 0; i < 5; ++i) {
            PlaneObject* p = scene.planes[size_t(i * 97) % scene.planes.size()];
            p->MoveBy(d, d);
            p->Update();
        }
        scene.module->Update();
    }
    state.counters["items/batch"] =
        double(scene.paint->items) / double(std::max<int64_t>(scene.paint->batches, 1));
}

}  // namespace

BENCHMARK(BM_TickNothingDirty)->Arg(500)->Arg(5000);
BENCHMARK(BM_TickFiveMoved)->Arg(500)->Arg(5000);

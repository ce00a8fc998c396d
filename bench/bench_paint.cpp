// Composing one 1280 x 720 frame of 50 sprites through the object and paint
// modules into a headless window: with one small sprite moved (a small dirty
// area) and with the whole view dirty. The small frame should cost its
// area's share of the whole frame plus a fixed overhead under 20 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/BITObject.h"
#include "engine/PaintModule.h"
#include "support/HostedEngine.h"

namespace {

using namespace Lumarex;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int kSprites = 50;

// A w x h picture with a soft alpha edge.
ImageRecord SpriteRecord(uint16_t w, uint16_t h) {
    ImageRecord r;
    r.width = w;
    r.height = h;
    r.frameCount = 1;
    r.flags = IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT;
    r.pixelBytes = uint32_t(w) * h * 4;
    r.pixels = new uint8_t[r.pixelBytes];
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i) {
        const uint32_t x = i % w, y = i / w;
        const bool edge = x < 3 || y < 3 || x + 3 >= w || y + 3 >= h;
        r.pixels[4 * i] = uint8_t(x * 3);
        r.pixels[4 * i + 1] = uint8_t(y * 5);
        r.pixels[4 * i + 2] = uint8_t(i);
        r.pixels[4 * i + 3] = edge ? 96 : 255;
    }
    return r;
}

class PaintedScene {
public:
    PaintedScene() {
        PaintModuleGDI& paint = engine_.Paint();
        paint.Clear(0x406020);
        ImageRecord big = SpriteRecord(96, 128);
        ImageRecord small = SpriteRecord(16, 16);
        PictureInfo info;
        info.record = &big;
        paint.ImageFromObject(info, "card");
        info.record = &small;
        paint.ImageFromObject(info, "chip");
        FreeImageRecordData(big);
        FreeImageRecordData(small);
        for (int i = 0; i < kSprites; ++i) {
            PictureInfo picture;
            paint.GetImageInfo(picture, i == 0 ? "chip" : "card", 0);
            BITObject* o = engine_.Objects().CreateBITObject(picture, nullptr);
            o->MoveTo(60 + (i * 97) % (kWidth - 120), 80 + (i * 53) % (kHeight - 160));
            o->Show();
            o->Update();
            sprites_.push_back(o);
        }
        engine_.Objects().InvalidateAll();
        Frame();
    }

    // One engine frame in which the object module ticks and renders.
    void Frame() {
        engine_.Clock().ms += 11;
        engine_.Core().Run();
    }
    void MoveSmallSprite() {
        step_ = -step_;
        sprites_.front()->MoveBy(step_, 0);
        sprites_.front()->Update();
    }
    void InvalidateAll() { engine_.Objects().InvalidateAll(); }

private:
    testing_support::HostedEngine engine_{kWidth, kHeight};
    std::vector<BITObject*> sprites_;
    int step_ = 1;
};

void BM_FrameSmallDirtyRect(benchmark::State& state) {
    PaintedScene scene;
    for (auto _ : state) {
        scene.MoveSmallSprite();
        scene.Frame();
    }
}
BENCHMARK(BM_FrameSmallDirtyRect)->Unit(benchmark::kMicrosecond);

void BM_FrameWholeViewDirty(benchmark::State& state) {
    PaintedScene scene;
    for (auto _ : state) {
        scene.InvalidateAll();
        scene.Frame();
    }
}
BENCHMARK(BM_FrameWholeViewDirty)->Unit(benchmark::kMicrosecond);

void BM_FrameNothingDirty(benchmark::State& state) {
    PaintedScene scene;
    for (auto _ : state) {
        scene.Frame();
    }
}
BENCHMARK(BM_FrameNothingDirty)->Unit(benchmark::kMicrosecond);

}  // namespace

// Composing one 1280 x 720 frame of 50 sprites through the object and paint
// modules into a headless window: with one small sprite moved (a small dirty
// area) and with the whole view dirty. The small frame should cost its
// area's share of the whole frame plus a fixed overhead under 20 us.
// And a frame of the dig-pit table while cards are dealt: about 410 objects
// on a 1280 x 1024 view, a few cards in flight over the table's picture.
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

// A w x h picture with a soft alpha edge; `felt` makes every pixel partly
// covered, as the table's picture is.
ImageRecord SpriteRecord(uint16_t w, uint16_t h, bool felt = false) {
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
        r.pixels[4 * i + 3] = felt ? uint8_t(160 + (x * 7 + y * 3) % 96) : edge ? 96 : 255;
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

// The table as it stands while cards are dealt: its 900 x 520 picture, three
// name plates (two turned on their sides), three hands of 17 cards, the four
// cards of the centre, the side panel's planes and about 300 small pictures
// of the panel and the seats; 410 objects. Each frame moves the cards in
// flight a few pixels, which leaves two overlapping dirty rectangles each.
class DealingTable {
public:
    static constexpr int32_t kViewWidth = 1280;
    static constexpr int32_t kViewHeight = 1024;

    // `inFlight` cards fly over the table; with `spreading`, the player's
    // hand also closes up by a pixel each frame (17 more moving cards).
    DealingTable(int inFlight, bool spreading) : spreading_(spreading) {
        PaintModuleGDI& paint = engine_.Paint();
        paint.Clear(0x204010);
        Store("table", 900, 520, true);
        Store("card", 71, 96);
        Store("bigcard", 82, 110);
        Store("plate", 208, 40);
        Store("panel", 282, 570);
        Store("list", 498, 156);
        Store("icon", 24, 24);
        Place("table", 495, 522, 0, -999990);
        Place("panel", 1135, 673, 0, -9904);
        Place("panel", 1135, 180, 0, -9978);
        Place("list", 1244, 294, 0, -9962);
        Place("plate", 495, 1000, 0, 1000);
        Place("plate", 23, 391, 270, 1000);
        Place("plate", 966, 391, 90, 1000);
        for (int i = 0; i < 17; ++i) {
            hand_.push_back(Place("card", 375 + 16 * i, 932, 0, 1000 + i));
            Place("card", 110, 200 + 16 * i, 0, 1000 + i);
            Place("card", 880, 200 + 16 * i, 0, 1000 + i);
        }
        for (int i = 0; i < 4; ++i) {
            Place("bigcard", 363 + 88 * i, 125, 0, 10 * i);
        }
        while (objects_.size() < 410) {
            const int i = int(objects_.size());
            Place("icon", 1010 + (i * 37) % 250, 20 + (i * 53) % 980, 0, 2000 + i);
        }
        for (int i = 0; i < inFlight; ++i) {
            flying_.push_back(Place("card", 300 + 40 * i, 300 + 10 * i, 0, 50000 + i));
        }
        engine_.Objects().InvalidateAll();
        Frame();
    }

    // The headless display keeps every presented rectangle until asked.
    void Frame() {
        engine_.Clock().ms += 5;
        engine_.Core().Run();
        engine_.Display().TakePresentedRects(engine_.Window());
    }
    // The cards in flight go back and forth along their way.
    void Deal() {
        step_ = (step_ + 1) % 40;
        const int dir = step_ < 20 ? 1 : -1;
        for (BITObject* card : flying_) {
            card->MoveBy(6 * dir, 8 * dir);
            card->Update();
        }
        for (size_t i = 0; spreading_ && i < hand_.size(); ++i) {
            hand_[i]->MoveBy(dir * (int(i) - 8) / 8.0, 0);
            hand_[i]->Update();
        }
    }
    size_t DirtyRects() { return engine_.Objects().DirtyRects().size(); }

private:
    void Store(const char* name, uint16_t w, uint16_t h, bool felt = false) {
        ImageRecord record = SpriteRecord(w, h, felt);
        PictureInfo info;
        info.record = &record;
        engine_.Paint().ImageFromObject(info, name);
        FreeImageRecordData(record);
    }
    BITObject* Place(const char* name, int x, int y, double angle, double z) {
        PictureInfo picture;
        engine_.Paint().GetImageInfo(picture, name, 0);
        BITObject* o = engine_.Objects().CreateBITObject(picture, nullptr);
        o->MoveTo(x, y);
        o->SetZ(z);
        o->SetAngle(angle);
        o->Show();
        o->Update();
        objects_.push_back(o);
        return o;
    }

    testing_support::HostedEngine engine_{kViewWidth, kViewHeight};
    std::vector<BITObject*> objects_;
    std::vector<BITObject*> flying_;
    std::vector<BITObject*> hand_;
    bool spreading_;
    int step_ = 0;
};

// Arguments: the cards in flight (two dirty rectangles each), and whether
// the player's hand closes up meanwhile.
void BM_FrameDealing(benchmark::State& state) {
    DealingTable table(int(state.range(0)), state.range(1) != 0);
    size_t rects = 0;
    for (auto _ : state) {
        table.Deal();
        rects = table.DirtyRects();
        table.Frame();
    }
    state.counters["rects"] = double(rects);
}
BENCHMARK(BM_FrameDealing)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({14, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// A frame composed by dirty rectangles (each pixel restored, drawn over and
// copied once, items drawn only where they meet the rectangles) equals the
// whole frame redrawn inside the rectangles and keeps the frame before
// outside them, however the rectangles lie.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/BITObject.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "engine/RasterSurface.h"
#include "support/HostedEngine.h"

namespace {

using namespace Lumarex;

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

// A picture with clear, partly and wholly covered pixels (or none clear
// and all opaque), stored in the paint module under `name`.
void StorePicture(PaintModuleGDI& paint, const char* name, uint16_t w, uint16_t h, uint32_t flags) {
    ImageRecord r;
    r.width = w;
    r.height = h;
    r.frameCount = 1;
    r.flags = flags;
    r.pixelBytes = uint32_t(w) * h * 4;
    r.pixels = new uint8_t[r.pixelBytes];
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i) {
        const uint32_t x = i % w, y = i / w;
        r.pixels[4 * i] = uint8_t(x * 11);
        r.pixels[4 * i + 1] = uint8_t(y * 7);
        r.pixels[4 * i + 2] = uint8_t(x * y);
        r.pixels[4 * i + 3] = (flags & IMAGE_FLAG_ALPHA) ? uint8_t((x + 2 * y) * 23) : 255;
    }
    PictureInfo info;
    info.record = &r;
    paint.ImageFromObject(info, name);
    FreeImageRecordData(r);
}

class PaintCompose : public testing::Test {
protected:
    PaintCompose() {
        PaintModuleGDI& paint = engine.Paint();
        StorePicture(paint, "felt", 150, 100, IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT);
        StorePicture(paint, "card", 24, 32, IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT);
        StorePicture(paint, "plate", 40, 10, 0);
        Place("felt", 80, 60);
        for (int i = 0; i < 6; ++i) {
            Place("card", 30 + 12 * i, 90);
        }
        Place("card", 70, 40)->SetAngle(30);
        Place("card", 110, 40)->SetAlpha(0.5);
        Place("plate", 140, 60)->SetAngle(90);
        Place("plate", 20, 20)->ScaleTo(60, 14);
        Place("card", 120, 95)->SetClipRect(110, 85, 125, 100);
        for (BITObject* o : objects) {
            o->Update();
        }
    }

    BITObject* Place(const char* name, int x, int y) {
        PictureInfo picture;
        engine.Paint().GetImageInfo(picture, name, 0);
        BITObject* o = engine.Objects().CreateBITObject(picture, nullptr);
        o->MoveTo(x, y);
        o->SetZ(double(objects.size()));
        o->Show();
        objects.push_back(o);
        return o;
    }

    // The whole frame redrawn over the background of that colour.
    std::vector<uint8_t> WholeFrame(uint32_t background) {
        engine.Paint().Clear(background);
        engine.Objects().InvalidateAll();
        return engine.Display().Frame(engine.Window()).pixels;
    }

    // A batch of those rectangles with every object as an item, in drawing
    // order; the items stay the test's (a batch without a pool frees none).
    void Compose(const std::vector<RasterRect>& rects) {
        items.assign(objects.size(), RenderItem{});
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i]->GetGeometry(items[i].geometry);
            items[i].picture = objects[i]->GetPicture();
            items[i].next = i + 1 < objects.size() ? &items[i + 1] : nullptr;
        }
        auto* batch = new RenderBatch;
        batch->viewX = kWidth / 2;
        batch->viewY = kHeight / 2;
        batch->rects = new RasterRect[rects.size()];
        std::copy(rects.begin(), rects.end(), batch->rects);
        batch->rectCount = int32_t(rects.size());
        batch->items = items.empty() ? nullptr : &items[0];
        engine.Paint().RenderFrame(batch);
    }

    testing_support::HostedEngine engine{kWidth, kHeight};
    std::vector<BITObject*> objects;
    std::vector<RenderItem> items;
};

TEST_F(PaintCompose, ADirtyFrameEqualsTheWholeRedrawInsideItsRectangles) {
    struct Case {
        const char* what;
        std::vector<RasterRect> rects;
    };
    const Case cases[] = {
        {"one small rectangle", {{50, 80, 60, 95}}},
        {"a card's old and new place, overlapping", {{20, 70, 46, 104}, {24, 74, 50, 108}}},
        {"far apart on the same rows", {{5, 50, 30, 70}, {130, 50, 155, 70}}},
        {"a cross", {{60, 0, 80, kHeight}, {0, 30, kWidth, 50}}},
        {"one inside another", {{40, 20, 120, 80}, {60, 30, 70, 40}}},
        {"touching edges", {{0, 0, 40, 40}, {40, 0, 80, 40}, {0, 40, 40, 80}}},
        {"past the frame", {{-20, -20, 30, 30}, {140, 100, 300, 300}}},
        {"single pixels", {{70, 40, 71, 41}, {139, 60, 140, 61}}},
        {"the whole frame", {{0, 0, kWidth, kHeight}}},
        {"many small ones",
         {{0, 0, 9, 9},
          {10, 10, 19, 19},
          {20, 20, 29, 29},
          {25, 25, 34, 34},
          {100, 20, 140, 30},
          {105, 25, 145, 35},
          {110, 85, 125, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = WholeFrame(0x102030);
        // The background changes under the whole frame, the dirty frame
        // shows it only inside the rectangles.
        engine.Paint().Clear(0x406080);
        Compose(c.rects);
        const std::vector<uint8_t> composed = engine.Display().Frame(engine.Window()).pixels;
        const std::vector<uint8_t> after = WholeFrame(0x406080);
        ASSERT_EQ(composed.size(), size_t(kWidth) * kHeight * 4);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                bool dirty = false;
                for (const RasterRect& r : c.rects) {
                    dirty = dirty || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                }
                const size_t at = (size_t(y) * kWidth + x) * 4;
                const std::vector<uint8_t>& expected = dirty ? after : before;
                ASSERT_EQ(std::memcmp(&composed[at], &expected[at], 4), 0)
                    << "at " << x << "," << y << (dirty ? " (dirty)" : "");
            }
        }
    }
}

}  // namespace

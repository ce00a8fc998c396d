/*
 * Runs pictures from packs and loose files through the resource module, the paint module's image
 * cache and the objects that show them, to the pixels and rectangles that reach a headless
 * display. The fixture keeps one hosted engine per test and short pointers to its modules. Tests
 * load a picture, place it with Show, then Render and read the frame back. The later tests leave
 * the screen aside and check the cache itself: which keys have entries, when serials rise and when
 * a holder gets a freed picture again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/BITObject.h"
#include "engine/MavPic.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "engine/PictureFixtures.h"
#include "engine/PpsCodec.h"
#include "engine/QoPackWriter.h"
#include "engine/Raster.h"
#include "engine/ResourceModule.h"
#include "platform/HeadlessDisplay.h"
#include "support/HostedEngine.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace {

using namespace Lumarex;
using fixtures::Bytes;
using testing_support::HostedEngine;
using testing_support::ManualClock;
using testing_support::TempDir;

// The engine as the host window loads it, on a 320 x 240 headless window.
class PaintTest : public testing::Test {
protected:
    void Step(int frames = 1) { engine.Step(frames); }
    void Render() { engine.Render(); }

    // The name carries no extension, so "face" finds face.png. The position is the picture's
    // centre: 16 pixels wide at x 60 covers columns 52 to 67. A missing picture is recorded as a
    // failure but does not stop the helper.
    BITObject* Show(const char* name, double x, double y) {
        PictureInfo info;
        paint->GetImageInfo(info, name, 0);
        EXPECT_NE(info.record, nullptr) << name;
        BITObject* object = objects->CreateBITObject(info, nullptr);
        object->MoveTo(x, y);
        object->Show();
        object->Update();
        return object;
    }

    // The engine must stay the first member: the references and pointers below are initialised
    // from it in declaration order and would otherwise be taken from an object not yet built.
    HostedEngine engine{320, 240};
    const TempDir& dir = engine.Folder();
    const int32_t width_ = 320;
    const int32_t height_ = 240;
    plat::HeadlessDisplay* display = &engine.Display();
    plat::WindowHandle window = engine.Window();
    ManualClock& clock = engine.Clock();
    ResourceModule* resources = &engine.Resources();
    ObjectModule* objects = &engine.Objects();
    PaintModuleGDI* paint = &engine.Paint();
};

// A 32-bit picture with a gradient and partial alpha.
Bytes Gradient(uint32_t w, uint32_t h) {
    Bytes bgra(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(y * 20);
            p[2] = uint8_t(200 - x * 5);
            // Columns 0 and 1 are clear and the rest partly covered, from 144 at column 2 to 248
            // at column 15. Column 16 would give 256 and wrap to 0, so the pattern suits widths up
            // to 16.
            p[3] = uint8_t(x < 2 ? 0 : 128 + x * 8);
        }
    }
    return fixtures::RgbaPng(bgra.data(), w, h);
}

TEST_F(PaintTest, APackOfPicturesIsDrawnAsTheRasterOperationsDrawIt) {
    const Bytes palette = {255, 0, 0, 0, 200, 0, 0, 0, 255, 40, 40, 40};
    Bytes indices(10 * 10);
    for (size_t i = 0; i < indices.size(); ++i) {
        // The indices run 0, 1, 2, 3 over and over, and index 3 is passed below as the clear one,
        // so a quarter of the chip lets the background through.
        indices[i] = uint8_t(i % 4);
    }
    fixtures::OwnedRecord pps(fixtures::MakePicture({12, 9, 1, IMAGE_FLAG_ALPHA}, 5));
    QoPackWriter pack;
    pack.AddFile("face.png", Gradient(16, 12));
    pack.AddFile("chip.gif", fixtures::GifFile(10, 10, palette, {{indices, 0}}, 3));
    pack.AddFile("disc.pps", EncodePpsImage(pps.record, nullptr, PPS_TYPE_BEST_OF));
    ASSERT_TRUE(pack.Save(dir.File("skin.qor")));
    ASSERT_EQ(resources->LoadPack(dir.File("skin.qor").c_str()), 3u);

    paint->Clear(0x604020);
    BITObject* face = Show("face", 60, 50);
    BITObject* chip = Show("chip", 150, 120);
    chip->SetAngle(30);
    // Show has already called Update, so it is called again for the angle set after it. The disc
    // needs the same for its alpha.
    chip->Update();
    BITObject* disc = Show("disc", 250, 200);
    disc->SetAlpha(0.5);
    disc->Update();
    objects->InvalidateAll();
    Render();

    // The same draws by hand: the background, then each object in order.
    std::vector<uint8_t> expected(size_t(width_) * height_ * 4);
    for (size_t i = 0; i < expected.size(); i += 4) {
        // 0x604020 is red 0x20, green 0x40, blue 0x60
        expected[i] = 0x60, expected[i + 1] = 0x40, expected[i + 2] = 0x20, expected[i + 3] = 0xFF;
    }
    // This surface has the size and pixel layout of the display's frame, four bytes as blue,
    // green, red, alpha, so the two buffers can be compared byte by byte.
    const RasterSurface surface{expected.data(), width_, height_, 4, kColourKey};
    // The order matters where blended pictures overlap; it is the order in which the objects were
    // created. Between them they cover a plain, a turned and a half faded draw.
    for (BITObject* o : {face, chip, disc}) {
        const ImageRecord& r = *o->GetPicture()->GetImageRecord();
        DrawParams p;
        // Place, size, angle and flags are read from the object itself, so the comparison tests
        // how the frame is composed and not the object's own arithmetic.
        p.angle = o->GetAngle();
        p.screenX = p.sceneX = int32_t(o->GetX());
        p.screenY = p.sceneY = int32_t(o->GetY());
        p.width = int32_t(o->GetWidth());
        p.height = int32_t(o->GetHeight());
        p.radius = RadiusOf(p.width, p.height);
        p.flags = o->GetFlags();
        BlitImage(surface, p, r, 0, 0, r.width, r.height, o->GetAlpha(), kNoTint);
    }
    const plat::FrameCopy shown = display->Frame(window);
    ASSERT_EQ(shown.pixels.size(), expected.size());
    // Counting gives one failure with a total instead of up to 307200 separate ones (320 * 240 * 4
    // bytes).
    size_t differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        differing += shown.pixels[i] != expected[i];
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(paint->CachedImageCount(), 3u);
}

TEST_F(PaintTest, OnlyTheDirtyRectanglesAreComposedAndPresented) {
    QoPackWriter pack;
    pack.AddFile("face.png", Gradient(16, 12));
    const Bytes block = pack.Build();
    resources->LoadMemPack(block.data(), block.size());
    paint->Clear(0xFFFFFF);
    BITObject* face = Show("face", 60, 50);
    objects->InvalidateAll();
    Render();
    // Takes away the rectangles of the first full frame, so that the next call returns only those
    // caused by the move.
    display->TakePresentedRects(window);
    const plat::FrameCopy before = display->Frame(window);

    face->MoveTo(64, 50);
    face->Update();
    Render();
    const std::vector<plat::DisplayRect> rects = display->TakePresentedRects(window);
    ASSERT_FALSE(rects.empty());
    int64_t area = 0;
    for (const plat::DisplayRect& r : rects) {
        area += int64_t(r.Width()) * r.Height();
    }
    // The picture is 16 x 12 and moves 4 pixels right, from columns 52-67 to 56-71. Both places
    // together span 20 x 12 = 240 pixels, or 384 if presented separately, so 800 leaves room for
    // margins but not for a full frame of 76800.
    EXPECT_LT(area, int64_t(40) * 20) << "the old and new place only";
    const plat::FrameCopy after = display->Frame(window);
    EXPECT_EQ(after.Pixel(200, 200), before.Pixel(200, 200));
    // Column 54 is the old place's third column, the first with any alpha, and it lies left of the
    // new place, which starts at 56. It must therefore go back to background.
    EXPECT_NE(after.Pixel(54, 50), before.Pixel(54, 50)) << "where the picture was";
}

TEST_F(PaintTest, ABatchRectangleIsCutBeforeItIsCopiedAndPresented) {
    paint->Resize(800, 600);
    display->MoveNativeWindow(window, {0, 0, 800, 600});
    display->TakePresentedRects(window);
    auto* batch = new RenderBatch;
    // In a frame of 800 x 600 the left edge -10 is cut to 0 and the bottom 2000 to 600; the top 5
    // and right 50 already lie inside and stay.
    batch->rects = new RasterRect[1]{{-10, 5, 50, 2000}};
    batch->rectCount = 1;
    paint->RenderFrame(batch);
    EXPECT_EQ(display->TakePresentedRects(window),
              (std::vector<plat::DisplayRect>{{0, 5, 50, 600}}));
    paint->Resize(800, 600);
    EXPECT_EQ(paint->GetWidth(), 800);
}

TEST_F(PaintTest, PictureInfoWrapsTheFrameAndIsZeroWithoutAPicture) {
    const Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    const std::vector<fixtures::GifFrame> frames = {
        {Bytes(4, 0), 0}, {Bytes(4, 1), 0}, {Bytes(4, 2), 0}};
    QoPackWriter pack;
    pack.AddFile("spin.gif", fixtures::GifFile(2, 2, palette, frames));
    const Bytes block = pack.Build();
    resources->LoadMemPack(block.data(), block.size());
    PictureInfo info;
    paint->GetImageInfo(info, "spin", 5);
    ASSERT_NE(info.record, nullptr);
    // Frame 5 of a picture with three frames comes back as 2, which is 5 % 3.
    EXPECT_EQ(info.frame, 2);
    EXPECT_EQ(info.srcWidth, 2);
    EXPECT_EQ(info.serial, info.record->serial);
    EXPECT_GE(info.serial, 2u);
    EXPECT_EQ(info.tint, kNoTint);
    // The key is hashed from the name with ".imge" added, not from the source file's ".gif".
    EXPECT_EQ(info.key, HashNameTriple("spin.imge"));
    // The same info is used again while still filled from "spin", so the zeros prove that a failed
    // lookup overwrites old values. Its tint is 0 here, not kNoTint.
    paint->GetImageInfo(info, "nothing", 5);
    EXPECT_EQ(info.record, nullptr);
    EXPECT_EQ(info.srcWidth, 0);
    EXPECT_EQ(info.tint, 0u);
    // A name of 300 characters must end like an unknown one, with no record.
    const std::string tooLong(300, 'a');
    paint->GetImageInfo(info, tooLong.c_str(), 0);
    EXPECT_EQ(info.record, nullptr);
}

TEST_F(PaintTest, DecodingDropsTheRawBytesAndAFailureLeavesNoEntry) {
    // The length is passed explicitly because a PNG contains zero bytes, at which a plain C string
    // would end. The two Gradient calls build equal bytes, so pointer and size agree.
    dir.Write("good.png", std::string(reinterpret_cast<const char*>(Gradient(4, 4).data()),
                                      Gradient(4, 4).size()));
    dir.Write("bad.png", "not a picture");
    resources->AddFile(dir.File("good.png").c_str());
    resources->AddFile(dir.File("bad.png").c_str());
    ASSERT_NE(paint->GetImage("good.imge"), nullptr);
    // 0x89 is the first byte of every PNG file, so this is the undecoded file and not the
    // picture's pixels.
    EXPECT_EQ(resources->LoadData(HashNameTriple("good.imge"))->data[0], 0x89)
        << "the file is read again when asked";
    // Asked for twice, so that the second call would expose an entry left by the first. The count
    // of 1 below is the good picture alone.
    EXPECT_EQ(paint->GetImage("bad.imge"), nullptr);
    EXPECT_EQ(paint->GetImage("bad.imge"), nullptr);
    EXPECT_EQ(paint->CachedImageCount(), 1u);
}

TEST_F(PaintTest, AFreedPictureIsRefreshedForItsHolderAtMostOnceASecond) {
    QoPackWriter pack;
    pack.AddFile("face.png", Gradient(8, 8));
    ASSERT_TRUE(pack.Save(dir.File("p.qor")));
    resources->LoadPack(dir.File("p.qor").c_str());
    BITObject* face = Show("face", 60, 50);
    const uint32_t before = face->GetPicture()->GetSerial();
    paint->FreeImage("face");
    EXPECT_FALSE(face->GetPicture()->IsValid());
    clock.ms += 2000;  // module time well past 1000 ms since the holder's last refresh
    Step(2);
    EXPECT_EQ(paint->RefreshPicture(face->GetPicture()), 1);
    EXPECT_TRUE(face->GetPicture()->IsValid());
    // The decoded copy gets a higher serial than the freed one, so a holder can tell the two
    // apart.
    EXPECT_GT(face->GetPicture()->GetSerial(), before);
    paint->FreeImage("face");
    // The clock has not moved since the refresh above, so this one is refused although the picture
    // has been freed again.
    EXPECT_EQ(paint->RefreshPicture(face->GetPicture()), 0) << "within a second of the last one";
}

TEST_F(PaintTest, StoringUnderACachedKeyKeepsTheBlockWithANewSerial) {
    fixtures::OwnedRecord src(fixtures::MakePicture({4, 4, 1, IMAGE_FLAG_ALPHA}));
    PictureInfo info;
    info.record = &src.record;
    paint->ImageFromObject(info, "copy");
    ImageRecord* first = paint->GetImage("copy.imge");
    ASSERT_NE(first, nullptr);
    const uint32_t serial = first->serial;
    paint->ImageFromObject(info, "copy");
    // The second store must reuse the same record, so a pointer taken earlier still refers to the
    // entry; only the raised serial tells that its content was stored anew.
    EXPECT_EQ(paint->GetImage("copy.imge"), first);
    EXPECT_GT(first->serial, serial);
    EXPECT_EQ(paint->CachedImageCount(), 1u);

    // The message handler frees what it is given, so it gets a separate heap copy. The record in
    // src is freed by its own holder and would be freed twice.
    auto* heap = new ImageRecord(CopyImageRecord(src.record));
    paint->OnMessage(LUMAREX_MSG_FREE_IMAGE_RECORD, MessageData(heap), 0);  // freed, not leaked
}

}  // namespace

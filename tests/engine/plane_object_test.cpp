#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "support/EngineHarness.h"

namespace {

using namespace Lumarex;
using testing_support::EngineHarness;

// Columns of row y whose alpha is not 0, as a string of '#' and '.'.
std::string Row(PlaneObject& p, int y) {
    std::string out;
    for (int x = 0; x < p.GetCanvasWidth(); ++x) {
        out += p.GetPixelAlpha(x, y) ? '#' : '.';
    }
    return out;
}

// A picture of w x h 32-bit pixels, each pixel's red byte its column and
// green byte its row.
struct Gradient {
    Gradient(int w, int h, int16_t edgeX = 0, int16_t edgeY = 0) {
        record.width = uint16_t(w);
        record.height = uint16_t(h);
        record.frameCount = 1;
        record.flags = IMAGE_FLAG_ALPHA;
        record.edgeX = edgeX;
        record.edgeY = edgeY;
        record.pixelBytes = uint32_t(w * h * 4);
        record.pixels = new uint8_t[record.pixelBytes];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = record.pixels + (y * w + x) * 4;
                p[0] = 0;
                p[1] = uint8_t(y + 1);
                p[2] = uint8_t(x + 1);
                p[3] = 255;
            }
        }
        info.record = &record;
        info.srcWidth = w;
        info.srcHeight = h;
    }
    ~Gradient() { FreeImageRecordData(record); }
    ImageRecord record;
    PictureInfo info;
};

TEST(PlaneObject, ClearsToItsBackground) {
    EngineHarness engine;
    PlaneObject* clear = engine.Objects().CreatePlaneObject(4, 2, 0xFF00FF, nullptr);
    PlaneObject* white = engine.Objects().CreatePlaneObject(4, 2, 0xFFFFFF, nullptr);
    EXPECT_EQ(clear->GetType(), kTypePlaneObject);
    EXPECT_EQ(clear->GetWidth(), 4);
    EXPECT_EQ(clear->GetHeight(), 2);
    for (int i = 0; i < 4 * 2 * 4; ++i) {
        EXPECT_EQ(clear->GetBits()[i], 0) << i;
    }
    EXPECT_EQ(white->GetPixel(3, 1), 0xFFFFFFu);
    EXPECT_EQ(white->GetPixelAlpha(3, 1), 255);
    TextStyle style;
    white->GetTextStyle(style);
    EXPECT_EQ(style.size, 1);
    EXPECT_EQ(style.weight, 400);
    EXPECT_EQ(style.wrap, 1);
    EXPECT_EQ(style.alpha, 255);
    // The 0.3 names reach the same operations.
    white->SetFillColour(0x0000FF);
    white->FillRect(0, 0, 2, 1);
    EXPECT_EQ(white->GetPixel(1, 0), 0x0000FFu);
    EXPECT_EQ(white->GetPixel(2, 0), 0xFFFFFFu);
    EXPECT_EQ(white->GetFillColour(), 0x0000FFu);
}

TEST(PlaneObject, PixelsOutsideTheCanvasAreLeftAlone) {
    EngineHarness engine;
    PlaneObject* p = engine.Objects().CreatePlaneObject(3, 1, 0xFF00FF, nullptr);
    p->SetPixel(-1, 0, 0x123456);
    p->SetPixel(3, 0, 0x123456);
    p->SetPixelAlpha(0, 5, 1.0);
    EXPECT_EQ(Row(*p, 0), "...");
    EXPECT_EQ(p->GetPixel(7, 7), 0u);
    p->SetPixel(1, 0, 0x123456);
    EXPECT_EQ(p->GetPixel(1, 0), 0x123456u);
    EXPECT_EQ(Row(*p, 0), ".#.");
    p->SetPixel(2, 0, 0xFF00FF);  // the key colour is transparent
    EXPECT_EQ(Row(*p, 0), ".#.");
}

TEST(PlaneObject, LinesAndRectangles) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        bool filled;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"sides meet on x: nothing", 0, 0, 0, 10, false, {".....", ".....", ".....", "....."}},
        {"outline", 0, 0, 3, 2, false, {"####.", "#..#.", "####.", "....."}},
        {"filled, cut to the canvas", 2, 1, 99, -5, true, {"..###", "..###", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness engine;
        PlaneObject* p = engine.Objects().CreatePlaneObject(5, 4, 0xFF00FF, nullptr);
        p->SetTextColour(0x00FF00, 1.0);
        p->DrawRect(c.x1, c.y1, c.x2, c.y2, c.filled);
        for (size_t y = 0; y < c.rows.size(); ++y) {
            EXPECT_EQ(Row(*p, int(y)), c.rows[y]) << y;
        }
    }
    EngineHarness engine;
    PlaneObject* p = engine.Objects().CreatePlaneObject(5, 3, 0xFF00FF, nullptr);
    p->SetTextColour(0x00FF00, 1.0);
    p->DrawLine(0, 0, 4, 2);  // steps along x, the far end excluded
    EXPECT_EQ(Row(*p, 0), "##...");
    EXPECT_EQ(Row(*p, 1), "..##.");
    EXPECT_EQ(Row(*p, 2), ".....");
    p->DrawLine(4, 0, 4, 2);  // vertical lines include both ends
    EXPECT_EQ(Row(*p, 2), "....#");
    p->DrawLine(-100000, 1, 100000, 1);
    EXPECT_EQ(Row(*p, 1), "#####");
    p->DrawBorder(0x0000FF, 1);
    EXPECT_EQ(p->GetPixel(0, 2), 0x0000FFu);
}

TEST(PlaneObject, InvertTintDarkenAndKeys) {
    EngineHarness engine;
    PlaneObject* p = engine.Objects().CreatePlaneObject(2, 1, 0x102030, nullptr);
    p->InvertRect(0, 0, 0, 0);
    EXPECT_EQ(p->GetPixel(0, 0), 0xEFDFCFu);
    EXPECT_EQ(p->GetPixel(1, 0), 0x102030u);
    p->DarkenHalf();
    EXPECT_EQ(p->GetPixel(1, 0), 0x081018u);
    p->Tint(0xFFFFFF, 1.0);
    EXPECT_EQ(p->GetPixel(1, 0), 0xFEFEFEu);
    p->SetKeyColour(0xFEFEFE);
    EXPECT_EQ(p->GetPixelAlpha(1, 0), 0);
    EXPECT_EQ(p->GetPictureKeyColour(), 0xFEFEFEu);
}

TEST(PlaneObject, CentredTextStartsHalfItsCellWidthLeft) {
    EngineHarness engine;
    PlaneObject* p = engine.Objects().CreatePlaneObject(60, 30, 0xFF00FF, nullptr);
    p->SetFont(14, 400, "宋体");
    p->SetTextSpacing(1, -1);
    // Two single-byte characters: (14 + 1) / 2 + 1 = 8 each, 16 together.
    EXPECT_EQ(PlaneObject::TextWidth("ab", 14, 1), 16);
    EXPECT_EQ(PlaneObject::TextWidth("中", 14, 1), 16);
    p->DrawTextCentred(30, 15, "ab");
    EXPECT_EQ(engine.DrawnText(), "ab");
    const std::string row = Row(*p, 10);
    EXPECT_EQ(row.find('#'), size_t(30 - 8));
}

TEST(PlaneObject, WrappedTextEndsTheLastLineThatFitsWithAnEllipsis) {
    EngineHarness engine;
    // Size 10: single-byte characters 5 wide, so 8 fit in 40 pixels; lines
    // 10 apart from row 0, so three fit in 30 rows (the third is the last).
    PlaneObject* p = engine.Objects().CreatePlaneObject(40, 30, 0xFF00FF, nullptr);
    p->SetFont(10, 400, "");
    p->DrawWrappedText("abcdefghijklmnopqrstuvwxyz", 0);
    EXPECT_EQ(engine.DrawnText(), "abcdefghijklmnopqrstu...");
    engine.ClearDrawnText();
    p->Clear();
    // Tags take no room in the line; the line is centred by all its bytes
    // (11 x 5 = 55 wide from x -7), so "c" lands on columns 3-7.
    p->DrawWrappedText("ab<c=255>cd", 0);
    EXPECT_EQ(engine.DrawnText(), "abcd");
    EXPECT_EQ(p->GetPixel(5, 5), 0x0000FFu) << "the tag coloured what followed";
    EXPECT_EQ(p->GetPixel(0, 5), 0x000000u);
}

TEST(PlaneObject, FittedCaptionAndMeasuring) {
    EngineHarness engine;
    PlaneObject* p = engine.Objects().CreatePlaneObject(100, 24, 0xFF00FF, nullptr);
    p->DrawFittedCaption("确定", 0, 0, 0);
    EXPECT_EQ(engine.DrawnText(), "确定");
    TextStyle style;
    p->GetTextStyle(style);
    EXPECT_GT(style.size, 0);
    EXPECT_EQ(p->MeasureMarkupText("ab", 100), p->MeasureText("ab", 100));
    // The fitting left its spacing and margin in the style; take them out.
    p->SetFont(10, 400, "");
    p->SetTextSpacing(0, 0);
    p->SetTextMargins(0, 0);
    EXPECT_EQ(p->MeasureMarkupText("abcdefgh", 20), 20) << "two lines of four";
    // FitToText: object and canvas exactly as tall as the text.
    p->FitToText("abcdefghijkl", 20);
    EXPECT_EQ(p->GetCanvasHeight(), 30);
    EXPECT_EQ(p->GetHeight(), 30);
    EXPECT_EQ(p->GetCanvasWidth(), 20);
    p->ResizeCanvas(0, 10);
    EXPECT_EQ(p->GetCanvasWidth(), 20) << "a size below 1 changes nothing";
}

TEST(PlaneObject, PicturesIntoBoxes) {
    EngineHarness engine;
    Gradient pic(2, 2);
    PlaneObject* p = engine.Objects().CreatePlaneObject(4, 4, 0xFF00FF, nullptr);
    p->DrawPicture(pic.info, 0, 0, -1, -1, 0, 1.0);  // its own size at the corner
    EXPECT_EQ(p->GetPixel(1, 1), 0x000202u);
    EXPECT_EQ(p->GetPixelAlpha(2, 2), 0);
    p->Clear();
    p->DrawResource(pic.info, 0, 0, 0, 0, 0, 1.0);  // the canvas size: each pixel 2 x 2
    EXPECT_EQ(p->GetPixel(3, 3), 0x000202u);
    EXPECT_EQ(p->GetPixel(1, 0), 0x000101u);
    PictureInfo none;
    p->DrawPicture(none, 0, 0, 0, 0, 0, 1.0);  // no record: nothing
}

TEST(PlaneObject, StretchedPiecesKeepTheirEnds) {
    EngineHarness engine;
    // Width 4 with edge -1: ends of 1 column, the middle two columns stretched.
    Gradient pic(4, 1, -1, 0);
    PlaneObject* p = engine.Objects().CreatePlaneObject(10, 1, 0xFF00FF, nullptr);
    p->DrawStretchedHorizontal(pic.info);
    std::string columns;
    for (int x = 0; x < 10; ++x) {
        columns += char('0' + (p->GetPixel(x, 0) & 0xFF));
    }
    EXPECT_EQ(columns, "1222233334");
    // Three pieces on a 20-row object with 15-row ends: top rows 0-9, bottom 10-19.
    Gradient top(1, 15), middle(1, 1), bottom(1, 15);
    bottom.record.pixels[1] = 99;  // marks the bottom picture's first row
    PlaneObject* bar = engine.Objects().CreatePlaneObject(1, 20, 0xFF00FF, nullptr);
    bar->DrawThreePiecesVertical(top.info, middle.info, bottom.info);
    EXPECT_EQ(bar->GetPixel(0, 10) >> 8 & 0xFF, 99u);
    EXPECT_NE(bar->GetPixel(0, 9) >> 8 & 0xFF, 99u);
}

TEST(PlaneObject, CanvasIsFreedWithOrWithoutAPaintModule) {
    // Never registered: the destructor frees the canvas itself (ASan checks).
    auto* alone = new PlaneObject();
    alone->Create(8, 8, 0xFFFFFF, nullptr);
    delete alone;
    EngineHarness engine;
    PlaneObject* p = engine.Objects().CreatePlaneObject(8, 8, 0xFFFFFF, nullptr);
    engine.Objects().DeleteObject(p->GetId());
}

}  // namespace

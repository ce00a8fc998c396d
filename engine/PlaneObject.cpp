/*
 * Keeps a 32-bit canvas in memory that shapes, pictures and text are drawn on, and sets it as the
 * object's own picture. Create comes first: it makes the canvas record, takes the text painter and
 * sets the default style. Single pixels are reached through PixelAt, which rejects points outside
 * the canvas, while whole-canvas effects walk the pixel block; changes mark picture_ dirty, and
 * many drawing methods also call Update. Text methods lend style_ to the painter for the length of
 * a call. The canvas record belongs to this object until the destructor hands it to the paint
 * module or frees it.
 */
#include "engine/PlaneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "comm/TextHelpers.h"
#include "engine/CaptionFit.h"
#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/Geometry.h"
#include "engine/Raster.h"
#include "engine/TextPainter.h"

namespace Lumarex {
namespace {

constexpr uint32_t kCanvasFlags = IMAGE_FLAG_TRANSPARENT | IMAGE_FLAG_ALPHA;

// Maps 0.0 to 1.0 onto 0 to 255 and cuts the fraction: 0.5 gives 127. Values outside the range are
// clamped, so the result fits a byte.
int32_t AlphaByte(double alpha) {
    return std::clamp(TruncToInt(alpha * 255), 0, 255);
}

// True for a byte that starts a two-byte character. The text methods step over the byte after it
// without testing it, because a trail byte may look like a lead or a plain character.
bool IsLead(char c) {
    return uint8_t(c) >= 0x81;
}

}  // namespace

PlaneObject::~PlaneObject() {
    if (canvas_ == nullptr) {
        return;
    }
    GameCore* core = GetCore();
    // An attached object may still be referred to by the paint module's work, so the module frees
    // the record through its message handler. Ownership goes with the message, and the pointer is
    // dropped here so that it is not freed twice.
    if (IsAttached() && core != nullptr && core->FindModule(LUMAREX_MODULE_PAINT) != nullptr) {
        core->SendMessage(LUMAREX_MODULE_PAINT, LUMAREX_MSG_FREE_IMAGE_RECORD, MessageData(canvas_),
                          0);
        canvas_ = nullptr;
        return;
    }
    FreeCanvas();
}

void PlaneObject::FreeCanvas() {
    if (canvas_ != nullptr) {
        FreeImageRecordData(*canvas_);
        delete canvas_;
        canvas_ = nullptr;
    }
}

// Takes ownership of `pixels`, which must come from new[] and hold width * height * 4 bytes; null
// makes a zeroed, fully transparent block. The old canvas is not freed here, so callers run
// FreeCanvas first or its record leaks.
void PlaneObject::MakeCanvas(int32_t width, int32_t height, uint8_t* pixels) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const uint32_t bytes = uint32_t(width) * uint32_t(height) * 4;
    auto* record = new ImageRecord;
    // Cached pictures have serials from 2 up, so 1 marks a record that is not in the cache and
    // that RefreshPicture does not try to reload.
    record->serial = 1;
    record->width = uint16_t(width);
    record->height = uint16_t(height);
    record->pixels = pixels != nullptr ? pixels : new uint8_t[bytes]();
    record->pixelBytes = bytes;
    record->transparent = int32_t(kColourKey);
    record->frameCount = 1;
    record->flags = kCanvasFlags;
    record->framesPerRow = 1;
    canvas_ = record;
    PictureInfo info;
    info.serial = 1;
    info.record = record;
    info.srcWidth = width;
    info.srcHeight = height;
    info.tint = picture_.GetDrawKey();  // a new canvas keeps the draw key
    picture_.SetInfo(info);
}

void PlaneObject::Create(int32_t width, int32_t height, uint32_t background, TextPainter* painter) {
    background_ = background;
    painter_ = painter;
    style_ = TextStyle{};
    // The default text size is half the canvas height: a height of 30 gives 15, and a negative
    // height gives 0.
    style_.size = std::max(height, 0) / 2;
    style_.weight = 400;
    style_.colour = 0;
    style_.wrap = 1;
    style_.alpha = 255;
    FreeCanvas();
    MakeCanvas(width, height, nullptr);
    SetSize(Width(), Height());
    Clear();
    Update();
}

uint32_t PlaneObject::MakePixel(uint32_t colour, uint32_t key) {
    // The key colour becomes a pixel with alpha 0 and every other colour an opaque one. Colours
    // come in as 0x00BBGGRR and leave as 0xAARRGGBB, so red 0x000000FF becomes 0xFFFF0000.
    const uint32_t alpha = colour == key ? 0u : 0xFF000000u;
    return alpha | uint32_t(ColourRed(colour)) << 16 | uint32_t(ColourGreen(colour)) << 8 |
           ColourBlue(colour);
}

uint8_t* PlaneObject::PixelAt(int32_t x, int32_t y) {
    // The one bounds check behind the pixel methods; null means there is no such pixel. On a
    // canvas 10 wide, (3, 2) is at byte (2 * 10 + 3) * 4 = 92.
    if (canvas_ == nullptr || x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return nullptr;
    }
    return canvas_->pixels + (size_t(y) * size_t(Width()) + size_t(x)) * 4;
}

void PlaneObject::StorePixel(int32_t x, int32_t y, uint32_t pixel) {
    // Points outside the canvas are dropped silently, which lets the shape methods pass
    // coordinates without clipping them first.
    if (uint8_t* p = PixelAt(x, y)) {
        std::memcpy(p, &pixel, 4);
    }
}

void PlaneObject::ClearRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const uint32_t pixel = MakePixel(background_, GetPictureKeyColour());
    // The right and bottom edges are exclusive, unlike those of DrawRect and InvertRect, so 0, 0,
    // Width(), Height() covers the whole canvas.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Width());
    bottom = std::min(bottom, Height());
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            StorePixel(x, y, pixel);
        }
    }
    picture_.MarkDirty();
}

void PlaneObject::Clear() {
    if (canvas_ == nullptr) {
        return;
    }
    // With the key colour as background each pixel has alpha 0 anyway, so the block is zeroed in
    // one go. The colour bytes then become 0, whereas ClearRect would store the key colour in
    // them.
    if (background_ == GetPictureKeyColour()) {
        std::memset(canvas_->pixels, 0, canvas_->pixelBytes);
    } else {
        ClearRect(0, 0, Width(), Height());
    }
    picture_.MarkDirty();
}

void PlaneObject::SetPixel(int32_t x, int32_t y, uint32_t colour) {
    StorePixel(x, y, MakePixel(colour, GetPictureKeyColour()));
    picture_.MarkDirty();
}

void PlaneObject::SetPixelAlpha(int32_t x, int32_t y, double alpha) {
    if (uint8_t* p = PixelAt(x, y)) {
        // Changes the alpha byte alone, so the pixel's colour survives being made transparent and
        // returns when alpha is raised again.
        p[kPixelAlpha] = uint8_t(AlphaByte(alpha));
        picture_.MarkDirty();
    }
}

void PlaneObject::DrawBorder(uint32_t colour, int32_t thickness) {
    const int32_t w = Width();
    const int32_t h = Height();
    // Bounds the loop for huge values. Rings past the middle only repaint pixels already set, and
    // points off the canvas are dropped by StorePixel.
    thickness = std::clamp(thickness, 0, std::max(w, h));
    for (int32_t t = 0; t < thickness; ++t) {
        for (int32_t x = 0; x < w; ++x) {
            SetPixel(x, t, colour);
            SetPixel(x, h - 1 - t, colour);
        }
        for (int32_t y = 0; y < h; ++y) {
            SetPixel(t, y, colour);
            SetPixel(w - 1 - t, y, colour);
        }
    }
}

void PlaneObject::DrawDottedBorder(uint32_t colour) {
    const int32_t w = Width();
    const int32_t h = Height();
    // Every second pixel from 0 is set: a width of 5 marks x 0, 2 and 4.
    for (int32_t x = 0; x < w; x += 2) {
        SetPixel(x, 0, colour);
        SetPixel(x, h - 1, colour);
    }
    for (int32_t y = 0; y < h; y += 2) {
        SetPixel(0, y, colour);
        SetPixel(w - 1, y, colour);
    }
}

void PlaneObject::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const uint32_t colour = style_.colour;
    // Steps are bounded by the canvas: nothing outside it is visited.
    const int64_t w = Width();
    // The arithmetic is 64-bit because the difference of two far-apart 32-bit coordinates could
    // overflow.
    const int64_t h = Height();
    if (x1 == x2) {
        // Straight lines include both end points and are cut to the canvas before the loop; a line
        // wholly outside leaves `from` above `to` and draws nothing.
        const int64_t from = std::max<int64_t>(std::min(y1, y2), 0);
        const int64_t to = std::min<int64_t>(std::max(y1, y2), h - 1);
        for (int64_t y = from; y <= to; ++y) {
            SetPixel(x1, int32_t(y), colour);
        }
    } else if (y1 == y2) {
        const int64_t from = std::max<int64_t>(std::min(x1, x2), 0);
        const int64_t to = std::min<int64_t>(std::max(x1, x2), w - 1);
        for (int64_t x = from; x <= to; ++x) {
            SetPixel(int32_t(x), y1, colour);
        }
    } else if (std::abs(int64_t(x2) - x1) >= std::abs(int64_t(y2) - y1)) {
        // Both ends are swapped together so the walk runs left to right on the same line. This
        // branch steps along x because the line is at least as wide as it is high, which leaves no
        // gaps between columns.
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const double slope = double(int64_t(y2) - y1) / double(int64_t(x2) - x1);
        // The start is cut to the canvas, but y is still computed from the original x1, so
        // clipping does not shift the line. The end column is left out: (0, 0) to (4, 2) has slope
        // 0.5 and sets y 0, 0, 1, 1 for x 0 to 3.
        for (int64_t x = std::max<int64_t>(x1, 0); x < x2 && x < w; ++x) {
            SetPixel(int32_t(x), TruncToInt(y1 + (double(x) - x1) * slope), colour);
        }
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const double slope = double(int64_t(x2) - x1) / double(int64_t(y2) - y1);
        // The steep case steps along y, one pixel per row, with the same clipping and the same
        // open end.
        for (int64_t y = std::max<int64_t>(y1, 0); y < y2 && y < h; ++y) {
            SetPixel(TruncToInt(x1 + (double(y) - y1) * slope), int32_t(y), colour);
        }
    }
    Update();
}

namespace {

// Both corners are inclusive pixel positions.
struct Span {
    int32_t x1, y1, x2, y2;
};

// Corners sorted, the high side cut to size - 1 and the low side to 0.
Span SortAndCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h) {
    // On a canvas 100 wide, x 120 to 90 becomes 90 to 99. A span wholly outside comes out
    // reversed, such as 120 to 99, and callers take that as empty.
    Span s{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    s.x1 = std::max(s.x1, 0);
    s.y1 = std::max(s.y1, 0);
    s.x2 = std::min(s.x2, w - 1);
    s.y2 = std::min(s.y2, h - 1);
    return s;
}

}  // namespace

void PlaneObject::DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool filled) {
    const Span s = SortAndCut(x1, y1, x2, y2, Width(), Height());
    // Besides empty spans this also drops rectangles that are only one pixel wide or high after
    // the cut.
    if (s.x1 >= s.x2 || s.y1 >= s.y2) {
        return;
    }
    const uint32_t colour = style_.colour;
    for (int32_t y = s.y1; y <= s.y2; ++y) {
        for (int32_t x = s.x1; x <= s.x2; ++x) {
            // The outline follows the cut rectangle, so a side that lay outside the canvas is
            // drawn along the canvas edge.
            if (filled || y == s.y1 || y == s.y2 || x == s.x1 || x == s.x2) {
                SetPixel(x, y, colour);
            }
        }
    }
    Update();
}

void PlaneObject::DrawDottedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Span s = SortAndCut(x1, y1, x2, y2, Width(), Height());
    if (s.x1 >= s.x2 || s.y1 >= s.y2) {
        return;
    }
    const uint32_t colour = style_.colour;
    // Opposite sides share the same steps, so their dots line up; both start from the cut top-left
    // corner.
    for (int32_t x = s.x1; x <= s.x2; x += 2) {
        SetPixel(x, s.y1, colour);
        SetPixel(x, s.y2, colour);
    }
    for (int32_t y = s.y1; y <= s.y2; y += 2) {
        SetPixel(s.x1, y, colour);
        SetPixel(s.x2, y, colour);
    }
    Update();
}

void PlaneObject::DrawPicture(const PictureInfo& info, int32_t x, int32_t y, int32_t w, int32_t h,
                              double angle, double opacity) {
    const ImageRecord* record = info.record;
    // A frame count of 0 is treated as 1, so such a record can still be drawn as frame 0. Frames
    // out of range are refused, not wrapped as GetImageInfo does.
    if (record == nullptr || canvas_ == nullptr || info.frame < 0 ||
        info.frame >= std::max<int32_t>(record->frameCount, 1)) {
        return;
    }
    // A size of 0 means the whole canvas side and a negative one the source's own size, so callers
    // that compute a size must not let it reach 0 by accident.
    w = w == 0 ? Width() : (w < 0 ? info.srcWidth : w);
    h = h == 0 ? Height() : (h < 0 ? info.srcHeight : h);
    DrawParams params;
    params.angle = angle;
    // The blitter wants the centre, with the half rounded up: x 10 and w 5 give 13.
    params.screenX = params.sceneX = x + (w + 1) / 2;
    params.screenY = params.sceneY = y + (h + 1) / 2;
    params.width = w;
    params.height = h;
    params.radius = RadiusOf(w, h);
    const RasterSurface surface{canvas_->pixels, Width(), Height(), 4, GetPictureKeyColour()};
    // A sheet has several frames side by side, so the wanted one is first copied into a record of
    // its own and freed after the blit. Other records stack frames vertically and are reached by
    // row offset: frame 2 of height 32 starts at row 64.
    if (record->framesPerRow >= 2) {
        ImageRecord frame = ExtractSheetFrame(*record, info.frame);
        BlitImage(surface, params, frame, info.srcX, info.srcY, info.srcWidth, info.srcHeight,
                  opacity, info.tint);
        FreeImageRecordData(frame);
    } else {
        BlitImage(surface, params, *record, info.srcX, info.frame * record->height + info.srcY,
                  info.srcWidth, info.srcHeight, opacity, info.tint);
    }
    // The blit can leave key-coloured pixels that are opaque; this pass clears their alpha, marks
    // the picture dirty and calls Update.
    KeyToTransparent();
}

void PlaneObject::DrawPiece(const PictureInfo& info, int32_t srcX, int32_t srcY, int32_t srcW,
                            int32_t srcH, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Negative target sizes are refused here because DrawPicture would read them as the source
    // size. A target size of 0 still passes and means the whole canvas side.
    if (srcW <= 0 || srcH <= 0 || w < 0 || h < 0) {
        return;
    }
    // Copies only the description; the record and its pixels stay shared, so nothing has to be
    // freed.
    PictureInfo piece = info;
    piece.srcX = srcX;
    piece.srcY = srcY;
    piece.srcWidth = srcW;
    piece.srcHeight = srcH;
    DrawPicture(piece, x, y, w, h, 0.0, 1.0);
}

void PlaneObject::DrawThreePiecesVertical(const PictureInfo& top, const PictureInfo& middle,
                                          const PictureInfo& bottom) {
    const int32_t height = TruncToInt(GetHeight());
    const int32_t t = top.srcHeight;
    const int32_t b = bottom.srcHeight;
    // The comparison is strict, so the middle is at least one pixel high; a height of 0 would
    // stretch it over the whole canvas. For height 100, top 20 and bottom 30, the middle fills 50
    // rows from row 20.
    if (t + b < height) {
        DrawPicture(top, 0, 0, 0, t, 0.0, 1.0);
        DrawPicture(middle, 0, t, 0, height - b - t, 0.0, 1.0);
        DrawPicture(bottom, 0, height - b, 0, b, 0.0, 1.0);
    } else if (height / 2 > 0) {
        DrawPicture(top, 0, 0, 0, height / 2, 0.0, 1.0);
        DrawPicture(bottom, 0, height - height / 2, 0, height / 2, 0.0, 1.0);
    }
}

void PlaneObject::DrawStretchedHorizontal(const PictureInfo& info) {
    const int32_t pw = info.srcWidth;
    const int32_t edge = (info.record ? info.record->edgeX : 0) + (pw + 1) / 2;
    const int32_t width = TruncToInt(GetWidth());
    const int32_t sx = info.srcX;
    const int32_t sy = info.srcY;
    const int32_t sh = info.srcHeight;
    // Strict, so that the middle's target width never becomes 0, which would mean the full canvas
    // width. The 0 passed as height in these calls does mean the full height: only the width is
    // split.
    if (2 * edge < width) {
        DrawPiece(info, sx, sy, edge, sh, 0, 0, edge, 0);
        DrawPiece(info, sx + edge, sy, pw - 2 * edge, sh, edge, 0, width - 2 * edge, 0);
        DrawPiece(info, sx + pw - edge, sy, edge, sh, width - edge, 0, edge, 0);
    } else {
        const int32_t m = (width + 1) / 2;
        const int32_t r = width - m;
        DrawPiece(info, sx, sy, m, sh, 0, 0, m, 0);
        DrawPiece(info, sx + pw - r, sy, r, sh, r, 0, r, 0);
    }
}

void PlaneObject::DrawStretchedVertical(const PictureInfo& info) {
    const int32_t ph = info.srcHeight;
    const int32_t edge = (info.record ? info.record->edgeY : 0) + (ph + 1) / 2;
    const int32_t height = TruncToInt(GetHeight());
    const int32_t sx = info.srcX;
    const int32_t sy = info.srcY;
    const int32_t sw = info.srcWidth;
    // The same rule as in the horizontal case, with 0 as the width standing for the full canvas
    // width.
    if (2 * edge < height) {
        DrawPiece(info, sx, sy, sw, edge, 0, 0, 0, edge);
        DrawPiece(info, sx, sy + edge, sw, ph - 2 * edge, 0, edge, 0, height - 2 * edge);
        DrawPiece(info, sx, sy + ph - edge, sw, edge, 0, height - edge, 0, edge);
    } else {
        const int32_t m = (height + 1) / 2;
        const int32_t r = height - m;
        DrawPiece(info, sx, sy, sw, m, 0, 0, 0, m);
        DrawPiece(info, sx, sy + ph - r, sw, r, 0, r, 0, r);
    }
}

void PlaneObject::InvertRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Span s = SortAndCut(x1, y1, x2, y2, Width(), Height());
    for (int32_t y = s.y1; y <= s.y2; ++y) {
        for (int32_t x = s.x1; x <= s.x2; ++x) {
            uint8_t* p = PixelAt(x, y);
            // Transparent pixels are skipped so that their hidden colour stays as it was.
            if (p != nullptr && p[kPixelAlpha] != 0) {
                p[kPixelBlue] = uint8_t(~p[kPixelBlue]);
                p[kPixelGreen] = uint8_t(~p[kPixelGreen]);
                p[kPixelRed] = uint8_t(~p[kPixelRed]);
            }
        }
    }
    // An inverted colour may equal the key colour, and such pixels have to turn transparent.
    KeyToTransparent();
}

void PlaneObject::FitToText(std::string_view text, int32_t width) {
    // The height comes from the painter's layout of the text at this width, so the font must be
    // set before this call.
    const int32_t height = MeasureText(text, width);
    ScaleTo(width, height);
    ResizeCanvas(width, height);
}

void PlaneObject::ResizeCanvas(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || canvas_ == nullptr) {
        return;
    }
    // The cap keeps both sides within the record's 16-bit fields and the byte count within 32
    // bits: 16384 * 16384 * 4 is 2^30.
    width = std::min(width, 16384);
    height = std::min(height, 16384);
    // Scaled from the old pixels, so this has to happen before FreeCanvas. MakeCanvas then takes
    // over the released block.
    std::unique_ptr<uint8_t[]> scaled = ScaleImageNearest(canvas_->pixels, Width(), Height(), 0, 0,
                                                          Width(), Height(), width, height);
    FreeCanvas();
    MakeCanvas(width, height, scaled.release());
    Update();
}

void PlaneObject::KeyToTransparent() {
    if (canvas_ != nullptr) {
        const uint32_t key = GetPictureKeyColour();
        const uint8_t b = ColourBlue(key), g = ColourGreen(key), r = ColourRed(key);
        uint8_t* p = canvas_->pixels;
        for (uint32_t i = 0; i + 4 <= canvas_->pixelBytes; i += 4) {
            // Alpha is not part of the comparison, and only alpha is changed. The pass works one
            // way: nothing here makes a pixel opaque again.
            if (p[i + kPixelBlue] == b && p[i + kPixelGreen] == g && p[i + kPixelRed] == r) {
                p[i + kPixelAlpha] = 0;
            }
        }
        picture_.MarkDirty();
    }
    Update();
}

void PlaneObject::Tint(uint32_t colour, double amount) {
    if (canvas_ == nullptr) {
        return;
    }
    const int32_t k = std::clamp(TruncToInt(amount * 255), 0, 255);
    const uint8_t mix[3] = {ColourBlue(colour), ColourGreen(colour), ColourRed(colour)};
    uint8_t* p = canvas_->pixels;
    for (uint32_t i = 0; i + 4 <= canvas_->pixelBytes; i += 4) {
        if (p[i + kPixelAlpha] != 0) {
            for (int c = 0; c < 3; ++c) {
                // Mixes each channel in whole numbers. With amount 0.5, k is 127, so mixing 200
                // into 100 gives (200 * 127 + 100 * 128) >> 8 = 149.
                p[i + c] = uint8_t((mix[c] * k + p[i + c] * (255 - k)) >> 8);
            }
        }
    }
    picture_.MarkDirty();
}

void PlaneObject::ApplyAlphaMask(const PictureInfo& info) {
    const ImageRecord* mask = info.record;
    if (mask == nullptr || canvas_ == nullptr || mask->width != Width() ||
        mask->height != Height()) {
        return;
    }
    const bool palette = IsPalettePicture(*mask);
    // A palette picture without an alpha plane has nothing to mask with. With one, each pixel is
    // an index byte followed by an alpha byte, which is why m[1] is read below.
    if (palette && !(mask->flags & IMAGE_FLAG_ALPHA)) {
        return;
    }
    for (int32_t y = 0; y < Height(); ++y) {
        for (int32_t x = 0; x < Width(); ++x) {
            const uint8_t* m = FramePixel(*mask, info.frame, x, y);
            if (m == nullptr) {
                return;  // the frame is not all there
            }
            uint8_t* p = PixelAt(x, y);
            const bool opaque = palette ? m[1] != 0 : m[kPixelAlpha] != 0;
            // The mask only takes pixels away: partial alpha counts as opaque, and canvas pixels
            // under it keep their own alpha.
            if (!opaque) {
                p[kPixelAlpha] = 0;
            }
        }
    }
    picture_.MarkDirty();
}

void PlaneObject::DarkenHalf() {
    if (canvas_ == nullptr) {
        return;
    }
    uint8_t* p = canvas_->pixels;
    for (uint32_t i = 0; i + 4 <= canvas_->pixelBytes; i += 4) {
        if (p[i + kPixelAlpha] != 0) {
            // A shift halves each channel and drops the remainder, so 201 becomes 100; repeated
            // calls darken further.
            p[i + kPixelBlue] >>= 1;
            p[i + kPixelGreen] >>= 1;
            p[i + kPixelRed] >>= 1;
        }
    }
    picture_.MarkDirty();
}

void PlaneObject::SetKeyColour(uint32_t colour) {
    if (canvas_ != nullptr) {
        canvas_->transparent = int32_t(colour);
    }
    // Pixels already in the new key colour turn transparent at once, while those cleared under the
    // old key stay transparent.
    KeyToTransparent();
}

void PlaneObject::SetTextColour(uint32_t colour, double alpha) {
    style_.colour = colour;
    style_.alpha = AlphaByte(alpha);
}

void PlaneObject::SetFont(int32_t size, int32_t weight, const char* face) {
    style_.size = size;
    style_.weight = weight;
    std::memset(style_.face, 0, sizeof style_.face);
    if (face != nullptr) {
        // One byte less than the buffer is offered, so the last zero from the memset stays as
        // terminator. A null face leaves the name empty.
        FormatTextCut(style_.face, sizeof style_.face - 1, "%s", face);
    }
}

void PlaneObject::SetTextSpacing(int32_t pitch, int32_t rowspace) {
    // A negative value means keep the current setting, so either spacing can be changed alone.
    if (pitch >= 0) {
        style_.pitch = pitch;
    }
    if (rowspace >= 0) {
        style_.rowspace = rowspace;
    }
}

void PlaneObject::SetTextMargins(int32_t left, int32_t right) {
    style_.leftMargin = left;
    style_.rightMargin = right;
}

void PlaneObject::DrawText(int32_t x, int32_t y, std::string_view text) {
    if (painter_ == nullptr || canvas_ == nullptr) {
        return;
    }
    painter_->Lock();
    TextStyle own;
    // The painter's own style is saved before style_ is lent to it and put back before Unlock, so
    // other users of the painter don't see this object's style.
    painter_->SaveState(own);
    painter_->RestoreState(style_);
    painter_->DrawText(plat::PixelSurface{canvas_->pixels, Width(), Height(), Width()}, x, y, text);
    painter_->RestoreState(own);
    painter_->Unlock();
    picture_.MarkDirty();
}

int32_t PlaneObject::TextWidth(std::string_view text, int32_t size, int32_t pitch) {
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLead(text[i])) {
            // A two-byte character takes the full size and two pitches, any other byte half the
            // size rounded up and one pitch. With size 15 and pitch 1 that is 17 and 9, so one of
            // each makes 26.
            width += int64_t(size) + 2 * int64_t(pitch);
            ++i;  // its trail byte
        } else {
            width += (int64_t(size) + 1) / 2 + pitch;
        }
    }
    return int32_t(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

void PlaneObject::DrawTextCentred(int32_t x, int32_t y, std::string_view text) {
    const int32_t width = TextWidth(text, style_.size, style_.pitch);
    // The given point is the middle of the text, while DrawText takes its top-left corner.
    DrawText(x - width / 2, y - style_.size / 2, text);
}

void PlaneObject::DrawCentredLine(std::string_view line, int32_t y) {
    DrawTextCentred(Width() / 2, y, line);
}

void PlaneObject::DrawWrappedText(std::string_view text, int32_t top) {
    if (painter_ == nullptr) {
        return;
    }
    const int64_t s = style_.size;
    const int64_t p = style_.pitch;
    const int64_t usable = int64_t(Width()) - style_.rightMargin - style_.leftMargin;
    const int64_t height = Height();
    // y follows the middle of the line, as DrawCentredLine expects, so the line's top is y - s / 2
    // in the checks below.
    int64_t y = top + s / 2;
    std::string line;
    int64_t lineWidth = 0;
    bool lineHasText = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Limits a tag to 255 characters between the brackets; a `<` without a near `>` is
            // laid out as ordinary text.
            const size_t limit = std::min(text.size(), i + 257);
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && close < limit && close > i + 1) {
                // Only asked whether it is a tag: the renderer's style stays.
                TextStyle state;
                painter_->SaveState(state);
                const bool tag = painter_->ParseTag(text.data() + i + 1, int32_t(close - i - 1));
                painter_->RestoreState(state);
                if (tag) {
                    // A tag is copied into the line for the renderer but adds no width, and it
                    // does not set lineHasText, so a line of tags alone is never wrapped.
                    line.append(text.substr(i, close + 1 - i));
                    i = close + 1;
                    continue;
                }
            }
        }
        const size_t count = IsLead(text[i]) && i + 1 < text.size() ? 2 : 1;
        const int64_t advance = count == 2 ? s + 2 * p : (s + 1) / 2 + p;
        // lineHasText guarantees progress: after a wrap the same character is tried again on an
        // empty line, where it is accepted whatever its width.
        if (lineWidth + advance > usable && lineHasText) {
            // True when another line below would not fit. With s 16, rowspace 4 and height 60,
            // line tops are 0, 20 and 40, and only 40 exceeds 60 - 32 - 4 = 24, so the third line
            // is the last.
            const bool last = height - 2 * s - style_.rowspace < y - s / 2;
            if (last && line.size() > 2) {
                // The last line that fits shows that more text follows.
                size_t lastWideEnd = 0;
                for (size_t k = 0; k < line.size(); ++k) {
                    if (IsLead(line[k]) && k + 1 < line.size()) {
                        lastWideEnd = k + 2;
                        ++k;
                    }
                }
                const size_t n = line.size();
                // The cut must not split a two-byte character. If one ends the line, or two single
                // bytes follow it, exactly two bytes go; otherwise the last three bytes are whole
                // characters and can go together.
                if (lastWideEnd == n || lastWideEnd + 2 == n) {
                    line.replace(n - 2, 2, "..");
                } else {
                    line.replace(n - 3, 3, "...");
                }
            }
            DrawCentredLine(line, int32_t(y));
            y += style_.rowspace + s;
            if (height - s < y - s / 2) {
                return;
            }
            line.clear();
            lineWidth = 0;
            lineHasText = false;
            continue;
        }
        // A character wider than a whole line still takes one, alone.
        line.append(text.substr(i, count));
        lineWidth += advance;
        lineHasText = true;
        i += count;
    }
    if (!line.empty()) {
        DrawCentredLine(line, int32_t(y));
    }
}

void PlaneObject::DrawFittedText(std::string_view text, int32_t size, int32_t marginX,
                                 int32_t marginY) {
    const std::string whole(text);
    char buffer[260] = {};
    // The view need not end in a zero byte, so "%s" reads from a std::string copy. The text is cut
    // to fit the 260-byte buffer.
    FormatTextCut(buffer, sizeof buffer - 1, "%s", whole.c_str());
    std::string copy = buffer;
    TextStyle fitted = style_;
    const CaptionOrigin at =
        FitCaptionFont(Width(), Height(), copy, fitted, marginX, marginY, size);
    // The fitted font stays in style_, so later text on this object uses it until SetFont is
    // called.
    style_ = fitted;
    DrawText(at.x, at.y, copy);
}

int32_t PlaneObject::MeasureText(std::string_view text, int32_t width) {
    if (painter_ == nullptr) {
        return 0;
    }
    TextStyle own;
    painter_->SaveState(own);
    painter_->RestoreState(style_);
    const int32_t height = painter_->MeasureText(width, text);
    painter_->RestoreState(own);
    return height;
}

uint32_t PlaneObject::GetPixel(int32_t x, int32_t y) {
    const uint8_t* p = PixelAt(x, y);
    if (p == nullptr) {
        return 0;
    }
    // Gives the colour in the 0x00BBGGRR order that SetPixel takes, without alpha. A point outside
    // the canvas gives 0, the same as black, so GetPixelAlpha is needed to tell them apart from
    // opaque black.
    return uint32_t(p[kPixelRed]) | uint32_t(p[kPixelGreen]) << 8 | uint32_t(p[kPixelBlue]) << 16;
}

uint8_t PlaneObject::GetPixelAlpha(int32_t x, int32_t y) {
    const uint8_t* p = PixelAt(x, y);
    return p ? p[kPixelAlpha] : 0;
}

}  // namespace Lumarex

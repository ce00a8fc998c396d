/*
 * Finds pixels in decoded image records and answers what picture objects ask about them: opacity,
 * colour, alpha, frame delays and the current frame. FramePixel does the address arithmetic and
 * bounds checks for the hit test, the colour and alpha readers and the sheet extraction, so a null
 * from it is their one sign of a missing pixel. The current frame lives in the picture, while the
 * changed flag lives in the record, where every picture on the same record sees it.
 */
#include "engine/MavPic.h"

#include <cstring>

namespace Lumarex {
namespace {

// The remainder of a negative number is negative in C++, so it is lifted back into range: frame -1
// of 4 gives -1, then 3. The count must not be 0; callers test it first.
int32_t Wrap(int64_t n, int32_t count) {
    const int64_t r = n % count;
    return int32_t(r < 0 ? r + count : r);
}

// Palette pixels are an index byte, followed by an alpha byte when the record has alpha; all
// others take 4 bytes.
uint32_t BytesPerPixel(const ImageRecord& r) {
    if (IsPalettePicture(r)) {
        return (r.flags & IMAGE_FLAG_ALPHA) ? 2 : 1;
    }
    return 4;
}

}  // namespace

const uint8_t* FramePixel(const ImageRecord& record, int32_t frame, int32_t x, int32_t y) {
    if (record.pixels == nullptr || x < 0 || y < 0 || x >= record.width || y >= record.height ||
        frame < 0) {
        return nullptr;
    }
    uint64_t row = 0;
    uint64_t column = uint64_t(x);
    uint64_t rowWidth = record.width;
    // A sheet's pixel rows run across all frames side by side. With 10x8 frames, 4 to a row, pixel
    // (2, 3) of frame 5 is at row 1*8+3 = 11 and column 1*10+2 = 12 of a 40-pixel row, so at pixel
    // 452, or byte 1808 at 4 bytes each.
    if (record.framesPerRow >= 2) {
        row = uint64_t(frame / record.framesPerRow) * record.height + uint64_t(y);
        column += uint64_t(frame % record.framesPerRow) * record.width;
        rowWidth *= record.framesPerRow;
    } else {
        row = uint64_t(frame) * record.height + uint64_t(y);
    }
    const uint32_t bpp = BytesPerPixel(record);
    const uint64_t offset = (row * rowWidth + column) * bpp;
    // The frame number has no upper check before this; a frame past the last one is caught here,
    // when its pixel would end beyond the block.
    if (offset + bpp > record.pixelBytes) {
        return nullptr;
    }
    return record.pixels + offset;
}

bool CMavPic::HitTest(int32_t x, int32_t y) const {
    const ImageRecord* r = info_.record;
    if (r == nullptr || x < 0 || y < 0 || x >= info_.srcWidth || y >= info_.srcHeight) {
        return false;
    }
    // The point is relative to the shown rectangle, so the rectangle's origin is added.
    // GetPixelColor and GetAlphaAt take frame coordinates and add nothing.
    const uint8_t* p = FramePixel(*r, info_.frame, x + info_.srcX, y + info_.srcY);
    if (p == nullptr) {
        return false;
    }
    if (!IsPalettePicture(*r)) {
        return p[kPixelAlpha] != 0;
    }
    if (r->flags & IMAGE_FLAG_ALPHA) {
        return p[0] != r->transparent && p[1] != 0;
    }
    return p[0] != r->transparent;
}

// Reads the serial through the pointer, so the record structure itself must still exist even when
// its picture has been replaced.
bool CMavPic::IsValid() const {
    return info_.record != nullptr && info_.serial == info_.record->serial;
}

// Only the record and serial change; the shown rectangle, frame and tint stay as they were.
void CMavPic::SetImageRecord(ImageRecord* record) {
    info_.record = record;
    info_.serial = record ? record->serial : 0;
}

void CMavPic::MarkDirty() {
    if (info_.record) {
        info_.record->flags |= IMAGE_FLAG_CHANGED;
    }
}

void CMavPic::ClearDirty() {
    if (info_.record) {
        info_.record->flags &= ~IMAGE_FLAG_CHANGED;
    }
}

uint32_t CMavPic::GetKeyColour() const {
    return info_.record ? uint32_t(info_.record->transparent) : kColourKey;
}

uint32_t CMavPic::GetFrameDelay(int32_t n) const {
    const ImageRecord* r = info_.record;
    if (r == nullptr || r->frameDelays == nullptr || r->frameCount == 0) {
        return 0;
    }
    return r->frameDelays[Wrap(n, r->frameCount)];
}

uint32_t CMavPic::GetTotalDuration() const {
    const ImageRecord* r = info_.record;
    if (r == nullptr || r->frameDelays == nullptr) {
        return 0;
    }
    uint32_t sum = 0;
    for (uint32_t i = 0; i < r->frameCount; ++i) {
        sum += r->frameDelays[i];
    }
    return sum;
}

uint32_t CMavPic::GetPixelColor(int32_t x, int32_t y) const {
    const ImageRecord* r = info_.record;
    const uint8_t* p = r ? FramePixel(*r, info_.frame, x, y) : nullptr;
    if (p == nullptr) {
        return 0;
    }
    if (!IsPalettePicture(*r)) {
        return uint32_t(p[kPixelRed]) | uint32_t(p[kPixelGreen]) << 8 |
               uint32_t(p[kPixelBlue]) << 16;
    }
    // Palette entries are 3 bytes each: index 5 reads bytes 15 to 17 and needs a palette of at
    // least 18 bytes, otherwise the colour is 0.
    const uint32_t entry = uint32_t(p[0]) * 3;
    if (r->palette == nullptr || entry + 3 > PaletteBytes(*r)) {
        return 0;
    }
    const uint8_t* e = r->palette + entry;
    return uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
}

uint8_t CMavPic::GetAlphaAt(int32_t x, int32_t y) const {
    const ImageRecord* r = info_.record;
    const uint8_t* p = r ? FramePixel(*r, info_.frame, x, y) : nullptr;
    if (p == nullptr) {
        return 0;
    }
    if (!IsPalettePicture(*r)) {
        return p[kPixelAlpha];
    }
    if (r->flags & IMAGE_FLAG_ALPHA) {
        return p[1];
    }
    return p[0] == r->transparent ? 0 : 255;
}

uint32_t CMavPic::SetFrame(int32_t n) {
    ImageRecord* r = info_.record;
    if (r == nullptr || r->frameCount <= 1) {
        return 0;
    }
    const int32_t frame = Wrap(n, r->frameCount);
    // Choosing the frame already shown leaves the record unmarked, so it causes no change to be
    // noticed.
    if (frame != info_.frame) {
        info_.frame = frame;
        MarkDirty();
    }
    return GetFrameDelay(frame);
}

uint32_t CMavPic::FrameAtTime(uint32_t ms, int32_t first) {
    const ImageRecord* r = info_.record;
    if (r == nullptr || r->frameCount <= 1) {
        return uint32_t(first);
    }
    // With delays 100, 50 and 200 the total is 350, so 480 ms becomes 130. Counted from frame 0,
    // the ends are 100 and 150, and frame 1 is chosen.
    const uint32_t total = GetTotalDuration();
    if (total != 0) {
        ms %= total;
    }
    uint64_t end = 0;
    // One round at most: with delays of 0 no frame holds the time.
    for (int32_t step = 0; step < r->frameCount; ++step) {
        const int32_t frame = Wrap(int64_t(first) + step, r->frameCount);
        end += GetFrameDelay(frame);
        // The comparison is strict, so a frame with a delay of 0 is passed over: it does not move
        // the end beyond the time.
        if (ms < end) {
            if (frame == info_.frame) {
                return uint32_t(first);
            }
            return SetFrame(frame);
        }
    }
    return uint32_t(first);
}

uint32_t CMavPic::NextFrame() {
    const ImageRecord* r = info_.record;
    if (r == nullptr || r->frameCount <= 1) {
        return 0;
    }
    return SetFrame(info_.frame + 1);
}

ImageRecord ExtractSheetFrame(const ImageRecord& sheet, int32_t n) {
    ImageRecord frame;
    // The frame's last pixel has the highest address of the frame. When it lies inside the block,
    // every row does too, so the copy below needs no null check.
    if (IsPalettePicture(sheet) || sheet.width == 0 || sheet.height == 0 ||
        FramePixel(sheet, n, sheet.width - 1, sheet.height - 1) == nullptr) {
        return frame;
    }
    frame.width = sheet.width;
    frame.height = sheet.height;
    frame.transparent = sheet.transparent;
    frame.edgeX = sheet.edgeX;
    frame.edgeY = sheet.edgeY;
    frame.frameCount = 1;
    // These flags are dropped because the data they announce is not copied to the new record.
    frame.flags = sheet.flags & ~(IMAGE_FLAG_DELAYS | IMAGE_FLAG_PALETTE | IMAGE_FLAG_EXTRA_BLOCK);
    const size_t rowBytes = size_t(sheet.width) * 4;
    frame.pixelBytes = uint32_t(rowBytes * sheet.height);
    frame.pixels = new uint8_t[frame.pixelBytes];
    for (int32_t y = 0; y < sheet.height; ++y) {
        std::memcpy(frame.pixels + rowBytes * y, FramePixel(sheet, n, 0, y), rowBytes);
    }
    return frame;
}

}  // namespace Lumarex

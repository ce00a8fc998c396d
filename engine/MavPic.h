// Picture holders: a reference to a decoded image record owned by the paint
// module, the rectangle and frame shown of it, and the frame operations of
// picture objects.
#pragma once

#include <cstdint>

#include "engine/ImageRecord.h"
#include "engine/PictureInfo.h"

namespace Lumarex {

// Set on a record after every change of its pixels or frame.
inline constexpr uint32_t IMAGE_FLAG_CHANGED = 0x200;

class CMavRes {
public:
    virtual ~CMavRes() = default;
    virtual bool HitTest(int32_t x, int32_t y) const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual bool IsValid() const { return true; }
};

class CMavPic : public CMavRes {
public:
    CMavPic() = default;

    // Whether (x, y) of the shown rectangle is an opaque pixel of the current
    // frame; false without a record or outside the shown size.
    bool HitTest(int32_t x, int32_t y) const override;
    int32_t GetWidth() const override { return info_.srcWidth; }
    int32_t GetHeight() const override { return info_.srcHeight; }
    // The record was not freed and reused since the description was made.
    bool IsValid() const override;

    void SetInfo(const PictureInfo& info) { info_ = info; }
    void GetInfo(PictureInfo& out) const { out = info_; }
    const PictureInfo& Info() const { return info_; }
    ImageRecord* GetImageRecord() const { return info_.record; }
    // Takes a (refreshed) record and its serial.
    void SetImageRecord(ImageRecord* record);
    void MarkDirty();
    void ClearDirty();
    // The record's transparent value; 0xff00ff without a record.
    uint32_t GetKeyColour() const;
    int32_t GetOffsetX() const { return info_.srcX; }
    int32_t GetOffsetY() const { return info_.srcY; }
    // Delay of frame n mod the frame count; 0 without delays.
    uint32_t GetFrameDelay(int32_t n) const;
    uint32_t GetTotalDuration() const;
    int32_t GetFrame() const { return info_.frame; }
    uint32_t GetDrawKey() const { return info_.tint; }
    void SetDrawKey(uint32_t value) { info_.tint = value; }
    int32_t GetEdgeX() const { return info_.record ? info_.record->edgeX : 0; }
    int32_t GetEdgeY() const { return info_.record ? info_.record->edgeY : 0; }
    // 0x00BBGGRR of a pixel of the current frame (palette entries looked up);
    // 0 without a record or outside it.
    uint32_t GetPixelColor(int32_t x, int32_t y) const;
    // Its alpha: the alpha byte, or for palette pixels without alpha 0 at the
    // transparent index and 255 elsewhere.
    uint8_t GetAlphaAt(int32_t x, int32_t y) const;
    int32_t GetFrameCount() const { return info_.record ? info_.record->frameCount : 0; }
    void GetKey(ResourceKey& out) const { out = info_.key; }
    uint32_t GetSerial() const { return info_.serial; }
    void SetSize(int32_t width, int32_t height) {
        info_.srcWidth = width;
        info_.srcHeight = height;
    }
    // With more than one frame: current = n mod the count, marking the record
    // changed when it moved; answers the new frame's delay, else 0.
    uint32_t SetFrame(int32_t n);
    // Selects the frame during which `ms` (mod the total duration) falls,
    // counting from frame `first`; answers its delay, or `first` when it was
    // already current or there is nothing to select.
    uint32_t FrameAtTime(uint32_t ms, int32_t first);
    // Advances one frame (wrapping); answers the new frame's delay.
    uint32_t NextFrame();

    // The paint module's last refresh of the record, in its tick time.
    uint32_t GetRefreshTime() const { return refreshTime_; }
    void SetRefreshTime(uint32_t ms) { refreshTime_ = ms; }

private:
    uint32_t refreshTime_ = 0;
    PictureInfo info_;
};

// The bytes of pixel (x, y) of frame `frame` of a record (stacked frames or a
// sheet), or null when they lie outside the frame or the pixel block.
const uint8_t* FramePixel(const ImageRecord& record, int32_t frame, int32_t x, int32_t y);

// A new one-frame 32-bit record holding frame n of a sheet record (serial 0,
// no palette, no delays); the caller frees it with FreeImageRecordData. An
// empty record when the sheet is not a 32-bit one or the frame is missing.
ImageRecord ExtractSheetFrame(const ImageRecord& sheet, int32_t n);

}  // namespace Lumarex

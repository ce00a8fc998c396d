// A scene object that shows a picture.
#pragma once

#include <cstdint>

#include "engine/MavPic.h"
#include "engine/PObject.h"

namespace Lumarex {

class BITObject : public PObject {
public:
    BITObject() = default;

    int GetType() override { return kTypeBITObject; }
    CMavPic* GetPicture() override { return &picture_; }

    // Takes the description; with `fit` the object takes the picture's size.
    // Then Update.
    virtual void SetPicture(const PictureInfo& info, bool fit);
    // The picture's draw key (the blitter's tint): 0xFF00FF none.
    virtual void SetPictureParam(uint32_t value) { picture_.SetDrawKey(value); }

    int32_t GetFrameCount() const { return picture_.GetFrameCount(); }
    int32_t GetFrame() const { return picture_.GetFrame(); }
    // The index is taken as 16 bits.
    uint32_t SetFrame(int32_t n) { return picture_.SetFrame(uint16_t(n)); }
    uint32_t NextFrame() { return picture_.NextFrame(); }
    uint32_t FrameAtTime(uint32_t ms, int32_t first) { return picture_.FrameAtTime(ms, first); }
    uint32_t GetTotalDuration() const { return picture_.GetTotalDuration(); }
    // Delays of frames from, from + 1, ... up to but not including `to`; a
    // `to` below `from` wraps once past the frame count.
    uint32_t GetDelaySum(int32_t from, int32_t to) const;

private:
    CMavPic picture_;
};

}  // namespace Lumarex

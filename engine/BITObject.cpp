#include "engine/BITObject.h"

namespace Lumarex {

void BITObject::SetPicture(const PictureInfo& info, bool fit) {
    picture_.SetInfo(info);
    if (fit) {
        ScaleTo(info.srcWidth, info.srcHeight);
    }
    Update();
}

uint32_t BITObject::GetDelaySum(int32_t from, int32_t to) const {
    const int32_t count = picture_.GetFrameCount();
    if (count <= 0 || from < 0 || to < 0) {
        return 0;
    }
    const int64_t frames = to >= from ? int64_t(to) - from : int64_t(to) + count - from;
    // Whole rounds at once, so a far `to` costs no more than one round.
    uint64_t sum = uint64_t(frames / count) * picture_.GetTotalDuration();
    for (int64_t i = 0; i < frames % count; ++i) {
        sum += picture_.GetFrameDelay(int32_t((from + i) % count));
    }
    return uint32_t(sum);
}

}  // namespace Lumarex

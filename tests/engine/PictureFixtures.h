// Generated pictures for the engine tests: small records with runs, noise
// and every pixel layout, owned by a holder that frees them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/ImageRecord.h"

namespace fixtures {

// Owns a record's blocks for the length of a test.
class OwnedRecord {
public:
    OwnedRecord() = default;
    explicit OwnedRecord(const Lumarex::ImageRecord& r) : record(r) {}
    ~OwnedRecord() { Lumarex::FreeImageRecordData(record); }
    OwnedRecord(const OwnedRecord&) = delete;
    OwnedRecord& operator=(const OwnedRecord&) = delete;

    Lumarex::ImageRecord record;
};

// A deterministic byte pattern with runs (so the run-length code has work)
// and noise (so literals occur).
inline uint8_t PatternByte(uint32_t i, uint32_t seed) {
    const uint32_t block = (i / 7) * 2654435761u + seed * 40503u;
    return (i % 5 == 0) ? uint8_t(block >> 13) : uint8_t(block >> 24);
}

struct Shape {
    uint16_t width;
    uint16_t height;
    uint16_t frames;
    uint32_t flags;
};

// A record of the given shape with patterned pixels; later frames differ from
// the one before them in a few bytes only, so delta coding pays. Palette
// pictures get 16 colours (or the extra block) and transparent index 3.
inline Lumarex::ImageRecord MakePicture(const Shape& s, uint32_t seed = 1) {
    using namespace Lumarex;
    ImageRecord r;
    r.width = s.width;
    r.height = s.height;
    r.frameCount = s.frames;
    r.flags = s.flags;
    const uint64_t frameBytes = FrameBytes(r);
    r.pixelBytes = uint32_t(frameBytes * s.frames);
    r.pixels = new uint8_t[r.pixelBytes];
    const bool palette = IsPalettePicture(r);
    for (uint32_t i = 0; i < frameBytes; ++i) {
        uint8_t b = PatternByte(i, seed);
        if (palette && !((r.flags & IMAGE_FLAG_ALPHA) && i % 2 == 1)) {
            b &= 15;
        }
        r.pixels[i] = b;
    }
    for (uint16_t k = 1; k < s.frames; ++k) {
        uint8_t* frame = r.pixels + k * frameBytes;
        std::memcpy(frame, frame - frameBytes, frameBytes);
        frame[(k * 37) % frameBytes] ^= 1;
    }
    r.transparent = palette ? 3 : int32_t(0xFF00FF);
    if (r.flags & IMAGE_FLAG_EXTRA_BLOCK) {
        r.palette = new uint8_t[kExtraBlockSize];
        for (uint32_t i = 0; i < kExtraBlockSize; ++i) {
            r.palette[i] = uint8_t(i * 3 + 1);
        }
    } else if (r.flags & IMAGE_FLAG_PALETTE) {
        r.paletteColours = 16;
        r.palette = new uint8_t[16 * 3];
        for (int i = 0; i < 48; ++i) {
            r.palette[i] = uint8_t(i * 5);
        }
    }
    if (r.flags & IMAGE_FLAG_DELAYS) {
        r.frameDelays = new uint32_t[s.frames];
        for (uint16_t k = 0; k < s.frames; ++k) {
            r.frameDelays[k] = 40 + 10u * k;
        }
    }
    if (r.flags & IMAGE_FLAG_EDGES) {
        r.edgeX = -3;
        r.edgeY = 5;
    }
    return r;
}

}  // namespace fixtures

// Pixel rules shared by the raster loops (internal to the raster files).
// Pixels are handled as 0xAARRGGBB values loaded from blue, green, red, alpha
// bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/RasterSurface.h"

namespace raster {

// The alpha loop and the row copy use 32-byte lanes where the processor has
// them; tests turn them off to check the 16-byte lanes too.
void AllowAvx2(bool allow);

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

inline uint32_t Channel(uint32_t p, int shift) {
    return (p >> shift) & 255;
}
inline uint32_t AlphaOf(uint32_t p) {
    return p >> 24;
}

// Each of blue, green, red becomes (x * w + y * (255 - w)) >> 8; the alpha
// byte of the result is `alpha`.
inline uint32_t Mix(uint32_t x, uint32_t y, uint32_t w, uint32_t alpha) {
    const uint32_t iw = 255 - w;
    const uint32_t b = (Channel(x, 0) * w + Channel(y, 0) * iw) >> 8;
    const uint32_t g = (Channel(x, 8) * w + Channel(y, 8) * iw) >> 8;
    const uint32_t r = (Channel(x, 16) * w + Channel(y, 16) * iw) >> 8;
    return b | g << 8 | r << 16 | alpha << 24;
}

// How a loop treats the draw's opacity.
enum class OpacityMode { Skip, Partial, Full };

// Masked and palette loops: nothing at 0 or less, the partial rules below 1.
inline OpacityMode MaskedMode(double opacity) {
    if (!(opacity > 0.0)) {
        return OpacityMode::Skip;
    }
    return opacity < 1.0 ? OpacityMode::Partial : OpacityMode::Full;
}
// Nearest rotation of pictures without alpha: partial from 0 up to below 1.
inline OpacityMode MaskedRotatedMode(double opacity) {
    if (opacity < 0.0) {
        return OpacityMode::Skip;
    }
    return opacity < 1.0 ? OpacityMode::Partial : OpacityMode::Full;
}
// Alpha loops: partial inside (0, 1), the full rules outside it, except that
// an untinted draw at exactly 0 draws nothing.
inline OpacityMode AlphaMode(double opacity, bool tinted) {
    if (opacity > 0.0 && opacity < 1.0) {
        return OpacityMode::Partial;
    }
    return opacity == 0.0 && !tinted ? OpacityMode::Skip : OpacityMode::Full;
}
// Rotated alpha loops: partial from 0 up to below 1.
inline OpacityMode AlphaRotatedMode(double opacity) {
    return opacity >= 0.0 && opacity < 1.0 ? OpacityMode::Partial : OpacityMode::Full;
}

// (int)(opacity x 255) taken as a byte, without overflowing the conversion.
inline uint32_t OpacityByte(double opacity) {
    const double scaled = std::clamp(opacity * 255.0, -2147483648.0, 2147483647.0);
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 255;
}

struct Tint {
    explicit Tint(uint32_t t, bool thresholdInclusive)
        : on(t != kNoTint),
          colour(ColourBlue(t) | ColourGreen(t) << 8 | ColourRed(t) << 16),
          minAlpha(ColourAlpha(t) + (thresholdInclusive ? 0u : 1u)) {}
    bool on;
    uint32_t colour;    // as a pixel value
    uint32_t minAlpha;  // a pixel with alpha below this is skipped
    // The tint colour mixed with the source: (tint x (255 - w) + S x w) >> 8.
    uint32_t Apply(uint32_t s, uint32_t w, uint32_t alpha) const {
        return Mix(s, colour, w, alpha);
    }
};

// Pictures without alpha (alpha only a mask) and palette pictures without an
// alpha plane (a = 255, every pixel passes the threshold).
struct MaskRule {
    OpacityMode mode;
    uint32_t o255;
    Tint tint;
    void operator()(uint8_t* d, uint32_t s) const {
        const uint32_t a = AlphaOf(s);
        if (mode == OpacityMode::Full) {
            if (a != 0) {
                Store(d, s);
            }
        } else if (!tint.on) {
            if (a != 0) {
                Store(d, Mix(s, Load(d), o255, 255));
            }
        } else if (a >= tint.minAlpha) {
            Store(d, tint.Apply(s, o255, 255));
        }
    }
};

// Over alpha 0 the colour is copied with the alpha, over any other pixel it is
// blended and the larger alpha kept.
inline uint32_t Composite(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t da = AlphaOf(d);
    if (da == 0) {
        return (s & 0xFFFFFF) | a << 24;
    }
    return Mix(s, d, a, std::max(a, da));
}

struct AlphaRule {
    OpacityMode mode;
    uint32_t o255;
    Tint tint;
    void operator()(uint8_t* d, uint32_t s) const {
        uint32_t a = AlphaOf(s);
        if (tint.on) {
            if (a >= tint.minAlpha) {
                Store(d, tint.Apply(s, mode == OpacityMode::Partial ? a * o255 >> 8 : a, 255));
            }
            return;
        }
        if (a == 0) {
            return;
        }
        if (mode == OpacityMode::Partial) {
            a = a * o255 >> 8;
        }
        Store(d, Composite(Load(d), s, a));
    }
};

struct OverOpaqueRule {
    OpacityMode mode;
    uint32_t o255;
    Tint tint;
    void operator()(uint8_t* d, uint32_t s) const {
        const uint32_t dv = Load(d);
        if (AlphaOf(dv) != 255) {
            return;
        }
        uint32_t a = AlphaOf(s);
        if (tint.on ? a < tint.minAlpha : a == 0) {
            return;
        }
        if (mode == OpacityMode::Partial) {
            a = a * o255 >> 8;
        }
        Store(d, tint.on ? tint.Apply(s, a, 255) : Mix(s, dv, a, 255));
    }
};

// Unit vectors of an angle in degrees, exact at the four right angles.
struct UnitVector {
    int32_t c;
    int32_t s;
};
inline UnitVector AngleVector(double degrees, int32_t one) {
    if (degrees == 0.0) {
        return {one, 0};
    }
    if (degrees == 90.0) {
        return {0, one};
    }
    if (degrees == 180.0) {
        return {-one, 0};
    }
    if (degrees == 270.0) {
        return {0, -one};
    }
    const double radians = degrees * 3.14159 / 180.0;
    return {static_cast<int32_t>(std::cos(radians) * one),
            static_cast<int32_t>(std::sin(radians) * one)};
}

}  // namespace raster

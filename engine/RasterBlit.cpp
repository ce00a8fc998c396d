// BlitImage and the inner loops for 32-bit pictures.
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
// This is set by the build target alone, so the processor is still asked in HasAvx2 before any
// AVX2 code runs. The SSE2 versions stay compiled beside it as the fallback.
#define RASTER_HAVE_AVX2_PATH 1
#endif

#include "engine/Raster.h"
#include "engine/RasterLoops.h"

using namespace raster;
using Lumarex::ImageRecord;

namespace {

RasterRect WholeSurface(const RasterSurface& s) {
    return {0, 0, s.width, s.height};
}

// The unrotated destination's top-left for a draw of the params' size.
int32_t AxisLeft(const DrawParams& p) {
    // Rounding up puts the odd pixel on the left: width 5 at screenX 10 gives left 7 and covers 7
    // to 11, while width 4 gives 8 and covers 8 to 11. AxisTop does the same upwards, and drawing,
    // bounds and reach all rely on this one rounding.
    return p.screenX - (p.width + 1) / 2;
}
int32_t AxisTop(const DrawParams& p) {
    return p.screenY - (p.height + 1) / 2;
}

// Opaque, unscaled, full opacity: rows are copied unchanged.
void BlitOpaqueRows(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
                    const RasterRect& clip) {
    // ClipAxis settles both the visible target rectangle and the matching source start, so the
    // copy needs no further bounds check. The view's stride counts pixels and is turned into bytes
    // here, as CopyRows works in bytes throughout.
    const AxisSpan a = ClipAxis(left, top, src, clip);
    if (!a.Empty()) {
        CopyRows(SurfaceAt(surface, int32_t(a.l), int32_t(a.t)), size_t(surface.width) * 4,
                 src.At(int32_t(a.sx), int32_t(a.sy)), size_t(src.stride) * src.bytesPerPixel,
                 size_t(a.w) * 4, size_t(a.h));
    }
}

// Runs a per-pixel rule over an unrotated draw. WalkAxis does the clipping and hands over runs of
// n pixels, so the rule sees one target pointer and one loaded source pixel at a time. The
// wide-lane versions below replace only this inner loop.
template <class Rule>
void BlitAxis(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
              const RasterRect& clip, const Rule& rule) {
    WalkAxis(surface, left, top, src, clip, [&rule](uint8_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i, d += 4, s += 4) {
            rule(d, Load(s));
        }
    });
}

#if defined(__SSE2__)
// The composite rule without a tint, four pixels at a time; bit-exact with
// AlphaRule. Colours are mixed in 16-bit lanes, alphas chosen in bytes.
// `partial` scales the source alpha by o255.
struct CompositeLanes {
    __m128i zero = _mm_setzero_si128();
    __m128i v255 = _mm_set1_epi16(255);
    __m128i opaque = _mm_set1_epi32(int32_t(0xFF000000u));
    // Neither this nor `partial` has a default: BlitAlphaUntinted must set both before the first
    // call of Four. The value is o255 repeated in 16-bit lanes and is read only when `partial` is
    // true.
    __m128i opacity;
    bool partial;

    // Expects two pixels widened to 16 bits per channel. Selector 0xFF picks word 3, the alpha,
    // for all four places, first in the low pixel and then in the high one.
    static __m128i BroadcastAlpha(__m128i px16) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
    }
    static __m128i Select(__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    }
    // Two pixels: the mixed colour and the effective alpha in every lane.
    void Two(__m128i s16, __m128i d16, __m128i& mixed, __m128i& alpha) const {
        __m128i a = BroadcastAlpha(s16);
        if (partial) {
            a = _mm_srli_epi16(_mm_mullo_epi16(a, opacity), 8);
        }
        // The weights a and 255 - a sum to 255, so the sum is at most 255 x 255 = 65025 and fits
        // an unsigned 16-bit lane; the shift must therefore be the logical one. For S = 200, D =
        // 100, a = 128: (25600 + 12700) >> 8 = 149.
        mixed = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(v255, a))),
            8);
        alpha = a;
    }
    void Four(uint8_t* d, const uint8_t* s) const {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Marks pixels whose source alpha is 0. The test uses the alpha before opacity scales it,
        // so a pixel whose scaled alpha comes to 0 is still mixed rather than skipped.
        const __m128i skipped = _mm_cmpeq_epi32(_mm_and_si128(sv, opaque), zero);
        const int clearMask = _mm_movemask_epi8(skipped);
        if (clearMask == 0xFFFF) {
            return;  // all four clear
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // A target pixel with alpha 0 has no colour worth mixing, so these pixels take the source
        // colour unchanged.
        const __m128i overClear = _mm_cmpeq_epi32(_mm_and_si128(dv, opaque), zero);
        __m128i result;
        // With a = 255 the target's weight is 0, so the mix needs no multiplication. One
        // translucent pixel among the four, or a reduced opacity, sends the whole group through
        // the general branch.
        if (!partial &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, opaque), opaque)) == 0xFFFF) {
            // All four opaque: over clear pixels a copy, over others
            // (S x 255) >> 8, which is S - 1 for S >= 1, with alpha 255.
            result =
                Select(overClear, sv, _mm_or_si128(_mm_subs_epu8(sv, _mm_set1_epi8(1)), opaque));
        } else {
            __m128i mixLo, mixHi, aLo, aHi;
            // Interleaving with zero widens bytes to 16 bits: pixels 0 and 1 in the low half, 2
            // and 3 in the high half. Packing later restores that order, and as no lane exceeds
            // 255 the saturation changes nothing.
            Two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mixLo, aLo);
            Two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mixHi, aHi);
            const __m128i mixed = _mm_packus_epi16(mixLo, mixHi);
            const __m128i a = _mm_packus_epi16(aLo, aHi);  // effective alpha in every byte
            // Two mixes the alpha lane along with the colours; that result is dropped here and the
            // larger of the effective and the target alpha takes its place.
            const __m128i blend = Select(opaque, _mm_max_epu8(a, dv), mixed);
            const __m128i copy = Select(opaque, a, sv);
            result = Select(overClear, copy, blend);
            // Skipped pixels must get their old value back, because mixing with a = 0 would still
            // darken them: 100 x 255 >> 8 is 99. Over a clear target they would otherwise take the
            // source's colour.
            if (clearMask != 0) {
                result = Select(skipped, dv, result);
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), result);
    }
};
#endif

#if defined(RASTER_HAVE_AVX2_PATH)
// The same as CompositeLanes, eight pixels at a time, for processors with
// AVX2 (chosen at run time). Unpacking and packing stay within each 128-bit
// half, so the pixel order is kept.
#define RASTER_AVX2 __attribute__((target("avx2")))
// The AVX2 intrinsics may only be used in functions compiled for that target, so every method
// carries the attribute. The opacity and the mode come in as arguments instead of being stored as
// in the four-pixel version.
struct CompositeLanes8 {
    RASTER_AVX2 static __m256i Select(__m256i mask, __m256i yes, __m256i no) {
        return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
    }
    RASTER_AVX2 static void Two(__m256i s16, __m256i d16, __m256i opacity, bool partial,
                                __m256i& mixed, __m256i& alpha) {
        __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
        if (partial) {
            a = _mm256_srli_epi16(_mm256_mullo_epi16(a, opacity), 8);
        }
        const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
        mixed = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, inverse)), 8);
        alpha = a;
    }
    RASTER_AVX2 static void Eight(uint8_t* d, const uint8_t* s, __m256i opacity, bool partial) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i skipped = _mm256_cmpeq_epi32(_mm256_and_si256(sv, opaque), zero);
        // The mask has one bit for each of the 32 bytes; as a signed int a full mask would be -1,
        // hence the conversion before comparing.
        const uint32_t clearMask = uint32_t(_mm256_movemask_epi8(skipped));
        if (clearMask == 0xFFFFFFFFu) {
            return;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i overClear = _mm256_cmpeq_epi32(_mm256_and_si256(dv, opaque), zero);
        __m256i result;
        if (!partial && uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(
                            _mm256_and_si256(sv, opaque), opaque))) == 0xFFFFFFFFu) {
            result = Select(overClear, sv,
                            _mm256_or_si256(_mm256_subs_epu8(sv, _mm256_set1_epi8(1)), opaque));
        } else {
            // The low unpack takes pixels 0, 1, 4 and 5, the high one 2, 3, 6 and 7. Packing works
            // per half as well and so yields 0 to 7 in order without a permute.
            __m256i mixLo, mixHi, aLo, aHi;
            Two(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), opacity, partial,
                mixLo, aLo);
            Two(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), opacity, partial,
                mixHi, aHi);
            const __m256i mixed = _mm256_packus_epi16(mixLo, mixHi);
            const __m256i a = _mm256_packus_epi16(aLo, aHi);
            const __m256i blend = Select(opaque, _mm256_max_epu8(a, dv), mixed);
            const __m256i copy = Select(opaque, a, sv);
            result = Select(overClear, copy, blend);
            if (clearMask != 0) {
                result = Select(skipped, dv, result);
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), result);
    }
};

// Composites one run: a run of 21 pixels takes two steps of eight and then five single calls of
// `rule`, so nothing past the run is read or written. The lanes know no tint, so the rule's tint
// must be off. Call it only after HasAvx2 has said yes.
RASTER_AVX2 void CompositeRowAvx2(uint8_t* d, const uint8_t* s, int32_t n, const AlphaRule& rule) {
    const __m256i opacity = _mm256_set1_epi16(int16_t(rule.o255));
    const bool partial = rule.mode == OpacityMode::Partial;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8, d += 32, s += 32) {
        CompositeLanes8::Eight(d, s, opacity, partial);
    }
    for (; i < n; ++i, d += 4, s += 4) {
        rule(d, Load(s));
    }
}

// Set through raster::AllowAvx2. When false, both compositing and row copying use their SSE2
// versions even on a processor with AVX2.
bool g_allowAvx2 = true;

// The processor is asked once and the answer kept, but the switch is read on each call, so a
// change takes effect from the next rectangle.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && g_allowAvx2;
}

// 32 bytes or more: the first and last 32 bytes unaligned, the middle in
// 128-byte steps to 32-byte aligned targets (the last step may overlap the
// tail, which rewrites the same bytes). Each step's loads are issued before
// the previous step's stores: when the target lies a little past the
// source's page offset, a load issued after a store to the same page offset
// waits for it as if they overlapped.
RASTER_AVX2 void CopyAvx2(uint8_t* d, const uint8_t* s, size_t n) {
    using V = __m256i;
#define COPY_LOAD(at) _mm256_loadu_si256(reinterpret_cast<const V*>(s + (at)))
#define COPY_STORE(at, v) _mm256_store_si256(reinterpret_cast<V*>(d + (at)), v)
    // Needs n >= 32, or n - 32 would wrap around. Both ends are loaded before anything is stored
    // and written last; for n = 40 they cover bytes 0 to 31 and 8 to 39 and do the whole copy
    // alone.
    const V head = COPY_LOAD(0);
    const V tail = COPY_LOAD(n - 32);
    // The first offset at which the target is 32-byte aligned, from 1 to 32: a target 16 bytes
    // past a boundary gives 16, an aligned one gives 32. The bytes before it belong to `head`.
    // COPY_STORE is an aligned store and faults on any other address.
    size_t i = 32 - (reinterpret_cast<uintptr_t>(d) & 31);
    if (i + 128 <= n) {
        V a = COPY_LOAD(i), b = COPY_LOAD(i + 32), c = COPY_LOAD(i + 64), e = COPY_LOAD(i + 96);
        // The loop runs only while a further 128-byte block can be loaded. With n = 400 and i = 16
        // it stores 16 to 143 and 144 to 271, then stops at i = 272 with the block 272 to 399
        // loaded but not yet stored.
        for (; i + 256 <= n; i += 128) {
            const V na = COPY_LOAD(i + 128), nb = COPY_LOAD(i + 160), nc = COPY_LOAD(i + 192),
                    ne = COPY_LOAD(i + 224);
            COPY_STORE(i, a);
            COPY_STORE(i + 32, b);
            COPY_STORE(i + 64, c);
            COPY_STORE(i + 96, e);
            a = na;
            b = nb;
            c = nc;
            e = ne;
        }
        // Stores the block still held in a, b, c and e; leaving this out would lose the last 128
        // bytes read.
        COPY_STORE(i, a);
        COPY_STORE(i + 32, b);
        COPY_STORE(i + 64, c);
        COPY_STORE(i + 96, e);
        i += 128;
    }
    // Fewer than 128 bytes are left here, so this runs at most three times. A rest below 32 bytes
    // is left to `tail`.
    for (; i + 32 <= n; i += 32) {
        COPY_STORE(i, COPY_LOAD(i));
    }
#undef COPY_LOAD
#undef COPY_STORE
    _mm256_storeu_si256(reinterpret_cast<V*>(d), head);
    _mm256_storeu_si256(reinterpret_cast<V*>(d + n - 32), tail);
}

// Keeps the row loop inside AVX2 code. Every row has the same n, which CopyRows has already
// checked to be at least 32; the strides are in bytes.
RASTER_AVX2 void CopyRowsAvx2(uint8_t* d, size_t dStride, const uint8_t* s, size_t sStride,
                              size_t n, size_t rows) {
    for (size_t y = 0; y < rows; ++y, d += dStride, s += sStride) {
        CopyAvx2(d, s, n);
    }
}
#endif

#if defined(__SSE2__)
// Fewer than 16 bytes: at most three moves (8, 4 and the rest byte-wise).
void CopyShort(uint8_t* d, const uint8_t* s, size_t n) {
    // Two moves that may overlap cover every length from 8 to 15: for n = 11 they write bytes 0 to
    // 7 and 3 to 10. Lengths 4 to 7 work the same way with four bytes, and n = 0 falls through to
    // a loop that does nothing.
    if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
        return;
    }
    if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        d[i] = s[i];
    }
}

// The same as CopyAvx2 on 16-byte vectors, for 16 bytes or more.
void CopySse2(uint8_t* d, const uint8_t* s, size_t n) {
    using V = __m128i;
    const V head = _mm_loadu_si128(reinterpret_cast<const V*>(s));
    const V tail = _mm_loadu_si128(reinterpret_cast<const V*>(s + n - 16));
    // From 1 to 16, so the aligned stores below start on a 16-byte boundary and `head` covers what
    // lies before it.
    size_t i = 16 - (reinterpret_cast<uintptr_t>(d) & 15);
    for (; i + 64 <= n; i += 64) {
        const V a = _mm_loadu_si128(reinterpret_cast<const V*>(s + i));
        const V b = _mm_loadu_si128(reinterpret_cast<const V*>(s + i + 16));
        const V c = _mm_loadu_si128(reinterpret_cast<const V*>(s + i + 32));
        const V e = _mm_loadu_si128(reinterpret_cast<const V*>(s + i + 48));
        _mm_store_si128(reinterpret_cast<V*>(d + i), a);
        _mm_store_si128(reinterpret_cast<V*>(d + i + 16), b);
        _mm_store_si128(reinterpret_cast<V*>(d + i + 32), c);
        _mm_store_si128(reinterpret_cast<V*>(d + i + 48), e);
    }
    for (; i + 16 <= n; i += 16) {
        _mm_store_si128(reinterpret_cast<V*>(d + i),
                        _mm_loadu_si128(reinterpret_cast<const V*>(s + i)));
    }
    _mm_storeu_si128(reinterpret_cast<V*>(d), head);
    _mm_storeu_si128(reinterpret_cast<V*>(d + n - 16), tail);
}
#endif

// BlitAlpha without a tint: the common case, done on wide lanes.
void BlitAlphaUntinted(const RasterSurface& surface, int32_t left, int32_t top,
                       const SourceView& src, const RasterRect& clip, const AlphaRule& rule) {
#if defined(RASTER_HAVE_AVX2_PATH)
    // The lambda only forwards to CompositeRowAvx2, since it is not itself compiled for AVX2 and
    // could not hold the intrinsics.
    if (HasAvx2()) {
        WalkAxis(surface, left, top, src, clip,
                 [&](uint8_t* d, const uint8_t* s, int32_t n) { CompositeRowAvx2(d, s, n, rule); });
        return;
    }
#endif
#if defined(__SSE2__)
    CompositeLanes lanes;
    lanes.opacity = _mm_set1_epi16(int16_t(rule.o255));
    lanes.partial = rule.mode == OpacityMode::Partial;
    WalkAxis(surface, left, top, src, clip, [&](uint8_t* d, const uint8_t* s, int32_t n) {
        int32_t i = 0;
        for (; i + 4 <= n; i += 4, d += 16, s += 16) {
            lanes.Four(d, s);
        }
        // The one to three pixels left of a run go through the scalar rule, which has to give the
        // same values as the lanes or the right edge would show a seam.
        for (; i < n; ++i, d += 4, s += 4) {
            rule(d, Load(s));
        }
    });
#else
    BlitAxis(surface, left, top, src, clip, rule);
#endif
}

// BlitMasked at full opacity: every pixel with a nonzero alpha byte is copied.
void BlitMaskedCopy(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
                    const RasterRect& clip, const MaskRule& rule) {
#if defined(__SSE2__)
    WalkAxis(surface, left, top, src, clip, [&](uint8_t* d, const uint8_t* s, int32_t n) {
        const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
        const __m128i zero = _mm_setzero_si128();
        int32_t i = 0;
        for (; i + 4 <= n; i += 4, d += 16, s += 16) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            // The mask is all ones where the source alpha is 0, so those pixels are written back
            // with their own old value. The store always covers four pixels, the unchanged ones
            // included.
            const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, alpha), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                             _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, sv)));
        }
        for (; i < n; ++i, d += 4, s += 4) {
            rule(d, Load(s));
        }
    });
#else
    BlitAxis(surface, left, top, src, clip, rule);
#endif
}

// Draws a picture without an alpha channel, where the alpha byte only says whether a pixel is
// there. Full opacity needs no mixing and takes the lane copy; a reduced one goes pixel by pixel
// through MaskRule.
void BlitMasked(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
                const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = MaskedMode(opacity);
    const MaskRule rule{mode, OpacityByte(opacity), Tint(tint, false)};
    if (mode == OpacityMode::Full) {
        BlitMaskedCopy(surface, left, top, src, clip, rule);
    } else if (mode != OpacityMode::Skip) {
        BlitAxis(surface, left, top, src, clip, rule);
    }
}

// Draws an unrotated picture with an alpha channel. The mode depends on whether there is a tint as
// well as on the opacity. A tint forces the per-pixel walk, because the lanes cannot apply one.
void BlitAlpha(const RasterSurface& surface, int32_t left, int32_t top, const SourceView& src,
               const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = AlphaMode(opacity, tint != kNoTint);
    const AlphaRule rule{mode, OpacityByte(opacity), Tint(tint, false)};
    if (mode == OpacityMode::Skip) {
        return;
    }
    if (rule.tint.on) {
        BlitAxis(surface, left, top, src, clip, rule);
    } else {
        BlitAlphaUntinted(surface, left, top, src, clip, rule);
    }
}

// Taken instead of BlitAlpha when the draw has kDrawOverOpaque. It uses the per-pixel walk with
// its own rule and has no wide-lane version.
void BlitAlphaOverOpaque(const RasterSurface& surface, int32_t left, int32_t top,
                         const SourceView& src, const RasterRect& clip, double opacity,
                         uint32_t tint) {
    const OpacityMode mode = AlphaMode(opacity, tint != kNoTint);
    if (mode != OpacityMode::Skip) {
        BlitAxis(surface, left, top, src, clip,
                 OverOpaqueRule{mode, OpacityByte(opacity), Tint(tint, false)});
    }
}

// The square's corner comes from params.radius, its size from the source view, so GetDrawBounds
// must have run first to fill in a missing radius. The walk turns each target pixel back into a
// source position, and the rule then treats the pair as in an unrotated draw.
template <class Rule>
void BlitRotatedWith(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                     const RasterRect& clip, const Rule& rule) {
    WalkRotatedNearest(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(src.w, src.h),
                       src.w, src.h, p.angle, clip,
                       [&](uint8_t* d, int32_t sx, int32_t sy) { rule(d, Load(src.At(sx, sy))); });
}

// Rotates a picture without an alpha channel, taking the nearest source pixel. Its modes come from
// MaskedRotatedMode, not from the MaskedMode of the unrotated draw, so the two must be changed
// separately.
void BlitRotated(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                 const RasterRect& clip, double opacity, uint32_t tint) {
    const OpacityMode mode = MaskedRotatedMode(opacity);
    if (mode != OpacityMode::Skip) {
        BlitRotatedWith(surface, p, src, clip,
                        MaskRule{mode, OpacityByte(opacity), Tint(tint, false)});
    }
}

void BlitRotatedAlpha(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                      const RasterRect& clip, double opacity, uint32_t tint) {
    BlitRotatedWith(surface, p, src, clip,
                    AlphaRule{AlphaRotatedMode(opacity), OpacityByte(opacity), Tint(tint, false)});
}

// Bilinear rotation; the tint is not used.
void BlitRotatedSmooth(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                       const RasterRect& clip, double opacity) {
    const int32_t factor = int32_t(OpacityByte(opacity));
    // SampleImage has no separate stride, so its width must be the length of a full row: the
    // picture's width for an unscaled source, not the width of the rectangle.
    const SampleImage image{src.At(0, 0), src.stride, src.h};
    WalkRotatedSmooth(
        surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(src.w, src.h), src.w, src.h,
        p.angle, clip, [&](uint8_t* d, int64_t X, int64_t Y, bool interior) {
            // `interior` says that the right and lower neighbours exist, which SampleBilinear
            // needs. Positions at the edge go to the sampler that clamps, so no pixel outside the
            // block is read.
            const uint32_t s = interior ? SampleBilinear(image, X, Y) : SampleClamped(image, X, Y);
            Store(d, BlendPixel(Load(d), s, factor));
        });
}

// Turns every destination pixel under a covered source pixel into its
// complement, walking the rotated square (also at angle 0).
void InvertFootprint(const RasterSurface& surface, const DrawParams& p, const SourceView& src,
                     const RasterRect& clip, double opacity) {
    // Opacity is only a switch here: any value other than 0 inverts completely.
    if (opacity == 0.0) {
        return;
    }
    // At angle 0 GetDrawBounds leaves params.radius as it came in, so the place of the square then
    // depends on the radius given by the caller.
    WalkRotatedNearest(surface, p.screenX - p.radius, p.screenY - p.radius, RadiusOf(src.w, src.h),
                       src.w, src.h, p.angle, clip, [&](uint8_t* d, int32_t sx, int32_t sy) {
                           if (AlphaOf(Load(src.At(sx, sy))) != 0) {
                               // The complement flips the alpha too, so it is forced back to 255:
                               // 0xFF204060 becomes 0xFFDFBF9F. Inverting the same pixel again
                               // brings the colour back.
                               Store(d, ~Load(d) | 0xFF000000u);
                           }
                       });
}

}  // namespace

// The lane width is chosen once per rectangle, not per row.
void raster::CopyRows(uint8_t* target, size_t targetStride, const uint8_t* source,
                      size_t sourceStride, size_t bytes, size_t rows) {
#if defined(RASTER_HAVE_AVX2_PATH)
    // CopyAvx2 cannot take rows under 32 bytes, nor CopySse2 rows under 16, so these tests are
    // preconditions and not just tuning.
    if (bytes >= 32 && HasAvx2()) {
        CopyRowsAvx2(target, targetStride, source, sourceStride, bytes, rows);
        return;
    }
#endif
    for (size_t y = 0; y < rows; ++y, target += targetStride, source += sourceStride) {
#if defined(__SSE2__)
        if (bytes >= 16) {
            CopySse2(target, source, bytes);
        } else {
            CopyShort(target, source, bytes);
        }
#else
        std::memcpy(target, source, bytes);
#endif
    }
}

// Lets the AVX2 paths be switched off and on at run time; on builds without them the call does
// nothing.
void raster::AllowAvx2(bool allow) {
#if defined(RASTER_HAVE_AVX2_PATH)
    g_allowAvx2 = allow;
#else
    (void)allow;
#endif
}

// The result is cut to a whole number: 6 x 8 gives 5, and 10 x 10 gives 7 from 7.07.
int32_t RadiusOf(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    return static_cast<int32_t>(std::sqrt(hw * hw + hh * hh));
}

// Has a side effect the rotated draws depend on: for a nonzero angle it stores the radius in
// `params`, so it must come before DrawReach and the rotated walks.
RasterRect GetDrawBounds(DrawParams& params) {
    if (params.angle == 0.0) {
        const int32_t left = AxisLeft(params);
        const int32_t top = AxisTop(params);
        return {left, top, left + params.width, top + params.height};
    }
    // A radius of 1 or more given by the caller is kept, even if it does not match the size.
    if (params.radius < 1) {
        params.radius = RadiusOf(params.width, params.height);
    }
    return {params.screenX - params.radius, params.screenY - params.radius,
            params.screenX + params.radius, params.screenY + params.radius};
}

RasterRect GetClipRect(const RasterSurface& surface, const DrawParams& params) {
    // The clip is in scene coordinates; the object's scene and screen centres
    // give the shift onto the surface.
    const int64_t dx = int64_t(params.screenX) - params.sceneX;
    // Example for the x axis: with sceneX 500 and screenX 100 the shift is -400, so a clip from
    // 480 to 600 becomes 80 to 200. The sums are 64-bit so that extreme coordinates cannot
    // overflow.
    const int64_t dy = int64_t(params.screenY) - params.sceneY;
    const int64_t left = params.clip.left + dx;
    const int64_t top = params.clip.top + dy;
    const int64_t right = left + (int64_t(params.clip.right) - params.clip.left);
    const int64_t bottom = top + (int64_t(params.clip.bottom) - params.clip.top);
    RasterRect r;
    r.left = int32_t(std::clamp<int64_t>(left, 0, surface.width));
    r.top = int32_t(std::clamp<int64_t>(top, 0, surface.height));
    // Using r.left as the lower limit keeps the rectangle from turning inside out. On a surface
    // 320 wide, a clip from 400 to 500 becomes 320 to 320, which is empty.
    r.right = int32_t(std::clamp<int64_t>(right, r.left, surface.width));
    r.bottom = int32_t(std::clamp<int64_t>(bottom, r.top, surface.height));
    return r;
}

// Both shapes are joined whatever the angle, because InvertFootprint walks the square even at
// angle 0 and small angles may draw at the unrotated place. A 6 x 8 source at (100, 100) with
// radius 5 covers 97 to 103 unrotated and 95 to 105 as a square, so x runs from 95 to 105.
RasterRect DrawReach(const DrawParams& p, int32_t srcW, int32_t srcH) {
    const int64_t left = AxisLeft(p);
    const int64_t top = AxisTop(p);
    const int64_t squareLeft = int64_t(p.screenX) - p.radius;
    const int64_t squareTop = int64_t(p.screenY) - p.radius;
    const int64_t side = 2 * int64_t(RadiusOf(srcW, srcH));
    // Values are held at the int32_t limits instead of wrapping, which could turn a huge reach
    // into an empty one.
    auto cut = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {cut(std::min(left, squareLeft)), cut(std::min(top, squareTop)),
            cut(std::max(left + p.width, squareLeft + side)),
            cut(std::max(top + p.height, squareTop + side))};
}

// Rectangles that do not meet give left >= right or top >= bottom, not a normalised empty one, so
// callers must test for both.
RasterRect ClipToArea(const RasterRect& clip, const RasterRect& area) {
    return {std::max(clip.left, area.left), std::max(clip.top, area.top),
            std::min(clip.right, area.right), std::min(clip.bottom, area.bottom)};
}

void BlitImage(const RasterSurface& surface, DrawParams params, ImageRecord record, int32_t srcX,
               int32_t srcY, int32_t srcW, int32_t srcH, double opacity, uint32_t tint) {
    const RasterRect whole = WholeSurface(surface);
    BlitImageInAreas(surface, params, record, srcX, srcY, srcW, srcH, opacity, tint, &whole, 1);
}

void BlitImageInAreas(const RasterSurface& surface, DrawParams params, ImageRecord record,
                      int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, double opacity,
                      uint32_t tint, const RasterRect* areas, size_t areaCount) {
    using namespace Lumarex;
    // A negative source origin ends the draw, whereas a rectangle reaching past the right or lower
    // edge is cut further down.
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0 ||
        record.pixels == nullptr || srcX < 0 || srcY < 0 || areaCount == 0) {
        return;
    }
    // Frames lie below one another in one tall picture, so ten frames of height 64 make 640 rows.
    // The product is formed in 64 bits and refused when it no longer fits the 32-bit coordinates.
    const int64_t stacked =
        record.frameCount > 1 ? int64_t(record.height) * record.frameCount : record.height;
    if (stacked > INT32_MAX) {
        return;
    }
    const int32_t fullHeight = int32_t(stacked);
    // A rectangle starting at 90 in a picture 100 wide with srcW 20 is cut to 10. A start beyond
    // the edge makes the result negative, and the draw is given up below.
    const int32_t clippedW = std::min(record.width - srcX, srcW);
    const int32_t clippedH = std::min(fullHeight - srcY, srcH);
    // A record whose pixel block is shorter than its frames is not drawn.
    const uint64_t frameBytes = FrameBytes(record);
    // Despite its name this is the number of bytes in one pixel row: a frame of 25600 bytes and 64
    // rows gives 400, and 640 rows then need 256000 bytes. The zero test avoids a division by
    // zero.
    const uint64_t rows = record.height == 0 ? 0 : frameBytes / record.height;
    if (clippedW < 0 || clippedH < 0 || rows * fullHeight > record.pixelBytes) {
        return;
    }
    // Palette pictures leave before the bounds are computed and before any 32-bit view is made;
    // `params` goes along by reference.
    if (IsPalettePicture(record)) {
        DrawPaletteImage(surface, params, record, srcX, srcY, srcW, srcH, clippedW, clippedH,
                         opacity, tint, areas, areaCount);
        return;
    }
    const RasterRect bounds = GetDrawBounds(params);
    SourceView src{record.pixels, record.width, srcX, srcY, clippedW, clippedH, 4};
    std::unique_ptr<uint8_t[]> scaled;
    // The wanted size is compared with the requested rectangle, not the cut one, so cutting at the
    // picture's edge does not by itself cause a rescale.
    if (params.width != srcW || params.height != srcH) {
        scaled = (params.flags & kDrawSmoothScale)
                     ? ScaleImageSmooth(record.pixels, record.width, fullHeight, srcX, srcY,
                                        clippedW, clippedH, params.width, params.height)
                     : ScaleImageNearest(record.pixels, record.width, fullHeight, srcX, srcY,
                                         clippedW, clippedH, params.width, params.height);
        if (!scaled) {
            return;
        }
        // From here on the view describes the copy, whose rows are params.width long and start at
        // 0. It points into `scaled`, which therefore has to live until the last area is drawn.
        src = SourceView{scaled.get(), params.width, 0, 0, params.width, params.height, 4};
    }
    // Must follow the rescaling, since the reach depends on the size of the final view. It is
    // worked out once, and each area only cuts it further.
    const RasterRect drawClip = ClipToArea(
        (params.flags & kDrawClip) ? GetClipRect(surface, params) : WholeSurface(surface),
        DrawReach(params, src.w, src.h));
    const bool smooth = (params.flags & kDrawSmoothRotate) != 0;
    for (size_t k = 0; k < areaCount; ++k) {
        const RasterRect clip = ClipToArea(drawClip, areas[k]);
        if (clip.left >= clip.right || clip.top >= clip.bottom) {
            continue;
        }
        // Inversion comes before all other kinds of drawing, so it also applies to pictures with
        // an alpha channel. Without the transparent flag the picture is drawn normally and
        // kDrawInvert has no effect.
        if ((params.flags & kDrawInvert) && (record.flags & IMAGE_FLAG_TRANSPARENT)) {
            InvertFootprint(surface, params, src, clip, opacity);
        } else if (record.flags & IMAGE_FLAG_ALPHA) {
            // Here any nonzero angle rotates, even 0.5, unlike the branch for pictures without
            // alpha. At angle 0 the view must have exactly the size in `params`, or nothing is
            // drawn.
            if (params.angle != 0.0) {
                smooth ? BlitRotatedSmooth(surface, params, src, clip, opacity)
                       : BlitRotatedAlpha(surface, params, src, clip, opacity, tint);
            } else if (src.w == params.width && src.h == params.height) {
                (params.flags & kDrawOverOpaque)
                    ? BlitAlphaOverOpaque(surface, bounds.left, bounds.top, src, clip, opacity,
                                          tint)
                    : BlitAlpha(surface, bounds.left, bounds.top, src, clip, opacity, tint);
            }
        } else if (std::trunc(params.angle) == 0.0) {
            // Angles strictly between -1 and 1 draw unrotated, at the unrotated place.
            const int32_t left = AxisLeft(params);
            // The place is worked out anew because `bounds` holds the rotation square when the
            // angle is, say, 0.5.
            const int32_t top = AxisTop(params);
            // Whole rows may be copied only if no pixel has to be left out and nothing is mixed;
            // an opaque picture at opacity 0.5 goes to BlitMasked.
            if (!(record.flags & IMAGE_FLAG_TRANSPARENT) && opacity >= 1.0) {
                BlitOpaqueRows(surface, left, top, src, clip);
            } else {
                BlitMasked(surface, left, top, src, clip, opacity, tint);
            }
        } else {
            smooth ? BlitRotatedSmooth(surface, params, src, clip, opacity)
                   : BlitRotated(surface, params, src, clip, opacity, tint);
        }
    }
}

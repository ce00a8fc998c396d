// The main blits of the raster beside memcpy of the same bytes and beside
// pixman's equivalent composite, on a 256 x 256 and a 1280 x 720 picture.
// Pixel blocks start on a page; the copies are also measured with the
// target a few bytes past the source's offset within its page, a placement
// that slows glibc's long copies down many times on some processors.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ImageRecord.h"
#include "engine/Raster.h"

namespace {

using namespace Lumarex;

// `count` pixels starting `shift` bytes past the start of a page.
class PlacedPixels {
public:
    PlacedPixels(size_t count, size_t shift)
        : block_(static_cast<uint8_t*>(std::aligned_alloc(kPage, Rounded(count * 4 + shift)))),
          pixels_(reinterpret_cast<uint32_t*>(block_.get() + shift)),
          count_(count) {}
    uint32_t* data() { return pixels_; }
    const uint32_t* data() const { return pixels_; }
    size_t size() const { return count_; }
    uint32_t& operator[](size_t i) { return pixels_[i]; }
    uint32_t* begin() { return pixels_; }
    uint32_t* end() { return pixels_ + count_; }

private:
    static constexpr size_t kPage = 4096;
    static size_t Rounded(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> block_;
    uint32_t* pixels_;
    size_t count_;
};

// The target's distances past the source's page offset in the shifted
// placements: one, four and seven pixels.
constexpr size_t kShifts[] = {4, 16, 28};

struct Scene {
    int w, h;
    PlacedPixels src;  // 0xAARRGGBB, a soft-edged disc over noise
    PlacedPixels dst;
    ImageRecord record;

    Scene(int width, int height, uint32_t flags, size_t dstShift = 0)
        : w(width), h(height), src(size_t(w) * h, 0), dst(size_t(w) * h, dstShift) {
        uint32_t seed = 12345;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                const double dx = (x - w / 2.0) / (w / 2.0);
                const double dy = (y - h / 2.0) / (h / 2.0);
                const double d = std::sqrt(dx * dx + dy * dy);
                uint32_t a = d >= 1.0 ? 0 : uint32_t(std::min(255.0, (1.0 - d) * 600));
                if (!(flags & IMAGE_FLAG_ALPHA)) {
                    a = a ? 255 : 0;
                }
                src[y * w + x] = a << 24 | ((seed >> 8) & 0xFFFFFF);
            }
        }
        for (auto& p : dst) {
            p = 0xFF336699;
        }
        record.width = uint16_t(w);
        record.height = uint16_t(h);
        record.frameCount = 1;
        record.flags = flags;
        record.pixelBytes = uint32_t(w * h * 4);
        record.pixels = reinterpret_cast<uint8_t*>(src.data());
    }
    RasterSurface Surface() {
        return RasterSurface{reinterpret_cast<uint8_t*>(dst.data()), w, h, 4, kColourKey};
    }
    DrawParams Params(int dw, int dh, double angle, uint32_t flags) const {
        DrawParams p;
        p.angle = angle;
        p.screenX = p.sceneX = w / 2;
        p.screenY = p.sceneY = h / 2;
        p.width = dw;
        p.height = dh;
        p.radius = RadiusOf(dw, dh);
        p.flags = flags;
        return p;
    }
};

const int kSizes[][2] = {{256, 256}, {1280, 720}};

void Sizes(benchmark::internal::Benchmark* b) {
    for (const auto& s : kSizes) {
        b->Args({s[0], s[1]});
    }
}

// The least of a benchmark's repetitions: on a loaded machine the other
// processes only ever add time, so the fastest repetition is the one that
// compares placements (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, so that every copy meets the
// same load).
double Least(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Both sizes at both placements; the third argument is the target's shift.
void PlacedSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "shift"});
    b->ComputeStatistics("min", Least);
    for (const auto& s : kSizes) {
        b->Args({s[0], s[1], 0});
        for (const size_t shift : kShifts) {
            b->Args({s[0], s[1], int64_t(shift)});
        }
    }
}

void Finish(benchmark::State& state, int w, int h) {
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
    state.counters["Mpix/s"] =
        benchmark::Counter(double(state.iterations()) * w * h, benchmark::Counter::kIsRate);
}

// ---- memcpy of the same bytes ----

// The whole block in one call, and row by row as a memcpy blit would.
void BM_Memcpy(benchmark::State& state) {
    Scene s(int(state.range(0)), int(state.range(1)), 0, size_t(state.range(2)));
    for (auto _ : state) {
        std::memcpy(s.dst.data(), s.src.data(), s.src.size() * 4);
        benchmark::ClobberMemory();
    }
    Finish(state, s.w, s.h);
}
void BM_MemcpyRows(benchmark::State& state) {
    Scene s(int(state.range(0)), int(state.range(1)), 0, size_t(state.range(2)));
    for (auto _ : state) {
        for (int y = 0; y < s.h; ++y) {
            std::memcpy(s.dst.data() + size_t(y) * s.w, s.src.data() + size_t(y) * s.w,
                        size_t(s.w) * 4);
        }
        benchmark::ClobberMemory();
    }
    Finish(state, s.w, s.h);
}
BENCHMARK(BM_Memcpy)->Apply(PlacedSizes);
BENCHMARK(BM_MemcpyRows)->Apply(PlacedSizes);

// ---- the raster ----

void RasterBlit(benchmark::State& state, uint32_t pictureFlags, int scaleDiv, double angle,
                uint32_t drawFlags, size_t targetShift = 0) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    // Scaled draws read a source of half the size drawn full size.
    Scene s(w / scaleDiv, h / scaleDiv, pictureFlags);
    Scene target(w, h, 0, targetShift);
    const DrawParams p = target.Params(w, h, angle, drawFlags);
    for (auto _ : state) {
        BlitImage(target.Surface(), p, s.record, 0, 0, s.w, s.h, 1.0, kNoTint);
        benchmark::ClobberMemory();
    }
    Finish(state, w, h);
}

void BM_RasterOpaqueCopy(benchmark::State& st) {
    RasterBlit(st, 0, 1, 0, 0, size_t(st.range(2)));
}
void BM_RasterKeyCopy(benchmark::State& st) {
    RasterBlit(st, IMAGE_FLAG_TRANSPARENT, 1, 0, 0);
}
void BM_RasterAlphaBlend(benchmark::State& st) {
    RasterBlit(st, IMAGE_FLAG_ALPHA, 1, 0, 0);
}
void BM_RasterScaledNearest(benchmark::State& st) {
    RasterBlit(st, IMAGE_FLAG_ALPHA, 2, 0, 0);
}
void BM_RasterScaledSmooth(benchmark::State& st) {
    RasterBlit(st, IMAGE_FLAG_ALPHA, 2, 0, kDrawSmoothScale);
}
void BM_RasterRotatedNearest(benchmark::State& st) {
    RasterBlit(st, IMAGE_FLAG_ALPHA, 1, 30, 0);
}
void BM_RasterRotatedSmooth(benchmark::State& st) {
    RasterBlit(st, IMAGE_FLAG_ALPHA, 1, 30, kDrawSmoothRotate);
}
BENCHMARK(BM_RasterOpaqueCopy)->Apply(PlacedSizes);
BENCHMARK(BM_RasterKeyCopy)->Apply(Sizes);
BENCHMARK(BM_RasterAlphaBlend)->Apply(Sizes);
BENCHMARK(BM_RasterScaledNearest)->Apply(Sizes);
BENCHMARK(BM_RasterScaledSmooth)->Apply(Sizes);
BENCHMARK(BM_RasterRotatedNearest)->Apply(Sizes);
BENCHMARK(BM_RasterRotatedSmooth)->Apply(Sizes);

// ---- pixman ----

void PixmanBlit(benchmark::State& state, pixman_op_t op, int scaleDiv, double angle,
                pixman_filter_t filter) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    Scene s(w / scaleDiv, h / scaleDiv, IMAGE_FLAG_ALPHA);
    // pixman composites premultiplied colour.
    for (auto& p : s.src) {
        const uint32_t a = p >> 24;
        const uint32_t r = ((p >> 16) & 255) * a / 255;
        const uint32_t g = ((p >> 8) & 255) * a / 255;
        const uint32_t b = (p & 255) * a / 255;
        p = a << 24 | r << 16 | g << 8 | b;
    }
    Scene target(w, h, 0);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h, s.src.data(), s.w * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, target.dst.data(), w * 4);
    if (scaleDiv != 1 || angle != 0) {
        // Destination to source: about the centre, rotated and scaled.
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(-w / 2),
                                   pixman_int_to_fixed(-h / 2));
        const double rad = angle * M_PI / 180.0;
        pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(rad)),
                                pixman_double_to_fixed(std::sin(rad)));
        pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(1.0 / scaleDiv),
                               pixman_double_to_fixed(1.0 / scaleDiv));
        pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(s.w / 2),
                                   pixman_int_to_fixed(s.h / 2));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, filter, nullptr, 0);
    }
    for (auto _ : state) {
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    Finish(state, w, h);
}

void BM_PixmanSrcCopy(benchmark::State& st) {
    PixmanBlit(st, PIXMAN_OP_SRC, 1, 0, PIXMAN_FILTER_NEAREST);
}
void BM_PixmanOver(benchmark::State& st) {
    PixmanBlit(st, PIXMAN_OP_OVER, 1, 0, PIXMAN_FILTER_NEAREST);
}
void BM_PixmanScaledNearest(benchmark::State& st) {
    PixmanBlit(st, PIXMAN_OP_OVER, 2, 0, PIXMAN_FILTER_NEAREST);
}
void BM_PixmanScaledBilinear(benchmark::State& st) {
    PixmanBlit(st, PIXMAN_OP_OVER, 2, 0, PIXMAN_FILTER_BILINEAR);
}
void BM_PixmanRotatedNearest(benchmark::State& st) {
    PixmanBlit(st, PIXMAN_OP_OVER, 1, 30, PIXMAN_FILTER_NEAREST);
}
void BM_PixmanRotatedBilinear(benchmark::State& st) {
    PixmanBlit(st, PIXMAN_OP_OVER, 1, 30, PIXMAN_FILTER_BILINEAR);
}
BENCHMARK(BM_PixmanSrcCopy)->Apply(Sizes);
BENCHMARK(BM_PixmanOver)->Apply(Sizes);
BENCHMARK(BM_PixmanScaledNearest)->Apply(Sizes);
BENCHMARK(BM_PixmanScaledBilinear)->Apply(Sizes);
BENCHMARK(BM_PixmanRotatedNearest)->Apply(Sizes);
BENCHMARK(BM_PixmanRotatedBilinear)->Apply(Sizes);

}  // namespace

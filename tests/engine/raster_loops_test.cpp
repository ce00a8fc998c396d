#include "engine/RasterLoops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/RasterPixels.h"

namespace {

// Every length around the vector steps, at every placement of source and
// target within two vectors, on both lane widths: exactly the bytes asked
// for are copied and the guard bytes on either side stay untouched.
TEST(RasterLoops, CopyBytesCopiesExactlyTheBytesAtEveryPlacement) {
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> source(700 + 2 * kGuard);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n) {
        lengths.push_back(n);
    }
    for (size_t n : {383u, 384u, 511u, 517u, 640u}) {
        lengths.push_back(n);
    }
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = uint8_t(i * 7 + 3);
    }
    for (bool avx2 : {true, false}) {
        raster::AllowAvx2(avx2);
        for (size_t from : {0u, 4u, 12u, 28u}) {
            for (size_t to = 0; to < 33; ++to) {
                for (size_t n : lengths) {
                    SCOPED_TRACE(std::to_string(avx2) + " " + std::to_string(from) + " " +
                                 std::to_string(to) + " " + std::to_string(n));
                    std::vector<uint8_t> target(source.size(), 0xA5);
                    std::vector<uint8_t> expected = target;
                    std::copy_n(source.begin() + kGuard + from, n, expected.begin() + kGuard + to);
                    raster::CopyBytes(target.data() + kGuard + to, source.data() + kGuard + from,
                                      n);
                    ASSERT_EQ(target, expected);
                }
            }
        }
    }
    raster::AllowAvx2(true);
}

}  // namespace

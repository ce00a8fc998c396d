// A rectangle of the virtual screen kept as a PNG file (in the test's
// folder of the build tree when the name has no folder), for a look at what
// a player saw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/PictureFiles.h"
#include "support/XvfbServer.h"

namespace runtest {

// False when the screen gave no pixels or the file cannot be written.
inline bool KeepScreenPicture(testsupport::XUser& user, int x, int y, int width, int height,
                              const std::string& file) {
    const std::vector<uint32_t> pixels = user.Grab(x, y, width, height);
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height)) {
        return false;
    }
    std::vector<uint8_t> bgra(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        bgra[4 * i] = uint8_t(pixels[i]);
        bgra[4 * i + 1] = uint8_t(pixels[i] >> 8);
        bgra[4 * i + 2] = uint8_t(pixels[i] >> 16);
        bgra[4 * i + 3] = 0xFF;
    }
    const auto png = fixtures::RgbaPng(bgra.data(), uint32_t(width), uint32_t(height));
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace runtest
